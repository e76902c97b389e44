// Emitter operations of the array family (gen/arrays.tpp): the inline
// element address and the 追加 paths.
#include "backend/a64/backend.h"

namespace a64 {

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

void 原生a64后端::发追加检查(int64_t A) {
  标签 好 = 新标号("追加类好");
  出槽(1, A);
  比较立即(1, 4);
  条件跳(EQ, 好);
  减栈(48);
  移64(9, 1);
  入栈槽(0, 9);
  出槽(9, A);
  入栈槽(8, 9);
  入参串(16, 加串("追加"));
  入参串(32, 加串("数组"));
  调用(运行时标("原生_要求类型错"));
  加栈(48);
  落标(好);
}

void 原生a64后端::发追加快路(int64_t A, int64_t V, 标签 慢) {
  出槽(12, V);
  出槽(13, V + 8);
  出槽(9, A + 8);
  出内存(10, 9, 0);  // length
  出内存(11, 9, 8);  // capacity
  比较(10, 11);
  条件跳(HS, 慢);
  出内存(11, 9, 16);
  发32(0x8b0a116b);  // ADD x11, x11, x10, LSL #4
  入内存(12, 11, 0);
  入内存(13, 11, 8);
  加立即(10, 10, 1);
  入内存(10, 9, 0);
}

void 原生a64后端::发追加调用(int64_t A, int64_t V) {
  减栈(48);
  入参整数(0, A);
  入参字(16, V);
  入参字(32, V + 8);
  调用(运行时标("原生_数组追加"));
  加栈(48);
}

}  // namespace a64
