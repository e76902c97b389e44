// Loads and stores of the AArch64 encoder: frame and stack slots, stack
// adjustment, memory at any offset, the global area, and the data pool.
#include <gtest/gtest.h>

#include "a64_test_util.h"

using namespace a64测试;

namespace {

// One expectation per row, given twice: 字 holds the emitted words as space-separated hex, 汇编 holds
// the same words as objdump text joined with "; ". An action that emits nothing has both strings
// empty.
struct 行 {
  const char* 名;
  动作 f;
  const char* 字;
  const char* 汇编;
};

// Each action runs on a fresh encoder through 发, so rows cannot affect one another and their order
// is free. The hex comparison runs on every machine. The words are also collected in 对照 and
// disassembled together at the end, but only where objdump is installed, so a wrong 汇编 text goes
// unnoticed without it.
void 核对表(const std::vector<行>& 表) {
  对照 c;
  for (const 行& r : 表) {
    字组 ws = 发(r.f);
    EXPECT_EQ(十六(ws), r.字) << r.名;
    c.加(r.名, ws, r.汇编);
  }
  if (有objdump()) c.核对();
}

}  // namespace

// Frame slots try the unscaled form first and stack slots the scaled one: offset 16 gives STUR
// from x29 but STR from sp. Offsets that fit neither go through x9: 260 is above 255 and no
// multiple of 8. When x9 is itself the data register, x10 is saved in 16 new stack bytes, so an
// sp-based offset of 40000 is loaded as 40016 (0x9c50). Stack adjustments go in steps of at most
// 4080, which keeps sp a multiple of 16: 10000 = 4080 + 4080 + 1840.
TEST(A64Memory, DocumentedSlotWords) {
  核对表({
      {"trace store", [](auto& e) { e.入槽(-64, 17); }, "f81c03b1", "stur x17, [x29, #-64]"},
      {"store x9", [](auto& e) { e.入槽(-16, 9); }, "f81f03a9", "stur x9, [x29, #-16]"},
      {"load -80", [](auto& e) { e.出槽(0, -80); }, "f85b03a0", "ldur x0, [x29, #-80]"},
      {"store 255", [](auto& e) { e.入槽(255, 0); }, "f80ff3a0", "stur x0, [x29, #255]"},
      {"store 256", [](auto& e) { e.入槽(256, 0); }, "f90083a0", "str x0, [x29, #256]"},
      {"store -256", [](auto& e) { e.入槽(-256, 0); }, "f81003a0", "stur x0, [x29, #-256]"},
      {"store -257", [](auto& e) { e.入槽(-257, 0); }, "92802009 f8296ba0",
       "mov x9, #0xfffffffffffffeff; str x0, [x29, x9]"},
      {"store 260", [](auto& e) { e.入槽(260, 0); }, "d2802089 f8296ba0", "mov x9, #0x104; str x0, [x29, x9]"},
      {"store 32760", [](auto& e) { e.入槽(32760, 0); }, "f93fffa0", "str x0, [x29, #32760]"},
      {"store 32768", [](auto& e) { e.入槽(32768, 0); }, "d2900009 f8296ba0", "mov x9, #0x8000; str x0, [x29, x9]"},
      {"store x9 far", [](auto& e) { e.入槽(40000, 9); }, "d10043ff f90003ea d293880a f82a6ba9 f94003ea 910043ff",
       "sub sp, sp, #0x10; str x10, [sp]; mov x10, #0x9c40; str x9, [x29, x10]; ldr x10, [sp]; add sp, sp, #0x10"},
      {"load x9 far", [](auto& e) { e.出槽(9, -4096); }, "9281ffe9 f8696ba9",
       "mov x9, #0xfffffffffffff000; ldr x9, [x29, x9]"},
      {"load far", [](auto& e) { e.出槽(3, 40000); }, "d2938809 f8696ba3", "mov x9, #0x9c40; ldr x3, [x29, x9]"},
      {"frame slot 16", [](auto& e) { e.入槽(16, 0); }, "f80103a0", "stur x0, [x29, #16]"},
      {"stack slot 16", [](auto& e) { e.入栈槽(16, 0); }, "f9000be0", "str x0, [sp, #16]"},
      {"stack 8", [](auto& e) { e.入栈槽(8, 1); }, "f90007e1", "str x1, [sp, #8]"},
      {"stack -8", [](auto& e) { e.入栈槽(-8, 1); }, "f81f83e1", "stur x1, [sp, #-8]"},
      {"stack 12", [](auto& e) { e.入栈槽(12, 1); }, "f800c3e1", "stur x1, [sp, #12]"},
      {"stack far", [](auto& e) { e.入栈槽(40000, 1); }, "d2938809 f8296be1", "mov x9, #0x9c40; str x1, [sp, x9]"},
      {"stack load far", [](auto& e) { e.出栈槽(9, 40000); },
       "d10043ff f90003ea d2938a0a f86a6be9 f94003ea 910043ff",
       "sub sp, sp, #0x10; str x10, [sp]; mov x10, #0x9c50; ldr x9, [sp, x10]; ldr x10, [sp]; add sp, sp, #0x10"},
      {"stack load 32760", [](auto& e) { e.出栈槽(2, 32760); }, "f97fffe2", "ldr x2, [sp, #32760]"},
      {"stack load -256", [](auto& e) { e.出栈槽(2, -256); }, "f85003e2", "ldur x2, [sp, #-256]"},
      {"sub 0", [](auto& e) { e.减栈(0); }, "", ""},
      {"sub -16", [](auto& e) { e.减栈(-16); }, "", ""},
      {"add -16", [](auto& e) { e.加栈(-16); }, "", ""},
      {"sub 4080", [](auto& e) { e.减栈(4080); }, "d13fc3ff", "sub sp, sp, #0xff0"},
      {"sub 4096", [](auto& e) { e.减栈(4096); }, "d13fc3ff d10043ff", "sub sp, sp, #0xff0; sub sp, sp, #0x10"},
      {"add 10000", [](auto& e) { e.加栈(10000); }, "913fc3ff 913fc3ff 911cc3ff",
       "add sp, sp, #0xff0; add sp, sp, #0xff0; add sp, sp, #0x730"},
      {"push pair", [](auto& e) { e.压值(); }, "d10043ff f90003e0 f90007e1",
       "sub sp, sp, #0x10; str x0, [sp]; str x1, [sp, #8]"},
      {"pop pair", [](auto& e) { e.弹值(); }, "f94007e1 f94003e0 910043ff",
       "ldr x1, [sp, #8]; ldr x0, [sp]; add sp, sp, #0x10"},
      {"frame address", [](auto& e) { e.框址(0, -80); }, "928009e9 8b0903a0",
       "mov x9, #0xffffffffffffffb0; add x0, x29, x9"},
      {"frame address 16", [](auto& e) { e.框址(5, 16); }, "d2800209 8b0903a5", "mov x9, #0x10; add x5, x29, x9"},
  });
}

