// Builtin names shared by the back ends: the builtin table with argument
// ranges, the English aliases, and the set of names that a call dispatcher
// compiles as builtins.  All three are built once per process.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace 内置名 {

struct 范围 {
  int 最少 = 0;
  int 最多 = 0;
};

// The 128 builtin names with their argument ranges, in table order.
const std::vector<std::pair<std::string_view, 范围>>& 内置名表();
bool 是内置名(std::string_view 名);

// The 124 English aliases; 别名(名) gives the builtin it stands for, or the
// empty text when 名 is no alias.
const std::vector<std::pair<std::string_view, std::string_view>>& 别名表();
std::string_view 别名(std::string_view 名);

// The 125 aliases of the x86-64 call dispatcher (a call without module
// qualifier and receiver): x86别名(名) gives the builtin, or the empty text.
std::string_view x86别名(std::string_view 名);
const std::vector<std::pair<std::string_view, std::string_view>>& x86别名表();

// The 199 names that a call dispatcher hands to its builtin generators.
bool 是内置调用(std::string_view 名);
const std::vector<std::string_view>& 内置调用名();

}  // namespace 内置名
