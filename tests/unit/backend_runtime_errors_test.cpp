// A compile error in a runtime function names the runtime text, not the
// user's file, on both back ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "backend/a64/backend.h"
#include "backend/x86/backend.h"
#include "driver/driver.h"
#include "modules_test_util.h"

namespace {

using namespace 载入测试;

// The function-table fill of the loader, with the runtime's rounding
// routine swapped for a stand-in whose body calls a missing name.
void 换入缺名例程(载入模块& m) {
  static const std::shared_ptr<模块记录> 替身 = 解析("函数 原生_四舍五入(v):\n    返回 没有(v)\n");
  for (函数记录* f : m.函数) {
    f->模块 = m.名;
    if (m.名 == "#原生运行时" && f->名 == "原生_四舍五入") f->体() = 替身->函数[0].体();
    m.函数表.置(f->名, f);
  }
}

TEST(BackendRuntimeErrors, ErrorInARuntimeFunctionNamesTheRuntimeText) {
  环境设定 缓存("TKC_CACHE_DIR", "0");
  const std::string 源 = "打印(四舍五入(1.5))\n";
  const std::function<void()> 编译[] = {
      [&] {
        x86::原生x86后端 b(语法器::解析(词法器::词法(源), 源), "x86_64-linux-gnu", "程序.tk");
        b.载入器.钩子.整理 = 换入缺名例程;
        b.生成程序();
      },
      [&] {
        a64::原生a64后端 b(语法器::解析(词法器::词法(源), 源), "程序.tk");
        b.载入器.钩子.整理 = 换入缺名例程;
        b.生成程序();
      },
  };
  for (const auto& f : 编译) {
    const std::string e = 错误文本(f);
    EXPECT_EQ(e, "模块「#内嵌/原生运行时.tk」第 2 行: 未定义的函数或结构体「没有」");
    EXPECT_EQ(原生驱动::渲染编译错("程序.tk", e), "#内嵌/原生运行时.tk:2: 错误:未定义的函数或结构体「没有」");
  }
}

}  // namespace
