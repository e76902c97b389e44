// C signatures in the notation of 原调用签名 and @导出: "返回类型(参数类型,...)".
// Type names are checked and made canonical, and the parameters are laid
// out in registers and stack slots under one C calling convention.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace C签名 {

// The parsed signature: canonical type names ("void" only as the result).
struct 签名 {
  std::string 返回;
  std::vector<std::string> 类型;
};

// Canonical name of a written type (trimmed; ASCII blanks and U+3000).
// Throws the compile error of line 行 for "void"/"空" when 可空 is false
// and for a name outside the accepted set.
std::string 类型名(std::string_view 文本, int 行, bool 可空);

// Parses the signature text of a call on line 行 with 实参数 arguments after
// the address and the signature; the count must match the parameter types.
// 有字面 is false when the signature argument is not a string literal.
签名 解析(std::string_view 文本, int 行, size_t 节点数, bool 有字面 = true);

// True exactly for "f32" and "f64".
bool 是浮点(std::string_view 类型);

enum class 位置类 { 整寄, 浮寄, 栈 };
struct 参数位 {
  std::string 类型;
  位置类 类;
  int 位;  // register number, xmm/v index, or stack offset at the call
};
struct 参数布局 {
  std::vector<参数位> 参数;
  int 栈字节 = 0;  // a multiple of 16
};

// Convention "sysv", "win64" or any other name (AAPCS64).
参数布局 布局(const 签名& 签, std::string_view 约定);

}  // namespace C签名