// Here the scaled form wins whenever it fits, and its reach grows with the access size: 4095 for
// bytes, 16380 for words, 32760 for doublewords. Global accesses first put the area's base
// 0x10000000 into x10, so x10 is overwritten by them. A far global load into x9 therefore finds
// both x9 and x10 taken and borrows x11 for the offset 33000 (0x80e8).
TEST(A64Memory, DocumentedMemoryWords) {
  核对表({
      {"ldr 16", [](auto& e) { e.出内存(1, 29, 16); }, "f9400ba1", "ldr x1, [x29, #16]"},
      {"ldr 256", [](auto& e) { e.出内存(1, 29, 256); }, "f94083a1", "ldr x1, [x29, #256]"},
      {"ldur 12", [](auto& e) { e.出内存(1, 29, 12); }, "f840c3a1", "ldur x1, [x29, #12]"},
      {"ldur 255", [](auto& e) { e.出内存(1, 29, 255); }, "f84ff3a1", "ldur x1, [x29, #255]"},
      {"ldur -256", [](auto& e) { e.出内存(1, 29, -256); }, "f85003a1", "ldur x1, [x29, #-256]"},
      {"ldur -16", [](auto& e) { e.出内存(0, 29, -16); }, "f85f03a0", "ldur x0, [x29, #-16]"},
      {"ldr 32760", [](auto& e) { e.出内存(1, 29, 32760); }, "f97fffa1", "ldr x1, [x29, #32760]"},
      {"ldr 32768", [](auto& e) { e.出内存(1, 29, 32768); }, "d2900009 f8696ba1", "mov x9, #0x8000; ldr x1, [x29, x9]"},
      {"ldr -264", [](auto& e) { e.出内存(1, 29, -264); }, "928020e9 f8696ba1",
       "mov x9, #0xfffffffffffffef8; ldr x1, [x29, x9]"},
      {"str 260", [](auto& e) { e.入内存(1, 29, 260); }, "d2802089 f8296ba1", "mov x9, #0x104; str x1, [x29, x9]"},
      {"ldrb 4095", [](auto& e) { e.出内存8(1, 2, 4095); }, "397ffc41", "ldrb w1, [x2, #4095]"},
      {"ldrb 4096", [](auto& e) { e.出内存8(1, 2, 4096); }, "d2820009 38696841", "mov x9, #0x1000; ldrb w1, [x2, x9]"},
      {"ldurb -1", [](auto& e) { e.出内存8(1, 2, -1); }, "385ff041", "ldurb w1, [x2, #-1]"},
      {"ldur w 6", [](auto& e) { e.出内存32(1, 2, 6); }, "b8406041", "ldur w1, [x2, #6]"},
      {"ldr w 16380", [](auto& e) { e.出内存32(1, 2, 16380); }, "b97ffc41", "ldr w1, [x2, #16380]"},
      {"ldr w 16384", [](auto& e) { e.出内存32(1, 2, 16384); }, "d2880009 b8696841", "mov x9, #0x4000; ldr w1, [x2, x9]"},
      {"ldrsw 8", [](auto& e) { e.出内存有号32(1, 2, 8); }, "b9800841", "ldrsw x1, [x2, #8]"},
      {"ldrsb 7", [](auto& e) { e.出内存有号8(1, 2, 7); }, "39801c41", "ldrsb x1, [x2, #7]"},
      {"stur w -4", [](auto& e) { e.入内存32(1, 2, -4); }, "b81fc041", "stur w1, [x2, #-4]"},
      {"strb 5", [](auto& e) { e.入内存8(1, 2, 5); }, "39001441", "strb w1, [x2, #5]"},
      {"x9 from sp far", [](auto& e) { e.出内存(9, 31, 40000); }, "d10043ff f90003ea d2938a0a f86a6be9 f94003ea 910043ff",
       "sub sp, sp, #0x10; str x10, [sp]; mov x10, #0x9c50; ldr x9, [sp, x10]; ldr x10, [sp]; add sp, sp, #0x10"},
      {"x10 from x9 far", [](auto& e) { e.出内存(10, 9, 40000); }, "d10043ff f90003eb d293880b f86b692a f94003eb 910043ff",
       "sub sp, sp, #0x10; str x11, [sp]; mov x11, #0x9c40; ldr x10, [x9, x11]; ldr x11, [sp]; add sp, sp, #0x10"},
      {"str sp -300", [](auto& e) { e.入内存(1, 31, -300); }, "92802569 f8296be1",
       "mov x9, #0xfffffffffffffed4; str x1, [sp, x9]"},
      {"global load", [](auto& e) { e.取全局(0, 16); }, "d2a2000a f9400940", "mov x10, #0x10000000; ldr x0, [x10, #16]"},
      {"global load x9 far", [](auto& e) { e.取全局(9, 33000); },
       "d2a2000a d10043ff f90003eb d2901d0b f86b6949 f94003eb 910043ff",
       "mov x10, #0x10000000; sub sp, sp, #0x10; str x11, [sp]; mov x11, #0x80e8; ldr x9, [x10, x11]; ldr x11, [sp]; "
       "add sp, sp, #0x10"},
      {"global store far", [](auto& e) { e.存全局(33320, 11); }, "d2a2000a d2904509 f829694b",
       "mov x10, #0x10000000; mov x9, #0x8228; str x11, [x10, x9]"},
      {"global store", [](auto& e) { e.存全局(32760, 1); }, "d2a2000a f93ffd41",
       "mov x10, #0x10000000; str x1, [x10, #32760]"},
      {"ldr reg", [](auto& e) { e.出内存寄存(12, 12, 11); }, "f86b698c", "ldr x12, [x12, x11]"},
      {"strb reg", [](auto& e) { e.入内存8寄存(1, 2, 3); }, "38236841", "strb w1, [x2, x3]"},
      {"ldrsw reg", [](auto& e) { e.出内存有号32寄存(1, 2, 3); }, "b8a36841", "ldrsw x1, [x2, x3]"},
      {"ldrsh reg scaled", [](auto& e) { e.出内存有号16倍寄存(11, 10, 8); }, "78a8794b", "ldrsh x11, [x10, x8, lsl #1]"},
      {"str reg sp", [](auto& e) { e.入内存寄存(0, 31, 9); }, "f8296be0", "str x0, [sp, x9]"},
  });
}

