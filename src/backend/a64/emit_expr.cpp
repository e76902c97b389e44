// Expression emitter ops on the pair x0:x1: float literals, nil, the
// address of a variable and the unary operators.
#include "backend/a64/backend.h"
#include "middle/messages.h"

namespace a64 {

void 原生a64后端::发浮点字面(int64_t 串偏) {
  减栈(16);
  移64(9, 1);
  入栈槽(0, 9);
  移数据绝对(1, 串偏);
  入栈槽(8, 1);
  调用(运行时标("原生_串转浮点"));
  加栈(16);
  移64(0, 6);
}

void 原生a64后端::值置空() {
  移64(0, 10);
  移64(1, 0);
}

void 原生a64后端::载置变量址(const 绑定* b) {
  switch (b->类) {
    case 绑定类::引用: 出槽(1, b->偏 + 8); break;
    case 绑定类::全局: 移全局基(1, b->偏); break;
    case 绑定类::槽: 框址(1, b->偏); break;
    case 绑定类::参: 加立即(1, 29, 16 + 16 * b->位); break;
  }
}

// The statically integer form negates without setting flags where no
// overflow is checked.
void 原生a64后端::发整取负(bool 静) {
  if (!在运行时模块()) {
    负置标(1, 1);
    条件跳(VS, "rt溢出");
  } else if (静) {
    负(1, 1);
  } else {
    负置标(1, 1);
  }
}

void 原生a64后端::载翻符号位() {
  移64(9, static_cast<int64_t>(0x8000000000000000ULL));
  位异或(1, 1, 9);
}

void 原生a64后端::发整取反() {
  发32(0xaa2103e1);  // MVN x1, x1
  移64(0, 1);
}

void 原生a64后端::发真值取反() {
  调用("rt真值");
  发32(0xd2400000);  // EOR x0, x0, #1
  移寄存器(1, 0);
  移64(0, 2);
}

std::string 原生a64后端::不支持表达式文本(std::string_view 种) { return 生成消息::a64不支持表达式(种); }

}  // namespace a64
