// The builtin function names with their argument-count ranges, and the
// English aliases of builtins.  A module outside the standard library may not
// define a function under either kind of name; the builtin-call check maps an
// alias to its builtin.  Both tables are built once and shared.
#pragma once
#include <string>
#include <string_view>

#include "frontend/ast.h"  // 有序表

struct 内置范围 {
  int 最少 = 0;
  int 最多 = 0;
};

// 128 builtin names in table order, each with its accepted argument counts.
const 有序表<内置范围>& 内置名表();
// 124 English aliases in table order, each to the name of its builtin.
const 有序表<std::string>& 别名表();
