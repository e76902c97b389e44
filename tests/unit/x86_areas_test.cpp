// The data area (string records, words) and the global-area allocators.
#include <gtest/gtest.h>

#include "backend/x86/encoder.h"
#include "support/compile_error.h"
#include "x86_test_util.h"

using namespace x86测试;

TEST(X86DataArea, StringRecordsAndWords) {
  x86编码器 e;
  e.数据对齐();
  EXPECT_EQ(e.数据.缓长(), 0);

  EXPECT_EQ(e.加串("abc"), 0);
  EXPECT_EQ(十六(e.数据.字节()), "03 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 61 62 63 00");
  EXPECT_EQ(e.加串("abc"), 0);  // interned
  EXPECT_EQ(e.数据.缓长(), 20);

  EXPECT_EQ(e.加串("中文"), 24);  // four zero bytes align it first
  EXPECT_EQ(十六(std::span(e.数据.字节()).subspan(20)),
            "00 00 00 00 06 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 E4 B8 AD E6 96 87 00");
  EXPECT_EQ(e.数据.缓长(), 47);

  EXPECT_EQ(e.加数据8(258), 48);
  EXPECT_EQ(十六(std::span(e.数据.字节()).subspan(47)), "00 02 01 00 00 00 00 00 00");
  EXPECT_EQ(e.加数据8(258), 56);  // words are not interned

  EXPECT_EQ(e.加串(""), 64);
  EXPECT_EQ(e.数据.缓长(), 64 + 17);
  e.数据对齐();
  EXPECT_EQ(e.数据.缓长(), 88);
}

TEST(X86GlobalArea, Allocators) {
  x86编码器 e;
  EXPECT_EQ(e.分配全局8(), 0x9000);
  EXPECT_EQ(e.分配全局8(), 0x9008);
  EXPECT_EQ(e.全局槽, 0x9010);
  EXPECT_EQ(e.新缓存槽(), 0x40000);
  EXPECT_EQ(e.新缓存槽(), 0x40010);
  EXPECT_EQ(e.缓存数, 4);

  std::optional<int64_t> 槽;
  int64_t s = e.取装饰槽(槽);
  EXPECT_EQ(s, 0x9010);
  EXPECT_EQ(e.取装饰槽(槽), s);  // two words, taken once
  EXPECT_EQ(e.全局槽, 0x9020);
}

TEST(X86GlobalArea, DecoratorSlotsStayBelowTheRoots) {
  x86编码器 e;
  e.全局槽 = 0x40000 - 16;
  std::optional<int64_t> a;
  EXPECT_EQ(e.取装饰槽(a), 0x40000 - 16);
  EXPECT_EQ(e.全局槽, 0x40000);

  x86编码器 f;
  f.全局槽 = 0x40000 - 8;
  std::optional<int64_t> b;
  try {
    f.取装饰槽(b);
    ADD_FAILURE() << "no error";
  } catch (const 编译错误& err) {
    EXPECT_EQ(err.文本(), "原生后端:全局区容量不足(装饰槽)");
  }
  EXPECT_EQ(f.全局槽, 0x40000 - 8);
  EXPECT_FALSE(b.has_value());

  // A plain word past the roots is refused too: the collector would not see it.
  EXPECT_EQ(f.分配全局8(), 0x40000 - 8);
  EXPECT_THROW(f.分配全局8(), 编译错误);
}
