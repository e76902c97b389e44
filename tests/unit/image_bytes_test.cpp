/*
 * Pins the byte-level helpers for building images: appending little-endian values, filling with
 * zeros, rounding up, and storing into existing bytes. Appends grow a 字节缓冲, while stores patch a
 * place already inside it and throw when any byte would fall outside. The expected bytes are
 * written as hex text and decoded by 十六进制.
 */
#include <gtest/gtest.h>

#include <functional>

#include "image/bytes.h"
#include "image_test_util.h"
#include "support/compile_error.h"

using namespace 映像;
using 映像测试::十六进制;

namespace {
// An empty result means that nothing was thrown, so a missing error fails against the expected
// message.
std::string 错误文本(const std::function<void()>& f) {
  try {
    f();
  } catch (const 编译错误& e) {
    return e.文本();
  }
  return "";
}

字节缓冲 缓冲(const 字节组& b) {
  字节缓冲 r;
  r.添数组(b);
  return r;
}
}  // namespace

TEST(ImageBytes, AppendersKeepLowBitsLittleEndian) {
  struct 例 {
    void (*发)(字节缓冲&, int64_t);
    int64_t 值;
    const char* 期望;
  } 表[] = {
      {出16, 0x12345, "45 23"},
      {出16, -1, "ff ff"},
      {出32, -1, "ff ff ff ff"},
      {出32, 0x1122334455, "55 44 33 22"},
      {出64, -2, "fe ff ff ff ff ff ff ff"},
      {发数组8, 0x1122334455667788, "88 77 66 55 44 33 22 11"},
      {发, 256, "00"},
      {发, -1, "ff"},
  };
  for (const auto& e : 表) {
    字节缓冲 a = 缓冲({0xAA});
    e.发(a, e.值);
    字节组 want = {0xAA};
    auto tail = 十六进制(e.期望);
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(a.字节(), want) << e.期望;
  }
}

TEST(ImageBytes, ZeroFill) {
  字节缓冲 a = 缓冲({1});
  补零(a, 0);
  补零(a, -3);
  EXPECT_EQ(a.字节(), 字节组{1});
  补零(a, 3);
  EXPECT_EQ(a.字节(), (字节组{1, 0, 0, 0}));
}

// Rounding goes towards positive infinity, so -17 becomes -16. The largest multiple of 16 in an
// int64_t is 9223372036854775792: it stays as it is, and one more has no representable result and
// throws. The other two errors likewise start one above the largest multiple of 4096 and 512.
TEST(ImageBytes, AlignUp) {
  struct 例 {
    int64_t (*f)(int64_t);
    int64_t n, 期望;
  } 表[] = {
      {对齐16, 0, 0},       {对齐16, 1, 16},     {对齐16, 16, 16},           {对齐16, 17, 32},
      {对齐16, -1, 0},      {对齐16, -17, -16},  {对齐4k, 0x12345, 0x13000}, {对齐4k, 0x1000, 0x1000},
      {对齐512, 513, 1024}, {对齐512, 512, 512}, {对齐16, 9223372036854775792, 9223372036854775792},
  };
  for (const auto& e : 表) EXPECT_EQ(e.f(e.n), e.期望) << e.n;
  EXPECT_EQ(错误文本([] { 对齐16(9223372036854775793); }), "整数溢出");
  EXPECT_EQ(错误文本([] { 对齐4k(9223372036854771713); }), "整数溢出");
  EXPECT_EQ(错误文本([] { 对齐512(9223372036854775297); }), "整数溢出");
}

TEST(ImageBytes, InPlaceStores) {
  字节缓冲 a = 缓冲(字节组(16, 0));
  写下16(a, 0, 0x8664);
  写下32(a, 4, 0x12345678);
  写数组4(a, 8, -5);
  EXPECT_EQ(a.字节(), 十六进制("64 86 00 00 78 56 34 12 fb ff ff ff 00 00 00 00"));
  写下64(a, 8, -1);
  EXPECT_EQ(a.字节(), 十六进制("64 86 00 00 78 56 34 12 ff ff ff ff ff ff ff ff"));
  写数组8(a, 0, 0x1122334455667788);
  EXPECT_EQ(a.字节(), 十六进制("88 77 66 55 44 33 22 11 ff ff ff ff ff ff ff ff"));
}

TEST(ImageBytes, StoreOutsideTheBufferWritesNothing) {
  字节缓冲 a = 缓冲(字节组(8, 0));
  // A four-byte store at 5 would end at 9 in a buffer of 8. The eight-byte stores use -5, 1 and 4.
  // A partial store would show in the final comparison.
  for (int64_t 位 : {-1, 5, 8}) {
    EXPECT_EQ(错误文本([&] { 写数组4(a, 位, -1); }), "原生后端:字节缓冲回填越界") << 位;
    EXPECT_EQ(错误文本([&] { 写数组8(a, 位 - 4, -1); }), "原生后端:字节缓冲回填越界") << 位;
  }
  // The terminating zero counts: four characters at 4 need five bytes.
  EXPECT_EQ(错误文本([&] { 写串到(a, 4, "abcd"); }), "原生后端:字节缓冲回填越界");
  EXPECT_EQ(a.字节(), 字节组(8, 0));
}

TEST(ImageBytes, StringStores) {
  字节缓冲 a = 缓冲(字节组(0x150, 0xEE));
  写串到(a, 0x148, ".text");
  EXPECT_EQ(字节组(a.字节().begin() + 0x147, a.字节().end()), 十六进制("ee 2e 74 65 78 74 00 ee ee"));
  字节缓冲 b = 缓冲(字节组(5, 0xEE));
  写串到(b, 1, "");
  EXPECT_EQ(b.字节(), 十六进制("ee 00 ee ee ee"));
  写串到(b, 0, "码");
  EXPECT_EQ(b.字节(), 十六进制("e7 a0 81 00 ee"));
}
