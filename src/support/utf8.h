// UTF-8 helpers of the compiler: code-point positions, the runtime's
// display width, trimming and ASCII lower-casing.
//
// Code points are counted the way the runtime counts them: every byte that
// is not a continuation byte (10xxxxxx) starts one.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Terminal columns of one code point: 0 for control characters, U+200B and
// combining marks, 2 for East Asian wide ranges, 1 otherwise.
int 字符宽(char32_t 码点);

// Terminal columns of a UTF-8 text; a byte that does not start a complete
// sequence counts 1 and decoding resumes at the next byte.
long long 显示宽度(std::string_view 文本);

// Appends the UTF-8 form of the code point (1 to 4 bytes; no range check).
void 追加UTF8(std::string& 出, char32_t 码点);

// Number of code points of a text.
std::size_t 码点数(std::string_view 文本);

// Byte offset of code point number 序 (0-based); the text's size when 序 is
// at or past the end.
std::size_t 码点偏移(std::string_view 文本, std::size_t 序);

// Code-point position of a byte offset.
inline std::size_t 码点位置(std::string_view 文本, std::size_t 字节位) {
  return 码点数(文本.substr(0, 字节位));
}

// The text without leading and trailing space, tab, line feed, carriage
// return, form feed, vertical tab and U+3000.
std::string_view 去空白(std::string_view 文本);

// A copy with A-Z lowered; every other byte unchanged.
std::string 转小写(std::string_view 文本);
