// The lexer: source text to tokens, and the error report shared with the parser.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "frontend/token.h"

namespace 词法器 {

// The token list of one source text, ending with EOF.  Throws 编译错误 with
// the rendered lexical error at the first fault.
词元表 词法(std::string_view 文本);

// The three-line error text (header, source excerpt, caret) for a byte
// position in the source bytes.  Any position is accepted (clamped).
std::string 渲染(std::string_view 字节, long long 位置, std::string_view 消息);

// Throws 编译错误 carrying 渲染(字节, 位置, 消息).  Used by the lexer and the parser.
[[noreturn]] void 报错(std::string_view 字节, long long 位置, std::string_view 消息);

// The text with every control byte other than tab and line feed (and DEL)
// replaced by "?"; same length in bytes.
std::string 清洗文本(std::string_view 文本);

// The text by which diagnostics name a token ("文件结束", "换行", "标识符「x」", ...).
std::string 描述(const 词元& t);

// A description cut to its first 159 bytes (no mark at the cut).
std::string 裁描述(std::string_view 文本);

// Display texts of the keyword, operator and punctuation kinds, in table
// order (67 entries; keywords by their Chinese form).
struct 描述项 {
  词种 种;
  std::string_view 文本;
};
std::span<const 描述项> 描述表();

}  // namespace 词法器