// The eight immediate-offset accesses over every offset class: the scaled
// form for aligned offsets up to 4095 times the size, the unscaled form from
// -256 to 255, and otherwise the offset loaded into x9 and [Xn, X9].
TEST(A64Memory, OffsetFormsAgainstObjdump) {
  A64_需要OBJDUMP();
  struct 访问 {
    const char* 名;
    // A member pointer lets one loop drive the eight accessors, which share the order data
    // register, base register, offset.
    void (a64编码器::*f)(int, int, int64_t);
    int 宽;
    // Also the mnemonic expected for the register-offset form, which objdump prints under the same
    // name as the scaled one.
    const char* 缩放名;
    const char* 非缩放名;
    // The width under which objdump names the data register. The sign-extending loads are 'x'
    // although they read only one or four bytes, because they fill the whole register.
    char 寄类;
  };
  const 访问 访问们[] = {
      {"出内存", &a64编码器::出内存, 8, "ldr", "ldur", 'x'},
      {"入内存", &a64编码器::入内存, 8, "str", "stur", 'x'},
      {"出内存32", &a64编码器::出内存32, 4, "ldr", "ldur", 'w'},
      {"入内存32", &a64编码器::入内存32, 4, "str", "stur", 'w'},
      {"出内存有号32", &a64编码器::出内存有号32, 4, "ldrsw", "ldursw", 'x'},
      {"出内存8", &a64编码器::出内存8, 1, "ldrb", "ldurb", 'w'},
      {"入内存8", &a64编码器::入内存8, 1, "strb", "sturb", 'w'},
      {"出内存有号8", &a64编码器::出内存有号8, 1, "ldrsb", "ldursb", 'x'},
  };
  struct 寄对 {
    int t, n;
  };
  for (const 访问& a : 访问们) {
    // L is the last offset the scaled form can hold, 4095 units of S bytes: 32760 for S = 8, 16380
    // for S = 4, 4095 for S = 1.
    const int64_t S = a.宽, L = 4095 * S;
    // The offsets sit on both sides of each limit: L and L + S, 255 and 257, -256 and -257. The
    // same number can change class with the size: 257 is scaled for bytes but needs x9 for
    // doublewords. Repeats, such as S and 1 when S is 1, do no harm.
    const std::vector<int64_t> 偏们 = {0, S, 2 * S, 248, 256, L - S, L, L + S, 1, S + 1, 255, 257, 263, -1, -8,
                                     -255, -256, -257, -4096, 40000, -40000, int64_t(1) << 40, INT64_MIN, INT64_MAX};
    // Register 31 means the zero register as data but SP as base, hence the separate name helpers
    // X or W and XS. No pair uses x9, so it stays free as the offset register and no save is
    // expected.
    for (寄对 r : {寄对{1, 2}, 寄对{30, 31}, 寄对{31, 29}}) {
      std::vector<字组> 序列;
      for (int64_t off : 偏们) 序列.push_back(发([&](a64编码器& e) { (e.*a.f)(r.t, r.n, off); }));
      字组 全;
      for (const auto& ws : 序列) 全.insert(全.end(), ws.begin(), ws.end());
      // One objdump run decodes the words of all offsets for this accessor and register pair,
      // instead of starting a process per offset. The lines are then handed out again by the word
      // count of each sequence.
      auto 行们 = 反汇编(全);
      const std::string t = a.寄类 == 'w' ? W(r.t) : X(r.t), n = XS(r.n);
      size_t k = 0;
      for (size_t i = 0; i < 偏们.size(); ++i) {
        const int64_t off = 偏们[i];
        const size_t c = 序列[i].size();
        std::string 例 = std::string(a.名) + " t=" + std::to_string(r.t) + " n=" + std::to_string(r.n) +
                        " off=" + std::to_string(off) + ": " + 十六(序列[i]);
        // This test must come before the unscaled one, since the ranges overlap: offset 248 with S
        // = 8 fits both, and the scaled form is the one expected.
        if (off >= 0 && off <= L && off % S == 0) {
          EXPECT_EQ(c, 1u) << 例;
          // objdump leaves out a zero offset in the scaled form, so "#0" must not be expected.
          EXPECT_EQ(行们[k], std::string(a.缩放名) + " " + t + ", [" + n + (off ? ", #" + std::to_string(off) : "") + "]")
              << 例;
        } else if (off >= -256 && off <= 255) {
          EXPECT_EQ(c, 1u) << 例;
          EXPECT_EQ(行们[k], std::string(a.非缩放名) + " " + t + ", [" + n + ", #" + std::to_string(off) + "]") << 例;
        } else {
          // Stops here on a short sequence, because c - 1 below is unsigned and would wrap for c =
          // 0.
          ASSERT_GE(c, 2u) << 例;
          // The number of words needed to load the offset varies with its value, so the lines
          // before the access are evaluated rather than compared as text. A line that is not a
          // move into x9 yields nullopt and fails the comparison.
          EXPECT_EQ(常量值(std::span(行们).subspan(k, c - 1), 9), off) << 例;
          EXPECT_EQ(行们[k + c - 1], std::string(a.缩放名) + " " + t + ", [" + n + ", x9]") << 例;
        }
        // k must advance by the words of every case, whichever branch was taken, or later offsets
        // would be compared with the wrong lines.
        k += c;
      }
    }
  }
}

