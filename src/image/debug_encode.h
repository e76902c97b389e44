// Small encoders of the symbol-table and DWARF writers: alignment, 16-bit
// words, LEB128 numbers and NUL-terminated texts in byte buffers.
#pragma once
#include <cstdint>
#include <string_view>

#include "support/bytebuf.h"

namespace ELF调试 {

// (值 + 单位 - 1) AND NOT (单位 - 1): the next multiple of a power of two.
// An overflowing sum is "整数溢出".
int64_t 对齐(int64_t 值, int64_t 单位);

// The low 16 bits, low byte first; 补16 overwrites in place and throws
// "原生后端:字节缓冲回填越界" when the two bytes are not inside the buffer.
inline void 添16(字节缓冲& b, int64_t 值) { b.添16(值); }
inline void 补16(字节缓冲& b, int64_t 位置, int64_t 值) { b.补16(位置, 值); }

// DWARF unsigned and signed LEB128.  A negative value given to ULEB appends
// one byte, its low eight bits.
void ULEB(字节缓冲& b, int64_t 值);
void SLEB(字节缓冲& b, int64_t 值);

// Appends the text's bytes and a zero byte; gives the offset of the text.
int64_t C串(字节缓冲& b, std::string_view 文本);

}  // namespace ELF调试
