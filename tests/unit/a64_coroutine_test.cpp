// The AArch64 coroutine routines rt切换, rt调用协程 and rt协程入口: their
// words in the three output forms, and a hand-assembled program under
// qemu-aarch64-static that switches between contexts, starts fresh ones
// through the first-start path and runs coroutine functions on their own
// stacks through the entry trampoline.
#include <gtest/gtest.h>

#include <bit>

#include "a64_test_util.h"
#include "backend/a64/backend.h"
#include "support/abi.h"
#include "image/labels.h"

using namespace a64测试;

namespace {

const std::string 协程结束 = 运行时标("原生_协程结束");

// The routines emitted into a fresh encoder, with a stand-in for the one
// runtime function they call bound right behind them.
struct 例程 {
  a64编码器 e;
  int64_t 入口位 = 0;
  explicit 例程(bool 共享库, bool 动态链接) {
    e.共享库 = 共享库;
    a64::生成协程运行时(e, 动态链接);
    e.落标(协程结束);
    e.返回指令();
    入口位 = *e.标.位置("rt协程入口");
  }
  字组 字(int64_t 起, int64_t 止) const {
    字组 r;
    for (int64_t p = 起; p < 止; p += 4) r.push_back(e.码.读32(p));
    return r;
  }
};

}  // namespace

TEST(A64Coroutine, StaticRoutinesWordForWord) {
  例程 R(false, false);
  R.e.回填();
  const 字组 切换 = {
      0xAA0003E9, 0xAA0103EA, 0xF9000133, 0xF9000534, 0xF9000935, 0xF9000D36, 0xF9001137, 0xF9001538, 0xF9001939,
      0xF9001D3A, 0xF900213B, 0xF900253C, 0xF900293D, 0xF9002D3E, 0x910003EB, 0xF900352B, 0xF9400153, 0xF9400554,
      0xF9400955, 0xF9400D56, 0xF9401157, 0xF9401558, 0xF9401959, 0xF9401D5A, 0xF940215B, 0xF940255C, 0xF940295D,
      0xF940394C, 0xF100019F, 0x54000040, 0x14000005, 0xF9402D5E, 0xF940354B, 0x9100017F, 0xD65F03C0,
      // first start
      0xF9403D4D, 0xF940354B, 0x9100017F, 0xD10043FF, 0xF90003ED, 0xD280000E, 0xF900394E, 0xAA0D03FE, 0xD61F0180};
  const 字组 调用协程 = {
      0xD10043FF, 0xF90003FE, 0xAA0003E9, 0xF940112A, 0xF940152B, 0xD280008E, 0x9ACE216C, 0xCB2C63FF,
      0x910003EE, 0xF940192F, 0xEB1F017F, 0x54000041, 0x14000009, 0xF94001E0, 0xF90001C0, 0xF94005E0,
      0xF90005C0, 0x910041EF, 0x910041CE, 0xD100056B, 0x17FFFFF6, 0xD63F0140, 0xD53BD049, 0xF9400129,
      0xF9400529, 0xF940152B, 0xD280008E, 0x9ACE216C, 0x8B2C63FF, 0xF94003FE, 0x910043FF, 0xD65F03C0};
  const 字组 入口 = {
      0xD102C149, 0xD10043FF, 0xF90003E9, 0xAA0903E0, 0x97FFFFDC, 0xF94003E9, 0x910043FF, 0xD2A2000A, 0xF940994A,
      0xEB0A013F, 0x54000040, 0x14000005, 0xD2A2000A, 0xF9009140, 0xD2A2000A, 0xF9009541, 0xD10043FF, 0xD280002B,
      0xF90003EB, 0xF90007E9, 0x94000005, 0x910043FF, 0xD2800020, 0xD2800001, 0xD65F03C0};
  EXPECT_EQ(*R.e.标.位置("rt切换"), 0);
  EXPECT_EQ(*R.e.标.位置("rt调用协程"), 176);
  EXPECT_EQ(R.入口位, 176 + 128);
  EXPECT_EQ(十六(R.字(0, 176)), 十六(切换));
  EXPECT_EQ(十六(R.字(176, 304)), 十六(调用协程));
  EXPECT_EQ(十六(R.字(304, 404)), 十六(入口));
  EXPECT_EQ(*R.e.标.位置(协程结束), 404);  // nothing follows the last RET
  EXPECT_EQ(R.e.标号, 4);                  // four labels of their own
}

