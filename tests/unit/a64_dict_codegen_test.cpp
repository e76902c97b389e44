// Exact words of the AArch64 dictionary and array access sequences: the
// inline-cached constant-key read with its prototype probe, slow path and
// two refills, the plain and TLS-module reads, the two store forms, the
// array element fast path, and the value-to-text sequence.
#include <gtest/gtest.h>

#include "a64_backend_fixture.h"
#include "support/key_hash.h"

using namespace a64测试;

namespace {

constexpr uint32_t B = 0x14000000, BL = 0x94000000;
constexpr uint32_t 过 = 0x54000040;  // B.cond over the next word, condition in the low bits

using 夹具 = 后端夹具;

字组 移64字(int r, int64_t v) {
  return 发([&](a64编码器& e) { e.移64(r, v); });
}

void 接(字组& a, const 字组& b) { a.insert(a.end(), b.begin(), b.end()); }

// The refill of the slot at 0x40000 (global address 0x10040000).
const 字组 回写 = {0xf940080c, 0xcb0c002c, 0xd100418c, 0xd345fd8c, 0xf940000d, 0xeb0d019f,
                   过 | 3,     B,          0xd2a2008a, 0xf900014c, 0xf9000549, B};

// d = -80 (payload at -72), k = -96, the first cache slot, the key "x".
TEST(A64DictCodegen, CachedReadProbesTheSlotThenRefillsIt) {
  夹具 f;
  const int64_t h = 常量键::键哈希("x");
  字组 w = {0xf85b83a0, 0xd2a2008a, 0xf9400549, 0xf100013f, 过 | 0, B};
  // entry check
  接(w, {0xd2a2008a, 0xf940014b, 0xf940000c, 0xeb0c017f, 过 | 3, B, 0xf9400801, 0x8b0b1421, 0xf940002c,
         0xf1000d9f, 过 | 0, B, 0xf940042c, 0xd280000d, 0xf2a0000d, 0xf2c0000d, 0xf2e0000d, 0xeb0d019f,
         过 | 0, B, 0x91004021, B});
  // prototype probe
  接(w, {0xf9400c0c, 0xeb09019f, 过 | 0, B, 0xf940140c, 0xd100058c});
  接(w, 移64字(13, h & 0x7fffffff));
  接(w, {0x8a0d018c, 0xf940100d, 0xf10001bf, 过 | 1, B, 0x8b0c0dad, 0xf94001ad, 0xf10001bf, 过 | 0, B,
         0xaa0903e0, B});
  // slow path and the refill for the receiver
  接(w, {0xd10103ff, 0xd2800029, 0xf90003e9, 0xf85b83a1, 0xf90007e1, 0xd2800029, 0xf9000be9, 0xf85a03a1,
         0xf9000fe1, 0xd2800029, 0xf90013e9, 0xf85a83a1, 0xf90017e1, 0xd2800029, 0xf9001be9});
  接(w, 移64字(9, h));
  接(w, {0xf9001fe9, BL, 0x910103ff, 0xf100003f, 过 | 1, B, 0xf85b83a0, 0xd2800009});
  接(w, 回写);
  // the refill for the direct prototype
  接(w, {0xf85b83a0, 0xf9400c00, 0xf100001f, 过 | 1, B, 0xaa0003e9});
  接(w, 回写);

  EXPECT_EQ(十六(f.发([](auto& e) { e.调字典取值(-80, -96, std::string_view("x")); })), 十六(w));
  EXPECT_EQ(f.后端.缓存数, 2);
  EXPECT_EQ(f.后端.新缓存槽(), 0x40010);

  auto 简 = [](std::vector<std::string> v) {
    for (auto& s : v)
      if (!s.starts_with("fn:")) s = s.substr(0, s.rfind('#'));
    return v;
  };
  const std::vector<std::string> 目标 = {"缓原", "缓慢", "缓慢", "缓慢", "缓结", "缓慢", "缓慢", "缓慢",
                                         "缓校", "fn:#原生运行时:原生_字典取值H", "缓结", "缓试原", "缓结",
                                         "缓结", "缓结", "缓结"};
  EXPECT_EQ(简(f.分支目标()), 目标);
  // The entry check starts at the seventh word; the prototype probe and
  // the slow path follow the B to the end.
  const auto& 标 = f.后端.标;
  EXPECT_EQ(*标.位置("缓校#4"), 6 * 4);
  EXPECT_EQ(*标.位置("缓原#3"), 28 * 4);
}

TEST(A64DictCodegen, PlainAndTlsModuleReadsAreOneCall) {
  const 字组 槽参 = {0xd2800029, 0xf90003e9, 0xf85b83a1, 0xf90007e1};
  字组 普 = {0xd100c3ff};
  接(普, 槽参);
  接(普, {0xd2800029, 0xf9000be9, 0xf85a03a1, 0xf9000fe1, 0xd2800029, 0xf90013e9, 0xf85a83a1, 0xf90017e1, BL,
          0x9100c3ff});
  夹具 f;
  EXPECT_EQ(十六(f.发([](auto& e) { e.调字典取值(-80, -96, std::nullopt); })), 十六(普));
  EXPECT_EQ(f.后端.缓存数, 0);

  // In the TLS module the runtime runs the cache on the site's own slot.
  夹具 g("#TLS运行时");
  字组 tls = {0xd10103ff};
  接(tls, 槽参);
  接(tls, {0xd2800029, 0xf9000be9, 0xf85a83a1, 0xf9000fe1, 0xd2800029, 0xf90013e9});
  接(tls, 移64字(9, 常量键::键哈希("")));
  接(tls, {0xf90017e9, 0xd2800029, 0xf9001be9, 0xd2a00089, 0xf9001fe9, BL, 0x910103ff});
  EXPECT_EQ(十六(g.发([](auto& e) { e.调字典取值(-80, -96, std::string_view("")); })), 十六(tls));
  EXPECT_EQ(g.分支目标(), std::vector<std::string>{"fn:#原生运行时:原生_字典取常量缓存"});
}

TEST(A64DictCodegen, StoresPassFiveOrSixPairs) {
  // d = -80, k = -96, v = -112
  字组 五 = {0xd2800029, 0xf90003e9, 0xf85b83a1, 0xf90007e1, 0xd2800029, 0xf9000be9, 0xf85a03a1,
             0xf9000fe1, 0xd2800029, 0xf90013e9, 0xf85a83a1, 0xf90017e1, 0xd2800029, 0xf9001be9,
             0xf85903a1, 0xf9001fe1, 0xd2800029, 0xf90023e9, 0xf85983a1, 0xf90027e1};
  字组 普 = {0xd10143ff};
  接(普, 五);
  接(普, {BL, 0x910143ff});
  字组 常 = {0xd10183ff};
  接(常, 五);
  接(常, {0xd2800029, 0xf9002be9});
  接(常, 移64字(9, 常量键::键哈希("名")));
  接(常, {0xf9002fe9, BL, 0x910183ff});
  夹具 f;
  EXPECT_EQ(十六(f.发([](auto& e) { e.调字典设(-80, -96, -112, std::nullopt); })), 十六(普));
  EXPECT_EQ(十六(f.发([](auto& e) { e.调字典设(-80, -96, -112, std::string_view("名")); })), 十六(常));
  EXPECT_EQ(f.分支目标(), (std::vector<std::string>{"fn:#原生运行时:原生_字典设", "fn:#原生运行时:原生_字典设H"}));
  EXPECT_EQ(f.后端.缓存数, 0);  // writes take no cache slot
}

TEST(A64DictCodegen, ArrayElementFastPathAndTheShift) {
  夹具 f;
  EXPECT_EQ(十六(f.发([](auto& e) { e.发数组元素快路(-80, -96, e.新标号("慢")); })),
            十六({0xf85a83aa, 0xf85b83a9, 0xf940012b, 0xeb0b015f, 过 | 3, B, 0xf9400921, 0x8b0a1021}));
  // Far slots load the index through x9 first, then the array into x9.
  EXPECT_EQ(十六(f.发([](auto& e) { e.发数组元素快路(-4096, -4112, e.新标号("慢")); })),
            十六({0x928200e9, 0xf8696baa, 0x9281fee9, 0xf8696ba9, 0xf940012b, 0xeb0b015f, 过 | 3, B, 0xf9400921,
                  0x8b0a1021}));
  EXPECT_EQ(十六(f.发([](auto& e) { e.发右移5(12, 12); })), "d345fd8c");
  EXPECT_EQ(十六(f.发([](auto& e) { e.发右移5(0, 1); })), "d345fc20");
}

// Tag dispatch, three constant texts, the integer call and the runtime
// formatter: 69 words when no line store is due.
TEST(A64DictCodegen, ValueToTextIsSixtyNineWords) {
  夹具 f;
  const 字组 w = f.发([](auto& e) { e.发转字符串(); });
  ASSERT_EQ(w.size(), 69u);
  EXPECT_EQ(十六({w.begin(), w.begin() + 3}), 十六({0xf1000c1f, 过 | 1, B}));
  EXPECT_EQ(十六({w.end() - 10, w.end()}), 十六({0xd10083ff, 0xf90003e0, 0xf90007e1, 0xd2800029, 0xf9000be9,
                                                0xd2800001, 0xf9000fe1, BL, 0x910083ff, 0xd2800060}));
}

}  // namespace
