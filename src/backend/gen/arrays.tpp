// Arrays, indexing and slicing: array literals, 追加, 弹出, slices, index
// reads, 子串 and 转布尔.
#pragma once
#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/int_rules.h"
#include "middle/messages.h"

namespace 生成 {

// [a, b, c]: a new array of capacity n, then one append per element in
// source order.
template <class 后端>
void 生成器<后端>::生成数组(const 列表节点* n) {
  后端& B = 后();
  const auto& 元素 = n->参数;
  const int64_t A = 分配槽(), E = 分配槽();
  B.留参区(16);
  B.入参个数(0, static_cast<int64_t>(元素.size()));
  B.发调用(运行时标("原生_数组新建"));
  B.还参区(16);
  B.值置标(生成abi::标_数组);
  B.槽存值(A);
  for (const 节点* e : 元素) {
    B.生成值(e);
    B.槽存值(E);
    B.发追加调用(A, E);
  }
  B.槽取值(A);
}

// 追加(数组, 值, …): the first argument is tested once; each value is stored
// inline while the buffer has room, else through the runtime, which grows it.
template <class 后端>
void 生成器<后端>::生成追加(const 调用节点* n) {
  后端& B = 后();
  const auto& P = n->参数;
  if (P.size() < 2) 报错(n->行, 生成消息::追加参数数);
  const int64_t A = 分配槽(), V = 分配槽();
  B.生成值(P[0]);
  B.槽存值(A);
  B.发追加检查(A);
  for (size_t i = 1; i < P.size(); ++i) {
    B.生成值(P[i]);
    B.槽存值(V);
    标签 慢 = B.新标号("追加慢");
    标签 结 = B.新标号("追加结");
    B.发追加快路(A, V, 慢);
    B.发跳(结);
    B.落标(慢);
    B.发追加调用(A, V);
    B.落标(结);
  }
  B.槽取值(A);
}

// 弹出(数组): the runtime shortens the array and hands back the vacated
// slot, which is read and then cleared (the collector scans whole buffers).
template <class 后端>
void 生成器<后端>::生成弹出(const 调用节点* n) {
  后端& B = 后();
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("弹出", 1));
  B.生成值(n->参数[0]);
  B.标不等跳(生成abi::标_数组, "rt类型错");
  B.留参区(16);
  B.入参整载(0);
  B.发调用(运行时标("原生_数组弹出"));
  B.还参区(16);
  标签 有 = B.新标号("弹出有");
  B.载非零跳(有);
  B.值置串(B.加串(生成消息::空数组弹出));
  B.发调用("rt错误值");
  B.落标(有);
  B.值取载址清零();
}

// c[a:b], either bound optional: five argument pairs for the runtime, laid
// out in an area reserved before the container is evaluated.
template <class 后端>
void 生成器<后端>::生成切片(const 切片节点* n) {
  后端& B = 后();
  B.留参区(80);
  B.生成值(n->cond);
  B.入参值(0);
  auto 端 = [&](const 节点* v, int64_t 位) {
    if (v) B.生成值(v);
    else B.值置立即(生成abi::标_整数, 0);
    B.入参值(位);
    B.值置立即(生成abi::标_整数, v ? 1 : 0);
    B.入参值(位 + 16);
  };
  端(n->init, 16);
  端(n->value, 48);
  B.发调用(运行时标("原生_切片"));
  B.还参区(80);
}

template <class 后端>
void 生成器<后端>::生成索引(const 索引节点* n) {
  后端& B = 后();
  const int64_t C = 分配槽(), I = 分配槽();
  B.生成值(n->cond);
  B.槽存值(C);
  B.生成值(n->init);
  B.槽存值(I);
  生成索引槽(n, C, I, true);
}

// One dispatch on the container's tag, with a case for strings (when 含串),
// arrays (inline when in range) and dictionaries.
template <class 后端>
void 生成器<后端>::生成索引槽(const 索引节点* n, int64_t C, int64_t I, bool 含串) {
  后端& B = 后();
  标签 串 = B.新标号("索引串"), 数 = B.新标号("索引数"), 字 = B.新标号("索引字");
  标签 有 = B.新标号("索引有"), 结 = B.新标号("索引结");
  B.槽取标(C);
  if (含串) B.标等跳(生成abi::标_串, 串);
  B.标等跳(生成abi::标_数组, 数);
  B.标等跳(生成abi::标_字典, 字);
  B.发跳("rt类型错");

  if (含串) {
    B.落标(串);
    B.槽取标(I);
    B.标不等跳(生成abi::标_整数, "rt类型错");
    B.留参区(32);
    B.入参整数(0, C);
    B.入参整数(16, I);
    B.发调用(运行时标("原生_串取"));
    B.还参区(32);
    B.值置标(生成abi::标_串);
    B.发跳(结);
  }

  B.落标(数);
  B.槽取标(I);
  B.标不等跳(生成abi::标_整数, "rt类型错");
  标签 慢 = B.新标号("索引慢"), 载 = B.新标号("索引载");
  B.发数组元素快路(C, I, 慢);
  B.发跳(载);
  B.落标(慢);
  B.留参区(32);
  B.入参整数(0, C);
  B.入参整数(16, I);
  B.发调用(运行时标("原生_数组元素"));
  B.还参区(32);
  B.落标(载);
  B.值取载址();
  B.发跳(结);

  B.落标(字);
  调字典取值(C, I, 整规则::常量串键(n->init), 左为新串(n->init));
  B.载非零跳(有);
  发缺键错(I);
  B.落标(有);
  B.值取载址();
  B.落标(结);
}

// 子串(字符串, 起, 长): each argument is tested right after it is evaluated;
// the runtime cuts the code points.
template <class 后端>
void 生成器<后端>::生成子串(const 调用节点* n) {
  后端& B = 后();
  const auto& P = n->参数;
  if (P.size() != 3) 报错(n->行, 生成消息::需要个参数("子串", 3));
  const int64_t S[3] = {分配槽(), 分配槽(), 分配槽()};
  for (int i = 0; i < 3; ++i) {
    B.生成值(P[i]);
    if (i == 0) B.标不等跳(生成abi::标_串, "rt类型错");
    else B.检查整数();
    B.槽存值(S[i]);
  }
  B.留参区(48);
  for (int i = 0; i < 3; ++i) B.入参整数(16 * i, S[i]);
  B.发调用(运行时标("原生_串子串"));
  B.还参区(48);
  B.值置标(生成abi::标_串);
}

// 转布尔(x): the truth value of x as a bool.
template <class 后端>
void 生成器<后端>::生成转布尔(const 调用节点* n) {
  后端& B = 后();
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("转布尔", 1));
  B.生成值(n->参数[0]);
  B.发调用("rt真值");
  B.真值作布尔();
}

}  // namespace 生成

// The array family's members, instantiated once per target.
#define TOVIK_GEN_ARRAYS(B)                                                           \
  template void 生成::生成器<B>::生成数组(const 列表节点*);                           \
  template void 生成::生成器<B>::生成追加(const 调用节点*);                           \
  template void 生成::生成器<B>::生成弹出(const 调用节点*);                           \
  template void 生成::生成器<B>::生成切片(const 切片节点*);                           \
  template void 生成::生成器<B>::生成索引(const 索引节点*);                           \
  template void 生成::生成器<B>::生成索引槽(const 索引节点*, int64_t, int64_t, bool); \
  template void 生成::生成器<B>::生成子串(const 调用节点*);                           \
  template void 生成::生成器<B>::生成转布尔(const 调用节点*);
