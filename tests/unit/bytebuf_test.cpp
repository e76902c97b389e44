// The byte buffer: little-endian appends and patches, bounds, code points
// and the PE checksum.
#include <gtest/gtest.h>

#include <functional>

#include "support/bytebuf.h"
#include "support/compile_error.h"
#include "error_text_util.h"
#include "x86_test_util.h"

using x86测试::十六;

TEST(ByteBuffer, AppendsKeepTheLowBytesLittleEndian) {
  字节缓冲 b;
  b.添字节(256);
  b.添字节(-1);
  b.添16(-2);
  b.添24(513);
  b.添32(0x12345678);
  b.添64(-2);
  b.添短字组(0x0A0B0C, 3);
  b.添短字组(0x77, 0);
  EXPECT_EQ(十六(b.字节()), "00 FF FE FF 01 02 00 78 56 34 12 FE FF FF FF FF FF FF FF 0C 0B 0A");
  EXPECT_EQ(错误文本([&] { b.添短字组(1, 8); }), "移位次数须在 0..63(收到 64)");
  EXPECT_EQ(b.缓长(), 22);

  字节缓冲 c;
  c.添串("码");
  c.添数组(std::vector<uint8_t>{1, 2});
  EXPECT_EQ(十六(c.字节()), "E7 A0 81 01 02");
  c.合并(c);  // joining a buffer with itself doubles it
  EXPECT_EQ(十六(c.字节()), "E7 A0 81 01 02 E7 A0 81 01 02");
  EXPECT_EQ(c.取串(), "码\x01\x02码\x01\x02");
}

TEST(ByteBuffer, CapacityAndLengthErrors) {
  EXPECT_EQ(错误文本([] { 字节缓冲 b(-1); }), "原生后端:字节缓冲容量无效");
  字节缓冲 b(0);
  EXPECT_EQ(错误文本([&] { b.保留(-1); }), "原生后端:字节缓冲过大");
  EXPECT_EQ(错误文本([&] { b.保留(INT64_MAX); }), "原生后端:字节缓冲过大");
  b.补零到(3);
  b.补零到(3);
  EXPECT_EQ(b.缓长(), 3);
  EXPECT_EQ(错误文本([&] { b.补零到(2); }), "原生后端:字节缓冲补齐长度不足");
}

TEST(ByteBuffer, PatchesStayInsideTheContent) {
  字节缓冲 b;
  for (int i = 0; i < 12; ++i) b.添字节(0xFF);
  b.补32(2, -5);  // the following content is kept
  EXPECT_EQ(十六(b.字节()), "FF FF FB FF FF FF FF FF FF FF FF FF");
  EXPECT_EQ(b.读32(8), 4294967295u);
  b.补64(4, 0x1122334455667788);
  EXPECT_EQ(十六(b.字节()), "FF FF FB FF 88 77 66 55 44 33 22 11");
  b.补16(0, 0x8664);
  EXPECT_EQ(b[0], 0x64);
  EXPECT_EQ(b[1], 0x86);

  b.检查位置(8, 4);  // ends exactly at the length
  const char* 越界 = "原生后端:字节缓冲回填越界";
  EXPECT_EQ(错误文本([&] { b.检查位置(9, 4); }), 越界);
  EXPECT_EQ(错误文本([&] { b.检查位置(-1, 4); }), 越界);
  EXPECT_EQ(错误文本([&] { b.检查位置(0, 13); }), 越界);
  EXPECT_EQ(错误文本([&] { b.补32(9, 0); }), 越界);
  EXPECT_EQ(错误文本([&] { b.补64(5, 0); }), 越界);
  EXPECT_EQ(错误文本([&] { b.读32(INT64_MAX); }), 越界);
  EXPECT_EQ(十六(b.字节()), "64 86 FB FF 88 77 66 55 44 33 22 11");
}

TEST(ByteBuffer, CodePoints) {
  EXPECT_EQ(码点数("中文a"), 3u);
  EXPECT_EQ(码点数("\x80"), 0u);
  EXPECT_EQ(码点数(""), 0u);
  EXPECT_EQ(码点数("长度超过八个字节的文本abc"), 14u);
}

TEST(ByteBuffer, PEChecksum) {
  struct 行 {
    std::vector<uint8_t> 字节;
    uint64_t 和;
  };
  const std::vector<行> 表 = {
      {{}, 0},
      {{0x01}, 2},
      {{0x01, 0x02}, 0x0203},
      {std::vector<uint8_t>(8, 0xFF), 0x10007},
      {{'a', 'b', 'c'}, 0x62C7},
      // the word loop, the pair loop and the odd byte together
      {{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6}, 1 + 2 + 3 + 4 + 5 + 6 + 11},
  };
  for (const auto& r : 表) EXPECT_EQ(校验和(r.字节), r.和) << 十六(r.字节);
}
