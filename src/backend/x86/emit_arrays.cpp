// Emitter operations of the array family (gen/arrays.tpp): the inline
// element address and the 追加 paths.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"

namespace x86 {

// One unsigned compare tests both ends of the index.
void 原生x86后端::发数组元素快路(int64_t 容器, int64_t 下标, 标签 慢) {
  指令_出槽(rax, 容器 + 8);
  指令_出槽(rcx, 下标 + 8);
  发3(0x108B48);    // mov rdx, [rax]       length
  发3(0xD13948);    // cmp rcx, rdx
  指令_条件跳(条件_不低于, 慢);
  发4(0x10508B48);  // mov rdx, [rax+16]    element buffer
  发4(0x04E1C148);  // shl rcx, 4
  发3(0xCA0148);    // add rdx, rcx
}

void 原生x86后端::发追加检查(int64_t A) {
  标签 好 = 新标号("追加类好");
  指令_出槽(rax, A);
  指令_比32(rax, 4);
  指令_条件跳(条件_等, 好);
  指令_减栈(48);
  指令_出槽(rdx, A);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_移32(rax, 3);
  指令_入栈槽(16, rax);
  指令_绝对(rdx, 加串("追加"));
  指令_入栈槽(24, rdx);
  指令_移32(rax, 3);
  指令_入栈槽(32, rax);
  指令_绝对(rdx, 加串("数组"));
  指令_入栈槽(40, rdx);
  指令_调用(运行时标("原生_要求类型错"));
  指令_加栈(48);
  落标(好);
}

void 原生x86后端::发追加快路(int64_t A, int64_t V, 标签 慢) {
  指令_出槽(rax, A + 8);
  发3(0x088B48);    // mov rcx, [rax]       length
  发4(0x08508B48);  // mov rdx, [rax+8]     capacity
  发3(0xD13948);    // cmp rcx, rdx
  指令_条件跳(条件_不低于, 慢);
  发4(0x10508B48);  // mov rdx, [rax+16]    element buffer
  发4(0x04E1C148);  // shl rcx, 4
  发3(0xCA0148);    // add rdx, rcx
  指令_出槽(rcx, V);
  发3(0x0A8948);    // mov [rdx], rcx
  指令_出槽(rcx, V + 8);
  发4(0x084A8948);  // mov [rdx+8], rcx
  发3(0x00FF48);    // inc qword ptr [rax]
}

void 原生x86后端::发追加调用(int64_t A, int64_t V) {
  指令_减栈(48);
  入参整数(0, A);
  指令_出槽(rcx, V);
  指令_出槽(rdx, V + 8);
  指令_移32(rax, 1);
  指令_入栈槽(16, rax);
  指令_入栈槽(24, rcx);
  指令_移32(rax, 1);
  指令_入栈槽(32, rax);
  指令_入栈槽(40, rdx);
  指令_调用(运行时标("原生_数组追加"));
  指令_加栈(48);
}

void 原生x86后端::值取载址清零() {
  指令_寄存器(rcx, rdx);
  发3(0x028B48);    // mov rax, [rdx]
  发4(0x08528B48);  // mov rdx, [rdx+8]
  指令_移(r11, 0);
  指令_存基偏(rcx, 0, r11);
  指令_存基偏(rcx, 8, r11);
}

}  // namespace x86
