// Emitter operations of the coroutine, channel and select generators.
#include "support/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"

namespace x86 {

void 原生x86后端::入参栈址(int64_t 偏, int64_t 距) {
  // lea rcx, [rsp+距], in the form with a 32-bit displacement
  发字节(0x48);
  发字节(0x8D);
  发字节(0x8C);
  发字节(0x24);
  发4(距);
  指令_入栈槽(偏, rcx);
}

void 原生x86后端::入参整数栈字(int64_t 偏, int64_t 源偏) {
  指令_移32(rax, 1);
  指令_出栈槽(rdi, 源偏);
  指令_入栈槽(偏, rax);
  指令_入栈槽(偏 + 8, rdi);
}

void 原生x86后端::槽载等跳(int64_t 偏, int64_t 载, 标签 L) {
  槽取值(偏);
  指令_比32(rdx, 载);
  指令_条件跳(条件_等, L);
}

void 原生x86后端::载非负跳(标签 L) {
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_非负, L);
}

}  // namespace x86
