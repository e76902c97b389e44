// Compile-time hashes of constant string keys.  Generated code hands them to
// the runtime's hashed dictionary routines and to the per-site inline caches,
// so they must equal the runtime's dictionary hash of the same string, bit for
// bit (the constants are those of the generated-program ABI).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace 常量键 {

// The hash of a byte range: 8-byte little-endian groups from the start, each
// multiplied in and folded, the 0..7 tail bytes multiplied in, a final mix.
int64_t 键哈希(const uint8_t* 字节, size_t 长);
// The hash of a text's UTF-8 bytes.
int64_t 键哈希(std::string_view s);

struct 串散列 {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
// Key text to hash; owned by a back-end instance, never cleared.
using 键哈希缓存 = std::unordered_map<std::string, int64_t, 串散列, std::equal_to<>>;

// 键哈希 of the key, memoised in the cache.
int64_t 缓存键哈希(std::string_view 键, 键哈希缓存& 缓存);

}  // namespace 常量键
