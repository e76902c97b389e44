// Emitter operations of the coroutine, channel and select generators.
#include "backend/a64/backend.h"
#include "support/abi.h"
#include "middle/messages.h"

namespace a64 {

void 原生a64后端::入参整数栈字(int64_t 偏, int64_t 源偏) {
  移64(0, 生成abi::标_整数);
  出栈槽(9, 源偏);
  入栈槽(偏, 0);
  入栈槽(偏 + 8, 9);
}

void 原生a64后端::槽载等跳(int64_t 偏, int64_t 载, 标签 L) {
  出槽(1, 偏 + 8);
  比较立即(1, 载);
  条件跳(EQ, L);
}

void 原生a64后端::载非负跳(标签 L) {
  比较立即(1, 0);
  条件跳(PL, L);
}

}  // namespace a64
