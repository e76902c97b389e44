// The debug encoders and the recording that the code generators drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/debug_encode.h"
#include "image/debug_record.h"
#include "middle/frame_text.h"
#include "modules/loader.h"
#include "support/compile_error.h"

using namespace ELF调试;

namespace {

std::vector<uint8_t> 字节(const 字节缓冲& b) { return b.字节(); }

template <class F>
std::vector<uint8_t> 编码(F f, int64_t v) {
  字节缓冲 b;
  f(b, v);
  return 字节(b);
}

}  // namespace

TEST(DebugEncode, Align) {
  const int64_t 表[][3] = {{0, 8, 0}, {1, 8, 8}, {8, 8, 8}, {9, 8, 16}, {13, 4, 16}, {5, 1, 5}};
  for (const auto& e : 表) EXPECT_EQ(对齐(e[0], e[1]), e[2]) << e[0] << "," << e[1];
  try {
    // Rounding INT64_MAX up to a multiple of 8 would pass the range, so it must throw and not wrap
    // to a negative offset.
    对齐(INT64_MAX, 8);
    ADD_FAILURE();
  } catch (const 编译错误& e) {
    EXPECT_EQ(e.文本(), "整数溢出");
  }
}

// The signed form needs a second byte for 64, because bit 6 of the last byte is the sign: a lone
// 0x40 reads as -64. For negative input ULEB stops after one byte, so -123456 gives just C0, which
// a LEB128 reader can't take as a complete number.
TEST(DebugEncode, Leb128) {
  struct 例 {
    int64_t 值;
    std::vector<uint8_t> 无符号, 有符号;
  } 表[] = {
      {0, {0x00}, {0x00}},
      {1, {0x01}, {0x01}},
      {63, {0x3F}, {0x3F}},
      {64, {0x40}, {0xC0, 0x00}},
      {127, {0x7F}, {0xFF, 0x00}},
      {128, {0x80, 0x01}, {0x80, 0x01}},
      {300, {0xAC, 0x02}, {0xAC, 0x02}},
      {16384, {0x80, 0x80, 0x01}, {0x80, 0x80, 0x01}},
      {65536, {0x80, 0x80, 0x04}, {0x80, 0x80, 0x04}},
      {-1, {0xFF}, {0x7F}},  // ULEB of a negative value: one byte, no endless loop
      {-8, {0xF8}, {0x78}},
      {-64, {0xC0}, {0x40}},
      {-65, {0xBF}, {0xBF, 0x7F}},
      {-128, {0x80}, {0x80, 0x7F}},
      {-123456, {0xC0}, {0xC0, 0xBB, 0x78}},
  };
  for (const auto& e : 表) {
    EXPECT_EQ(编码(ULEB, e.值), e.无符号) << e.值;
    EXPECT_EQ(编码(SLEB, e.值), e.有符号) << e.值;
  }
}

TEST(DebugEncode, WordsAndTexts) {
  EXPECT_EQ(编码(添16, 0x1234), (std::vector<uint8_t>{0x34, 0x12}));
  EXPECT_EQ(编码(添16, -1), (std::vector<uint8_t>{0xFF, 0xFF}));
  EXPECT_EQ(编码(添16, 0x10000), (std::vector<uint8_t>{0, 0}));

  字节缓冲 b;
  b.补零到(4);
  补16(b, 2, 0xBEEF);
  EXPECT_EQ(字节(b), (std::vector<uint8_t>{0, 0, 0xEF, 0xBE}));
  // At 3 only the low byte would fit. The bytes compared after the loop show that it isn't written
  // either.
  for (int64_t 位 : {3, 4, -1}) {
    try {
      补16(b, 位, 0x1111);
      ADD_FAILURE() << 位;
    } catch (const 编译错误& e) {
      EXPECT_EQ(e.文本(), "原生后端:字节缓冲回填越界");
    }
  }
  EXPECT_EQ(字节(b), (std::vector<uint8_t>{0, 0, 0xEF, 0xBE}));

  // C串 returns the offset where its text starts and ends the text with a zero. \"码a\" takes 3 + 1
  // + 1 = 5 bytes from offset 1, so the next text starts at 6.
  字节缓冲 s;
  EXPECT_EQ(C串(s, ""), 0);
  EXPECT_EQ(C串(s, "码a"), 1);  // offsets count bytes
  EXPECT_EQ(C串(s, "b"), 6);
  EXPECT_EQ(字节(s), (std::vector<uint8_t>{0, 0xE7, 0xA0, 0x81, 'a', 0, 'b', 0}));
}

