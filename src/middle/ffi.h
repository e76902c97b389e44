// Foreign calls by signature text: the canonical C types of a signature
// 返回类型(参数类型,...), its check against the call, and the placement of
// its parameters in registers and stack words under one calling convention.
// Shared by both back ends and by the export checks of shared libraries.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ast.h"

namespace FFI {

// "void", "i32", "u32", "i64", "u64", "ptr", "f32" or "f64".
struct 签名记录 {
  std::string 返回;
  std::vector<std::string> 类型;
};

// 类: "整寄" (integer register number), "浮寄" (vector register index) or
// "栈" (byte offset from the stack pointer at the call).
struct 参数位置 {
  std::string 类型;
  std::string 类;
  int64_t 位 = 0;
};

struct 布局记录 {
  std::vector<参数位置> 参数;
  int64_t 栈字节 = 0;  // a multiple of 16
};

// The canonical name of a written type name; throws the compile error at 行.
std::string 类型名(std::string_view 文, int64_t 行, bool 可空);
// Checks a call of 原调用签名 and parses its signature literal.
签名记录 解析(const 调用节点* n);
// The same checks for a signature text and an argument count (the count
// after the address and the signature).
签名记录 解析文本(std::string_view 签名, size_t 实参数, int64_t 行);
bool 是浮点(std::string_view 类型);
// Conventions: "sysv", "win64"; any other name is AAPCS64.
布局记录 布局(const 签名记录& s, std::string_view 约定);

}  // namespace FFI
