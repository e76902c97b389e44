#include "driver/neighbours.h"

std::string 验证忽略(std::string_view 值) {
  if (值.empty()) return "忽略列表不能为空";
  // Entries are taken exactly: an empty one or one with blanks is no category.
  for (;;) {
    const std::size_t 逗号 = 值.find(',');
    const std::string_view 片 = 值.substr(0, 逗号);
    if (片 != "unused-variable" && 片 != "unused-import" && 片 != "unreachable")
      return "未知检查类别「" + std::string(片) +
             "」(可用 unused-variable,unused-import,unreachable)";
    if (逗号 == std::string_view::npos) return "";
    值.remove_prefix(逗号 + 1);
  }
}

namespace 包管理 {
std::string 编译器版本() { return "2.66"; }
}  // namespace 包管理
