// Compile-time binding of a call's arguments to a known function's
// parameters, shared by both back ends.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/ast.h"

namespace 实参绑定 {

// One node per parameter, in parameter order: the given argument, else the
// parameter's default; a variadic function gets the arguments beyond its
// fixed parameters packed into one array literal (empty when there are
// none).  A missing argument without default and too many arguments are
// compile errors naming 名, the function as the call wrote it.
std::vector<const 节点*> 绑定(节点池& 池, const 函数记录& f, const 列<节点*>& 参数, int64_t 行, std::string_view 名);

}  // namespace 实参绑定
