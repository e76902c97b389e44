// Encoded and back-patched code run in this process: the forms, the fixups
// of every output kind and the atomics do what they say.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>

#include <cstring>

#include "support/abi.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/encoder.h"

#if defined(__x86_64__)

namespace {

using namespace x86;

// Owns one anonymous mapping. A null p means the mapping could not be had, which the tests check
// in order to skip; the destructor unmaps, so pointers into the region die with the object.
struct 映射 {
  uint8_t* p = nullptr;
  size_t n = 0;
  映射(void* 要, size_t 长, int 保护, int 标志) : n(长) {
    // Unless a fixed-address flag is honoured, mmap takes the address as a hint only. A region
    // that lands elsewhere is given back and p stays null.
    void* r = mmap(要, 长, 保护, MAP_PRIVATE | MAP_ANONYMOUS | 标志, -1, 0);
    if (r != MAP_FAILED && (要 == nullptr || r == 要)) p = static_cast<uint8_t*>(r);
    else if (r != MAP_FAILED) munmap(r, 长);
  }
  ~映射() {
    if (p) munmap(p, n);
  }
};

constexpr size_t 码区 = 0x1000, 数据区 = 0x1000, 全局区 = 0x41000;

struct 结果 {
  int64_t 出[24] = {};
};

// Builds the test routine: void f(int64_t* out), results in out[0..20].
struct 程序 {
  int64_t 词, 词2, 串;
  标签 子;
};

// Emits the routine with addresses still open; 运行 fills them in. The output pointer stays in rdi
// throughout, so no step may overwrite rdi.
程序 生成(x86编码器& e) {
  程序 g;
  g.词 = e.加数据8(0x1122334455667788);
  g.词2 = e.加数据8(0);
  g.串 = e.加串("中文");
  g.子 = e.新标号("子");
  auto 出 = [&](int i, int r) { e.指令_存基偏(rdi, 8 * i, r); };

  e.指令_压(rbp);
  e.指令_寄存器(rbp, rsp);
  e.指令_减栈(0x50);
  e.设当前模块("主");
  e.写跟踪行(300);
  // Reads the line number back from its frame slot, so slot 0 must hold the 300 written just
  // before.
  e.指令_出槽(rax, 生成abi::帧_当前行);
  出(0, rax);
  e.指令_取数据(rax, g.词);
  出(1, rax);
  e.指令_绝对(rdx, g.串);
  出(2, rdx);
  e.指令_移64(rdx, 77);
  e.指令_存全局(0x9000, rdx);
  e.指令_取全局(r8, 0x9000);
  出(3, r8);
  // xadd, cmpxchg, xchg on one global word
  e.指令_移全局基(rax, 0x9008);
  // The word at 0x9008 starts at zero. The add of 5 returns 0 and leaves 5; the compare with 5
  // matches, keeps rax at 5 and stores 9; the exchange returns 9 and leaves 4.
  e.指令_移(rcx, 5);
  e.指令_原子加();
  出(4, rcx);
  e.指令_移全局(rcx, 0x9008);
  e.指令_移(rax, 5);
  e.指令_移(rdx, 9);
  e.指令_比较交换();
  出(5, rax);
  e.指令_全局绝对(rax, 0x9008);
  e.指令_移(rcx, 4);
  e.指令_原子交换();
  出(6, rcx);
  e.指令_取全局(r9, 0x9008);
  出(7, r9);
  // a taken conditional jump
  标签 过 = e.新标号("过");
  e.指令_移(rax, 1);
  e.指令_比32(rax, 1);
  // If the jump were not taken, rax would become 2 and slot 8 would fail.
  e.指令_条件跳(条件_等, 过);
  e.指令_移(rax, 2);
  e.落标(过);
  出(8, rax);
  // direct call, code address, call through a function record
  e.指令_调用(g.子);
  出(9, rax);
  e.指令_代码绝对(rax, g.子);
  出(10, rax);
  // Slot 10, at byte 80 of the output, now holds the address of 子, so it serves as the function
  // record. It must be stored before this call.
  e.指令_寄存器(r11, rdi);
  e.指令_加立即(r11, 80);
  e.指令_调用闭包();
  出(11, rax);
  // stack slots, pairs, push and pop
  e.指令_减栈(16);
  e.指令_移(rax, -7);
  e.指令_入栈槽(8, rax);
  e.指令_出栈槽(rdx, 8);
  e.指令_加栈(16);
  出(12, rdx);
  e.指令_移(rax, 3);
  e.指令_移(rdx, 4);
  e.压值();
  // Both registers are cleared so that 3 and 4 can only come back from the stack.
  e.指令_移(rax, 0);
  e.指令_移(rdx, 0);
  e.弹值();
  出(13, rax);
  出(14, rdx);
  e.指令_移(r10, 99);
  e.指令_压(r10);
  e.指令_弹(r11);
  出(15, r11);
  e.指令_lea槽(rax, -0x40);
  出(16, rax);
  出(17, rbp);
  // 1 << 40 needs more than a 32-bit immediate, and -129 is just outside the signed 8-bit range.
  e.指令_移64(rax, int64_t(1) << 40);
  e.指令_加立即(rax, -129);
  出(18, rax);
  e.指令_移64(rax, INT64_MIN + 5);
  出(19, rax);
  e.指令_移(rdx, 55);
  e.指令_存数据(g.词2, rdx);
  e.指令_寄存器(rsp, rbp);
  e.指令_弹(rbp);
  e.发字节(0xC3);  // ret

  // Placed after the ret, so the uses of 子 above are forward references.
  e.落标(g.子);
  e.指令_移(rax, 42);
  e.发字节(0xC3);
  return g;
}

void 核对共同(const 结果& r, const 程序& g, const uint8_t* 代码, const uint8_t* 数据, const x86编码器& e) {
  EXPECT_EQ(r.出[0], 300);
  EXPECT_EQ(r.出[1], 0x1122334455667788);
  ASSERT_EQ(r.出[2], reinterpret_cast<int64_t>(数据 + g.串));
  // 23 bytes: the byte length 6, the character count 2, six bytes of UTF-8 and the closing zero.
  EXPECT_EQ(0, std::memcmp(数据 + g.串, "\6\0\0\0\0\0\0\0\2\0\0\0\0\0\0\0中文", 23));
  EXPECT_EQ(r.出[3], 77);
  EXPECT_EQ(r.出[4], 0);
  EXPECT_EQ(r.出[5], 5);
  EXPECT_EQ(r.出[6], 9);
  EXPECT_EQ(r.出[7], 4);
  EXPECT_EQ(r.出[8], 1);
  EXPECT_EQ(r.出[9], 42);
  EXPECT_EQ(r.出[10], reinterpret_cast<int64_t>(代码 + e.标.位置(g.子)));
  EXPECT_EQ(r.出[11], 42);
  EXPECT_EQ(r.出[12], -7);
  EXPECT_EQ(r.出[13], 3);
  EXPECT_EQ(r.出[14], 4);
  EXPECT_EQ(r.出[15], 99);
  // The stack address is not known beforehand, so the slot address is compared with the saved rbp.
  EXPECT_EQ(r.出[16], r.出[17] - 0x40);
  EXPECT_EQ(r.出[18], (int64_t(1) << 40) - 129);
  EXPECT_EQ(r.出[19], INT64_MIN + 5);
  int64_t 词2;
  std::memcpy(&词2, 数据 + g.词2, 8);
  EXPECT_EQ(词2, 55);
}

// Runs the routine with code, data and global area at the given places.
void 运行(x86编码器& e, const 程序& g, uint8_t* 代码, uint8_t* 数据, uint8_t* 全局, 结果& r) {
  回填地址 a{reinterpret_cast<int64_t>(代码), reinterpret_cast<int64_t>(数据), reinterpret_cast<int64_t>(全局),
             0};
  // Patches the encoder's own buffers for the final addresses, so it has to come before the
  // copies.
  e.回填(a);
  std::memcpy(代码, e.码.data(), static_cast<size_t>(e.码.缓长()));
  std::memcpy(数据, e.数据.data(), static_cast<size_t>(e.数据.缓长()));
  reinterpret_cast<void (*)(int64_t*)>(代码)(r.出);
  核对共同(r, g, 代码, 数据, e);
}

}  // namespace

