/*
 * Folds a byte range into a 64-bit hash eight bytes at a time, with a memoising lookup for keys
 * that come up again.
 */
#include "support/key_hash.h"

#include <bit>
#include <cstring>

#include "support/abi.h"

namespace 常量键 {

int64_t 键哈希(const uint8_t* 字节, size_t 长) {
  using namespace 生成abi;
  uint64_t h = 键哈希_起始;
  size_t i = 0;
  // With 长 = 19 this loop takes bytes 0 to 15 in two rounds and leaves i at 16 for the tail.
  for (; i + 8 <= 长; i += 8) {
    uint64_t w;
    std::memcpy(&w, 字节 + i, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);  // little-endian word
    h = (h ^ w) * 键哈希_乘数;
    h ^= h >> 32;
  }
  for (; i < 长; ++i) h = (h ^ 字节[i]) * 键哈希_乘数;
  h ^= h >> 29;
  h *= 键哈希_混合乘;
  h ^= h >> 32;
  return static_cast<int64_t>(h);
}

int64_t 键哈希(std::string_view s) {
  return 键哈希(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// The find takes the view itself because 串散列 is transparent, so only a miss copies the key.
int64_t 缓存键哈希(std::string_view 键, 键哈希缓存& 缓存) {
  if (auto it = 缓存.find(键); it != 缓存.end()) return it->second;
  const int64_t h = 键哈希(键);
  缓存.emplace(std::string(键), h);
  return h;
}

}  // namespace 常量键
