// Fast arithmetic and condition operands on x86-64: the second pair rcx:r8
// loaded directly, without a round trip through the stack.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"

namespace x86 {

void 原生x86后端::副对置立即(int64_t 值标, int64_t 载) {
  指令_移32(rcx, 值标);
  指令_移64(r8, 载);
}

void 原生x86后端::副对取自槽(int64_t 偏) {
  指令_出槽(rcx, 偏);
  指令_出槽(r8, 偏 + 8);
}

// The global's address goes through rcx, so the payload word comes first.
void 原生x86后端::副对取自全局(int64_t 全局偏) {
  指令_取全局(r8, 全局偏 + 8);
  指令_取全局(rcx, 全局偏);
}

// The payloads go to xmm0 and xmm1 as they are; the operations and their
// results are those of 生成浮点二元 and 生成浮点比较.
void 原生x86后端::发浮点快算(词种 op) {
  发4(0x6E0F4866);  // movq xmm0, rdx
  发字节(0xC2);
  发4(0x6E0F4966);  // movq xmm1, r8
  发字节(0xC8);
  switch (op) {
    case 词种::OP_PLUS: 发xmm算('+'); break;
    case 词种::OP_MINUS: 发xmm算('-'); break;
    case 词种::OP_STAR: 发xmm算('*'); break;
    case 词种::OP_SLASH: 发xmm算('/'); break;
    default:
      发浮点比较值(op);
      return;
  }
  浮点结值();
}

void 原生x86后端::浮置立即(int k, int64_t 位) {
  指令_移64(r8, 位);
  发4(0x6E0F4966);  // movq xmmk, r8
  发字节(static_cast<uint8_t>(0xC0 | k << 3));
}

void 原生x86后端::浮取槽(int k, int64_t 偏) {
  发3(0x100FF2);  // movsd xmmk, [rbp + disp32]
  发字节(static_cast<uint8_t>(0x85 | k << 3));
  发4(static_cast<uint32_t>(偏 + 8));
}

// The operations of 发xmm算 on xmmk and xmmj.
void 原生x86后端::浮树算(char 运算, int k, int j) {
  uint8_t 码 = 0x58;  // addsd
  switch (运算) {
    case '-': 码 = 0x5C; break;  // subsd
    case '*': 码 = 0x59; break;  // mulsd
    case '/': {
      码 = 0x5E;  // divsd
      发4(0xE4EF0F66);  // pxor xmm4, xmm4
      发3(0x2E0F66);    // ucomisd xmmj, xmm4
      发字节(static_cast<uint8_t>(0xC4 | j << 3));
      标签 非零 = 新标号("除数非零");
      指令_条件跳(条件_偶校验, 非零);
      指令_条件跳(条件_等, "rt除零");
      落标(非零);
      break;
    }
    default: break;
  }
  发字节(0xF2);
  发字节(0x0F);
  发字节(码);
  发字节(static_cast<uint8_t>(0xC0 | k << 3 | j));
}

void 原生x86后端::浮树结值() { 浮点结值(); }

// Small frames are cleared with one store per quadword (rax only); larger
// ones with rep stosq, the worker-thread entry keeping rcx across it.
// The block runs inside the frame: its call-frame row is the body's (rbp+16,
// rbp saved at cfa-16) again after the epilogue's.
void 原生x86后端::发清帧块(const 帧补位& 补) {
  落标(补.清标);
  if (调试信息) ELF调试::记展开(调试记, {0x0C, 0x06, 0x10, 0x86, 0x02});
  const int64_t n = 2 * 槽;
  if (n <= 32) {
    发2(0xC031);  // xor eax, eax
    for (int64_t k = 0; k < n; ++k) 指令_入栈槽(8 * k, rax);
  } else {
    if (补.线程入口) 发3(0xCA8949);  // mov r10, rcx
    发3(0xE78948);                   // mov rdi, rsp
    指令_移32(rcx, n);
    发2(0xC031);    // xor eax, eax
    发3(0xAB48F3);  // rep stosq
    if (补.线程入口) 发3(0xD1894C);  // mov rcx, r10
  }
  指令_跳(补.回标);
}

}  // namespace x86
