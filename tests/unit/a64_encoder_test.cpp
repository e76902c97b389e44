// Data-processing, load-immediate, control-transfer and floating-point forms
// of the AArch64 encoder: the documented words, every register field of
// every form judged by GNU objdump, and the operands a form cannot hold.
#include <gtest/gtest.h>

#include "a64_test_util.h"

using namespace a64测试;

namespace {

// Emits short instruction sequences through lambdas handed a fresh encoder, then judges the
// resulting words in two independent ways: against fixed hex, and against the text objdump gives
// for them. Rows for objdump are gathered in a 对照 and compared together once the loops are done,
// while the tests built on fixed words still check those when objdump is absent. The later tests
// turn from words to the state an encoder carries between calls: bound labels, the last trace line
// written, and the pending branch records. No encoder is shared between tests, so they can run in
// any order.
struct 行 {
  const char* 名;
  动作 f;
  const char* 字;    // expected words, hex
  const char* 汇编;  // what objdump makes of them
};

// Words and disassembly of a table of rows.
void 核对表(const std::vector<行>& 表) {
  对照 c;
  for (const 行& r : 表) {
    字组 ws = 发(r.f);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row name
    // tells which one failed.
    EXPECT_EQ(十六(ws), r.字) << r.名;
    c.加(r.名, ws, r.汇编);
  }
  if (有objdump()) c.核对();
}

}  // namespace

