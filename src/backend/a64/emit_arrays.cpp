// Emitter operations of the array family (gen/arrays.tpp): the inline
// element address.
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

}  // namespace a64