TEST(X86Run, ELFExecutable) {
  映射 区(nullptr, 码区 + 数据区, PROT_READ | PROT_WRITE | PROT_EXEC, 0);
  // The global area must sit at its fixed base, while code and data may lie anywhere. The flag
  // makes mmap fail instead of replacing a mapping already there.
  映射 全(reinterpret_cast<void*>(生成abi::ELF全局基), 全局区, PROT_READ | PROT_WRITE, MAP_FIXED_NOREPLACE);
  if (!区.p || !全.p) GTEST_SKIP() << "cannot map code or the global area at its fixed address";
  x86编码器 e("x86_64-linux-gnu");
  程序 g = 生成(e);
  结果 r;
  运行(e, g, 区.p, 区.p + 码区, 全.p, r);

  // The thread word of a static executable is read through fs.
  x86编码器 t("x86_64-linux-gnu");
  t.指令_线程取();
  t.指令_寄存器(rax, rdx);
  t.发字节(0xC3);
  std::memcpy(区.p, t.码.data(), static_cast<size_t>(t.码.缓长()));
  int64_t 线程字 = reinterpret_cast<int64_t (*)()>(区.p)();
  EXPECT_EQ(线程字, static_cast<int64_t>(pthread_self()));  // glibc keeps its thread pointer at fs:0
}

