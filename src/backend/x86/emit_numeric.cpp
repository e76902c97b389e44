// Integer constants and checks, fast integer operations, float helpers and
// the compare-and-branch leaves of condition jumps.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"

namespace x86 {

namespace {
std::string_view 运算名(词种 op) { return 种名(op); }
bool 在运行时模块(const 载入模块* m) { return m && m->名 == "#原生运行时"; }
}  // namespace

void 原生x86后端::检查整数() {
  指令_比32(rax, 1);
  指令_条件跳(条件_不等, "rt类型错");
}

void 原生x86后端::发整常量(int64_t v) {
  指令_移32(rax, 1);
  if (v < -2147483648LL || v > 2147483647LL) 指令_移64(rdx, v);
  else 指令_移(rdx, v);
}

void 原生x86后端::发整运算(词种 op, bool 立即, int64_t 值) {
  const bool 查溢 = !在运行时模块(当前模块);
  if (整规则::整比较(op)) {
    if (立即) {
      发3(0xFA8148);  // cmp rdx, imm32
      发4(值);
    } else {
      发3(0xC2394C);  // cmp rdx, r8
    }
    发3(0xC0000F | (0x90 + 整条件码(运算名(op))) << 8);  // setcc al
    发3(0xD0B60F);                                   // movzx edx, al
    指令_移32(rax, 2);
    return;
  }
  bool 查 = false;
  switch (op) {
    case 词种::OP_STAR:
      if (立即) { 发3(0xD26948); 发4(值); }
      else 发4(0xD0AF0F49);
      查 = true;
      break;
    case 词种::OP_PLUS:
      if (立即) { 发3(0xC28148); 发4(值); }
      else 发3(0xC2014C);
      查 = true;
      break;
    case 词种::OP_PIPE:
      if (立即) { 发3(0xCA8148); 发4(值); }
      else 发3(0xC2094C);
      break;
    case 词种::OP_AMP:
      if (立即) { 发3(0xE28148); 发4(值); }
      else 发3(0xC2214C);
      break;
    case 词种::OP_MINUS:
      if (立即) { 发3(0xEA8148); 发4(值); }
      else 发3(0xC2294C);
      查 = true;
      break;
    case 词种::OP_CARET:
      if (立即) { 发3(0xF28148); 发4(值); }
      else 发3(0xC2314C);
      break;
    default: break;
  }
  if (查 && 查溢) 指令_条件跳(条件_溢出, "rt溢出");
  指令_移32(rax, 1);
}

// ---------------------------------------------------------------- floats

void 原生x86后端::数值到xmm(int xmm) {
  标签 浮 = 新标号("数浮");
  标签 结 = 新标号("数结");
  const int64_t m = xmm == 0 ? 0xC2 : 0xCA;
  指令_比32(rax, 6);
  指令_条件跳(条件_等, 浮);
  指令_比32(rax, 1);
  指令_条件跳(条件_不等, "rt类型错");
  发4(0x2A0F48F2);  // cvtsi2sd xmmN, rdx
  发字节(m);
  指令_跳(结);
  落标(浮);
  发4(0x6E0F4866);  // movq xmmN, rdx
  发字节(m);
  落标(结);
}

void 原生x86后端::浮点结值() {
  发4(0x7E0F4866);  // movq rdx, xmm0
  发字节(0xC2);
  指令_移32(rax, 6);
}

// xmm0 op= xmm1 for + - * /; a zero divisor raises; any other operator is
// a type error.
void 原生x86后端::发xmm算(char 运算) {
  switch (运算) {
    case '/': {
      发4(0xD2EF0F66);  // pxor xmm2, xmm2
      发4(0xCA2E0F66);  // ucomisd xmm1, xmm2
      标签 非零 = 新标号("除数非零");
      指令_条件跳(条件_偶校验, 非零);
      指令_条件跳(条件_等, "rt除零");
      落标(非零);
      发4(0xC15E0FF2);  // divsd xmm0, xmm1
      break;
    }
    case '+': 发4(0xC1580FF2); break;  // addsd xmm0, xmm1
    case '-': 发4(0xC15C0FF2); break;  // subsd xmm0, xmm1
    case '*': 发4(0xC1590FF2); break;  // mulsd xmm0, xmm1
    default: 指令_跳("rt类型错"); break;
  }
}

void 原生x86后端::生成浮点二元(char 运算) {
  数值到xmm(0);
  指令_寄存器(rax, rcx);
  指令_寄存器(rdx, r8);
  数值到xmm(1);
  发xmm算(运算);
  浮点结值();
}

void 原生x86后端::生成浮点比较(词种 op) {
  数值到xmm(0);
  指令_寄存器(rax, rcx);
  指令_寄存器(rdx, r8);
  数值到xmm(1);
  发浮点比较值(op);
}

// xmm0 op xmm1 as a bool in rax:rdx; a NaN makes every ordering false.
void 原生x86后端::发浮点比较值(词种 op) {
  发4(0xC12E0F66);  // ucomisd xmm0, xmm1
  switch (op) {
    case 词种::OP_LT: 发3(0xC0920F); 发3(0xC19B0F); 发2(0xC820); break;
    case 词种::OP_LE: 发3(0xC0960F); 发3(0xC19B0F); 发2(0xC820); break;
    case 词种::OP_GT: 发3(0xC0970F); break;
    case 词种::OP_GE: 发3(0xC0930F); break;
    case 词种::OP_EQ: 发3(0xC0940F); 发3(0xC19B0F); 发2(0xC820); break;
    default: 发3(0xC0950F); 发3(0xC19A0F); 发2(0xC808); break;
  }
  发3(0xD0B60F);  // movzx edx, al
  指令_移32(rax, 2);
}

// ---------------------------------------------------------------- condition leaves

std::optional<int64_t> 原生x86后端::立即比数(const 节点* 右) const {
  if (整规则::立即整(右)) return 整规则::字面整(右);
  return std::nullopt;
}

void 原生x86后端::载比立即跳(词种 op, int64_t v, 标签 L, bool 真) {
  发3(0xFA8148);  // cmp rdx, imm32
  发4(v);
  int cc = 整条件码(运算名(op));
  if (!真) cc = 反条件(cc);
  指令_条件跳(cc, L);
}

void 原生x86后端::载比副载跳(词种 op, 标签 L, bool 真) {
  发3(0xC2394C);  // cmp rdx, r8
  int cc = 整条件码(运算名(op));
  if (!真) cc = 反条件(cc);
  指令_条件跳(cc, L);
}

void 原生x86后端::真值跳(bool 静布尔, 标签 L, bool 真) {
  if (静布尔) {
    发2(0xD285);  // test edx, edx
  } else {
    指令_调用("rt真值");
    指令_测0();
  }
  指令_条件跳(真 ? 条件_不等 : 条件_等, L);
}

}  // namespace x86
