// Capture analysis of anonymous functions, shared by both back ends: which
// names a lambda body reads or calls, which it assigns, and which variables
// of a function some lambda in it captures by address.
#pragma once
#include <string_view>
#include <vector>

#include "frontend/ast.h"

namespace 捕获分析 {

using 名单 = std::vector<std::string_view>;

// Appends, in order of first occurrence and each at most once, the names a
// subtree reads or calls: identifiers, plain-assignment targets, and the
// name of an unqualified call (the qualifier of a qualified one).  Nested
// lambdas are not entered.
void 收集标识符(const 节点* n, 名单& 名);

// Appends the names the subtree assigns with a plain or compound
// assignment, nested lambdas included, each at most once.
void 收集赋值(const 节点* n, 名单& 名);

// The names that some lambda standing directly in the statements (not
// inside another lambda) both uses and assigns: a variable of that name in
// the function must outlive the function's frame, because such a lambda
// holds its address.
名单 按址捕获名(const 列<节点*>& 体);

inline bool 含(const 名单& 名, std::string_view n) {
  for (std::string_view x : 名)
    if (x == n) return true;
  return false;
}

}  // namespace 捕获分析
