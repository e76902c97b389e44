// The AArch64 side of assignment and loops: the emitter operations the
// shared generator (gen/assign_loops.tpp) uses there, and the class-template
// value, which this target does not generate yet.
#include "backend/a64/backend.h"
#include "support/abi.h"
#include "middle/messages.h"

namespace a64 {

namespace {
int 条件码(生成::比较条件 c) {
  switch (c) {
    case 生成::比较条件::等: return EQ;
    case 生成::比较条件::不等: return NE;
    case 生成::比较条件::小于: return LT;
    case 生成::比较条件::不小于: return GE;
    case 生成::比较条件::大于: return GT;
    case 生成::比较条件::不大于: return LE;
  }
  return NE;
}
}  // namespace

// The old element of c[i] op= v, read without the string case.
void 原生a64后端::发复合旧元素(const 索引节点* t, int64_t 容器槽, int64_t 下标槽) {
  生成索引槽(t, 容器槽, 下标槽, false);
}

void 原生a64后端::值取自载址() {
  出内存(0, 1, 0);
  出内存(1, 1, 8);
}

void 原生a64后端::槽值存到载址(int64_t 偏) {
  出槽(9, 偏);
  入内存(9, 1, 0);
  出槽(9, 偏 + 8);
  入内存(9, 1, 8);
}

void 原生a64后端::载址非零跳(标签 L) {
  测试(1);
  条件跳(NE, L);
}

void 原生a64后端::值置串(int64_t 串偏) {
  移64(0, 生成abi::标_串);
  移数据绝对(1, 串偏);
}

void 原生a64后端::入参值(int64_t a, int64_t 偏) {
  出槽(0, 偏);
  出槽(1, 偏 + 8);
  入栈槽(a, 0);
  入栈槽(a + 8, 1);
}

void 原生a64后端::槽字比载跳(int64_t 偏, 生成::比较条件 c, 标签 L) {
  出槽(2, 偏);
  比较(2, 1);
  条件跳(条件码(c), L);
}

void 原生a64后端::槽字比较跳(int64_t 左, 生成::比较条件 c, int64_t 右, 标签 L) {
  出槽(2, 左);
  出槽(1, 右);
  比较(2, 1);
  条件跳(条件码(c), L);
}

void 原生a64后端::槽字负跳(int64_t 偏, 标签 L) {
  出槽(2, 偏);
  测试(2);
  条件跳(LT, L);
}

void 原生a64后端::槽字加一(int64_t 偏) {
  出槽(1, 偏);
  加立即(1, 1, 1);
  入槽(偏, 1);
}

void 原生a64后端::槽字加槽字溢出跳(int64_t 偏, int64_t 加偏, 标签 L) {
  出槽(1, 偏);
  出槽(2, 加偏);
  加置标(1, 1, 2);
  条件跳(VS, L);
  入槽(偏, 1);
}


}  // namespace a64
