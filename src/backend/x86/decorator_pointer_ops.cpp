// Emitter operations of the decorator and pointer-store generators.
#include "backend/x86/backend.h"

namespace x86 {

void 原生x86后端::槽值存全局(int64_t 偏, int64_t 全局偏) {
  指令_出槽(rax, 偏);
  指令_存全局(全局偏, rax);
  指令_出槽(rdx, 偏 + 8);
  指令_存全局(全局偏 + 8, rdx);
}

void 原生x86后端::值存到槽址(int64_t 偏) {
  指令_出槽(rcx, 偏 + 8);
  发3(0x018948);    // mov [rcx], rax
  发4(0x08518948);  // mov [rcx+8], rdx
}

}  // namespace x86
