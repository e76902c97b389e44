// Builtin names shared by the back ends: the builtin table with argument
// ranges, the English aliases, the set of names that a call dispatcher
// compiles as builtins, and the builtins that compile to one call of a
// runtime routine.  All are built once per process.
#pragma once
#include <optional>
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

// The 125 aliases of the call dispatchers of both back ends (a call without
// module qualifier and receiver): 调用别名(名) gives the builtin, or the
// empty text.
std::string_view 调用别名(std::string_view 名);
const std::vector<std::pair<std::string_view, std::string_view>>& 调用别名表();

// The 199 names that a call dispatcher hands to its builtin generators.
bool 是内置调用(std::string_view 名);
const std::vector<std::string_view>& 内置调用名();

// The 198 names that the AArch64 builtin dispatcher compiles.
bool a64是内置调用(std::string_view 名);

// A builtin compiled as one call of a runtime routine: its arguments are
// evaluated left to right into the call's argument area; 标 is the tag the
// result gets afterwards (0: the routine's own value pair is the result).
struct 运行调用项 {
  std::string_view 例程;
  int 最少 = 0;
  int 最多 = 0;
  int 标 = 0;
};
// The routine of builtin 名 called with 参数数 arguments (a builtin with a
// short and a long form picks its routine by the count); nullopt when 名 is
// not such a builtin.
std::optional<运行调用项> 运行调用(std::string_view 名, size_t 参数数);

}  // namespace 内置名