namespace {

// A recorder over its own code buffer. 码 is declared before 记 because 记 is initialised with it.
// Debug info switches symbols on as well, so information without symbols can't occur here.
struct 录 {
  字节缓冲 码;
  记录器 记{码};
  载入模块 模块;
  录(bool 符号, bool 信息) {
    记.调试符号 = 符号 || 信息;
    记.调试信息 = 信息;
    模块.名 = "演示";
    模块.路径 = "#内嵌/演示.tk";
  }
  // Zero bytes stand in for machine code, as the recorder is tested only on how far the buffer has
  // grown.
  void 发(int n) { 码.补零到(码.缓长() + n); }
};

}  // namespace

TEST(DebugRecord, SymbolsOnlyKeepRangesAndNothingElse) {
  录 t(true, false);
  t.发(3);
  开函数(t.记, "f", "演示", 0, t.模块);
  t.发(2);
  记展开(t.记, 帧行::x86压帧);  // only with --debug-info
  t.发(5);
  // The mark comes at offset 10, yet 尾 stays 0: without debug info the epilogue isn't recorded,
  // while 起 and 止 still are.
  记尾声(t.记);
  t.发(2);
  完函数(t.记);
  开原语(t.记, "lib:x");
  t.发(1);
  记展开(t.记, {0x0A});
  完原语(t.记);

  ASSERT_EQ(t.记.调试函数.size(), 1u);
  const auto& f = t.记.调试函数[0];
  EXPECT_EQ(f.名, "f");
  EXPECT_EQ(f.模块, "演示");
  EXPECT_EQ(f.行, 1);  // no declaration line
  EXPECT_EQ(f.起, 3);
  EXPECT_EQ(f.止, 12);
  EXPECT_EQ(f.尾, 0);
  EXPECT_TRUE(f.行表.empty());
  EXPECT_TRUE(f.展开.empty());
  EXPECT_FALSE(f.路径);
  ASSERT_EQ(t.记.调试原语.size(), 1u);
  EXPECT_EQ(t.记.调试原语[0].起, 12);
  EXPECT_EQ(t.记.调试原语[0].止, 13);
  EXPECT_TRUE(t.记.调试原语[0].展开.empty());
  EXPECT_FALSE(t.记.当前调试函数);
  EXPECT_FALSE(t.记.当前调试原语);
}

TEST(DebugRecord, StatementRowsAndEpilogue) {
  录 t(false, true);
  开函数(t.记, "g", "演示", 7, t.模块);
  EXPECT_EQ(t.记.调试函数[0].路径, "#内嵌/演示.tk");
  记语句(t.记, 8);  // emits nothing: the next statement replaces its line
  记语句(t.记, 9);
  t.发(4);
  记语句(t.记, 0);
  记语句(t.记, -3);
  记语句(t.记, 9);  // a later offset adds a row even on the same line
  t.发(4);
  记尾声(t.记);
  t.发(1);
  记尾声(t.记);  // a later mark replaces the first
  完函数(t.记);
  完函数(t.记);  // nothing open: no change
  记语句(t.记, 12);

  const auto& f = t.记.调试函数[0];
  ASSERT_EQ(f.行表.size(), 2u);
  EXPECT_EQ(f.行表[0].偏, 0);
  EXPECT_EQ(f.行表[0].行, 9);
  EXPECT_EQ(f.行表[1].偏, 4);
  EXPECT_EQ(f.行表[1].行, 9);
  EXPECT_EQ(f.尾, 9);
  EXPECT_EQ(f.止, 9);
}

