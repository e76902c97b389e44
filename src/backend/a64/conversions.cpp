// Template strings and the conversion builtins 转字符串, 转浮点, 转整数 and
// 字节数组, with the inline value-to-text sequence they share.
#include "backend/a64/backend.h"
#include "middle/messages.h"

namespace a64 {

// Pieces are joined left to right with the ordinary string addition; the
// text so far waits on the machine stack while the next piece runs.
void 原生a64后端::生成模板(const 模板节点* n) {
  const auto& 片 = n->片;
  if (片.empty()) {
    移64(0, 3);
    移数据绝对(1, 加串(""));
    return;
  }
  生成模板片(片[0]);
  for (size_t i = 1; i < 片.size(); ++i) {
    压值();
    生成模板片(片[i]);
    移寄存器(2, 0);
    移寄存器(3, 1);
    弹值();
    发二元值(词种::OP_PLUS, n->行);
  }
}

void 原生a64后端::生成模板片(const 节点* 片) {
  if (片->种 == 节点种::STR) {
    移64(0, 3);
    移数据绝对(1, 加串(片->as<字面节点>()->值));
    return;
  }
  生成值(片);
  发转字符串();
}

void 原生a64后端::生成转字符串(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("转字符串", 1));
  const 节点* a = n->参数[0];
  生成值(a);
  if (静整(a)) return 发整数转字符串();
  if (a->种 == 节点种::STR) return;
  发转字符串();
}

// The integer payload in x1 becomes its decimal text.
void 原生a64后端::发整数转字符串() {
  减栈(16);
  移64(9, 1);
  入栈槽(0, 9);
  入栈槽(8, 1);
  调用(运行时标("原生_整数转串"));
  加栈(16);
  移64(0, 3);
}

// Any value in x0:x1 becomes its display text: strings pass unchanged,
// booleans and nil load constant texts, integers take the integer
// formatter, the other kinds the runtime formatter at depth 0.
void 原生a64后端::发转字符串() {
  标签 整 = 新标号("转串整"), 假 = 新标号("转串假"), 空 = 新标号("转串空");
  标签 通用 = 新标号("转串通用"), 结 = 新标号("转串结");
  比较立即(0, 3);
  条件跳(EQ, 结);
  比较立即(0, 1);
  条件跳(EQ, 整);
  比较立即(0, 10);
  条件跳(EQ, 空);
  for (int t = 4; t <= 9; ++t) {
    比较立即(0, t);
    条件跳(EQ, 通用);
  }
  比较立即(0, 2);
  条件跳(NE, "rt类型错");
  测试(1);
  条件跳(EQ, 假);
  auto 常文 = [&](std::string_view 文) {
    移64(0, 3);
    移数据绝对(1, 加串(文));
    跳(结);
  };
  常文("真");
  落标(假);
  常文("假");
  落标(空);
  常文("nil");
  落标(整);
  发整数转字符串();
  跳(结);
  落标(通用);
  减栈(32);
  入栈槽(0, 0);
  入栈槽(8, 1);
  移64(9, 1);
  入栈槽(16, 9);
  移64(1, 0);
  入栈槽(24, 1);
  调用(运行时标("原生_值转串"));
  加栈(32);
  移64(0, 3);
  落标(结);
}

// The string cases of 转浮点 and 转整数: the record address goes to the
// parser under the integer tag; its value pair is the result.
namespace {
void 发串解析(原生a64后端& e, std::string_view 例程) {
  e.移64(0, 1);
  e.减栈(16);
  e.入栈槽(0, 0);
  e.入栈槽(8, 1);
  e.调用(运行时标(例程));
  e.加栈(16);
}
}  // namespace

void 原生a64后端::生成转浮点(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("转浮点", 1));
  生成值(n->参数[0]);
  标签 整 = 新标号("转浮整"), 布 = 新标号("转浮布"), 串 = 新标号("转浮串"), 结 = 新标号("转浮结");
  比较立即(0, 6);
  条件跳(EQ, 结);
  比较立即(0, 1);
  条件跳(EQ, 整);
  比较立即(0, 2);
  条件跳(EQ, 布);
  比较立即(0, 3);
  条件跳(EQ, 串);
  跳("rt类型错");
  落标(整);
  数值到浮点(0);
  浮点结值(0);
  跳(结);
  落标(布);
  整数转浮点(0, 1);
  浮点结值(0);
  跳(结);
  落标(串);
  发串解析(*this, "原生_串转浮点");
  落标(结);
}

// A float is truncated toward zero by FCVTZS, which saturates out-of-range
// values and gives 0 for a NaN (x86-64 gives the smallest integer for all
// of those).
void 原生a64后端::生成转整数(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("转整数", 1));
  生成值(n->参数[0]);
  标签 浮 = 新标号("转整浮"), 布 = 新标号("转整布"), 串 = 新标号("转整串"), 结 = 新标号("转整结");
  比较立即(0, 1);
  条件跳(EQ, 结);
  比较立即(0, 6);
  条件跳(EQ, 浮);
  比较立即(0, 2);
  条件跳(EQ, 布);
  比较立即(0, 3);
  条件跳(EQ, 串);
  跳("rt类型错");
  落标(浮);
  浮点入(0, 1);
  浮点转整数(1, 0);
  移64(0, 1);
  跳(结);
  落标(布);
  移64(0, 1);
  跳(结);
  落标(串);
  发串解析(*this, "原生_串转整数");
  落标(结);
}

void 原生a64后端::生成字节数组(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("字节数组", 1));
  生成值(n->参数[0]);
  比较立即(0, 3);
  条件跳(NE, "rt类型错");
  减栈(16);
  移64(9, 1);
  入栈槽(0, 9);
  入栈槽(8, 1);
  调用(运行时标("原生_串字节"));
  加栈(16);
  移64(0, 4);
}

}  // namespace a64
