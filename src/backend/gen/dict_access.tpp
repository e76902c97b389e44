// Dictionary reads and writes by key.  A string-literal key is hashed while
// compiling; a read with one tests a two-word inline cache of its own in the
// global area (entry index, owner: 0 for the dictionary itself, else its
// prototype) and calls the runtime only on a miss, then refills the cache.
// Every cache use rechecks the entry's key against the key's interned string
// record, so a stale or torn cache only costs a slow lookup.
#pragma once
#include "backend/gen/generator.h"
#include "middle/dict_routines.h"
#include "support/key_hash.h"

namespace 生成 {

template <class 后端>
void 生成器<后端>::调字典取值(int64_t 对象槽, int64_t 键槽, 常量键值 常量键, bool 新键) {
  后端& B = 后();
  if (!常量键) {
    B.留参区(48);
    B.入参整数(0, 对象槽);
    B.入参字(16, 键槽);
    B.入参字(32, 键槽 + 8);
    B.发调用(运行时标(新键 ? 字典例程::取值放键 : 字典例程::取值));
    B.还参区(48);
    return;
  }
  const int64_t 缓存槽 = B.新缓存槽();
  const int64_t 哈希 = 常量键::缓存键哈希(*常量键, 键哈希表);
  if (当前模块 && 当前模块->名 == 字典例程::运行时缓存模块) {
    B.留参区(64);
    B.入参整数(0, 对象槽);
    B.入参字(16, 键槽 + 8);
    B.入参立即(32, 哈希);
    B.入参缓存槽(48, 缓存槽);
    B.发调用(运行时标(字典例程::取常量缓存));
    B.还参区(64);
    return;
  }
  标签 慢 = B.新标号("缓慢"), 结 = B.新标号("缓结");
  B.发缓存探查(对象槽, 缓存槽, 哈希, B.加串(*常量键), 慢, 结);

  // Slow path: the runtime lookup with the compile-time hash, then a refill
  // for an entry of the dictionary itself or of its direct prototype.
  B.落标(慢);
  B.留参区(64);
  B.入参整数(0, 对象槽);
  B.入参字(16, 键槽);
  B.入参字(32, 键槽 + 8);
  B.入参立即(48, 哈希);
  B.发调用(运行时标(字典例程::取值H));
  B.还参区(64);
  B.载零跳(结);
  B.发缓存回填(对象槽, 缓存槽, 结);
  B.落标(结);
}

template <class 后端>
void 生成器<后端>::调字典设(int64_t 字典槽, int64_t 键槽, int64_t 值槽, 常量键值 常量键) {
  后端& B = 后();
  const int64_t 区 = 常量键 ? 96 : 80;
  B.留参区(区);
  B.入参整数(0, 字典槽);
  B.入参字(16, 键槽);
  B.入参字(32, 键槽 + 8);
  B.入参字(48, 值槽);
  B.入参字(64, 值槽 + 8);
  if (常量键) B.入参立即(80, 常量键::缓存键哈希(*常量键, 键哈希表));
  B.发调用(运行时标(常量键 ? 字典例程::设H : 字典例程::设));
  B.还参区(区);
}

template <class 后端>
void 生成器<后端>::发缺键错(int64_t 键槽) {
  后端& B = 后();
  B.留参区(16);
  B.槽取值(键槽);
  B.入参值(0);
  B.发调用(运行时标(字典例程::缺键错));
  B.还参区(16);
}

}  // namespace 生成

// The dictionary access family's members, instantiated once per target.
#define TOVIK_GEN_DICT_ACCESS(B)                                                \
  template void 生成::生成器<B>::调字典取值(int64_t, int64_t, 常量键值, bool);  \
  template void 生成::生成器<B>::调字典设(int64_t, int64_t, int64_t, 常量键值); \
  template void 生成::生成器<B>::发缺键错(int64_t);
