// Helpers for the lint and field-check tests: a program written into a
// scratch tree and loaded as the back ends load it, and texts with the
// scratch root taken out.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modules/loader.h"
#include "modules_test_util.h"

namespace 检查测试 {

class 程序夹具 : public ::testing::Test {
 protected:
  载入测试::临时树 树;
  载入测试::环境设定 缓存{"TKC_CACHE_DIR", "off"};
  载入测试::环境设定 库{"TKC_STDLIB", "内嵌"};
  std::unique_ptr<模块载入器> 载;

  // Writes the other files, then loads 主.tk with the given text.
  载入模块& 载入(const std::string& 主源, const std::vector<std::pair<std::string, std::string>>& 其他 = {}) {
    for (const auto& [名, 源] : 其他) 树.写(名, 源);
    const std::string 路 = 树.写("主.tk", 主源);
    载 = std::make_unique<模块载入器>(后端目标::x86, 路, 载入测试::解析(主源));
    载->写警告 = [](std::string_view) {};
    return 载->载入模块树();
  }
  // The text with the scratch root and its "/" removed.
  std::string 去根(std::string s) const {
    const std::string 根 = 树.根() + "/";
    for (size_t i; (i = s.find(根)) != std::string::npos;) s.erase(i, 根.size());
    return s;
  }
};

}  // namespace 检查测试