// Offsets count from the start of the code buffer, not of the routine: h opens at 1 and its row is
// at 2. Opening a function leaves lib:a open, so once h is closed the row at 3 goes to lib:a
// again. Opening another routine does close the one before it, and lib:b, with no code, starts and
// ends at 3.
TEST(DebugRecord, FrameRowsGoToTheOpenRecord) {
  录 t(false, true);
  记展开(t.记, {0x01});  // nothing open
  开原语(t.记, "lib:a");
  t.发(1);
  记展开(t.记, {0x0A});
  开函数(t.记, "h", "演示", 2, t.模块);
  t.发(1);
  记展开(t.记, 帧行::x86立帧);  // both open: the function takes it
  完函数(t.记);
  t.发(1);
  记展开(t.记, {0x0B});
  开原语(t.记, "lib:b");  // closes lib:a here
  开原语(t.记, "lib:c");  // no code between: lib:b is empty
  完原语(t.记);

  ASSERT_EQ(t.记.调试原语.size(), 3u);
  const auto& a = t.记.调试原语[0];
  ASSERT_EQ(a.展开.size(), 2u);
  EXPECT_EQ(a.展开[0].偏, 1);
  EXPECT_EQ(a.展开[0].指令, (std::vector<uint8_t>{0x0A}));
  EXPECT_EQ(a.展开[1].偏, 3);
  EXPECT_EQ(a.止, 3);
  EXPECT_EQ(t.记.调试原语[1].起, 3);
  EXPECT_EQ(t.记.调试原语[1].止, 3);
  const auto& f = t.记.调试函数[0];
  ASSERT_EQ(f.展开.size(), 1u);
  EXPECT_EQ(f.展开[0].偏, 2);
  EXPECT_EQ(f.展开[0].指令, (std::vector<uint8_t>{0x0D, 0x06}));
}

TEST(DebugRecord, SwitchesOffRecordNothingButStillClose) {
  录 t(false, false);
  开原语(t.记, "lib:a");
  记展开(t.记, {0x0A});
  完原语(t.记);
  EXPECT_TRUE(t.记.调试原语.empty());
  EXPECT_FALSE(t.记.当前调试原语);

  // An open routine is closed by the next 开原语 even with recording off.
  录 u(true, false);
  开原语(u.记, "lib:a");
  u.发(2);
  // Recording is switched off while lib:a is open. Opening lib:b must still end lib:a at 2, but
  // adds no record and leaves none open; otherwise lib:a would keep no proper end.
  u.记.调试符号 = false;
  开原语(u.记, "lib:b");
  EXPECT_EQ(u.记.调试原语.size(), 1u);
  EXPECT_EQ(u.记.调试原语[0].止, 2);
  EXPECT_FALSE(u.记.当前调试原语);
}

// A non-empty debug path wins over the module's path. A debug path that is set but empty doesn't
// fall back to /某处/a.tk: the result is built from the module name, as #内嵌/演示.tk. Backslashes are
// kept as they are. The call also stores its result in 规范源路径, so the module is changed by asking.
TEST(DebugRecord, SourcePathOfTheRuntimeAndOfEmptyPaths) {
  struct 例 {
    std::string 路径;
    std::optional<std::string> 调试路径;
    std::string 期望;
  } 表[] = {
      {"", std::nullopt, "#内嵌/演示.tk"},
      {"/某处/a.tk", std::string("#内嵌/原生运行时.tk"), "#内嵌/原生运行时.tk"},
      {"/某处/a.tk", std::string(""), "#内嵌/演示.tk"},  // an empty debug path counts as empty
      {"#内嵌\\标准库\\网页.tk", std::nullopt, "#内嵌\\标准库\\网页.tk"},
  };
  for (const auto& e : 表) {
    载入模块 m;
    m.名 = "演示";
    m.路径 = e.路径;
    m.调试路径 = e.调试路径;
    EXPECT_EQ(帧文本::模块源路径(m), e.期望) << e.路径;
    EXPECT_EQ(m.规范源路径, e.期望);
  }
}