// The worker look-up after the call differs by output form; the rest of
// rt调用协程 and all of rt切换 stay the same.
TEST(A64Coroutine, WorkerLookUpAndGlobalAddressingPerForm) {
  struct 例 {
    const char* 名;
    bool 共享库, 动态链接;
    字组 查找;  // words of rt调用协程 from offset 88 up to the current-coroutine load
    int64_t 入口长;
  };
  const 例 例们[] = {
      {"static", false, false, {0xD53BD049, 0xF9400129}, 100},
      {"dynamic", false, true,
       {0xD2A2000A, 0xD10043FF, 0xF90003EB, 0xD2901F0B, 0xF86B6949, 0xF94003EB, 0x910043FF, 0xF9400129}, 100},
      {"shared", true, false,
       {0xD280000A, 0xF2A0000A, 0xF2C0000A, 0xF2E0000A, 0xD10043FF, 0xF90003EB, 0xD2900F0B, 0xF86B6949, 0xF94003EB,
        0x910043FF},
       136},
  };
  例程 静(false, false);
  for (const 例& c : 例们) {
    例程 R(c.共享库, c.动态链接);
    const int64_t 查末 = 176 + 88 + 4 * static_cast<int64_t>(c.查找.size());
    EXPECT_EQ(十六(R.字(0, 176 + 88)), 十六(静.字(0, 176 + 88))) << c.名;
    EXPECT_EQ(十六(R.字(176 + 88, 查末)), 十六(c.查找)) << c.名;
    EXPECT_EQ(R.e.码.读32(查末), 0xF9400529u) << c.名;
    EXPECT_EQ(R.入口位 - 查末, 4 * 8) << c.名;                         // seven words more, then RET
    EXPECT_EQ(*R.e.标.位置(协程结束) - R.入口位, c.入口长) << c.名;
  }
  // A shared library reaches the global area through globalpic records: one
  // in rt调用协程 and three in rt协程入口, each at its four placeholder words.
  例程 共(true, false);
  std::vector<int64_t> 位们;
  for (const a64::待补项& p : 共.e.待补)
    if (p.类 == a64::补类::globalpic) {
      EXPECT_EQ(p.偏, 0);
      位们.push_back(p.位);
    }
  const int64_t E = 共.入口位;
  EXPECT_EQ(位们, (std::vector<int64_t>{176 + 88, E + 28, E + 60, E + 80}));
  for (int64_t p : 位们) EXPECT_EQ(共.e.码.读32(p), 0xD280000Au);
}

