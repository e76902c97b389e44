// Emitter operations of the struct family: an argument pair's tag word goes
// through x9 and its payload word through x1; x10 (and x11, saved around the
// access) serve the global-area loads.
#include "backend/a64/backend.h"
#include "support/abi.h"
#include "middle/messages.h"

namespace a64 {

void 原生a64后端::入参对立即(int64_t 偏, int64_t 值标, int64_t 载) {
  移64(9, 值标);
  入栈槽(偏, 9);
  移64(1, 载);
  入栈槽(偏 + 8, 1);
}

void 原生a64后端::入参对全局(int64_t 偏, int64_t 值标, int64_t 全局偏) {
  移64(9, 值标);
  入栈槽(偏, 9);
  取全局(1, 全局偏);
  入栈槽(偏 + 8, 1);
}

void 原生a64后端::入参对串址(int64_t 偏, int64_t 值标, int64_t 串偏) {
  移64(9, 值标);
  入栈槽(偏, 9);
  移数据绝对(1, 串偏);
  入栈槽(偏 + 8, 1);
}

void 原生a64后端::入参槽值(int64_t 偏, int64_t 槽偏) {
  出槽(0, 槽偏);
  入栈槽(偏, 0);
  出槽(1, 槽偏 + 8);
  入栈槽(偏 + 8, 1);
}

void 原生a64后端::载接父(int64_t 全局偏) {
  取全局(9, 全局偏);
  入内存(9, 1, 生成abi::字典_原型指针);
}

void 原生a64后端::载取父() { 出内存(1, 1, 生成abi::字典_原型指针); }

void 原生a64后端::载零跳(标签 L) {
  测试(1);
  条件跳(EQ, L);
}

void 原生a64后端::载等全局跳(int64_t 全局偏, 标签 L) {
  取全局(9, 全局偏);
  比较(1, 9);
  条件跳(EQ, L);
}

}  // namespace a64
