// Dictionary reads and writes by key, and the inline address of an array
// element.  A string-literal key is hashed while compiling; a read with one
// tests a two-word inline cache of its own in the global area (entry index,
// owner: 0 for the dictionary itself, else its prototype) and calls the
// runtime only on a miss, then refills the cache.  Every cache use rechecks
// the entry's key against the key's interned string record, so a stale or
// torn cache only costs a slow lookup.
#include "backend/a64/backend.h"
#include "backend/abi.h"
#include "middle/dict_routines.h"

namespace a64 {

int64_t 原生a64后端::新缓存槽() {
  const int64_t s = 生成abi::全局_缓存起 + 8 * 缓存数;
  缓存数 += 2;
  return s;
}

// LSR Xd, Xn, #5: a byte distance into an entry array becomes an index.
void 原生a64后端::发右移5(int d, int n) { 发32(0xd345fc00u | static_cast<uint32_t>(n) << 5 | static_cast<uint32_t>(d)); }

// x0 the dictionary whose entries are tested, x1 the value pair found, x9
// the owner word to store; all three survive, x10, x12 and x13 do not.
void 原生a64后端::发缓存回写(标签 缺, int64_t 缓存槽, 标签 结) {
  出内存(12, 0, 16);
  减(12, 1, 12);
  减立即(12, 12, 16);
  发右移5(12, 12);
  出内存(13, 0, 0);
  比较(12, 13);
  条件跳(HS, 缺);
  移全局基(10, 缓存槽);
  入内存(12, 10, 0);
  入内存(9, 10, 8);
  跳(结);
}

void 原生a64后端::调字典取值(int64_t 对象槽, int64_t 键槽, 常量键值 常量键) {
  if (!常量键) {
    减栈(0x30);
    入参整数(0, 对象槽);
    入参字(0x10, 键槽);
    入参字(0x20, 键槽 + 8);
    调用(运行时标(字典例程::取值));
    加栈(0x30);
    return;
  }
  const int64_t 缓存槽 = 新缓存槽();
  const int64_t 哈希 = 常量键::缓存键哈希(*常量键, 键哈希表);
  if (当前模块 && 当前模块->名 == 字典例程::运行时缓存模块) {
    减栈(0x40);
    入参整数(0, 对象槽);
    入参字(0x10, 键槽 + 8);
    入参立即(0x20, 哈希);
    入参立即(0x30, 缓存槽);
    调用(运行时标(字典例程::取常量缓存));
    加栈(0x40);
    return;
  }
  标签 慢 = 新标号("缓慢"), 结 = 新标号("缓结"), 原 = 新标号("缓原"), 校 = 新标号("缓校");

  // Own entry: the cached index below the count, key tag 3, key payload the
  // constant's record.
  出槽(0, 对象槽 + 8);
  移全局基(10, 缓存槽);
  出内存(9, 10, 8);
  测试(9);
  条件跳(NE, 原);
  落标(校);
  移全局基(10, 缓存槽);
  出内存(11, 10, 0);
  出内存(12, 0, 0);
  比较(11, 12);
  条件跳(HS, 慢);
  出内存(1, 0, 16);
  发32(0x8b0b1421);  // ADD x1, x1, x11, LSL #5
  出内存(12, 1, 0);
  比较立即(12, 3);
  条件跳(NE, 慢);
  出内存(12, 1, 8);
  移数据绝对(13, 加串(*常量键));
  比较(12, 13);
  条件跳(NE, 慢);
  加立即(1, 1, 16);
  跳(结);

  // Prototype entry: only when the dictionary's prototype is the owner, it
  // has an index and the key's home slot there is empty (so it cannot hold
  // the key itself).  The mask of an index of at most 2^31 slots has no bit
  // above bit 30, so the hash's low 31 bits give the home slot.
  落标(原);
  出内存(12, 0, 24);
  比较(12, 9);
  条件跳(NE, 慢);
  出内存(12, 0, 40);
  减立即(12, 12, 1);
  移64(13, 哈希 & 0x7fffffff);
  位与(12, 12, 13);
  出内存(13, 0, 32);
  测试(13);
  条件跳(EQ, 慢);
  发32(0x8b0c0dad);  // ADD x13, x13, x12, LSL #3
  出内存(13, 13, 0);
  测试(13);
  条件跳(NE, 慢);
  移寄存器(0, 9);
  跳(校);

  // Slow path: the runtime lookup with the compile-time hash, then a refill
  // for an entry of the dictionary itself or of its direct prototype.
  落标(慢);
  减栈(0x40);
  入参整数(0, 对象槽);
  入参字(0x10, 键槽);
  入参字(0x20, 键槽 + 8);
  入参立即(0x30, 哈希);
  调用(运行时标(字典例程::取值H));
  加栈(0x40);
  测试(1);
  条件跳(EQ, 结);
  标签 试原 = 新标号("缓试原");
  出槽(0, 对象槽 + 8);
  移64(9, 0);
  发缓存回写(试原, 缓存槽, 结);
  落标(试原);
  出槽(0, 对象槽 + 8);
  出内存(0, 0, 24);
  测试(0);
  条件跳(EQ, 结);
  移寄存器(9, 0);
  发缓存回写(结, 缓存槽, 结);
  落标(结);
}

void 原生a64后端::调字典设(int64_t 字典槽, int64_t 键槽, int64_t 值槽, 常量键值 常量键) {
  const int64_t 区 = 常量键 ? 0x60 : 0x50;
  减栈(区);
  入参整数(0, 字典槽);
  入参字(0x10, 键槽);
  入参字(0x20, 键槽 + 8);
  入参字(0x30, 值槽);
  入参字(0x40, 值槽 + 8);
  if (常量键) 入参立即(0x50, 常量键::缓存键哈希(*常量键, 键哈希表));
  调用(运行时标(常量键 ? 字典例程::设H : 字典例程::设));
  加栈(区);
}

void 原生a64后端::发缺键错(int64_t 键槽) {
  减栈(16);
  出槽(0, 键槽);
  出槽(1, 键槽 + 8);
  入栈槽(0, 0);
  入栈槽(8, 1);
  调用(运行时标(字典例程::缺键错));
  加栈(16);
}

// x1 = buffer + 16 × index when 0 <= index < length (one unsigned compare),
// else a jump to 慢.  The index is loaded first: a far slot load of the
// array object goes through x9 itself.
void 原生a64后端::发数组元素快路(int64_t 容器, int64_t 下标, 标签 慢) {
  出槽(10, 下标 + 8);
  出槽(9, 容器 + 8);
  出内存(11, 9, 0);
  比较(10, 11);
  条件跳(HS, 慢);
  出内存(1, 9, 16);
  发32(0x8b0a1021);  // ADD x1, x1, x10, LSL #4
}

}  // namespace a64
