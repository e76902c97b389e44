// Helpers for the module-loading tests: a scratch directory tree, scoped
// environment variables, parsing a text, and the text of a thrown error.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "support/compile_error.h"

namespace 载入测试 {

// A fresh directory below /tmp, removed with everything in it.
class 临时树 {
 public:
  临时树() {
    std::string t = "/tmp/tovik-modules-XXXXXX";
    根_ = ::mkdtemp(t.data());
  }
  ~临时树() {
    std::error_code e;
    std::filesystem::remove_all(根_, e);
  }
  const std::string& 根() const { return 根_; }
  std::string 路(const std::string& 相对) const { return 根_ + "/" + 相对; }
  // Writes a file, creating its directories.
  std::string 写(const std::string& 相对, const std::string& 内容) const {
    std::string p = 路(相对);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << 内容;
    return p;
  }

 private:
  std::string 根_;
};

// Sets (or with nullopt unsets) a variable for the scope.
class 环境设定 {
 public:
  环境设定(const char* 名, std::optional<std::string> 值) : 名_(名) {
    if (const char* v = ::getenv(名)) 旧_ = v;
    if (值) ::setenv(名, 值->c_str(), 1);
    else ::unsetenv(名);
  }
  ~环境设定() {
    if (旧_) ::setenv(名_, 旧_->c_str(), 1);
    else ::unsetenv(名_);
  }

 private:
  const char* 名_;
  std::optional<std::string> 旧_;
};

inline std::shared_ptr<模块记录> 解析(std::string_view 源) {
  词元表 t = 词法器::词法(源);
  return std::make_shared<模块记录>(语法器::解析(t, 源));
}

// The text of the 编译错误 the call throws, or "无错误".
inline std::string 错误文本(const std::function<void()>& f) {
  try {
    f();
  } catch (const 编译错误& e) {
    return e.文本();
  }
  return "无错误";
}

}  // namespace 载入测试
