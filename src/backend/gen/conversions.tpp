// Template strings and the conversion builtins 转字符串, 字节数组, 转浮点 and
// 转整数, with the inline value-to-text sequence they share.
#pragma once
#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/messages.h"

namespace 生成 {

// Pieces are joined left to right with the ordinary string addition; the
// text so far waits on the machine stack while the next piece runs.
template <class 后端>
void 生成器<后端>::生成模板(const 模板节点* n) {
  后端& B = 后();
  const auto& 片 = n->片;
  if (片.empty()) return B.值置串(B.加串(""));
  生成模板片(片[0]);
  for (size_t i = 1; i < 片.size(); ++i) {
    B.压值();
    生成模板片(片[i]);
    B.值入副对();
    B.弹值();
    B.发二元值(词种::OP_PLUS, n->行);
  }
}

template <class 后端>
void 生成器<后端>::生成模板片(const 节点* 片) {
  后端& B = 后();
  if (片->种 == 节点种::STR) return B.值置串(B.加串(片->as<字面节点>()->值));
  B.生成值(片);
  发转字符串();
}

template <class 后端>
void 生成器<后端>::生成转字符串(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("转字符串", 1));
  const 节点* a = n->参数[0];
  后().生成值(a);
  转字符串尾(a);
}

template <class 后端>
void 生成器<后端>::转字符串尾(const 节点* a) {
  if (静整(a)) return 发整数转字符串();
  if (a->种 == 节点种::STR) return;
  发转字符串();
}

// The integer payload becomes its decimal text.
template <class 后端>
void 生成器<后端>::发整数转字符串() {
  后端& B = 后();
  B.留参区(16);
  B.入参整载(0);
  B.发调用(运行时标("原生_整数转串"));
  B.还参区(16);
  B.值置标(生成abi::标_串);
}

// Any value becomes its display text: strings pass unchanged, booleans and
// nil load constant texts, integers take the integer formatter, the other
// kinds the runtime formatter at depth 0.
template <class 后端>
void 生成器<后端>::发转字符串() {
  后端& B = 后();
  标签 整 = B.新标号("转串整"), 假 = B.新标号("转串假"), 空 = B.新标号("转串空");
  标签 通用 = B.新标号("转串通用"), 结 = B.新标号("转串结");
  B.标等跳(生成abi::标_串, 结);
  B.标等跳(生成abi::标_整数, 整);
  B.标等跳(生成abi::标_空, 空);
  for (int t = 4; t <= 9; ++t) B.标等跳(t, 通用);
  B.标不等跳(生成abi::标_布尔, "rt类型错");
  B.载零跳(假);
  auto 常文 = [&](std::string_view 文) {
    B.值置串(B.加串(文));
    B.发跳(结);
  };
  常文("真");
  B.落标(假);
  常文("假");
  B.落标(空);
  常文("nil");
  B.落标(整);
  发整数转字符串();
  B.发跳(结);
  B.落标(通用);
  B.留参区(32);
  B.入参值整(0, 0);
  B.发调用(运行时标("原生_值转串"));
  B.还参区(32);
  B.值置标(生成abi::标_串);
  B.落标(结);
}

template <class 后端>
void 生成器<后端>::生成字节数组(const 调用节点* n) {
  后端& B = 后();
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("字节数组", 1));
  B.生成值(n->参数[0]);
  B.标不等跳(生成abi::标_串, "rt类型错");
  B.发整载调用(运行时标("原生_串字节"));
  B.值置标(生成abi::标_数组);
}

// The string case of 转浮点 and 转整数: the record address goes to the
// parser under the integer tag; its value pair is the result.
template <class 后端>
void 生成器<后端>::发串解析(std::string_view 例程) {
  后端& B = 后();
  B.值置标(生成abi::标_整数);
  B.留参区(16);
  B.入参值(0);
  B.发调用(运行时标(例程));
  B.还参区(16);
}

template <class 后端>
void 生成器<后端>::生成转浮点(const 调用节点* n) {
  后端& B = 后();
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("转浮点", 1));
  B.生成值(n->参数[0]);
  标签 整 = B.新标号("转浮整"), 布 = B.新标号("转浮布"), 串 = B.新标号("转浮串"), 结 = B.新标号("转浮结");
  B.标等跳(生成abi::标_浮点, 结);
  B.标等跳(生成abi::标_整数, 整);
  B.标等跳(生成abi::标_布尔, 布);
  B.标等跳(生成abi::标_串, 串);
  B.发跳("rt类型错");
  B.落标(整);
  B.数值转浮点值();
  B.发跳(结);
  B.落标(布);
  B.载整转浮点值();
  B.发跳(结);
  B.落标(串);
  发串解析("原生_串转浮点");
  B.落标(结);
}

template <class 后端>
void 生成器<后端>::生成转整数(const 调用节点* n) {
  后端& B = 后();
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("转整数", 1));
  B.生成值(n->参数[0]);
  标签 浮 = B.新标号("转整浮"), 布 = B.新标号("转整布"), 串 = B.新标号("转整串"), 结 = B.新标号("转整结");
  B.标等跳(生成abi::标_整数, 结);
  B.标等跳(生成abi::标_浮点, 浮);
  B.标等跳(生成abi::标_布尔, 布);
  B.标等跳(生成abi::标_串, 串);
  B.发跳("rt类型错");
  B.落标(浮);
  B.浮点截整();
  B.值置标(生成abi::标_整数);
  B.发跳(结);
  B.落标(布);
  B.值置标(生成abi::标_整数);
  B.发跳(结);
  B.落标(串);
  发串解析("原生_串转整数");
  B.落标(结);
}

}  // namespace 生成

// The conversion family's members, instantiated once per target.
#define TOVIK_GEN_CONVERSIONS(B)                                \
  template void 生成::生成器<B>::生成模板(const 模板节点*);     \
  template void 生成::生成器<B>::生成模板片(const 节点*);       \
  template void 生成::生成器<B>::生成转字符串(const 调用节点*); \
  template void 生成::生成器<B>::发整数转字符串();              \
  template void 生成::生成器<B>::发转字符串();                  \
  template void 生成::生成器<B>::转字符串尾(const 节点*);       \
  template void 生成::生成器<B>::生成字节数组(const 调用节点*); \
  template void 生成::生成器<B>::发串解析(std::string_view);    \
  template void 生成::生成器<B>::生成转浮点(const 调用节点*);   \
  template void 生成::生成器<B>::生成转整数(const 调用节点*);
