// Expression emitter ops on the pair rax:rdx: float literals, nil, the
// address of a variable and the unary operators.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/messages.h"

namespace x86 {

// 原生_串转浮点 leaves the float pair, tag included.
void 原生x86后端::发浮点字面(int64_t 串偏) {
  指令_减栈(16);
  指令_绝对(rdx, 串偏);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_串转浮点"));
  指令_加栈(16);
}

void 原生x86后端::值置空() {
  指令_移32(rax, 10);
  指令_移32(rdx, 0);
}

void 原生x86后端::载置变量址(const 绑定* b) {
  switch (b->类) {
    case 绑定类::引用: 指令_出槽(rdx, b->偏 + 8); break;
    case 绑定类::全局: 指令_移全局基(rdx, b->偏); break;
    case 绑定类::槽: 指令_lea槽(rdx, b->偏); break;
    case 绑定类::参: 指令_lea槽(rdx, 16 + 16 * b->位); break;
  }
}

void 原生x86后端::发整取负(bool 静) {
  发3(0xDAF748);  // neg rdx
  if (!运行时模块中()) 指令_条件跳(条件_溢出, "rt溢出");
}

void 原生x86后端::载翻符号位() {
  指令_移64(rcx, static_cast<int64_t>(0x8000000000000000ULL));
  发3(0xCA3148);  // xor rdx, rcx
}

void 原生x86后端::发整取反() {
  发3(0xD2F748);  // not rdx
  指令_移32(rax, 1);
}

void 原生x86后端::发真值取反() {
  指令_调用("rt真值");
  发3(0x01F083);  // xor eax, 1
  发2(0xC289);    // mov edx, eax
  指令_移32(rax, 2);
}

std::string 原生x86后端::不支持表达式文本(std::string_view 种) { return 生成消息::不支持表达式(种); }

}  // namespace x86