// The large-offset path takes the first of x9, x10, x11 that is neither the
// data nor the base register, saves x10 or x11 around the access, and
// corrects the offset when the base is SP.
TEST(A64Memory, LargeOffsetRegisterChoice) {
  A64_需要OBJDUMP();
  struct 例 {
    int t, n;
    // The register expected to carry the offset.
    int s;
    int64_t 载入;  // the offset as loaded into s
  };
  // Odd and far above 255, so neither immediate form fits. It also needs exactly two moves, 0x2345
  // and then 1 shifted left by 16, and so does off + 16; the fixed line counts of 3 and 7 below
  // depend on that.
  const int64_t off = 0x12345;
  // Only the case with base 31 expects off + 16, since saving x10 first lowers SP by 16. With 31
  // as the data register it is the zero register, and the offset stays as it is.
  for (const 例& c : {例{1, 2, 9, off}, 例{9, 2, 10, off}, 例{2, 9, 10, off}, 例{9, 10, 11, off}, 例{10, 9, 11, off},
                      例{10, 11, 9, off}, 例{11, 9, 10, off}, 例{9, 31, 10, off + 16}, 例{31, 9, 10, off}}) {
    字组 ws = 发([&](auto& e) { e.入内存(c.t, c.n, off); });
    auto 行们 = 反汇编(ws);
    std::string 名 = "t=" + std::to_string(c.t) + " n=" + std::to_string(c.n) + ": " + 十六(ws);
    std::string 访问 = "str " + X(c.t) + ", [" + XS(c.n) + ", " + X(c.s) + "]";
    // x9 is used without being saved, so code that calls these accessors with a far offset must
    // not keep a live value in it.
    if (c.s == 9) {
      ASSERT_EQ(行们.size(), 3u) << 名;
      EXPECT_EQ(常量值(std::span(行们).subspan(0, 2), 9), c.载入) << 名;
      EXPECT_EQ(行们[2], 访问) << 名;
    } else {
      // Seven lines: lower SP, save the register, two moves, the access, restore the register,
      // raise SP.
      ASSERT_EQ(行们.size(), 7u) << 名;
      EXPECT_EQ(行们[0], "sub sp, sp, #0x10") << 名;
      EXPECT_EQ(行们[1], "str " + X(c.s) + ", [sp]") << 名;
      EXPECT_EQ(常量值(std::span(行们).subspan(2, 2), c.s), c.载入) << 名;
      EXPECT_EQ(行们[4], 访问) << 名;
      EXPECT_EQ(行们[5], "ldr " + X(c.s) + ", [sp]") << 名;
      EXPECT_EQ(行们[6], "add sp, sp, #0x10") << 名;
    }
  }
}

