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

void 原生x86后端::载非零为布尔() {
  发3(0xD28548);  // test rdx, rdx
  发3(0xC0950F);  // setne al
  发3(0xD0B60F);  // movzx edx, al
  指令_移32(rax, 2);
}

// rax the dictionary, r9 the cached owner word.
void 原生x86后端::发缓存探查(int64_t 对象槽, int64_t 缓存槽, int64_t 哈希, int64_t 键串, 标签 慢, 标签 结) {
  标签 原 = 新标号("缓原"), 校 = 新标号("缓校");

  // Own entry: the cached index below the count, key tag 3, key payload the
  // constant's record.
  指令_出槽(rax, 对象槽 + 8);
  指令_取全局(r9, 缓存槽 + 8);
  发3(0xC9854D);  // test r9, r9
  指令_条件跳(条件_不等, 原);
  落标(校);
  指令_取全局(rcx, 缓存槽);
  发3(0x083B48);  // cmp rcx, [rax]
  指令_条件跳(条件_不低于, 慢);
  指令_取基偏(rdx, rax, 16);
  发4(0x05E1C148);  // shl rcx, 5
  发3(0xCA0148);    // add rdx, rcx
  发4(0x033A8348);  // cmp qword [rdx], 3
  指令_条件跳(条件_不等, 慢);
  指令_绝对(rcx, 键串);
  发4(0x084A3948);  // cmp [rdx+8], rcx
  指令_条件跳(条件_不等, 慢);
  发4(0x10C28348);  // add rdx, 16
  指令_跳(结);

  // Prototype entry: only when the dictionary's prototype is the owner, it
  // has an index and the key's home slot there is empty (so it cannot hold
  // the key itself).  The mask of an index of at most 2^31 slots has no bit
  // above bit 30, so the hash's low 31 bits give the home slot.
  落标(原);
  发4(0x18483B4C);  // cmp r9, [rax+0x18]
  指令_条件跳(条件_不等, 慢);
  指令_取基偏(rcx, rax, 40);
  发3(0xC9FF48);  // dec rcx
  发3(0xE18148);  // and rcx, imm32
  发4(哈希 & 0x7FFFFFFF);
  指令_取基偏(r8, rax, 32);
  发3(0xC0854D);  // test r8, r8
  指令_条件跳(条件_等, 慢);
  发4(0xC83C8349);  // cmp qword [r8+rcx*8], 0
  发字节(0x00);
  指令_条件跳(条件_不等, 慢);
  发3(0xC8894C);  // mov rax, r9
  指令_跳(校);
}

// rdx the pair found: an entry of the dictionary itself (owner 0), else of
// its direct prototype.
void 原生x86后端::发缓存回填(int64_t 对象槽, int64_t 缓存槽, 标签 结) {
  标签 试原 = 新标号("缓试原");
  指令_出槽(rax, 对象槽 + 8);
  发3(0xC93145);  // xor r9d, r9d
  发缓存回写下标(试原, 缓存槽, 结);
  落标(试原);
  指令_出槽(rax, 对象槽 + 8);
  指令_取基偏(rax, rax, 24);
  发3(0xC08548);  // test rax, rax
  指令_条件跳(条件_等, 结);
  发3(0xC18949);  // mov r9, rax
  发缓存回写下标(结, 缓存槽, 结);
}

// rax the owner candidate, rdx the value pair found, r9 the owner word to
// store.  rax, rdx and r9 survive; rcx and r8 do not.
void 原生x86后端::发缓存回写下标(标签 缺, int64_t 缓存槽, 标签 结) {
  发3(0xD18948);    // mov rcx, rdx
  发4(0x10482B48);  // sub rcx, [rax+0x10]
  发4(0x10E98348);  // sub rcx, 16
  发4(0x05E9C148);  // shr rcx, 5
  发3(0x083B48);    // cmp rcx, [rax]
  指令_条件跳(条件_不低于, 缺);
  指令_寄存器(r8, rcx);
  指令_存全局(缓存槽, r8);
  指令_存全局(缓存槽 + 8, r9);
  指令_跳(结);
}

}  // namespace x86
