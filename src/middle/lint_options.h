// The lint settings a compile request carries (middle/lint.h reads them).
#pragma once
#include <string>
#include <vector>

// Lint settings of a compile.
struct 静态检查选项 {
  bool 严格 = false;
  std::vector<std::string> 忽略;  // categories, each once, in order of first mention
};
