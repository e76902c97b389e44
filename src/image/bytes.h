// Little-endian byte emitters, in-place writers and alignment used to build
// image headers and tables.  Values are signed 64-bit; an N-bit store keeps
// the low N bits in two's complement, least significant byte first.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace 映像 {

using 字节组 = std::vector<uint8_t>;

// ---- appending ----
inline void 发(字节组& 目标, int64_t 值) { 目标.push_back(static_cast<uint8_t>(值)); }

inline void 发数组2(字节组& 目标, int64_t 值) {
  uint64_t v = static_cast<uint64_t>(值);
  目标.push_back(static_cast<uint8_t>(v));
  目标.push_back(static_cast<uint8_t>(v >> 8));
}

inline void 发数组4(字节组& 目标, int64_t 值) {
  uint64_t v = static_cast<uint64_t>(值);
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  目标.insert(目标.end(), b, b + 4);
}

inline void 发数组8(字节组& 目标, int64_t 值) {
  uint64_t v = static_cast<uint64_t>(值);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  目标.insert(目标.end(), b, b + 8);
}

inline void 出16(字节组& 目标, int64_t 值) { 发数组2(目标, 值); }
inline void 出32(字节组& 目标, int64_t 值) { 发数组4(目标, 值); }
inline void 出64(字节组& 目标, int64_t 值) { 发数组8(目标, 值); }

// Appends `个数` zero bytes; nothing for a count of 0 or less.
inline void 补零(字节组& 目标, int64_t 个数) {
  if (个数 > 0) 目标.resize(目标.size() + static_cast<size_t>(个数), 0);
}

// Appends zero bytes until the target holds exactly `长度` bytes.
void 补零到(字节组& 目标, int64_t 长度);

// ---- alignment upward; throws "整数溢出" when n + A - 1 overflows ----
int64_t 对齐16(int64_t n);
int64_t 对齐512(int64_t n);
int64_t 对齐4k(int64_t n);

// ---- in-place stores; every byte written must already exist, else
// "原生后端:字节缓冲回填越界" is thrown before anything is written ----
void 写下16(std::span<uint8_t> 目标, int64_t 位置, int64_t 值);
void 写下32(std::span<uint8_t> 目标, int64_t 位置, int64_t 值);
void 写下64(std::span<uint8_t> 目标, int64_t 位置, int64_t 值);
inline void 写数组4(std::span<uint8_t> 目标, int64_t 位置, int64_t 值) { 写下32(目标, 位置, 值); }
inline void 写数组8(std::span<uint8_t> 目标, int64_t 位置, int64_t 值) { 写下64(目标, 位置, 值); }
// The text's UTF-8 bytes and one zero byte behind them.
void 写串到(std::span<uint8_t> 目标, int64_t 位置, std::string_view 文本);

// PE image checksum: the 16-bit little-endian words summed with end-around
// carry (a final odd byte is a word with high byte 0), plus the byte count.
int64_t 校验和(std::span<const uint8_t> 字节);

}  // namespace 映像
