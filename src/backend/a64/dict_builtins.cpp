// Dictionary literals and the builtins 取, 键, 值, 删除 and 包含.
#include "backend/a64/backend.h"
#include "middle/dict_routines.h"
#include "middle/messages.h"

namespace a64 {

// The dictionary is made with room for every pair written (repeated keys
// included), then filled in source order; a repeated key keeps its first
// place and takes its last value.
void 原生a64后端::生成字典(const 列表节点* n) {
  const auto& P = n->参数;
  int64_t 对数 = 0;
  for (size_t i = 0; i + 1 < P.size(); i += 2) ++对数;
  const int64_t D = 分配槽(), K = 分配槽(), V = 分配槽();
  减栈(16);
  移64(9, 1);
  入栈槽(0, 9);
  移64(1, 对数);
  入栈槽(8, 1);
  调用(运行时标(字典例程::新建));
  加栈(16);
  移64(0, 5);
  槽存值(D);
  for (size_t i = 0; i + 1 < P.size(); i += 2) {
    生成值(P[i]);
    槽存值(K);
    生成值(P[i + 1]);
    槽存值(V);
    调字典设(D, K, V, 整规则::常量串键(P[i]));
  }
  槽取值(D);
}

// 取(字典, 键[, 默认]): the default is evaluated before the lookup, found or not.
void 原生a64后端::生成取值(const 调用节点* n) {
  const auto& P = n->参数;
  if (P.size() < 2 || P.size() > 3) 报错(n->行, 生成消息::取参数数);
  const int64_t O = 分配槽(), K = 分配槽(), F = 分配槽();
  生成值(P[0]);
  比较立即(0, 5);
  条件跳(NE, "rt类型错");
  槽存值(O);
  生成值(P[1]);
  槽存值(K);
  if (P.size() == 3) {
    生成值(P[2]);
    槽存值(F);
  }
  调字典取值(O, K, 整规则::常量串键(P[1]));
  标签 有 = 新标号("取有"), 结 = 新标号("取结");
  测试(1);
  条件跳(NE, 有);
  if (P.size() == 3) {
    槽取值(F);
    跳(结);
  } else {
    发缺键错(K);
  }
  落标(有);
  出内存(0, 1, 0);
  出内存(1, 1, 8);
  落标(结);
}

// 键(字典) and 值(字典): the own entries in insertion order, as a new array.
void 原生a64后端::生成键值(const 调用节点* n, bool 取键) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::键值参数数);
  生成值(n->参数[0]);
  比较立即(0, 5);
  条件跳(NE, "rt类型错");
  减栈(16);
  移64(9, 1);
  入栈槽(0, 9);
  入栈槽(8, 1);
  调用(运行时标(取键 ? 字典例程::键 : 字典例程::值));
  加栈(16);
  移64(0, 4);
}

// 删除(字典, 键): own entries only; tells whether the key was there.
void 原生a64后端::生成删除(const 调用节点* n) {
  if (n->参数.size() != 2) 报错(n->行, 生成消息::删除参数数);
  const int64_t O = 分配槽(), K = 分配槽();
  生成值(n->参数[0]);
  比较立即(0, 5);
  条件跳(NE, "rt类型错");
  槽存值(O);
  生成值(n->参数[1]);
  槽存值(K);
  减栈(48);
  入参整数(0, O);
  入参字(16, K);
  入参字(32, K + 8);
  调用(运行时标(字典例程::删除));
  加栈(48);
}

// 包含(容器, x): an element equal to x in an array (scanned inline, the
// length read again on every step), or the key x in a dictionary or along
// its prototype chain.  Both arguments are evaluated before the type test.
void 原生a64后端::生成包含(const 调用节点* n) {
  const auto& P = n->参数;
  if (P.size() != 2) 报错(n->行, 生成消息::包含参数数);
  const int64_t C = 分配槽(), N = 分配槽(), I = 分配槽(), E = 分配槽();
  生成值(P[0]);
  槽存值(C);
  生成值(P[1]);
  槽存值(N);
  出槽(0, C);
  标签 字 = 新标号("包含字"), 结 = 新标号("包含结"), 头 = 新标号("包含头"), 真 = 新标号("包含真"),
       假 = 新标号("包含假");
  比较立即(0, 5);
  条件跳(EQ, 字);
  比较立即(0, 4);
  条件跳(NE, "rt类型错");

  移64(0, 1);
  移64(1, 0);
  槽存值(I);
  落标(头);
  减栈(16);
  入参整数(0, C);
  调用(运行时标(字典例程::数组长度));
  加栈(16);
  出槽(2, I + 8);
  比较(2, 1);
  条件跳(GE, 假);
  减栈(32);
  入参整数(0, C);
  入参整数(16, I);
  调用(运行时标(字典例程::数组元素));
  加栈(32);
  出内存(0, 1, 0);
  出内存(1, 1, 8);
  槽存值(E);
  减栈(64);
  入参字(0, E);
  入参字(16, E + 8);
  入参字(32, N);
  入参字(48, N + 8);
  调用(运行时标(字典例程::值等));
  加栈(64);
  调用("rt真值");
  测试(0);
  条件跳(NE, 真);
  出槽(1, I + 8);
  加立即(1, 1, 1);
  入槽(I + 8, 1);
  跳(头);
  落标(假);
  移64(0, 2);
  移64(1, 0);
  跳(结);
  落标(真);
  移64(0, 2);
  移64(1, 1);
  跳(结);

  落标(字);
  if (常量键值 k = 整规则::常量串键(P[1])) {
    调字典取值(C, N, k);
    测试(1);
    条件设(1, NE);
    移64(0, 2);
    跳(结);
  } else {
    减栈(48);
    入参整数(0, C);
    入参字(16, N);
    入参字(32, N + 8);
    调用(运行时标(字典例程::包含));
    加栈(48);
  }
  落标(结);
}

}  // namespace a64
