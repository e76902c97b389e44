// The runtime routines that generated code calls for dictionary literals,
// reads and writes by key and the dictionary builtins; both back ends call
// the same ones with the same arguments.
#pragma once
#include <string_view>

namespace 字典例程 {

inline constexpr std::string_view 新建 = "原生_字典新建";            // (cap) -> address
inline constexpr std::string_view 设 = "原生_字典设";                // (d, ktag, kpay, vtag, vpay)
inline constexpr std::string_view 设H = "原生_字典设H";              // ... and the key's hash
inline constexpr std::string_view 取值 = "原生_字典取值";            // (d, ktag, kpay) -> value-pair address or 0
inline constexpr std::string_view 取值H = "原生_字典取值H";          // ... and the key's hash
inline constexpr std::string_view 取值放键 = "原生_字典取值放键";    // as 取值, the key a new string of a +
inline constexpr std::string_view 取常量缓存 = "原生_字典取常量缓存"; // (d, key record, hash, cache offset)
inline constexpr std::string_view 缺键错 = "原生_字典缺键错";        // (key value), does not return
inline constexpr std::string_view 键 = "原生_字典键";                // (d) -> array address
inline constexpr std::string_view 值 = "原生_字典值";                // (d) -> array address
inline constexpr std::string_view 删除 = "原生_字典删除";            // (d, ktag, kpay) -> bool
inline constexpr std::string_view 包含 = "原生_字典包含";            // (d, ktag, kpay) -> bool
inline constexpr std::string_view 数组长度 = "原生_数组长度";        // (arr) -> length
inline constexpr std::string_view 数组元素 = "原生_数组元素";        // (arr, i) -> element address
inline constexpr std::string_view 值等 = "原生_值等";                // (t1, p1, t2, p2) -> bool

// Reads with a constant key in this module go through 取常量缓存 instead of
// the inline cache.
inline constexpr std::string_view 运行时缓存模块 = "#TLS运行时";

}  // namespace 字典例程
