// A hand-assembled static AArch64 program run under qemu-aarch64-static: the
// encoder's forms, its fixups and the data pool working together in real
// execution.  Each check exits with its own number when it fails.
#include <gtest/gtest.h>

#include <bit>

#include "a64_test_util.h"
#include "support/abi.h"

using namespace a64测试;


TEST(A64Run, HandAssembledProgramUnderQemu) {
  if (!有qemu()) GTEST_SKIP() << "qemu-aarch64-static not installed";
  using namespace a64;
  a64编码器 e;
  e.设当前模块("测");
  const 标签 退出 = e.新标号("退出");
  std::vector<标签> 失败;
  // Exits with status k unless Xr holds v (x12 is the comparison scratch).
  auto 期望 = [&](int r, int64_t v) {
    失败.push_back(e.新标号("失败"));
    e.移64(12, v);
    e.比较(r, 12);
    e.条件跳(NE, 失败.back());
  };

  e.落标("_start");
  e.移寄存器(29, 31);
  const size_t 帧 = e.待补帧64(9);  // SP = X29 - frame size
  e.移寄存器(10, 31);
  e.减(10, 10, 9);
  e.移寄存器(31, 10);

  // write(1, text, n) from a string record of the data pool
  const std::string 问候 = "你好, a64\n";
  e.加串("先占一条");  // so that the greeting lies at a non-zero pool offset
  e.移数据绝对(1, e.加串(问候));
  e.出内存(2, 1, 0);
  e.加立即(1, 1, 16);
  e.移64(0, 1);
  e.移64(8, 64);
  e.系统调用();
  期望(0, static_cast<int64_t>(问候.size()));

  // direct and indirect calls
  e.移64(0, 41);
  e.调用("fn:测:加一");
  期望(0, 42);
  e.移代码绝对(16, "fn:测:加一");
  e.移64(0, 99);
  e.间接调用指令(16);
  期望(0, 100);

  // a backward conditional loop: 1 + ... + 10
  e.移64(1, 0);
  e.移64(2, 1);
  const 标签 环 = e.新标号("环");
  e.落标(环);
  e.加(1, 1, 2);
  e.加立即(2, 2, 1);
  e.比较立即(2, 10);
  e.条件跳(LE, 环);
  期望(1, 55);

  // global-area words, near and beyond the scaled reach
  e.移64(3, 0x123456789);
  e.存全局(0x9000, 3);
  e.移64(3, 0);
  e.取全局(4, 0x9000);
  期望(4, 0x123456789);
  e.移64(3, -77);
  e.存全局(0x3fff8, 3);
  e.移64(11, 0x3333);
  e.取全局(9, 0x3fff8);  // offset in x11, saved and restored
  期望(9, -77);
  期望(11, 0x3333);

  // frame slots near and far, and a frame address
  e.移64(3, -5);
  e.入槽(-40000, 3);
  e.出槽(4, -40000);
  期望(4, -5);
  e.入槽(-80, 3);
  e.框址(5, -80);
  e.出内存(6, 5, 0);
  期望(6, -5);

  // far stack slots: x9 as the value register moves the offset to x10
  e.减栈(40000);
  e.移64(10, 0x2222);
  e.移64(9, 0x1111);
  e.入栈槽(36008, 9);
  e.出栈槽(6, 36008);
  期望(6, 0x1111);
  期望(10, 0x2222);
  e.加栈(40000);

  // value pair push and pop, SP back where it was
  e.移64(0, 7);
  e.移64(1, 8);
  e.压值();
  e.移64(0, 0);
  e.移64(1, 0);
  e.弹值();
  期望(0, 7);
  期望(1, 8);
  e.移寄存器(13, 31);
  e.移64(9, -40960);
  e.加(14, 29, 9);
  e.比较(13, 14);
  失败.push_back(e.新标号("失败"));
  e.条件跳(NE, 失败.back());

  // integer arithmetic and flags
  e.移64(1, 1234567);
  e.移64(3, 10);
  e.余(4, 1, 3, 9);
  期望(4, 7);
  期望(9, 123456);
  e.移64(1, -7);
  e.移64(3, 2);
  e.除(4, 1, 3);
  期望(4, -3);
  e.移64(1, INT64_MIN);
  e.乘高有(4, 1, 3);
  期望(4, -1);
  e.负置标(4, 1);
  e.条件设(5, VS);
  期望(5, 1);
  e.移64(1, 5);
  e.移64(2, 9);
  e.比较(1, 2);
  e.条件选(3, 1, 2, LT);
  期望(3, 5);
  e.移64(1, 1);
  e.移64(2, 63);
  e.逻辑左移(3, 1, 2);
  期望(3, INT64_MIN);
  e.算术右移立即(4, 3, 62);
  期望(4, -2);
  e.移寄存器(9, 31);
  e.比较栈(9);
  e.条件设(4, HS);
  期望(4, 1);

  // doubles: 7 * 2.5
  e.移64(1, 7);
  e.整数转浮点(0, 1);
  e.移64(2, std::bit_cast<int64_t>(2.5));
  e.浮点入(1, 2);
  e.浮点加减乘除("*", 2, 0, 1);
  e.浮点转整数(3, 2);
  期望(3, 17);
  e.浮点出(5, 2);
  期望(5, std::bit_cast<int64_t>(17.5));
  e.浮点比较(0, 1);
  e.条件设(4, GT);
  期望(4, 1);

  // byte and 32-bit accesses with and without sign extension
  e.移64(1, 0xf0);
  e.入内存8(1, 29, -96);
  e.出内存有号8(2, 29, -96);
  期望(2, -16);
  e.出内存8(3, 29, -96);
  期望(3, 0xf0);
  e.移64(1, 0x80000001);
  e.入内存32(1, 29, -112);
  e.出内存有号32(2, 29, -112);
  期望(2, static_cast<int64_t>(0xffffffff80000001ull));
  e.出内存32(3, 29, -112);
  期望(3, 0x80000001);

  // the frame's current-line word
  e.写跟踪行(123);
  e.出槽(4, -64);
  期望(4, 123);

  e.移64(0, 0);
  e.跳(退出);
  for (size_t k = 0; k < 失败.size(); ++k) {
    e.落标(失败[k]);
    e.移64(0, static_cast<int64_t>(k + 1));
    e.跳(退出);
  }
  e.落标(退出);
  e.移64(8, 94);  // exit_group
  e.系统调用();

  e.落标("fn:测:加一");
  e.加立即(0, 0, 1);
  e.返回指令();

  e.待补[帧].值 = 40960;
  e.回填();
  运行结果 r = 运行(可执行映像(e, *e.标.位置("_start")));
  EXPECT_EQ(r.输出, 问候);
  EXPECT_EQ(r.退出码, 0) << "failed check " << r.退出码;
}
