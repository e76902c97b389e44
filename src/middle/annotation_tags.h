// The value tag that a built-in type annotation demands at run time; both
// back ends check declared variables, parameters and results against it.
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

namespace 标注标 {

// The tag for a built-in type name; 0 for "任意" and the empty name (no
// check), -1 for a name that is no built-in type (a struct or an interface).
// "套接字" is an integer descriptor at run time.
inline int64_t 内置类型标(std::string_view 名) {
  static constexpr std::pair<std::string_view, int64_t> 表[] = {
      {"整数", 1}, {"布尔", 2}, {"字符串", 3}, {"数组", 4}, {"字典", 5}, {"浮点", 6},
      {"函数", 7}, {"指针", 8}, {"通道", 9}, {"空值", 10}, {"套接字", 1}};
  if (名.empty() || 名 == "任意") return 0;
  for (auto [n, t] : 表)
    if (n == 名) return t;
  return -1;
}

}  // namespace 标注标
