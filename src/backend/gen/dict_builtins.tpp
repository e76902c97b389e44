// Dictionary literals, the builtins 取, 键, 值, 删除 and 包含, and 类型.
#pragma once
#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/dict_routines.h"
#include "middle/int_rules.h"
#include "middle/messages.h"

namespace 生成 {

// The dictionary is made with room for every pair written (repeated keys
// included), then filled in source order; a repeated key keeps its first
// place and takes its last value.
template <class 后端>
void 生成器<后端>::生成字典(const 列表节点* n) {
  后端& B = 后();
  const auto& P = n->参数;
  int64_t 对数 = 0;
  for (size_t i = 0; i + 1 < P.size(); i += 2) ++对数;
  const int64_t D = 分配槽(), K = 分配槽(), V = 分配槽();
  B.留参区(16);
  B.入参个数(0, 对数);
  B.发调用(运行时标(字典例程::新建));
  B.还参区(16);
  B.值置标(生成abi::标_字典);
  B.槽存值(D);
  for (size_t i = 0; i + 1 < P.size(); i += 2) {
    B.生成值(P[i]);
    B.槽存值(K);
    B.生成值(P[i + 1]);
    B.槽存值(V);
    B.调字典设(D, K, V, 整规则::常量串键(P[i]));
  }
  B.槽取值(D);
}

// 取(字典, 键[, 默认]): the default is evaluated before the lookup, found or not.
template <class 后端>
void 生成器<后端>::生成取值(const 调用节点* n) {
  后端& B = 后();
  const auto& P = n->参数;
  if (P.size() < 2 || P.size() > 3) 报错(n->行, 生成消息::取参数数);
  const int64_t O = 分配槽(), K = 分配槽(), F = 分配槽();
  B.生成值(P[0]);
  B.标不等跳(生成abi::标_字典, "rt类型错");
  B.槽存值(O);
  B.生成值(P[1]);
  B.槽存值(K);
  if (P.size() == 3) {
    B.生成值(P[2]);
    B.槽存值(F);
  }
  B.调字典取值(O, K, 整规则::常量串键(P[1]));
  标签 有 = B.新标号("取有"), 结 = B.新标号("取结");
  B.载非零跳(有);
  if (P.size() == 3) {
    B.槽取值(F);
    B.发跳(结);
  } else {
    B.发缺键错(K);
  }
  B.落标(有);
  B.值取载址();
  B.落标(结);
}

// 键(字典) and 值(字典): the own entries in insertion order, as a new array.
template <class 后端>
void 生成器<后端>::生成键值(const 调用节点* n, bool 取键) {
  后端& B = 后();
  if (n->参数.size() != 1) 报错(n->行, 生成消息::键值参数数);
  B.生成值(n->参数[0]);
  B.标不等跳(生成abi::标_字典, "rt类型错");
  B.留参区(16);
  B.入参整载(0);
  B.发调用(运行时标(取键 ? 字典例程::键 : 字典例程::值));
  B.还参区(16);
  B.值置标(生成abi::标_数组);
}

// 删除(字典, 键): own entries only; tells whether the key was there.
template <class 后端>
void 生成器<后端>::生成删除(const 调用节点* n) {
  后端& B = 后();
  if (n->参数.size() != 2) 报错(n->行, 生成消息::删除参数数);
  const int64_t O = 分配槽(), K = 分配槽();
  B.生成值(n->参数[0]);
  B.标不等跳(生成abi::标_字典, "rt类型错");
  B.槽存值(O);
  B.生成值(n->参数[1]);
  B.槽存值(K);
  B.留参区(48);
  B.入参整数(0, O);
  B.入参字(16, K);
  B.入参字(32, K + 8);
  B.发调用(运行时标(字典例程::删除));
  B.还参区(48);
}

// 包含(容器, x): an element equal to x in an array (scanned inline, the
// length read again on every step), or the key x in a dictionary or along
// its prototype chain.  Both arguments are evaluated before the type test.
template <class 后端>
void 生成器<后端>::生成包含(const 调用节点* n) {
  后端& B = 后();
  const auto& P = n->参数;
  if (P.size() != 2) 报错(n->行, 生成消息::包含参数数);
  const int64_t C = 分配槽(), N = 分配槽(), I = 分配槽(), E = 分配槽();
  B.生成值(P[0]);
  B.槽存值(C);
  B.生成值(P[1]);
  B.槽存值(N);
  B.槽取标(C);
  标签 字 = B.新标号("包含字"), 结 = B.新标号("包含结"), 头 = B.新标号("包含头"), 真 = B.新标号("包含真"),
       假 = B.新标号("包含假");
  B.标等跳(生成abi::标_字典, 字);
  B.标不等跳(生成abi::标_数组, "rt类型错");

  B.值置立即(生成abi::标_整数, 0);
  B.槽存值(I);
  B.落标(头);
  B.留参区(16);
  B.入参整数(0, C);
  B.发调用(运行时标(字典例程::数组长度));
  B.还参区(16);
  B.槽字不小于载跳(I + 8, 假);
  B.留参区(32);
  B.入参整数(0, C);
  B.入参整数(16, I);
  B.发调用(运行时标(字典例程::数组元素));
  B.还参区(32);
  B.值取载址();
  B.槽存值(E);
  B.留参区(64);
  B.入参字(0, E);
  B.入参字(16, E + 8);
  B.入参字(32, N);
  B.入参字(48, N + 8);
  B.发调用(运行时标(字典例程::值等));
  B.还参区(64);
  B.发调用("rt真值");
  B.标非零跳(真);
  B.槽字加一(I + 8);
  B.发跳(头);
  B.落标(假);
  B.值置立即(生成abi::标_布尔, 0);
  B.发跳(结);
  B.落标(真);
  B.值置立即(生成abi::标_布尔, 1);
  B.发跳(结);

  B.落标(字);
  if (auto k = 整规则::常量串键(P[1])) {
    B.调字典取值(C, N, k);
    B.载非零为布尔();
    B.发跳(结);
  } else {
    B.留参区(48);
    B.入参整数(0, C);
    B.入参字(16, N);
    B.入参字(32, N + 8);
    B.发调用(运行时标(字典例程::包含));
    B.还参区(48);
  }
  B.落标(结);
}

// 类型(x): the type name of the value, one block per tag in layout order
// (the pointer block before the function block).
template <class 后端>
void 生成器<后端>::生成类型(const 调用节点* n) {
  后端& B = 后();
  if (n->参数.size() != 1) 报错(n->行, 生成消息::类型参数数);
  B.生成值(n->参数[0]);
  struct 块 {
    const char* 标名;
    int 标;
    const char* 名;
  };
  static constexpr 块 块表[] = {{"类型整", 1, "整数"}, {"类型布", 2, "布尔"},  {"类型串", 3, "字符串"},
                                {"类型数", 4, "数组"}, {"类型字", 5, "字典"},  {"类型浮", 6, "浮点"},
                                {"类型针", 8, "指针"}, {"类型函", 7, "函数"},  {"类型道", 9, "通道"},
                                {"类型空", 10, "空值"}};
  标签 L[10];
  标签 按标[11];
  for (int i = 0; i < 10; ++i) {
    L[i] = B.新标号(块表[i].标名);
    按标[块表[i].标] = L[i];
  }
  标签 结 = B.新标号("类型结");
  for (int t = 1; t <= 10; ++t) B.标等跳(t, 按标[t]);
  B.发跳("rt类型错");
  for (int i = 0; i < 10; ++i) {
    B.落标(L[i]);
    B.值置串(B.加串(块表[i].名));
    if (i < 9) B.发跳(结);
  }
  B.落标(结);
}

}  // namespace 生成

// The dictionary builtin family's members, instantiated once per target.
#define TOVIK_GEN_DICT_BUILTINS(B)                                \
  template void 生成::生成器<B>::生成字典(const 列表节点*);       \
  template void 生成::生成器<B>::生成取值(const 调用节点*);       \
  template void 生成::生成器<B>::生成键值(const 调用节点*, bool); \
  template void 生成::生成器<B>::生成删除(const 调用节点*);       \
  template void 生成::生成器<B>::生成包含(const 调用节点*);       \
  template void 生成::生成器<B>::生成类型(const 调用节点*);