// The load-immediate rows pin which halfwords are skipped. For -2^32, MOVN of 0xffff gives
// 0xffffffffffff0000 and a MOVK of 0 at bit 16 turns that into 0xffffffff00000000, so two words
// do. One less, -2^32-1, is 0xfffffffeffffffff and takes the full four words. For -1 the low
// halfword is already all ones, so the single MOVN sits at shift 16.
TEST(A64Encoder, DocumentedWords) {
  // Register number 31 depends on the form: 移寄存器 and 加立即 treat it as sp, whereas 比较 treats it as
  // xzr. This is why a move to or from sp is the ADD-immediate word 910003fd or 910003bf and a
  // move between other registers is an ORR. Moves and shifts that change nothing, such as mov x3,
  // x3 or asr by 0, still emit their word. The text column must use the alias objdump prefers, for
  // example cset.
  核对表({
      {"movz 0", [](auto& e) { e.移64(0, 0); }, "d2800000", "mov x0, #0x0"},
      {"movz 0xffff", [](auto& e) { e.移64(9, 0xffff); }, "d29fffe9", "mov x9, #0xffff"},
      {"movz lsl 16", [](auto& e) { e.移64(0, 0x10000); }, "d2a00020", "mov x0, #0x10000"},
      {"movz movk", [](auto& e) { e.移64(0, 0x12345678); }, "d28acf00 f2a24680",
       "mov x0, #0x5678; movk x0, #0x1234, lsl #16"},
      {"-1", [](auto& e) { e.移64(0, -1); }, "92a00000", "movn x0, #0x0, lsl #16"},
      {"-2", [](auto& e) { e.移64(0, -2); }, "92800020", "mov x0, #0xfffffffffffffffe"},
      {"-65536", [](auto& e) { e.移64(0, -65536); }, "929fffe0", "mov x0, #0xffffffffffff0000"},
      {"-2^32", [](auto& e) { e.移64(0, -4294967296LL); }, "929fffe0 f2a00000",
       "mov x0, #0xffffffffffff0000; movk x0, #0x0, lsl #16"},
      {"-2^32-1", [](auto& e) { e.移64(0, -4294967297LL); }, "d29fffe0 f2bfffe0 f2dfffc0 f2ffffe0",
       "mov x0, #0xffff; movk x0, #0xffff, lsl #16; movk x0, #0xfffe, lsl #32; movk x0, #0xffff, lsl #48"},
      {"int64 min", [](auto& e) { e.移64(0, INT64_MIN); }, "d2f00000", "mov x0, #0x8000000000000000"},
      {"int64 max", [](auto& e) { e.移64(0, INT64_MAX); }, "d29fffe0 f2bfffe0 f2dfffe0 f2efffe0",
       "mov x0, #0xffff; movk x0, #0xffff, lsl #16; movk x0, #0xffff, lsl #32; movk x0, #0x7fff, lsl #48"},
      {"fixed length 0", [](auto& e) { e.移64定长(16, 0); }, "d2800010 f2a00010 f2c00010 f2e00010",
       "mov x16, #0x0; movk x16, #0x0, lsl #16; movk x16, #0x0, lsl #32; movk x16, #0x0, lsl #48"},
      {"global base", [](auto& e) { e.移全局基(10, 0); }, "d2a2000a", "mov x10, #0x10000000"},
      {"global base+0x9000", [](auto& e) { e.移全局基(10, 0x9000); }, "d292000a f2a2000a",
       "mov x10, #0x9000; movk x10, #0x1000, lsl #16"},
      {"mov x29, sp", [](auto& e) { e.移寄存器(29, 31); }, "910003fd", "mov x29, sp"},
      {"mov sp, x29", [](auto& e) { e.移寄存器(31, 29); }, "910003bf", "mov sp, x29"},
      {"mov x0, x1", [](auto& e) { e.移寄存器(0, 1); }, "aa0103e0", "mov x0, x1"},
      {"mov x3, x3", [](auto& e) { e.移寄存器(3, 3); }, "aa0303e3", "mov x3, x3"},

      {"add x29, sp, 0", [](auto& e) { e.加立即(29, 31, 0); }, "910003fd", "mov x29, sp"},
      {"add sp, x29, 0", [](auto& e) { e.加立即(31, 29, 0); }, "910003bf", "mov sp, x29"},
      {"sub sp, sp, 16", [](auto& e) { e.减立即(31, 31, 16); }, "d10043ff", "sub sp, sp, #0x10"},
      {"add imm 4095", [](auto& e) { e.加立即(1, 2, 4095); }, "913ffc41", "add x1, x2, #0xfff"},
      {"cmp imm", [](auto& e) { e.比较立即(3, 63); }, "f100fc7f", "cmp x3, #0x3f"},
      {"test", [](auto& e) { e.测试(3); }, "f100007f", "cmp x3, #0x0"},
      {"cmp xzr", [](auto& e) { e.比较(11, 31); }, "eb1f017f", "cmp x11, xzr"},
      {"asr 63", [](auto& e) { e.算术右移立即(11, 1, 63); }, "937ffc2b", "asr x11, x1, #63"},
      {"asr 0", [](auto& e) { e.算术右移立即(11, 1, 0); }, "9340fc2b", "asr x11, x1, #0"},
      {"cset lt", [](auto& e) { e.条件设(1, a64::LT); }, "9a9fa7e1", "cset x1, lt"},
      {"cset ne", [](auto& e) { e.条件设(0, a64::NE); }, "9a9f07e0", "cset x0, ne"},
      {"cset mi", [](auto& e) { e.条件设(9, a64::MI); }, "9a9f57e9", "cset x9, mi"},
      {"urem digit", [](auto& e) { e.余(16, 9, 10, 15); }, "9aca092f 9b0aa5f0",
       "udiv x15, x9, x10; msub x16, x15, x10, x9"},
      {"urem builtin", [](auto& e) { e.余(1, 1, 3, 9); }, "9ac30829 9b038521", "udiv x9, x1, x3; msub x1, x9, x3, x1"},
      {"cmp sp", [](auto& e) { e.比较栈(9); }, "eb2963ff", "cmp sp, x9"},
      {"negs", [](auto& e) { e.负置标(1, 1); }, "eb0103e1", "negs x1, x1"},
      {"neg", [](auto& e) { e.负(1, 1); }, "cb0103e1", "neg x1, x1"},
      {"madd", [](auto& e) { e.乘加(1, 2, 3, 4); }, "9b031041", "madd x1, x2, x3, x4"},
      {"csel", [](auto& e) { e.条件选(1, 2, 3, a64::LT); }, "9a83b041", "csel x1, x2, x3, lt"},
      {"uxtb", [](auto& e) { e.无符号扩展8(1, 2); }, "53001c41", "uxtb w1, w2"},
      {"sxtb", [](auto& e) { e.有符号扩展8(1, 2); }, "93401c41", "sxtb x1, w2"},

      {"br", [](auto& e) { e.间接跳(16); }, "d61f0200", "br x16"},
      {"blr", [](auto& e) { e.间接调用指令(16); }, "d63f0200", "blr x16"},
      {"ret", [](auto& e) { e.返回指令(); }, "d65f03c0", "ret"},
      {"svc", [](auto& e) { e.系统调用(); }, "d4000001", "svc #0x0"},
      {"trace line", [](auto& e) { e.写跟踪行(12); }, "d2800191 f81c03b1", "mov x17, #0xc; stur x17, [x29, #-64]"},

      {"fmov d0, xzr", [](auto& e) { e.浮点零(0); }, "9e6703e0", "fmov d0, xzr"},
      {"fmov d2, x9", [](auto& e) { e.浮点入(2, 9); }, "9e670122", "fmov d2, x9"},
      {"fmov d0, x1", [](auto& e) { e.浮点入(0, 1); }, "9e670020", "fmov d0, x1"},
      {"fmov x1, d0", [](auto& e) { e.浮点出(1, 0); }, "9e660001", "fmov x1, d0"},
      {"fadd", [](auto& e) { e.浮点加减乘除("+", 0, 0, 1); }, "1e612800", "fadd d0, d0, d1"},
      {"fsub", [](auto& e) { e.浮点加减乘除("-", 0, 0, 1); }, "1e613800", "fsub d0, d0, d1"},
      {"fmul", [](auto& e) { e.浮点加减乘除("*", 0, 0, 1); }, "1e610800", "fmul d0, d0, d1"},
      {"fdiv", [](auto& e) { e.浮点加减乘除("/", 0, 0, 1); }, "1e611800", "fdiv d0, d0, d1"},
      {"fcmp d0, d1", [](auto& e) { e.浮点比较(0, 1); }, "1e612000", "fcmp d0, d1"},
      {"fcmp d1, d2", [](auto& e) { e.浮点比较(1, 2); }, "1e622020", "fcmp d1, d2"},
      {"scvtf", [](auto& e) { e.整数转浮点(0, 1); }, "9e620020", "scvtf d0, x1"},
      {"fcvtzs", [](auto& e) { e.浮点转整数(1, 0); }, "9e780001", "fcvtzs x1, d0"},
  });
}

