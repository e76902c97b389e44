// Binary-operator emitter ops on operands in rax:rdx and rcx:r8: the slow
// integer forms, string order and equality, deep equality and the
// four-word runtime calls of +.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/messages.h"

namespace x86 {

void 原生x86后端::副标等跳(int64_t 值标, 标签 L) {
  指令_比32(rcx, 值标);
  指令_条件跳(条件_等, L);
}

void 原生x86后端::副标不等跳(int64_t 值标, 标签 L) {
  指令_比32(rcx, 值标);
  指令_条件跳(条件_不等, L);
}

void 原生x86后端::标同跳(标签 L) {
  发2(0xC839);  // cmp eax, ecx
  指令_条件跳(条件_等, L);
}

void 原生x86后端::值置布尔(bool 真) {
  指令_移32(rax, 2);
  指令_移32(rdx, 真 ? 1 : 0);
}

std::string 原生x86后端::不支持运算符文本(std::string_view 运算) { return 生成消息::不支持运算符(运算); }

void 原生x86后端::发串比() {
  指令_减栈(32);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_寄存器(rax, rcx);
  指令_入栈槽(16, rax);
  指令_寄存器(rdx, r8);
  指令_入栈槽(24, rdx);
  指令_调用(运行时标("原生_串比"));
  指令_加栈(32);
  指令_移32(rcx, 1);
  指令_移32(r8, 0);
}

void 原生x86后端::发整取模() {
  发3(0xC0854D);  // test r8, r8
  指令_条件跳(条件_等, "rt模零");
  标签 常 = 新标号("模常");
  标签 结 = 新标号("模结");
  发4(0xFFF88349);  // cmp r8, -1
  指令_条件跳(条件_不等, 常);
  发2(0xD231);  // xor edx, edx
  指令_跳(结);
  落标(常);
  发3(0xD08948);  // mov rax, rdx
  发2(0x9948);    // cqo
  发3(0xF8F749);  // idiv r8
  落标(结);
  指令_移32(rax, 1);
}

void 原生x86后端::发整移位(词种 op, 标签 结) {
  标签 L = 新标号("移位越界");
  发4(0x3FF88349);  // cmp r8, 63
  指令_条件跳(条件_高于, L);
  发3(0xC1894C);  // mov rcx, r8
  发3(op == 词种::OP_SHL ? 0xE2D348 : 0xFAD348);
  指令_移32(rax, 1);
  指令_跳(结);
  落标(L);
  指令_减栈(16);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, r8);
  指令_调用(运行时标("原生_移位次数错"));
  指令_加栈(16);
}

void 原生x86后端::发整移位立即(词种 op, int64_t n) {
  if (n == 0) return;
  发3(op == 词种::OP_SHL ? 0xE2C148 : 0xFAC148);  // shl/sar rdx, imm8
  发字节(n);
}

void 原生x86后端::发四字调用(std::string_view 函数) {
  指令_减栈(64);
  指令_入栈槽(8, rax);
  指令_入栈槽(24, rdx);
  指令_入栈槽(40, rcx);
  指令_入栈槽(56, r8);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(16, rax);
  指令_入栈槽(32, rax);
  指令_入栈槽(48, rax);
  指令_调用(运行时标(函数));
  指令_加栈(64);
}

void 原生x86后端::发串相等(bool 等) {
  指令_减栈(32);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_移32(rax, 1);
  指令_入栈槽(16, rax);
  指令_入栈槽(24, r8);
  指令_调用(运行时标("原生_串相等"));
  指令_加栈(32);
  if (!等) 发3(0x01F283);  // xor edx, 1
}

void 原生x86后端::发深等(bool 等) {
  指令_减栈(80);
  指令_入栈槽(8, rax);
  指令_入栈槽(24, rdx);
  指令_寄存器(rax, rcx);
  指令_入栈槽(40, rax);
  指令_入栈槽(56, r8);
  指令_移32(rax, 1);
  for (int o : {0, 16, 32, 48, 64}) 指令_入栈槽(o, rax);
  指令_移32(rdx, 0);
  指令_入栈槽(72, rdx);
  指令_调用(运行时标("原生_深等"));
  指令_加栈(80);
  if (!等) 发3(0x01F283);  // xor edx, 1
}

// ---- strings: two string operands of + go straight to the concatenation
void 原生x86后端::发串串连接(std::string_view 函数) {
  指令_减栈(32);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_入栈槽(16, rax);
  指令_入栈槽(24, r8);
  指令_调用(运行时标(函数));
  指令_加栈(32);
  指令_移32(rax, 3);
}

}  // namespace x86