// Some of these would otherwise encode as valid but wrong instructions. Storing x10 to the global
// area would store the base address just loaded into it, and register 31 as the target of 框址 would
// be the zero register, losing the address.
TEST(A64Memory, MisuseIsAnInternalError) {
  struct 例 {
    动作 f;
    const char* 消息;
  };
  const std::vector<例> 例们 = {
      {[](auto& e) { e.存全局(16, 10); }, "原生后端内部错误:存全局 不能存 x10(x10 用于全局区基址)"},
      {[](auto& e) { e.内存大偏移(1, 2, 40000, 0xf8400000); }, "原生后端内部错误:内存大偏移 的访存字 0xf8400000 无效"},
      {[](auto& e) { e.出内存(32, 2, 8); }, "原生后端内部错误:出内存 的寄存器编号 32 无效"},
      {[](auto& e) { e.入内存8(1, -1, 8); }, "原生后端内部错误:入内存8 的寄存器编号 -1 无效"},
      {[](auto& e) { e.入槽(-64, 32); }, "原生后端内部错误:入槽 的寄存器编号 32 无效"},
      {[](auto& e) { e.出栈槽(32, 40000); }, "原生后端内部错误:出栈槽 的寄存器编号 32 无效"},
      {[](auto& e) { e.框址(31, -80); }, "原生后端内部错误:框址 的寄存器编号 31 无效"},
      {[](auto& e) { e.入内存寄存(1, 2, 33); }, "原生后端内部错误:入内存寄存 的寄存器编号 33 无效"},
  };
  for (const 例& c : 例们) {
    a64编码器 e;
    EXPECT_EQ(错误文本([&] { c.f(e); }), c.消息);
    // The check must come before the first word is emitted, even on paths of several instructions
    // such as the far 出栈槽, so a rejected call leaves the buffer empty.
    EXPECT_EQ(e.码.缓长(), 0) << c.消息;
  }
}

