// Emitter operations of the dictionary families (gen/dict_builtins.tpp,
// gen/dict_access.tpp): the inline-cache paths of constant-key reads.
#include "backend/a64/backend.h"
#include "support/abi.h"

namespace a64 {

int64_t 原生a64后端::新缓存槽() {
  if (工作者) return 新虚缓存();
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

// x0 the dictionary, x9 the cached owner word.
void 原生a64后端::发缓存探查(int64_t 对象槽, int64_t 缓存槽, int64_t 哈希, int64_t 键串, 标签 慢, 标签 结) {
  标签 原 = 新标号("缓原"), 校 = 新标号("缓校");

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
  移数据绝对(13, 键串);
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
}

// x1 the pair found: an entry of the dictionary itself (owner 0), else of
// its direct prototype.
void 原生a64后端::发缓存回填(int64_t 对象槽, int64_t 缓存槽, 标签 结) {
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
}

}  // namespace a64
