// Fast arithmetic and condition operands on AArch64: the second pair x2:x3
// loaded directly, without a round trip through the stack.
#include "backend/a64/backend.h"

namespace a64 {

void 原生a64后端::副对置立即(int64_t 值标, int64_t 载) {
  移64(2, 值标);
  移64(3, 载);
}

void 原生a64后端::副对取自槽(int64_t 偏) {
  出槽(2, 偏);
  出槽(3, 偏 + 8);
}

void 原生a64后端::副对取自全局(int64_t 全局偏) {
  取全局(2, 全局偏);
  取全局(3, 全局偏 + 8);
}

}  // namespace a64
