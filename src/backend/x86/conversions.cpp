// Template strings and the conversion builtins 转字符串, 字节数组, 转浮点 and
// 转整数, with the inline value-to-text sequence they share.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/messages.h"

namespace x86 {

// Pieces are joined left to right with the ordinary string addition; the
// text so far waits on the machine stack while the next piece runs.
void 原生x86后端::生成模板(const 模板节点* n) {
  const auto& 片 = n->片;
  if (片.empty()) {
    指令_移32(rax, 3);
    指令_绝对(rdx, 加串(""));
    return;
  }
  生成模板片(片[0]);
  for (size_t i = 1; i < 片.size(); ++i) {
    压值();
    生成模板片(片[i]);
    指令_寄存器(rcx, rax);
    指令_寄存器(r8, rdx);
    弹值();
    发二元值(词种::OP_PLUS, n->行);
  }
}

void 原生x86后端::生成模板片(const 节点* 片) {
  if (片->种 == 节点种::STR) {
    指令_移32(rax, 3);
    指令_绝对(rdx, 加串(片->as<字面节点>()->值));
    return;
  }
  生成值(片);
  发转字符串();
}

void 原生x86后端::生成转字符串(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("转字符串", 1));
  const 节点* a = n->参数[0];
  生成值(a);
  if (静整(a)) return 发整数转字符串();
  if (a->种 == 节点种::STR) return;
  发转字符串();
}

// The integer payload in rdx becomes its decimal text.
void 原生x86后端::发整数转字符串() {
  指令_减栈(16);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_整数转串"));
  指令_加栈(16);
  指令_移32(rax, 3);
}

// Any value in rax:rdx becomes its display text: strings pass unchanged,
// booleans and nil load constant texts, integers take the integer
// formatter, the other kinds the runtime formatter at depth 0.
void 原生x86后端::发转字符串() {
  标签 整 = 新标号("转串整"), 假 = 新标号("转串假"), 空 = 新标号("转串空");
  标签 通用 = 新标号("转串通用"), 结 = 新标号("转串结");
  指令_比32(rax, 3);
  指令_条件跳(条件_等, 结);
  指令_比32(rax, 1);
  指令_条件跳(条件_等, 整);
  指令_比32(rax, 10);
  指令_条件跳(条件_等, 空);
  for (int t = 4; t <= 9; ++t) {
    指令_比32(rax, t);
    指令_条件跳(条件_等, 通用);
  }
  指令_比32(rax, 2);
  指令_条件跳(条件_不等, "rt类型错");
  发字节(0x48);  // test rdx, rdx
  发字节(0x85);
  发字节(0xD2);
  指令_条件跳(条件_等, 假);
  auto 常文 = [&](std::string_view 文) {
    指令_移32(rax, 3);
    指令_绝对(rdx, 加串(文));
    指令_跳(结);
  };
  常文("真");
  落标(假);
  常文("假");
  落标(空);
  常文("nil");
  落标(整);
  发整数转字符串();
  指令_跳(结);
  落标(通用);
  指令_减栈(32);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_移32(rax, 1);
  指令_入栈槽(16, rax);
  指令_移32(rdx, 0);
  指令_入栈槽(24, rdx);
  指令_调用(运行时标("原生_值转串"));
  指令_加栈(32);
  指令_移32(rax, 3);
  落标(结);
}

void 原生x86后端::生成字节数组(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("字节数组", 1));
  生成值(n->参数[0]);
  指令_比32(rax, 3);
  指令_条件跳(条件_不等, "rt类型错");
  指令_移32(rax, 1);
  指令_减栈(16);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_串字节"));
  指令_加栈(16);
  指令_移32(rax, 4);
}

// The string case of 转浮点 and 转整数: the record address goes to the
// parser under the integer tag; its value pair is the result.
namespace {
void 发串解析(原生x86后端& e, std::string_view 例程) {
  e.指令_移32(rax, 1);
  e.指令_减栈(16);
  e.指令_入栈槽(0, rax);
  e.指令_入栈槽(8, rdx);
  e.指令_调用(运行时标(例程));
  e.指令_加栈(16);
}
}  // namespace

void 原生x86后端::生成转浮点(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("转浮点", 1));
  生成值(n->参数[0]);
  标签 整 = 新标号("转浮整"), 布 = 新标号("转浮布"), 串 = 新标号("转浮串"), 结 = 新标号("转浮结");
  指令_比32(rax, 6);
  指令_条件跳(条件_等, 结);
  指令_比32(rax, 1);
  指令_条件跳(条件_等, 整);
  指令_比32(rax, 2);
  指令_条件跳(条件_等, 布);
  指令_比32(rax, 3);
  指令_条件跳(条件_等, 串);
  指令_跳("rt类型错");
  落标(整);
  数值到xmm(0);
  浮点结值();
  指令_跳(结);
  落标(布);
  for (int b : {0xF2, 0x48, 0x0F, 0x2A, 0xC2}) 发字节(b);  // cvtsi2sd xmm0, rdx
  浮点结值();
  指令_跳(结);
  落标(串);
  发串解析(*this, "原生_串转浮点");
  落标(结);
}

void 原生x86后端::生成转整数(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("转整数", 1));
  生成值(n->参数[0]);
  标签 浮 = 新标号("转整浮"), 布 = 新标号("转整布"), 串 = 新标号("转整串"), 结 = 新标号("转整结");
  指令_比32(rax, 1);
  指令_条件跳(条件_等, 结);
  指令_比32(rax, 6);
  指令_条件跳(条件_等, 浮);
  指令_比32(rax, 2);
  指令_条件跳(条件_等, 布);
  指令_比32(rax, 3);
  指令_条件跳(条件_等, 串);
  指令_跳("rt类型错");
  落标(浮);
  // movq xmm0, rdx; cvttsd2si rdx, xmm0
  for (int b : {0x66, 0x48, 0x0F, 0x6E, 0xC2, 0xF2, 0x48, 0x0F, 0x2C, 0xD0}) 发字节(b);
  指令_移32(rax, 1);
  指令_跳(结);
  落标(布);
  指令_移32(rax, 1);
  指令_跳(结);
  落标(串);
  发串解析(*this, "原生_串转整数");
  落标(结);
}

}  // namespace x86