TEST(A64Coroutine, SwitchesStartsAndRunsCoroutinesUnderQemu) {
  if (!有qemu()) GTEST_SKIP() << "qemu-aarch64-static not installed";
  using namespace a64;
  constexpr int64_t G = 生成abi::ELF全局基;
  constexpr int64_t A = G + 0x1000, B = G + 0x1100;  // the main thread's save area, a hand-armed context
  constexpr int64_t SB = G + 0x30000 - 16;         // B's armed stack pointer
  constexpr int64_t TLS1 = G + 0x2000, W1 = G + 0x2100, TLS2 = G + 0x2200, W2 = G + 0x2300;
  constexpr int64_t R1 = G + 0x3000, 参区 = G + 0x3800, S1 = G + 0x40000 - 16;
  constexpr int64_t R2 = G + 0x4000, S2 = G + 0x48000 - 16;
  constexpr int64_t 阶段 = G + 0x5000, 主栈 = G + 0x5008, B栈 = G + 0x5010;
  const int64_t 浮二 = std::bit_cast<int64_t>(2.0);

  a64编码器 e;
  e.设当前模块("测");
  std::vector<标签> 失败;
  auto 新失败 = [&] { return 失败.emplace_back(e.新标号("失败")); };
  // Each check exits with its own status when it fails (x16 and x17 are scratch).
  auto 期望 = [&](int r, int64_t v) {
    e.移64(16, v);
    e.比较(r, 16);
    e.条件跳(NE, 新失败());
  };
  auto 期望址 = [&](int r, std::string_view L, int64_t 加 = 0) {
    e.移代码绝对(16, L);
    if (加) e.加立即(16, 16, 加);
    e.比较(r, 16);
    e.条件跳(NE, 新失败());
  };
  auto 期望字 = [&](int64_t 址, int64_t v) {
    e.移64(16, 址);
    e.出内存(17, 16, 0);
    期望(17, v);
  };
  auto 期望栈 = [&](int64_t v) {
    e.移寄存器(15, 31);
    期望(15, v);
  };
  auto 期望栈字 = [&](int64_t 偏, int64_t v) {
    e.出栈槽(17, 偏);
    期望(17, v);
  };
  auto 存 = [&](int64_t 址, int64_t v) {
    e.移64(15, 址);
    e.移64(16, v);
    e.入内存(16, 15, 0);
  };
  auto 存址 = [&](int64_t 址, std::string_view L) {
    e.移64(15, 址);
    e.移代码绝对(16, L);
    e.入内存(16, 15, 0);
  };
  auto 记栈 = [&](int64_t 址) {
    e.移寄存器(15, 31);
    e.移64(16, 址);
    e.入内存(15, 16, 0);
  };
  auto 查栈 = [&](int64_t 址) {
    e.移64(16, 址);
    e.出内存(17, 16, 0);
    e.移寄存器(15, 31);
    e.比较(15, 17);
    e.条件跳(NE, 新失败());
  };
  auto 切换 = [&](int64_t 旧, int64_t 新) {
    e.移64(0, 旧);
    e.移64(1, 新);
    e.调用("rt切换");
  };
  auto 设线程块 = [&](int64_t 块) {
    e.移64(1, 块);
    e.发32(0xD51BD041);  // msr tpidr_el0, x1
  };
  auto 布置协程 = [&](int64_t R, std::string_view 函数, int64_t 个数, int64_t 参, int64_t 栈) {
    存址(R + 生成abi::协程_函数, 函数);
    存(R + 生成abi::协程_参数数, 个数);
    存(R + 生成abi::协程_参数, 参);
    存(R + 生成abi::协程_保存栈, 栈);
    存址(R + 生成abi::协程_入口字, "rt协程入口");
    存址(R + 生成abi::协程_死址, "测死址");
  };

  // ---- 1: a hand-armed context: first start, resume both ways, twice
  e.落标("_start");
  存(B + 生成abi::上下文_栈, SB);
  存址(B + 生成abi::上下文_入口, "测协程体");
  存址(B + 生成abi::上下文_死址, "测死址");
  for (int i = 0; i <= 10; ++i) 存(B + 8 * i, 100 + i);  // x19-x29 of the first start
  for (int r = 19; r <= 29; ++r) e.移64(r, 200 + r);
  记栈(主栈);
  切换(A, B);
  for (int r = 19; r <= 29; ++r) 期望(r, 200 + r);
  查栈(主栈);
  期望字(阶段, 1);
  切换(A, B);
  for (int r = 19; r <= 29; ++r) 期望(r, 200 + r);
  查栈(主栈);
  期望字(阶段, 2);
  期望字(A + 96, 0);                      // never written
  期望字(A + 生成abi::上下文_入口, 0);  // a save area is never armed

  // ---- 2: the main coroutine with three arguments through rt协程入口
  存(TLS1, W1);
  存(W1 + 生成abi::工作者_当前协程, R1);
  存(TLS2, W2);
  存(W2 + 生成abi::工作者_当前协程, R1);
  设线程块(TLS1);
  布置协程(R1, "测函数甲", 3, 参区, S1);
  const int64_t 参[] = {1, 5, 3, 0x1234, 2, 0};
  for (int i = 0; i < 6; ++i) 存(参区 + 8 * i, 参[i]);
  存(G + 生成abi::全局_主协程, R1);
  存(阶段, 10);
  切换(A, R1 + 生成abi::协程_上下文);
  查栈(主栈);
  期望字(阶段, 11);
  期望字(R1 + 生成abi::协程_入口字, 0);
  期望字(G + 生成abi::全局_主结果标, 6);
  期望字(G + 生成abi::全局_主结果载, 浮二);

  // ---- 3: another coroutine, no arguments: its result is dropped
  设线程块(TLS1);
  存(W1 + 生成abi::工作者_当前协程, R2);
  布置协程(R2, "测函数乙", 0, 0, S2);
  存(阶段, 20);
  切换(A, R2 + 生成abi::协程_上下文);
  查栈(主栈);
  期望字(阶段, 21);
  期望字(G + 生成abi::全局_主结果标, 6);
  期望字(G + 生成abi::全局_主结果载, 浮二);

  const 标签 退出 = e.新标号("退出");
  e.移64(0, 0);
  e.跳(退出);

  // B's code: entered by the first start, switches back to the main thread twice.
  e.落标("测协程体");
  期望(10, B);
  期望址(12, "测协程体");
  期望址(30, "测死址");
  e.出栈槽(17, 0);
  期望址(17, "测死址");  // the die word in the slot below the armed sp
  期望栈(SB - 16);
  期望字(B + 生成abi::上下文_入口, 0);
  for (int i = 0; i <= 10; ++i) 期望(19 + i, 100 + i);
  期望(0, A);
  期望(1, B);
  存(阶段, 1);
  for (int r = 19; r <= 29; ++r) e.移64(r, 300 + r);
  记栈(B栈);
  切换(B, A);
  for (int r = 19; r <= 29; ++r) 期望(r, 300 + r);
  查栈(B栈);
  存(阶段, 2);
  切换(B, A);
  e.跳(新失败());  // never resumed again

  e.落标("测死址");
  e.跳(新失败());

  // The main coroutine's function: its three pairs at sp, the frame of
  // rt调用协程 above them; it moves to another thread block, clobbers the
  // scratch registers and returns a float pair.
  e.落标("测函数甲");
  期望字(阶段, 10);
  期望栈(S1 - 16 - 16 - 16 - 48);
  for (int i = 0; i < 6; ++i) 期望栈字(8 * i, 参[i]);
  期望址(30, "rt调用协程", 88);  // right after its BLR
  e.出栈槽(14, 48);              // its saved return address, into rt协程入口
  期望址(14, "rt协程入口", 20);
  设线程块(TLS2);
  for (int r = 9; r <= 15; ++r) e.移64(r, 0xDEAD);
  e.移64(0, 生成abi::标_浮点);
  e.移64(1, 浮二);
  e.返回指令();

  e.落标("测函数乙");
  期望字(阶段, 20);
  期望栈(S2 - 16 - 16 - 16);
  e.移64(0, 1);
  e.移64(1, 7);
  e.返回指令();

  // 原生_协程结束: receives (1, record) and gives the thread back to the main
  // code for good.
  e.落标(协程结束);
  e.移64(16, 阶段);
  e.出内存(17, 16, 0);
  e.比较立即(17, 10);
  const 标签 乙段 = e.新标号("乙段");
  e.条件跳(NE, 乙段);
  期望栈(S1 - 32);
  期望栈字(0, 1);
  期望栈字(8, R1);
  期望字(G + 生成abi::全局_主结果标, 6);
  期望字(G + 生成abi::全局_主结果载, 浮二);
  存(阶段, 11);
  切换(R1 + 生成abi::协程_上下文, A);
  e.跳(新失败());
  e.落标(乙段);
  期望栈(S2 - 32);
  期望栈字(0, 1);
  期望栈字(8, R2);
  存(阶段, 21);
  切换(R2 + 生成abi::协程_上下文, A);
  e.跳(新失败());

  for (size_t k = 0; k < 失败.size(); ++k) {
    e.落标(失败[k]);
    e.移64(0, static_cast<int64_t>(k + 1));
    e.跳(退出);
  }
  e.落标(退出);
  e.移64(8, 94);  // exit_group
  e.系统调用();

  a64::生成协程运行时(e, false);
  e.回填();
  运行结果 r = 运行(可执行映像(e, *e.标.位置("_start")));
  EXPECT_EQ(r.退出码, 0) << "the check that failed is number " << r.退出码;
}
