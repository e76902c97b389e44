// Dictionary reads and writes by key.  A string-literal key is hashed while
// compiling; a read with one tests a two-word inline cache of its own in the
// global area (entry index, owner: 0 for the dictionary itself, else its
// prototype) and calls the runtime only on a miss, then refills the cache.
// Every cache use rechecks the entry's key against the key's interned string
// record, so a stale or torn cache only costs a slow lookup.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/dict_routines.h"

namespace x86 {

原生x86后端::常量键值 原生x86后端::常量串键(const 节点* n) { return 整规则::常量串键(n); }

int64_t 原生x86后端::常量键哈希(std::string_view 键) { return 常量键::键哈希(键); }

void 原生x86后端::入参立即(int64_t 偏, int64_t 值) {
  指令_移32(rax, 1);
  指令_入栈槽(偏, rax);
  指令_移64(rdx, 值);
  指令_入栈槽(偏 + 8, rdx);
}

void 原生x86后端::调字典取值(int64_t 对象槽, int64_t 键槽, 常量键值 常量键) {
  if (!常量键) {
    指令_减栈(48);
    入参整数(0, 对象槽);
    入参字(16, 键槽);
    入参字(32, 键槽 + 8);
    指令_调用(运行时标(字典例程::取值));
    指令_加栈(48);
    return;
  }
  const int64_t 缓存槽 = 新缓存槽();
  const int64_t 哈希 = 常量键::缓存键哈希(*常量键, 键哈希表);
  if (当前模块 && 当前模块->名 == 字典例程::运行时缓存模块) {
    指令_减栈(64);
    入参整数(0, 对象槽);
    入参字(16, 键槽 + 8);
    入参立即(32, 哈希);
    入参立即(48, 缓存槽);
    指令_调用(运行时标(字典例程::取常量缓存));
    指令_加栈(64);
    return;
  }
  标签 慢 = 新标号("缓慢"), 结 = 新标号("缓结"), 原 = 新标号("缓原"), 校 = 新标号("缓校");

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
  指令_绝对(rcx, 加串(*常量键));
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

  // Slow path: the runtime lookup with the compile-time hash, then a refill
  // for an entry of the dictionary itself or of its direct prototype.
  落标(慢);
  指令_减栈(64);
  入参整数(0, 对象槽);
  入参字(16, 键槽);
  入参字(32, 键槽 + 8);
  入参立即(48, 哈希);
  指令_调用(运行时标(字典例程::取值H));
  指令_加栈(64);
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_等, 结);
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
  落标(结);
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

void 原生x86后端::调字典设(int64_t 字典槽, int64_t 键槽, int64_t 值槽, 常量键值 常量键) {
  const int64_t 区 = 常量键 ? 96 : 80;
  指令_减栈(区);
  入参整数(0, 字典槽);
  入参字(16, 键槽);
  入参字(32, 键槽 + 8);
  入参字(48, 值槽);
  入参字(64, 值槽 + 8);
  if (常量键) 入参立即(80, 常量键::缓存键哈希(*常量键, 键哈希表));
  指令_调用(运行时标(常量键 ? 字典例程::设H : 字典例程::设));
  指令_加栈(区);
}

void 原生x86后端::发缺键错(int64_t 键槽) {
  指令_减栈(16);
  指令_出槽(rax, 键槽);
  指令_出槽(rdx, 键槽 + 8);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标(字典例程::缺键错));
  指令_加栈(16);
}

}  // namespace x86
