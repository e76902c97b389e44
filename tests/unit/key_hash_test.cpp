// Compile-time key hashes agree with the runtime's dictionary hash: a
// transcription of the runtime text's algorithm (wrapping signed arithmetic,
// logical shifts, words read from the flattened bytes) against the compiler's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/key_hash.h"

namespace {

// The runtime's primitives as the text uses them.
int64_t 乘(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
int64_t 右移(int64_t a, int n) { return static_cast<int64_t>(static_cast<uint64_t>(a) >> n); }

// A string record: the runtime flattens a rope before hashing, so a rope is
// kept as its pieces here and joined the same way.
struct 串 {
  std::vector<std::string> 片;
  std::string 扁平() const {
    std::string r;
    for (const auto& p : 片) r += p;
    return r;
  }
};

int64_t 读64(const std::string& f, size_t i) {
  uint64_t w = 0;
  for (int k = 7; k >= 0; --k) w = (w << 8) | static_cast<uint8_t>(f[i + k]);
  return static_cast<int64_t>(w);
}

// 原生_串哈希
int64_t 运行时串哈希(const 串& s) {
  const std::string f = s.扁平();
  const size_t n = f.size();
  int64_t h = 1469598103934665603;
  size_t i = 0;
  while (i + 8 <= n) {
    h = 乘(h ^ 读64(f, i), 1099511628211);
    h = h ^ 右移(h, 32);
    i += 8;
  }
  while (i < n) {
    h = 乘(h ^ static_cast<uint8_t>(f[i]), 1099511628211);
    i += 1;
  }
  h = h ^ 右移(h, 29);
  h = 乘(h, 0x2545F4914F6CDD1D);
  return h ^ 右移(h, 32);
}

// 原生_浮点为整 and 原生_浮点整值
bool 浮点为整(int64_t b) {
  const int64_t e = 右移(b, 52) & 0x7FF, m = b & 0xFFFFFFFFFFFFF;
  if (e == 0) return m == 0;
  if (e < 1023) return false;
  if (e >= 1086) return static_cast<uint64_t>(b) == 0xC3E0000000000000;
  if (e >= 1075) return true;
  return (m & ((int64_t{1} << (1075 - e)) - 1)) == 0;
}
int64_t 浮点整值(int64_t b) {
  const int64_t e = 右移(b, 52) & 0x7FF;
  if (e < 1023) return 0;
  if (e >= 1086) return INT64_MIN;
  int64_t v = (b & 0xFFFFFFFFFFFFF) | 0x10000000000000;
  v = e >= 1075 ? v << (e - 1075) : 右移(v, static_cast<int>(1075 - e));
  return b < 0 ? -v : v;
}

// 原生_字典哈希 for the four key tags.
int64_t 运行时哈希(int64_t 标, int64_t 载) {
  constexpr int64_t P = 1099511628211;
  if (标 == 1) return 乘(载, P) ^ 1;
  if (标 == 2) return 乘(载, P) ^ 2;
  if (浮点为整(载)) return 乘(浮点整值(载), P) ^ 1;
  return 乘(载 & INT64_MAX, P) ^ 6;
}
int64_t 浮位(double d) {
  int64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}

}  // namespace

TEST(KeyHash, KnownVectors) {
  EXPECT_EQ(static_cast<uint64_t>(常量键::键哈希("")), 0xE5E2D7A79FB791A7u);
  EXPECT_EQ(static_cast<uint64_t>(常量键::键哈希("abc")), 0x3B35ABB7259879F6u);
  EXPECT_EQ(static_cast<uint64_t>(常量键::键哈希("当前模块")), 0xBCAA0A90CFC9000Au);
}

// Lengths around the 8-byte groups, past the 256 bytes the hot path takes,
// bytes with the high bit set, and keys the runtime holds as ropes.
TEST(KeyHash, AgreesWithTheRuntimeHash) {
  std::string 高位;
  for (int i = 0; i < 40; ++i) 高位 += static_cast<char>(0x80 + i * 3);
  std::vector<串> 键们 = {{{""}},
                          {{"a"}},
                          {{"abcdefg"}},
                          {{"abcdefgh"}},
                          {{"abcdefghi"}},
                          {{std::string(15, 'x')}},
                          {{std::string(16, 'y')}},
                          {{std::string(17, 'z')}},
                          {{std::string(256, 'k')}},
                          {{std::string(257, 'k')}},
                          {{std::string(1000, 'q')}},
                          {{"当前模块"}},
                          {{"名"}},
                          {{高位}},
                          {{std::string("\0\0\0\0\0\0\0\0\0", 9)}},
                          {{"甲乙丙丁戊己庚辛壬癸", std::string(60, '-'), "子丑寅卯"}}};
  for (const 串& k : 键们) {
    const std::string 文 = k.扁平();
    EXPECT_EQ(常量键::键哈希(文), 运行时串哈希(k)) << 文.size() << " bytes";
  }
}

// The transcription itself: the hashes of the other key types, and floats
// that are exact integers hashing as those integers.
TEST(KeyHash, ScalarKeysOfTheRuntimeHash) {
  struct 例 {
    int64_t 标, 载;
    uint64_t 期望;
  };
  const 例 例们[] = {
      {1, 1, 0x100000001B2},
      {1, 0, 1},
      {2, 1, 0x100000001B1},
      {2, 0, 2},
      {6, 浮位(1.0), 0x100000001B2},
      {6, 浮位(-0.0), 1},
      {6, 浮位(0.0), 1},
      {6, 浮位(-9223372036854775808.0), static_cast<uint64_t>(运行时哈希(1, INT64_MIN))},
      {6, 浮位(4503599627370497.0), static_cast<uint64_t>(运行时哈希(1, 4503599627370497))},
  };
  for (const 例& e : 例们)
    EXPECT_EQ(static_cast<uint64_t>(运行时哈希(e.标, e.载)), e.期望) << e.标 << " " << e.载;
  // Not exact integers: x and -x hash alike.
  EXPECT_EQ(运行时哈希(6, 浮位(0.5)), 运行时哈希(6, 浮位(-0.5)));
  EXPECT_EQ(运行时哈希(6, 浮位(1.0 / 0.0)), 运行时哈希(6, 浮位(-1.0 / 0.0)));
  // 2^63 is no int key (it would wrap to -2^63), while -2^63 is one.
  EXPECT_NE(运行时哈希(6, 浮位(9223372036854775808.0)), 运行时哈希(1, INT64_MIN));
}

TEST(KeyHash, CacheStoresEachKeyOnce) {
  常量键::键哈希缓存 缓存;
  EXPECT_EQ(常量键::缓存键哈希("名", 缓存), 常量键::键哈希("名"));
  ASSERT_EQ(缓存.size(), 1u);
  EXPECT_EQ(缓存.at("名"), 常量键::键哈希("名"));
  // A stored value is returned as it stands, 0 included.
  缓存["字段"] = 0;
  EXPECT_EQ(常量键::缓存键哈希("字段", 缓存), 0);
  EXPECT_EQ(常量键::缓存键哈希("名", 缓存), 常量键::键哈希("名"));
  EXPECT_EQ(缓存.size(), 2u);
}
