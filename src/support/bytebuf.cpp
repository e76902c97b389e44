/*
 * Grows a byte vector by little-endian appends and overwrites fields already written. Appends of
 * whole ranges reserve through one growth routine that enforces the length limit, and reads and
 * patches by position pass one bounds check before touching memory. The checksum at the end works
 * on any byte range, independent of the buffer.
 */
#include "support/bytebuf.h"

#include "support/compile_error.h"

namespace {

constexpr const char* 容量无效 = "原生后端:字节缓冲容量无效";
constexpr const char* 过大 = "原生后端:字节缓冲过大";
constexpr const char* 回填越界 = "原生后端:字节缓冲回填越界";
constexpr const char* 补齐长度不足 = "原生后端:字节缓冲补齐长度不足";

}  // namespace

字节缓冲::字节缓冲(int64_t 容量) {
  if (容量 < 0 || 容量 > 最大容量) throw 编译错误(容量无效);
  字_.reserve(static_cast<size_t>(容量 < 64 ? 64 : 容量));
}

void 字节缓冲::保留(int64_t 长度) {
  if (长度 < 0 || 长度 > 最大容量) throw 编译错误(过大);
  if (static_cast<size_t>(长度) > 字_.capacity()) {
    // Doubling keeps repeated appends amortised constant time.
    size_t 倍 = 字_.capacity() < 32 ? 64 : 字_.capacity() * 2;
    // The larger of the two wins: from capacity 64, a request for 65 reserves 128 and a request
    // for 200 reserves 200.
    字_.reserve(倍 > static_cast<size_t>(长度) ? 倍 : static_cast<size_t>(长度));
  }
}

void 字节缓冲::添短字组(int64_t 值, int 个数) {
  if (个数 < 0 || 个数 > 7)
    throw 编译错误("移位次数须在 0..63(收到 " + std::to_string(8 * static_cast<int64_t>(个数)) + ")");
  添宽(static_cast<uint64_t>(值), 个数);
}

void 字节缓冲::添数组(std::span<const uint8_t> 字节) {
  if (字节.empty()) return;
  保留(缓长() + static_cast<int64_t>(字节.size()));
  字_.insert(字_.end(), 字节.begin(), 字节.end());
}

void 字节缓冲::合并(const 字节缓冲& 源) {
  // Taken before the resize, since 源 may be this same buffer and its size would then change.
  size_t n = 源.字_.size();
  if (n == 0) return;
  保留(缓长() + static_cast<int64_t>(n));
  // Capacity is reserved first, so joining a buffer with itself reads valid bytes.
  字_.resize(字_.size() + n);
  std::memcpy(字_.data() + 字_.size() - n, 源.字_.data(), n);
}

void 字节缓冲::补零到(int64_t 新长) {
  if (新长 < 缓长()) throw 编译错误(补齐长度不足);
  保留(新长);
  字_.resize(static_cast<size_t>(新长));
}

void 字节缓冲::检查位置(int64_t 位置, int64_t 宽) const {
  int64_t n = 缓长();
  // Subtracting 宽 from n, once 宽 is known to fit, avoids the overflow that 位置 + 宽 could have; with
  // n = 10 and 宽 = 4 the last valid position is 6.
  if (位置 < 0 || 宽 > n || 位置 > n - 宽) throw 编译错误(回填越界);
}

uint32_t 字节缓冲::读32(int64_t 位置) const {
  检查位置(位置, 4);
  return 读下32(字_.data() + 位置);
}

void 字节缓冲::补16(int64_t 位置, int64_t 值) {
  检查位置(位置, 2);
  写宽(位置, static_cast<uint64_t>(值), 2);
}

void 字节缓冲::补32(int64_t 位置, int64_t 值) {
  检查位置(位置, 4);
  写宽(位置, static_cast<uint64_t>(值), 4);
}

void 字节缓冲::补64(int64_t 位置, int64_t 值) {
  检查位置(位置, 8);
  写宽(位置, static_cast<uint64_t>(值), 8);
}

uint64_t 校验和(std::span<const uint8_t> 字节) {
  const uint8_t* p = 字节.data();
  size_t n = 字节.size(), i = 0;
  uint64_t s = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w = 读下64(p + i);
    // Adds four 16-bit words per round; their carries gather in the upper bits of s until the
    // final folding.
    s += (w & 0xFFFF) + ((w >> 16) & 0xFFFF) + ((w >> 32) & 0xFFFF) + (w >> 48);
  }
  for (; i + 1 < n; i += 2) s += uint64_t(p[i]) | uint64_t(p[i + 1]) << 8;
  // An odd last byte counts as the low half of a word whose high half is zero.
  if (i < n) s += p[i];
  while (s >> 16) s = (s & 0xFFFF) + (s >> 16);
  // The folded sum fits 16 bits (0x1FFFF becomes 0x10000, then 1); the length is added unfolded.
  return s + n;
}
