// Binary-operator emitter ops on operands in x0:x1 and x2:x3: the slow
// integer forms, string order and equality, deep equality and the
// four-word runtime calls of +.
#include "backend/a64/backend.h"
#include "middle/messages.h"

namespace a64 {

void 原生a64后端::副标等跳(int64_t 值标, 标签 L) {
  比较立即(2, 值标);
  条件跳(EQ, L);
}

void 原生a64后端::副标不等跳(int64_t 值标, 标签 L) {
  比较立即(2, 值标);
  条件跳(NE, L);
}

void 原生a64后端::标同跳(标签 L) {
  比较(0, 2);
  条件跳(EQ, L);
}

void 原生a64后端::值置布尔(bool 真) {
  移64(0, 2);
  移64(1, 真 ? 1 : 0);
}

std::string 原生a64后端::不支持运算符文本(std::string_view 运算) { return 生成消息::a64不支持运算符(运算); }

void 原生a64后端::发整运算立即(词种 op, int64_t v) {
  移64(3, v);
  发整运算(op);
}

void 原生a64后端::发整移位立即(词种 op, int64_t n) {
  if (n == 0) return;
  if (op == 词种::OP_SHR) return 算术右移立即(1, 1, n);
  移64(9, n);
  逻辑左移(1, 1, 9);
}

void 原生a64后端::发串比() {
  减栈(32);
  入栈槽(0, 0);
  入栈槽(8, 1);
  移寄存器(0, 2);
  入栈槽(16, 0);
  移寄存器(1, 3);
  入栈槽(24, 1);
  调用(运行时标("原生_串比"));
  加栈(32);
  移64(2, 1);
  移64(3, 0);
}

// The flag-setting add and subtract are used even where no overflow is checked.
void 原生a64后端::发整慢算(词种 op) {
  const bool 查溢 = !在运行时模块();
  switch (op) {
    case 词种::OP_PLUS:
      加置标(1, 1, 3);
      if (查溢) 条件跳(VS, "rt溢出");
      break;
    case 词种::OP_MINUS:
      减置标(1, 1, 3);
      if (查溢) 条件跳(VS, "rt溢出");
      break;
    default:
      if (查溢) 乘高有(10, 1, 3);
      乘(1, 1, 3);
      if (查溢) {
        算术右移立即(11, 1, 63);
        比较(10, 11);
        条件跳(NE, "rt溢出");
      }
      break;
  }
  移64(0, 1);
}

void 原生a64后端::发整取模() {
  测试(3);
  条件跳(EQ, "rt模零");
  除(9, 1, 3);
  乘(10, 9, 3);
  减(1, 1, 10);
  移64(0, 1);
}

void 原生a64后端::发整移位(词种 op, 标签 结) {
  标签 越界 = 新标号(op == 词种::OP_SHL ? "左移越界" : "右移越界");
  比较立即(3, 63);
  条件跳(HI, 越界);
  if (op == 词种::OP_SHL) 逻辑左移(1, 1, 3);
  else 算术右移(1, 1, 3);
  移64(0, 1);
  跳(结);
  落标(越界);
  减栈(16);
  移64(9, 1);
  入栈槽(0, 9);
  入栈槽(8, 3);
  调用(运行时标("原生_移位次数错"));
  加栈(16);
}

// The four raw operand words as integer arguments t1, p1, t2, p2.
void 原生a64后端::发四字调用(std::string_view 函数) {
  减栈(0x40);
  入栈槽(8, 0);
  入栈槽(0x18, 1);
  入栈槽(0x28, 2);
  入栈槽(0x38, 3);
  移64(9, 1);
  入栈槽(0, 9);
  入栈槽(0x10, 9);
  入栈槽(0x20, 9);
  入栈槽(0x30, 9);
  调用(运行时标(函数));
  加栈(0x40);
}

void 原生a64后端::发串相等(bool 等) {
  减栈(0x20);
  移64(9, 1);
  入栈槽(0, 9);
  入栈槽(8, 1);
  移64(9, 1);
  入栈槽(0x10, 9);
  入栈槽(0x18, 3);
  调用(运行时标("原生_串相等"));
  加栈(0x20);
  if (!等) {
    移64(9, 1);
    位异或(1, 1, 9);
  }
}

void 原生a64后端::发深等(bool 等) {
  减栈(0x50);
  移64(9, 1);
  入栈槽(0, 9);
  入栈槽(8, 0);
  入栈槽(0x10, 9);
  入栈槽(0x18, 1);
  入栈槽(0x20, 9);
  入栈槽(0x28, 2);
  入栈槽(0x30, 9);
  入栈槽(0x38, 3);
  入栈槽(0x40, 9);
  移64(9, 0);
  入栈槽(0x48, 9);
  调用(运行时标("原生_深等"));
  加栈(0x50);
  if (!等) {
    移64(9, 1);
    位异或(1, 1, 9);
  }
}

// ---- strings: two string operands of + go straight to the concatenation
void 原生a64后端::发串串连接(std::string_view 函数) {
  减栈(0x20);
  移64(9, 1);
  入栈槽(0, 9);
  入栈槽(8, 1);
  入栈槽(0x10, 9);
  入栈槽(0x18, 3);
  调用(运行时标(函数));
  加栈(0x20);
  移64(0, 3);
}

}  // namespace a64
