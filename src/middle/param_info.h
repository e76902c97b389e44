// Parameter counts and the signature flags word of a function value, read
// from a function record by both back ends.
#pragma once
#include <cstdint>
#include <span>

#include "frontend/ast.h"

namespace 参数信息 {

// Flag bits of the signature word (bits 2-9 hold the required count).
inline constexpr int64_t 标_变参 = 1;
inline constexpr int64_t 标_隐式本 = 2;
inline constexpr int64_t 标_延迟默认 = 0x400;

// Parameters a call may supply one by one: all but the variadic one.
inline int64_t 固定数(const 函数记录& f) {
  const int64_t n = static_cast<int64_t>(f.参数.size());
  return f.变参 ? n - 1 : n;
}

// Fixed parameters a call must supply: the fixed count less the trailing
// run of parameters that have a default.
inline int64_t 最少(const 函数记录& f) {
  int64_t n = 固定数(f);
  const auto& d = f.参数默认;
  while (n > 0 && n <= static_cast<int64_t>(d.size()) && d[static_cast<size_t>(n - 1)]) --n;
  return n;
}

inline int64_t 标志(const 函数记录& f, bool 隐式本, bool 延迟默认 = false) {
  int64_t r = 最少(f) << 2;
  if (f.变参) r |= 标_变参;
  if (隐式本) r |= 标_隐式本;
  if (延迟默认) r |= 标_延迟默认;
  return r;
}

inline bool 有展开(std::span<节点* const> 参数) {
  for (const 节点* a : 参数)
    if (a->种 == 节点种::SPREAD) return true;
  return false;
}

}  // namespace 参数信息
