// Byte emitters, in-place writers and alignment with which the image writers
// build headers and tables in byte buffers.  Values are signed 64-bit; an
// N-bit store keeps the low N bits in two's complement, least significant
// byte first.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/bytebuf.h"

namespace 映像 {

// A finished image or section, one element per byte.
using 字节组 = std::vector<uint8_t>;

// ---- appending ----
inline void 发(字节缓冲& 目标, int64_t 值) { 目标.添字节(值); }
inline void 发数组2(字节缓冲& 目标, int64_t 值) { 目标.添16(值); }
inline void 发数组4(字节缓冲& 目标, int64_t 值) { 目标.添32(值); }
inline void 发数组8(字节缓冲& 目标, int64_t 值) { 目标.添64(值); }
inline void 出16(字节缓冲& 目标, int64_t 值) { 发数组2(目标, 值); }
inline void 出32(字节缓冲& 目标, int64_t 值) { 发数组4(目标, 值); }
inline void 出64(字节缓冲& 目标, int64_t 值) { 发数组8(目标, 值); }

// Appends `个数` zero bytes; nothing for a count of 0 or less.
inline void 补零(字节缓冲& 目标, int64_t 个数) {
  if (个数 > 0) 目标.补零到(目标.缓长() + 个数);
}

// ---- alignment upward; throws "整数溢出" when n + A - 1 overflows ----
int64_t 对齐16(int64_t n);
int64_t 对齐512(int64_t n);
int64_t 对齐4k(int64_t n);

// ---- in-place stores; every byte written must already exist, else
// "原生后端:字节缓冲回填越界" is thrown before anything is written ----
inline void 写下16(字节缓冲& 目标, int64_t 位置, int64_t 值) { 目标.补16(位置, 值); }
inline void 写下32(字节缓冲& 目标, int64_t 位置, int64_t 值) { 目标.补32(位置, 值); }
inline void 写下64(字节缓冲& 目标, int64_t 位置, int64_t 值) { 目标.补64(位置, 值); }
inline void 写数组4(字节缓冲& 目标, int64_t 位置, int64_t 值) { 写下32(目标, 位置, 值); }
inline void 写数组8(字节缓冲& 目标, int64_t 位置, int64_t 值) { 写下64(目标, 位置, 值); }
// The text's UTF-8 bytes and one zero byte behind them.
void 写串到(字节缓冲& 目标, int64_t 位置, std::string_view 文本);

}  // namespace 映像