// String records: [byte count][code points][bytes][NUL] at multiples of 8,
// each text stored once.
TEST(A64Memory, DataPoolRecords) {
  a64编码器 e;
  e.数据对齐();
  // Aligning an empty pool adds no padding, so the first record starts at offset 0.
  EXPECT_EQ(e.数据.缓长(), 0);
  EXPECT_EQ(e.加串(""), 0);
  // Even the empty text has a full record: 8 + 8 bytes of counts, no text, and the NUL make 17.
  EXPECT_EQ(e.数据.缓长(), 17);
  // The pool is padded from 17 to 24 before the record is written, and the returned offset is that
  // of the byte count, not of the text. The record takes 16 + 3 + 1 = 20 bytes.
  EXPECT_EQ(e.加串("abc"), 24);
  EXPECT_EQ(e.数据.缓长(), 24 + 20);
  // Six bytes but two code points, so the two counts differ here. The record starts at 48, after
  // 44 is rounded up, and ends at 48 + 16 + 6 + 1 = 71.
  EXPECT_EQ(e.加串("中文"), 48);
  EXPECT_EQ(e.加串(std::string("ab") + "c"), 24);  // by content
  EXPECT_EQ(e.加串(""), 0);
  // Still 71: the two repeated texts returned their earlier offsets and added neither a record nor
  // padding.
  EXPECT_EQ(e.数据.缓长(), 48 + 23);
  e.数据对齐();
  EXPECT_EQ(e.数据.缓长(), 72);
  // A second alignment at a multiple of 8 changes nothing.
  e.数据对齐();
  EXPECT_EQ(e.数据.缓长(), 72);
  // The empty text's 17 bytes and its 7 bytes of padding are all zero, so they can be written as
  // one run.
  std::string 期望(24, '\0');
  // The explicit length 20 is needed because the literal contains NUL bytes, at which a plain
  // conversion to std::string would stop.
  期望 += std::string("\3\0\0\0\0\0\0\0\3\0\0\0\0\0\0\0abc\0", 20) + std::string(4, '\0');
  期望 += std::string("\6\0\0\0\0\0\0\0\2\0\0\0\0\0\0\0", 16) + "中文" + std::string(1, '\0') + std::string(1, '\0');
  EXPECT_EQ(e.数据.取串(), 期望);
  EXPECT_EQ(e.码.缓长(), 0);
}
