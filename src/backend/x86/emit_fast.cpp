// Fast arithmetic and condition operands on x86-64: the second pair rcx:r8
// loaded directly, without a round trip through the stack.
#include "backend/x86/backend.h"

namespace x86 {

void 原生x86后端::副对置立即(int64_t 值标, int64_t 载) {
  指令_移32(rcx, 值标);
  指令_移64(r8, 载);
}

void 原生x86后端::副对取自槽(int64_t 偏) {
  指令_出槽(rcx, 偏);
  指令_出槽(r8, 偏 + 8);
}

// The global's address goes through rcx, so the payload word comes first.
void 原生x86后端::副对取自全局(int64_t 全局偏) {
  指令_取全局(r8, 全局偏 + 8);
  指令_取全局(rcx, 全局偏);
}

}  // namespace x86
