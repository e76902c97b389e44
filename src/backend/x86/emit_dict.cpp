// Emitter operations of the dictionary families (gen/dict_builtins.tpp,
// gen/dict_access.tpp).
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"

namespace x86 {

void 原生x86后端::载非零跳(标签 L) {
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_不等, L);
}

void 原生x86后端::标非零跳(标签 L) {
  指令_测0();
  指令_条件跳(条件_不等, L);
}

void 原生x86后端::槽字不小于载跳(int64_t 偏, 标签 L) {
  指令_出槽(rcx, 偏);
  发3(0xD13948);  // cmp rcx, rdx
  指令_条件跳(条件_不小于, L);
}

void 原生x86后端::槽字加一(int64_t 偏) {
  指令_出槽(rcx, 偏);
  发4(0x01C18348);  // add rcx, 1
  指令_入槽(偏, rcx);
}

void 原生x86后端::载非零为布尔() {
  发3(0xD28548);  // test rdx, rdx
  发3(0xC0950F);  // setne al
  发3(0xD0B60F);  // movzx edx, al
  指令_移32(rax, 2);
}

}  // namespace x86
