// A compile error: carries the exact message text; the first one ends the
// compile and the driver renders it.
#pragma once
#include <exception>
#include <string>

class 编译错误 : public std::exception {
 public:
  explicit 编译错误(std::string 文本) : 文本_(std::move(文本)) {}
  const std::string& 文本() const noexcept { return 文本_; }
  const char* what() const noexcept override { return 文本_.c_str(); }

 private:
  std::string 文本_;
};