TEST(X86Run, ELFSharedObjectAndPE) {
  struct 模式 {
    const char* 名;
    const char* 目标;
    bool 共享库;
  };
  for (模式 m : {模式{"ELF shared object", "x86_64-linux-gnu", true}, {"PE executable", "x86_64-windows-gnu", false},
                 {"PE DLL", "x86_64-windows-gnu", true}}) {
    SCOPED_TRACE(m.名);
    映射 区(nullptr, 码区 + 数据区 + 全局区, PROT_READ | PROT_WRITE | PROT_EXEC, 0);
    if (!区.p) GTEST_SKIP() << "cannot map executable memory";
    x86编码器 e(m.目标);
    e.共享库 = m.共享库;
    // Must be emitted first: 运行 enters the code at offset 0, and the thread routine is appended
    // behind it.
    程序 g = 生成(e);
    // In a shared library the thread word is the global word of worker 0.
    标签 线程 = 无标签;
    if (m.共享库) {
      线程 = e.新标号("线程");
      e.落标(线程);
      // The old word is saved in r10 before 1234 is stored, so one call tests both the read and
      // the write.
      e.指令_线程取到(r10);
      e.指令_移(rdx, 1234);
      e.指令_线程存();
      e.指令_寄存器(rax, r10);
      e.发字节(0xC3);
    }
    uint8_t* 全局 = 区.p + 码区 + 数据区;
    int64_t 标记 = 0x5A5A;
    std::memcpy(全局 + 生成abi::全局_主工作者, &标记, 8);
    结果 r;
    运行(e, g, 区.p, 区.p + 码区, 全局, r);
    int64_t 字;
    // Read from outside the routine, this shows that the store reached the given global area.
    std::memcpy(&字, 全局 + 0x9000, 8);
    EXPECT_EQ(字, 77);
    if (m.共享库) {
      int64_t 读 = reinterpret_cast<int64_t (*)()>(区.p + e.标.位置(线程))();
      EXPECT_EQ(读, 0x5A5A);
      std::memcpy(&字, 全局 + 生成abi::全局_主工作者, 8);
      EXPECT_EQ(字, 1234);
    }
  }
}

#endif
