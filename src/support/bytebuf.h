// The growable byte buffer of the back ends and image writers: machine code,
// data areas, headers and tables are appended to it little-endian and patched
// in place.  Positions are byte offsets from the start.
#pragma once
#include "support/utf8.h"  // 码点数
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class 字节缓冲 {
 public:
  // Largest length or capacity a buffer may reach (2^63 - 9).
  static constexpr int64_t 最大容量 = INT64_MAX - 8;

  // 新建: an empty buffer with room for at least `容量` bytes (at least 64).
  explicit 字节缓冲(int64_t 容量 = 64);

  int64_t 缓长() const { return static_cast<int64_t>(字_.size()); }
  bool 空() const { return 字_.empty(); }

  // Makes room for `长度` bytes; a negative or oversized request fails.
  void 保留(int64_t 长度);

  // Appends the low 8, 16, 24, 32 or all 64 bits of the value, least
  // significant byte first.
  void 添字节(int64_t 值) { 字_.push_back(static_cast<uint8_t>(值)); }
  void 添16(int64_t 值) { 添宽(static_cast<uint64_t>(值), 2); }
  void 添24(int64_t 值) { 添宽(static_cast<uint64_t>(值), 3); }
  void 添32(int64_t 值) { 添宽(static_cast<uint64_t>(值), 4); }
  void 添64(int64_t 值) { 添宽(static_cast<uint64_t>(值), 8); }
  // Appends the low `个数` bytes (0 to 7) of the value: a short instruction
  // in one call.
  void 添短字组(int64_t 值, int 个数);
  void 添数组(std::span<const uint8_t> 字节);
  // Appends the UTF-8 bytes of the text, without terminator.
  void 添串(std::string_view 文本) {
    添数组({reinterpret_cast<const uint8_t*>(文本.data()), 文本.size()});
  }
  // Appends the whole content of another buffer (or of itself).
  void 合并(const 字节缓冲& 源);
  // Extends the buffer with zero bytes up to the new length.
  void 补零到(int64_t 新长);

  // Fails unless bytes 位置 .. 位置 + 宽 - 1 lie inside the content.
  void 检查位置(int64_t 位置, int64_t 宽) const;
  uint32_t 读32(int64_t 位置) const;
  // Overwrite bytes in place; the length does not change.
  void 补16(int64_t 位置, int64_t 值);
  void 补32(int64_t 位置, int64_t 值);
  void 补64(int64_t 位置, int64_t 值);

  // The whole content as a byte string.
  std::string 取串() const { return std::string(reinterpret_cast<const char*>(字_.data()), 字_.size()); }

  const std::vector<uint8_t>& 字节() const { return 字_; }
  std::vector<uint8_t>& 字节() { return 字_; }
  std::vector<uint8_t> 取出() && { return std::move(字_); }
  const uint8_t* data() const { return 字_.data(); }
  uint8_t operator[](int64_t i) const { return 字_[static_cast<size_t>(i)]; }

 private:
  // push_back stays inline; resize would zero-fill through a library call
  // for every instruction.
  void 添宽(uint64_t 值, int 宽) {
    for (int i = 0; i < 宽; ++i) 字_.push_back(static_cast<uint8_t>(值 >> (8 * i)));
  }
  void 写宽(int64_t 位置, uint64_t 值, int 宽) {
    uint8_t* p = 字_.data() + 位置;
    for (int i = 0; i < 宽; ++i) p[i] = static_cast<uint8_t>(值 >> (8 * i));
  }

  std::vector<uint8_t> 字_;
};

// Little-endian reads of a byte range (no bounds test).
inline uint32_t 读下32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t 读下64(const uint8_t* p) { return 读下32(p) | uint64_t(读下32(p + 4)) << 32; }

// The PE image checksum of the bytes: the 16-bit one's-complement sum of the
// content (its CheckSum field must hold zero) plus its length.
uint64_t 校验和(std::span<const uint8_t> 字节);
