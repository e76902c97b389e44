// The text of the compile error that f throws, or "(no error)".
#pragma once
#include <functional>
#include <string>

#include "support/compile_error.h"

inline std::string 错误文本(const std::function<void()>& f) {
  try {
    f();
  } catch (const 编译错误& err) {
    return err.文本();
  }
  return "(no error)";
}
