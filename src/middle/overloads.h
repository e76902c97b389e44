// Overload grouping by argument count, shared by both back ends: a name
// declared more than once in a module becomes one dispatcher function whose
// members are the declarations under internal names.
#pragma once
#include <string>
#include <string_view>

#include "frontend/ast.h"
#include "modules/loader.h"

namespace 函数重载 {

// Fills the module's function table; merges every name declared twice or
// more into a group (members "#重载_" + name + "_" + i, then the dispatcher
// under the name) and refuses a bad group.  The loader hook 整理.
void 整理(载入模块& 模块);

// Throws "模块「path」第 N 行: " + message.
[[noreturn]] void 报错(const 载入模块& 模块, int64_t 行, std::string_view 消息);

// The argument counts a function accepts: "2", "1..3" or "1..任意".
std::string 范围(const 函数记录& f);

}  // namespace 函数重载