// Words go out low byte first, so 0x14000000 becomes 00 00 00 14.
TEST(A64Encoder, RawEmitters) {
  a64编码器 e;
  e.发32(0x14000000);
  e.发32(0x7'd503201fLL);  // only the low 32 bits
  // Only the low eight bits are kept: 0x1ab leaves the byte 0xab.
  e.发字节(0x1ab);
  // The explicit length 9 (4 + 4 + 1) is required because the expected bytes begin with zeros, at
  // which a plain C string would end.
  EXPECT_EQ(e.码.取串(), std::string("\x00\x00\x00\x14\x1f\x20\x03\xd5\xab", 9));
}

// Every register field of every fixed-layout form over X0-X30 (and D0-D30),
// with the other fields held at distinct registers.
TEST(A64Encoder, RegisterFieldsAgainstObjdump) {
  A64_需要OBJDUMP();
  using 发法 = std::function<void(a64编码器&, const int*)>;
  // One instruction form: a lambda that emits it from an operand array and a template for the text
  // expected back. The numbers in the template index the same array that the lambda reads, so both
  // sides follow from one set of registers.
  struct 形 {
    const char* 名;
    // How many leading operands the loop below varies. It must equal the operands used by the
    // lambda, since a smaller count would leave a register field stuck at its default, and it
    // cannot exceed the four entries of the array.
    int 个数;
    发法 f;
    const char* 模板;  // {iK}: operand i named as K = x, s (sp for 31), w or d
  };
  // Immediates are constants here because only register fields vary; their own ranges are covered
  // by the next test. The constant for 移64定长 has four different halfwords, so a halfword placed at
  // the wrong shift changes the text.
  const std::vector<形> 形们 = {
      {"加立即", 2, [](auto& e, auto r) { e.加立即(r[0], r[1], 0x123); }, "add {0s}, {1s}, #0x123"},
      {"减立即", 2, [](auto& e, auto r) { e.减立即(r[0], r[1], 0x123); }, "sub {0s}, {1s}, #0x123"},
      {"加", 3, [](auto& e, auto r) { e.加(r[0], r[1], r[2]); }, "add {0x}, {1x}, {2x}"},
      {"加置标", 3, [](auto& e, auto r) { e.加置标(r[0], r[1], r[2]); }, "adds {0x}, {1x}, {2x}"},
      {"减", 3, [](auto& e, auto r) { e.减(r[0], r[1], r[2]); }, "sub {0x}, {1x}, {2x}"},
      {"减置标", 3, [](auto& e, auto r) { e.减置标(r[0], r[1], r[2]); }, "subs {0x}, {1x}, {2x}"},
      {"乘", 3, [](auto& e, auto r) { e.乘(r[0], r[1], r[2]); }, "mul {0x}, {1x}, {2x}"},
      {"乘高有", 3, [](auto& e, auto r) { e.乘高有(r[0], r[1], r[2]); }, "smulh {0x}, {1x}, {2x}"},
      {"乘高无", 3, [](auto& e, auto r) { e.乘高无(r[0], r[1], r[2]); }, "umulh {0x}, {1x}, {2x}"},
      {"乘加", 4, [](auto& e, auto r) { e.乘加(r[0], r[1], r[2], r[3]); }, "madd {0x}, {1x}, {2x}, {3x}"},
      {"除", 3, [](auto& e, auto r) { e.除(r[0], r[1], r[2]); }, "sdiv {0x}, {1x}, {2x}"},
      {"除无", 3, [](auto& e, auto r) { e.除无(r[0], r[1], r[2]); }, "udiv {0x}, {1x}, {2x}"},
      {"负", 2, [](auto& e, auto r) { e.负(r[0], r[1]); }, "neg {0x}, {1x}"},
      {"负置标", 2, [](auto& e, auto r) { e.负置标(r[0], r[1]); }, "negs {0x}, {1x}"},
      {"比较", 2, [](auto& e, auto r) { e.比较(r[0], r[1]); }, "cmp {0x}, {1x}"},
      {"比较立即", 1, [](auto& e, auto r) { e.比较立即(r[0], 0x7ff); }, "cmp {0s}, #0x7ff"},
      {"测试", 1, [](auto& e, auto r) { e.测试(r[0]); }, "cmp {0s}, #0x0"},
      {"比较栈", 1, [](auto& e, auto r) { e.比较栈(r[0]); }, "cmp sp, {0x}"},
      {"条件设", 1, [](auto& e, auto r) { e.条件设(r[0], a64::GT); }, "cset {0x}, gt"},
      {"条件选", 3, [](auto& e, auto r) { e.条件选(r[0], r[1], r[2], a64::HI); }, "csel {0x}, {1x}, {2x}, hi"},
      {"位与", 3, [](auto& e, auto r) { e.位与(r[0], r[1], r[2]); }, "and {0x}, {1x}, {2x}"},
      {"位或", 3, [](auto& e, auto r) { e.位或(r[0], r[1], r[2]); }, "orr {0x}, {1x}, {2x}"},
      {"位异或", 3, [](auto& e, auto r) { e.位异或(r[0], r[1], r[2]); }, "eor {0x}, {1x}, {2x}"},
      {"位与反", 3, [](auto& e, auto r) { e.位与反(r[0], r[1], r[2]); }, "bic {0x}, {1x}, {2x}"},
      {"逻辑左移", 3, [](auto& e, auto r) { e.逻辑左移(r[0], r[1], r[2]); }, "lsl {0x}, {1x}, {2x}"},
      {"逻辑右移", 3, [](auto& e, auto r) { e.逻辑右移(r[0], r[1], r[2]); }, "lsr {0x}, {1x}, {2x}"},
      {"算术右移", 3, [](auto& e, auto r) { e.算术右移(r[0], r[1], r[2]); }, "asr {0x}, {1x}, {2x}"},
      {"算术右移立即", 2, [](auto& e, auto r) { e.算术右移立即(r[0], r[1], 17); }, "asr {0x}, {1x}, #17"},
      {"无符号扩展8", 2, [](auto& e, auto r) { e.无符号扩展8(r[0], r[1]); }, "uxtb {0w}, {1w}"},
      {"有符号扩展8", 2, [](auto& e, auto r) { e.有符号扩展8(r[0], r[1]); }, "sxtb {0x}, {1w}"},
      {"移寄存器", 2, [](auto& e, auto r) { e.移寄存器(r[0], r[1]); }, "mov {0x}, {1x}"},
      {"移64定长", 1, [](auto& e, auto r) { e.移64定长(r[0], 0x123456789abcdef0); },
       "mov {0x}, #0xdef0; movk {0x}, #0x9abc, lsl #16; movk {0x}, #0x5678, lsl #32; movk {0x}, #0x1234, lsl #48"},
      {"间接跳", 1, [](auto& e, auto r) { e.间接跳(r[0]); }, "br {0x}"},
      {"间接调用指令", 1, [](auto& e, auto r) { e.间接调用指令(r[0]); }, "blr {0x}"},
      {"出内存寄存", 3, [](auto& e, auto r) { e.出内存寄存(r[0], r[1], r[2]); }, "ldr {0x}, [{1s}, {2x}]"},
      {"入内存寄存", 3, [](auto& e, auto r) { e.入内存寄存(r[0], r[1], r[2]); }, "str {0x}, [{1s}, {2x}]"},
      {"出内存8寄存", 3, [](auto& e, auto r) { e.出内存8寄存(r[0], r[1], r[2]); }, "ldrb {0w}, [{1s}, {2x}]"},
      {"入内存8寄存", 3, [](auto& e, auto r) { e.入内存8寄存(r[0], r[1], r[2]); }, "strb {0w}, [{1s}, {2x}]"},
      {"出内存有号8寄存", 3, [](auto& e, auto r) { e.出内存有号8寄存(r[0], r[1], r[2]); },
       "ldrsb {0x}, [{1s}, {2x}]"},
      {"出内存有号32寄存", 3, [](auto& e, auto r) { e.出内存有号32寄存(r[0], r[1], r[2]); },
       "ldrsw {0x}, [{1s}, {2x}]"},
      {"出内存有号16倍寄存", 3, [](auto& e, auto r) { e.出内存有号16倍寄存(r[0], r[1], r[2]); },
       "ldrsh {0x}, [{1s}, {2x}, lsl #1]"},
      {"浮点入", 2, [](auto& e, auto r) { e.浮点入(r[0], r[1]); }, "fmov {0d}, {1x}"},
      {"浮点出", 2, [](auto& e, auto r) { e.浮点出(r[0], r[1]); }, "fmov {0x}, {1d}"},
      {"浮点加", 3, [](auto& e, auto r) { e.浮点加减乘除("+", r[0], r[1], r[2]); }, "fadd {0d}, {1d}, {2d}"},
      {"浮点除", 3, [](auto& e, auto r) { e.浮点加减乘除("/", r[0], r[1], r[2]); }, "fdiv {0d}, {1d}, {2d}"},
      {"浮点比较", 2, [](auto& e, auto r) { e.浮点比较(r[0], r[1]); }, "fcmp {0d}, {1d}"},
      {"整数转浮点", 2, [](auto& e, auto r) { e.整数转浮点(r[0], r[1]); }, "scvtf {0d}, {1x}"},
      {"浮点转整数", 2, [](auto& e, auto r) { e.浮点转整数(r[0], r[1]); }, "fcvtzs {0x}, {1d}"},
  };
  // Maps a template letter to a register name; a letter other than s, w or d falls through to the
  // X name.
  auto 名 = [](char k, int r) { return k == 's' ? XS(r) : k == 'w' ? W(r) : k == 'd' ? D(r) : X(r); };
  // Expands a template for one set of registers, copying everything outside braces unchanged. With
  // r[0] = 16, "br {0x}" becomes "br x16".
  auto 填 = [&](const char* 模板, const int* r) {
    std::string s;
    for (const char* p = 模板; *p; ++p) {
      if (*p == '{') {
        // p[1] is the operand digit and p[2] the kind letter, so a placeholder is exactly four
        // characters long and an operand index has one digit.
        s += 名(p[2], r[p[1] - '0']);
        // Moves to the closing brace; the loop's own ++p then steps past it.
        p += 3;
      } else {
        s += *p;
      }
    }
    return s;
  };
  对照 c;
  for (const 形& f : 形们) {
    for (int 位 = 0; 位 < f.个数; ++位) {
      // Stopping at 30 keeps out register 31, whose meaning differs by form and which would also
      // switch objdump to other aliases, such as mul for a madd that adds xzr.
      for (int v = 0; v <= 30; ++v) {
        int r[4] = {5, 6, 7, 8};
        // Overrides a single operand. For 加 with 位 = 1 and v = 20 the registers are 5, 20, 7 and
        // the expected text is "add x5, x20, x7", so exchanged fields show up as exchanged names.
        r[位] = v;
        a64编码器 e;
        f.f(e, r);
        c.加(std::string(f.名) + " operand " + std::to_string(位) + " = " + std::to_string(v), 字们(e.码), 填(f.模板, r));
      }
    }
  }
  c.核对();
}

// Conditions, immediates and shifts over their whole field.
TEST(A64Encoder, ConditionAndImmediateFieldsAgainstObjdump) {
  A64_需要OBJDUMP();
  对照 c;
  // Stops at 13 because cset is encoded with the opposite condition, and al (14) has no useful
  // opposite: lt (11) is stored as ge (10). csel stores its condition directly, so al is tried for
  // it separately below.
  for (int k = 0; k <= 13; ++k) {
    c.加("cset " + std::to_string(k), 发([&](auto& e) { e.条件设(3, k); }), std::string("cset x3, ") + 条件名[k]);
    c.加("csel " + std::to_string(k), 发([&](auto& e) { e.条件选(3, 4, 5, k); }),
         std::string("csel x3, x4, x5, ") + 条件名[k]);
  }
  c.加("csel al", 发([](auto& e) { e.条件选(3, 4, 5, 14); }), "csel x3, x4, x5, al");
  for (int b = 0; b <= 12; ++b) {
    // Steps through the twelve single-bit values 1 to 2048, then 4095 with all twelve bits set; 1
    // << 12 would be 4096, which no longer fits the field.
    int64_t v = b == 12 ? 4095 : int64_t(1) << b;
    char h[16];
    // objdump prints these immediates in hex, unlike the asr shift counts below, which are
    // decimal.
    std::snprintf(h, sizeof h, "#0x%llx", static_cast<unsigned long long>(v));
    c.加("add imm", 发([&](auto& e) { e.加立即(1, 2, v); }), std::string("add x1, x2, ") + h);
    c.加("sub imm", 发([&](auto& e) { e.减立即(1, 2, v); }), std::string("sub x1, x2, ") + h);
    c.加("cmp imm", 发([&](auto& e) { e.比较立即(2, v); }), std::string("cmp x2, ") + h);
  }
  // Zero is not produced by the loop above. Between ordinary registers objdump keeps the add
  // spelling; the mov alias appears only when sp is involved.
  c.加("add x1, x2, 0", 发([](auto& e) { e.加立即(1, 2, 0); }), "add x1, x2, #0x0");
  for (int s = 0; s <= 63; ++s)
    c.加("asr " + std::to_string(s), 发([&](auto& e) { e.算术右移立即(1, 2, s); }), "asr x1, x2, #" + std::to_string(s));
  // Register 31 in the positions where it is XZR, SP or D31.
  c.加("sub sp", 发([](auto& e) { e.减立即(31, 31, 0xff0); }), "sub sp, sp, #0xff0");
  c.加("cmp sp imm", 发([](auto& e) { e.比较立即(31, 1); }), "cmp sp, #0x1");
  c.加("mul xzr", 发([](auto& e) { e.乘(1, 31, 2); }), "mul x1, xzr, x2");
  c.加("sxtb wzr", 发([](auto& e) { e.有符号扩展8(1, 31); }), "sxtb x1, wzr");
  c.加("fmov d31", 发([](auto& e) { e.浮点入(31, 31); }), "fmov d31, xzr");
  c.加("fcmp d31", 发([](auto& e) { e.浮点比较(31, 30); }), "fcmp d31, d30");
  // Both operands are passed as 31, yet the base field reads as sp and the index field as xzr.
  c.加("ldr [sp, xzr]", 发([](auto& e) { e.出内存寄存(1, 31, 31); }), "ldr x1, [sp, xzr]");
  c.核对();
}

// 移64 loads every value, in one word from -65536 to 65535 and for the
// negative values whose low halfword is all ones down to -2^32; the sequence
// is judged by evaluating objdump's reading of it.
TEST(A64Encoder, LoadImmediateValues) {
  // Hand-picked values sit on both sides of the boundaries between sequence lengths. For example,
  // -0x10000 is the lowest value of the contiguous one-word range, and -0x10001 still takes one
  // word because its low halfword is all ones.
  std::vector<int64_t> 值们 = {0, 1, 0xffff, 0x10000, 0xffff0000, 0x100000000, 0xffff00000000, 0x0000ffffffffffff,
                             INT64_MAX, INT64_MIN, -1, -2, -0xffff, -0x10000, -0x10001, -4294967296LL,
                             -4294967297LL, -0x7fffffff, static_cast<int64_t>(0xfffffffeffffffffull),
                             static_cast<int64_t>(0xffff0000ffff0000ull), static_cast<int64_t>(0x8000000000000001ull)};
  // A fixed seed repeats the same values on each run. It has to be nonzero, since the xorshift
  // step below maps zero to zero.
  uint64_t x = 0x9e3779b97f4a7c15ull;
  for (int i = 0; i < 300; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    uint64_t v = x;
    // Clear or fill random halfwords so that the skip and MOVN rules are exercised.
    for (int k = 0; k < 4; ++k) {
      uint64_t m = 0xffffull << (16 * k);
      // Bit k + 50 of x decides whether halfword k is changed at all, and bit k + 40 whether it is
      // filled with ones or cleared. The bits come from x, not v, so earlier edits do not
      // influence later choices.
      if ((x >> (k + 50)) & 1) v = (x >> (k + 40)) & 1 ? v | m : v & ~m;
    }
    值们.push_back(static_cast<int64_t>(v));
    值们.push_back(static_cast<int64_t>(v >> 32) - 1);  // below 2^31, some negative
  }
  std::vector<字组> 序列;
  for (int64_t v : 值们) {
    字组 ws = 发([&](auto& e) { e.移64(7, v); });
    // Even zero needs one word, and four halfwords bound the sequence at four. ASSERT stops here,
    // as the slicing further down relies on these lengths.
    ASSERT_GE(ws.size(), 1u);
    ASSERT_LE(ws.size(), 4u);
    // One MOVN or MOVZ covers these values: -0x10001 is 0xfffffffffffeffff, the inverse of 1 <<
    // 16.
    if ((v >= -65536 && v <= 65535) || (v >= -4294967296LL && v < 0 && (v & 0xffff) == 0xffff)) {
      EXPECT_EQ(ws.size(), 1u) << v;
    } else if (v >= -4294967296LL && v < 0) {
      // The upper 32 bits are already ones after MOVN, so only the two low halfwords need setting:
      // -0x7fffffff takes MOVN of 0xfffe, giving a low halfword of 1, then MOVK of 0x8000 at bit
      // 16.
      EXPECT_EQ(ws.size(), 2u) << v;
    }
    序列.push_back(ws);
  }
  // The length checks above hold without objdump; only the evaluation below depends on it.
  if (!有objdump()) return;
  // The sequences are joined so that one disassembly serves all values, with one line expected per
  // word.
  字组 全;
  for (const auto& ws : 序列) 全.insert(全.end(), ws.begin(), ws.end());
  auto 行们 = 反汇编(全);
  size_t k = 0;
  for (size_t i = 0; i < 值们.size(); ++i) {
    // k is the index of this value's first word. The slice must be evaluated for register 7, the
    // one loaded above, and k must advance by the same length afterwards or later values would be
    // read from the wrong lines.
    auto v = 常量值(std::span(行们).subspan(k, 序列[i].size()), 7);
    k += 序列[i].size();
    EXPECT_EQ(v, 值们[i]) << "words " << 十六(序列[i]);
  }
}

// The counter belongs to the encoder, not to the name: after two 数浮 labels, 当结 gets #3. A second
// encoder starts again at 1, and its prefix is what keeps its label names apart from those of the
// first.
TEST(A64Encoder, NewLabelsCountPerInstance) {
  a64编码器 主;
  EXPECT_EQ(主.标.名(主.新标号("数浮")), "数浮#1");
  EXPECT_EQ(主.标.名(主.新标号("数浮")), "数浮#2");
  EXPECT_EQ(主.标.名(主.新标号("当结")), "当结#3");
  a64编码器 工;
  工.标前缀 = "#p3_";
  EXPECT_EQ(工.标.名(工.新标号("数浮")), "#p3_数浮#1");
}

// Binding stores the current byte offset and clears the remembered trace line.
TEST(A64Encoder, BindingLabels) {
  a64编码器 e;
  标签 l = e.标.取("l");
  // Set by hand, without emitting anything, so that the reset to 0 is visible after binding.
  e.已写跟踪行 = 9;
  e.落标(l);
  EXPECT_EQ(e.标.位置(l), 0);
  EXPECT_EQ(e.已写跟踪行, 0);
  for (int i = 0; i < 10; ++i) e.返回指令();
  // Binds the same label again, this time by name. Ten one-word returns put the offset at 40, and
  // the later binding replaces the earlier one.
  e.落标("l");
  EXPECT_EQ(e.标.位置(l), 40);
}

// The line store is skipped for lines 0 and below, for the line already
// written on this path, and in the runtime module; a label forgets the line.
TEST(A64Encoder, TraceLines) {
  // mov x17, #12 followed by stur x17, [x29, #-64], the frame slot that holds the current line.
  const std::string 存12 = "d2800191 f81c03b1";
  a64编码器 e;
  e.写跟踪行(0);
  e.写跟踪行(-3);
  EXPECT_EQ(e.码.缓长(), 0);
  EXPECT_EQ(e.已写跟踪行, 0);
  e.写跟踪行(12);
  e.写跟踪行(12);
  EXPECT_EQ(十六(字们(e.码)), 存12);
  // Code after a label can be reached by a jump from a place where another line was stored, so the
  // line must be written again even though it is the same number.
  e.落标(e.新标号("环"));
  e.写跟踪行(12);
  EXPECT_EQ(十六(字们(e.码)), 存12 + " " + 存12);
  // A line above 65535 takes a longer load of x17.
  EXPECT_EQ(十六(发([](auto& e) { e.写跟踪行(0x12345); })), "d28468b1 f2a00031 f81c03b1");

  a64编码器 r;
  r.设当前模块("#原生运行时");
  for (int l : {1, 7, 65535}) r.写跟踪行(l);
  // Even with a call line set, the direct and the indirect call below emit one word each in this
  // module.
  r.调用跟踪行 = 5;
  r.调用("rt抛出");
  r.间接调用指令(16);
  EXPECT_EQ(十六(字们(r.码)), "94000000 d63f0200");
  // The suppression follows the current module: the same encoder stores lines again once the
  // module changes.
  r.设当前模块("主");
  r.写跟踪行(7);
  EXPECT_EQ(r.已写跟踪行, 7);
}

// A call stores the call line first unless it is already written; the b26
// record points at the BL.
TEST(A64Encoder, CallsRecordTheirLine) {
  // One call: the line it belongs to, the line already in the frame slot, the expected words, and
  // the byte offset expected in the branch record.
  struct 例 {
    int64_t 调用行, 已写;
    const char* 字;
    int64_t 补位;
  };
  // The cases are no call line, a line already written, and a line that differs. Only the last
  // emits the two-word store, which moves the BL to byte 8.
  for (const 例& c : {例{0, 0, "94000000", 0}, 例{40, 40, "94000000", 0}, 例{7, 3, "d28000f1 f81c03b1 94000000", 8}}) {
    a64编码器 e;
    e.调用跟踪行 = c.调用行;
    e.已写跟踪行 = c.已写;
    e.调用("fn:主:f");
    EXPECT_EQ(十六(字们(e.码)), c.字);
    ASSERT_EQ(e.待补.size(), 1u);
    EXPECT_EQ(e.待补[0], (a64::待补项{a64::补类::b26, c.补位, e.标.查("fn:主:f")}));
    // A call line of 0 means there is none, and the remembered line then stays as it was.
    EXPECT_EQ(e.已写跟踪行, c.调用行 ? c.调用行 : c.已写);
  }
  // An indirect call stores its line in the same way but has no label to resolve, so it leaves no
  // record.
  a64编码器 e;
  e.调用跟踪行 = 7;
  e.间接调用指令(16);
  EXPECT_EQ(十六(字们(e.码)), "d28000f1 f81c03b1 d63f0200");
  EXPECT_TRUE(e.待补.empty());
}

// Calls and code addresses report their target to trimming; jumps and
// indirect calls do not.
TEST(A64Encoder, TrimmingReferences) {
  // Overrides the virtual hook that the encoder calls for a reference, keeping label names in the
  // order they were emitted.
  struct 记录编码器 : a64编码器 {
    std::vector<std::string> 引用;
    void 裁剪记引用(标签 L) override { 引用.emplace_back(标.名(L)); }
  } e;
  e.调用("fn:主:甲");
  e.移代码绝对(3, "fn:主:乙");
  e.跳("fn:主:丙");
  e.条件跳(a64::EQ, "fn:主:丁");
  e.间接调用指令(3);
  EXPECT_EQ(e.引用, (std::vector<std::string>{"fn:主:甲", "fn:主:乙"}));
}

// Conditional jumps: B.cond on the opposite condition over the B, whose
// record alone reaches the label.
TEST(A64Encoder, ConditionalJumps) {
  for (int k = 0; k <= 13; ++k) {
    a64编码器 e;
    e.条件跳(k, "L");
    字组 ws = 字们(e.码);
    ASSERT_EQ(ws.size(), 2u);
    // 0x54000040 is B.cond with a displacement of two words, landing just past the B. Flipping the
    // low bit of a condition gives its opposite, for example eq (0) and ne (1). The pair is used
    // because B reaches 128 MiB either way and B.cond only 1 MiB.
    EXPECT_EQ(ws[0], 0x54000040u | (k ^ 1)) << k;
    EXPECT_EQ(ws[1], 0x14000000u);
    ASSERT_EQ(e.待补.size(), 1u);
    EXPECT_EQ(e.待补[0], (a64::待补项{a64::补类::b26, 4, e.标.查("L")}));
    if (有objdump()) {
      // The B still has displacement 0 before its record is resolved, so objdump shows it at
      // address 4 branching to itself.
      EXPECT_EQ(反汇编(ws), (std::vector<std::string>{std::string("b.") + 条件名[k ^ 1] + " 0x8", "b 0x4"})) << k;
    }
  }
}

// Operands the fields cannot hold are internal errors, raised before any word.
TEST(A64Encoder, OperandsOutOfRange) {
  struct 例 {
    动作 f;
    const char* 消息;
  };
  // The immediates lie just outside their fields: 4096 for twelve bits, 64 for a 64-bit shift. In
  // 余 the quotient register may not be the dividend or divisor, because UDIV writes it before MSUB
  // reads both again; the destination may overlap them, being written last.
  const std::vector<例> 例们 = {
      {[](auto& e) { e.加立即(1, 2, 4096); }, "原生后端内部错误:加立即 的操作数 4096 超出编码范围"},
      {[](auto& e) { e.加立即(1, 2, -1); }, "原生后端内部错误:加立即 的操作数 -1 超出编码范围"},
      {[](auto& e) { e.减立即(31, 31, 4097); }, "原生后端内部错误:减立即 的操作数 4097 超出编码范围"},
      {[](auto& e) { e.比较立即(3, 4096); }, "原生后端内部错误:比较立即 的操作数 4096 超出编码范围"},
      {[](auto& e) { e.算术右移立即(11, 1, 64); }, "原生后端内部错误:算术右移立即 的操作数 64 超出编码范围"},
      {[](auto& e) { e.算术右移立即(11, 1, -1); }, "原生后端内部错误:算术右移立即 的操作数 -1 超出编码范围"},
      {[](auto& e) { e.条件设(1, 14); }, "原生后端内部错误:条件设 的操作数 14 超出编码范围"},
      {[](auto& e) { e.条件选(1, 2, 3, 16); }, "原生后端内部错误:条件选 的操作数 16 超出编码范围"},
      {[](auto& e) { e.条件跳(-1, "L"); }, "原生后端内部错误:条件跳 的操作数 -1 超出编码范围"},
      {[](auto& e) { e.条件跳(15, "L"); }, "原生后端内部错误:条件跳 的操作数 15 超出编码范围"},
      {[](auto& e) { e.加(32, 1, 2); }, "原生后端内部错误:加 的寄存器编号 32 无效"},
      {[](auto& e) { e.乘加(1, 2, 3, 40); }, "原生后端内部错误:乘加 的寄存器编号 40 无效"},
      {[](auto& e) { e.位或(1, -1, 2); }, "原生后端内部错误:位或 的寄存器编号 -1 无效"},
      {[](auto& e) { e.移64(31, 5); }, "原生后端内部错误:移64 的寄存器编号 31 无效"},
      {[](auto& e) { e.移数据绝对(31, 0); }, "原生后端内部错误:移数据绝对 的寄存器编号 31 无效"},
      {[](auto& e) { e.移代码绝对(31, "L"); }, "原生后端内部错误:移代码绝对 的寄存器编号 31 无效"},
      {[](auto& e) { e.间接跳(31); }, "原生后端内部错误:间接跳 的寄存器编号 31 无效"},
      {[](auto& e) {
         // With a call line pending, a register check made after the line store would leave two
         // words behind and fail the length check below.
         e.调用跟踪行 = 5;
         e.间接调用指令(31);
       },
       "原生后端内部错误:间接调用指令 的寄存器编号 31 无效"},
      {[](auto& e) { e.浮点入(32, 0); }, "原生后端内部错误:浮点入 的寄存器编号 32 无效"},
      {[](auto& e) { e.余(1, 2, 3, 2); }, "原生后端内部错误:余 的商寄存器 x2 不能与被除数或除数相同"},
      {[](auto& e) { e.余(1, 2, 3, 3); }, "原生后端内部错误:余 的商寄存器 x3 不能与被除数或除数相同"},
      {[](auto& e) { e.浮点加减乘除("%", 0, 0, 1); }, "原生后端内部错误:浮点加减乘除 的运算「%」无效"},
      {[](auto& e) { e.浮点加减乘除("", 0, 0, 1); }, "原生后端内部错误:浮点加减乘除 的运算「」无效"},
  };
  for (const 例& c : 例们) {
    a64编码器 e;
    EXPECT_EQ(错误文本([&] { c.f(e); }), c.消息);
    // A refused operand must leave the encoder as it was, with no partial sequence and no branch
    // record.
    EXPECT_EQ(e.码.缓长(), 0) << c.消息;
    EXPECT_TRUE(e.待补.empty()) << c.消息;
  }
}
