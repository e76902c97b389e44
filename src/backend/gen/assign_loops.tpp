// Element and member assignment (plain and compound), and the for-each and
// range loops.
#pragma once
#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/messages.h"

namespace 生成 {

// The binary operator of a compound assignment; a compile error for any
// other operator.
inline 词种 复合二元(const 索引赋值节点* n) {
  词种 二 = 整规则::复合运算(*n->op);
  if (二 == 词种::EOF_) 生成状态::报错(n->行, 生成消息::不支持复合赋值(种名(*n->op)));
  return 二;
}

// The old value in the pair: old op right-hand side into 值槽.
template <class 后端>
void 生成器<后端>::发复合值(词种 二, const 索引赋值节点* n, int64_t 值槽) {
  后端& B = 后();
  B.压值();
  B.生成值(n->init);
  B.值入副对();
  B.弹值();
  B.发二元值(二, n->行);
  B.槽存值(值槽);
}

// c[i] = v and c[i] op= v; a member target goes to 生成成员赋值.
template <class 后端>
void 生成器<后端>::生成索引赋值(const 索引赋值节点* n) {
  后端& B = 后();
  const 节点* 目标 = n->cond;
  if (目标->种 == 节点种::MEMBER) {
    类型检查::检查表达式(B.检查环境(), 目标);
    return 生成成员赋值(n, 目标->as<成员节点>());
  }
  类型检查::检查索引(B.检查环境(), 目标, true);
  const auto* t = 目标->as<索引节点>();
  const int64_t S1 = 分配槽(), S2 = 分配槽(), S3 = 分配槽();
  B.生成值(t->cond);
  B.槽存值(S1);
  B.生成值(t->init);
  B.槽存值(S2);
  if (n->op) {
    const 词种 二 = 复合二元(n);
    B.发复合旧元素(t, S1, S2);
    发复合值(二, n, S3);
  } else {
    B.生成值(n->init);
    B.槽存值(S3);
  }

  // the store: the container's tag picks the array or the dictionary path
  B.标取自槽(S1);
  标签 赋数 = B.新标号("赋值数"), 赋字 = B.新标号("赋值字"), 赋结 = B.新标号("赋值结");
  B.标等跳(生成abi::标_数组, 赋数);
  B.标等跳(生成abi::标_字典, 赋字);
  B.发跳("rt类型错");
  B.落标(赋数);
  B.标取自槽(S2);
  B.标不等跳(生成abi::标_整数, "rt类型错");
  标签 存慢 = B.新标号("存慢");
  B.发数组元素快路(S1, S2, 存慢);
  B.槽值存到载址(S3);
  B.发跳(赋结);
  B.落标(存慢);
  B.留参区(64);
  B.入参整数(0, S1);
  B.入参整数(16, S2);
  B.入参字(32, S3);
  B.入参字(48, S3 + 8);
  B.发调用(运行时标("原生_数组存"));
  B.还参区(64);
  B.发跳(赋结);
  B.落标(赋字);
  B.调字典设(S1, S2, S3, 整规则::常量串键(t->init));
  B.落标(赋结);
}

// The class of the object's statically inferred type, or none.
template <class 后端>
const 结构体记录* 生成器<后端>::接收类(const 节点* n) {
  类型检查::类型 t = 类型检查::推断(后().检查环境(), n, 64);
  if (!t) return nullptr;
  return t->结构 ? t->结构 : t->模板;
}

// o.m = v and o.m op= v into the object's own entries; the statements that
// install class methods store into the class template.  The object's value
// is left in the pair.
template <class 后端>
void 生成器<后端>::生成成员赋值(const 索引赋值节点* n, const 成员节点* t) {
  后端& B = 后();
  B.裁剪记录方法(t->名);
  const int64_t o = 分配槽(), k = 分配槽(), v = 分配槽();
  const 结构体记录* 类 = nullptr;
  if (n->类方法赋值) {
    const 节点* 引 = t->init;
    const 结构体记录* 找到 = nullptr;
    if (引 && 引->种 == 节点种::MEMBER) {
      const auto* m = 引->as<成员节点>();
      if (m->init && m->init->种 == 节点种::IDENT)
        找到 = 载入器.找限定结构体(m->init->as<字面节点>()->值, m->名, n->行);
    } else if (引 && 引->种 == 节点种::IDENT) {
      找到 = 找结构体(引->as<字面节点>()->值);
    }
    if (!找到) 报错(n->行, 生成消息::类方法目标未解析);
    if (找到->严格 && 找到->模块 != 当前模块->名 && 找到->可见性 != "公共") 报错(n->行, 生成消息::类方法跨模块);
    类 = 找到;
    B.生成结构值(找到);
  } else {
    if (const 结构体记录* r = 接收类(t->init)) 载入器.成员可见性检查(r, t->名, n->行);
    B.生成值(t->init);
  }
  B.标不等跳(生成abi::标_字典, "rt类型错");
  B.槽存值(o);
  B.值置串(B.加串(t->名));
  B.槽存值(k);
  if (n->op) {
    const 词种 二 = 复合二元(n);
    B.调字典取值(o, k, std::string_view(t->名));
    标签 有 = B.新标号("复合有键");
    B.载址非零跳(有);
    B.发缺键错(k);
    B.落标(有);
    B.值取自载址();
    发复合值(二, n, v);
  } else if (类) {
    const 结构体记录* 旧 = 当前类;
    当前类 = 类;
    跟踪显示名[n->init] = std::string(类->名) + "." + std::string(t->名);
    B.生成值(n->init);
    当前类 = 旧;
    B.槽存值(v);
  } else {
    B.生成值(n->init);
    B.槽存值(v);
  }
  B.调字典设(o, k, v, std::string_view(t->名));
  B.槽取值(o);
}

// 循环 x 在 c: the length is asked again before every iteration, so
// elements added in the body are visited.
template <class 后端>
void 生成器<后端>::生成遍历(const 遍历节点* n) {
  后端& B = 后();
  const int64_t C = 分配槽(), P = 分配槽();
  B.生成值(n->init);
  B.槽存值(C);
  B.值置立即(生成abi::标_整数, 0);
  B.槽存值(P);
  作用域入();
  const int64_t V = 分配槽();
  绑定* b = 新绑定();
  b->类 = 绑定类::槽;
  b->偏 = V;
  b->行 = n->行;
  if (B.需装箱(n->名)) {
    b->类 = 绑定类::引用;
    b->装箱 = true;
  }
  定义名(n->名, b);
  标签 头 = B.新标号("遍历头"), 结 = B.新标号("遍历结"), 续 = B.新标号("遍历续");
  B.落标(头);
  B.留参区(16);
  B.入参值(0, C);
  B.发调用(运行时标("原生_遍历长"));
  B.还参区(16);
  B.槽字比载跳(P + 8, 比较条件::不小于, 结);
  B.留参区(32);
  B.入参值(0, C);
  B.入参整数(16, P);
  B.发调用(运行时标("原生_遍历取"));
  B.还参区(32);
  if (b->类 == 绑定类::引用) B.发装箱(V);
  else B.槽存值(V);
  循环栈.push_back({结, 续, 尝试栈.size()});
  生成语句们(n->then->as<块节点>()->body);
  循环栈.pop_back();
  B.落标(续);
  B.槽字加一(P + 8);
  生成安全点();
  B.发跳(头);
  B.落标(结);
  作用域出();
}

// 循环 i 从 a 到 b: both bounds inclusive, counting down when a > b.
template <class 后端>
void 生成器<后端>::生成区间(const 循环节点* n) {
  后端& B = 后();
  作用域入();
  const int64_t A = 分配槽(), E = 分配槽(), S = 分配槽();
  B.生成值(n->start);
  if (!静整(n->start)) B.检查整数();
  B.槽存值(A);
  B.生成值(n->end);
  if (!静整(n->end)) B.检查整数();
  B.槽存值(E);
  // the step: -1 when counting down, else 1
  标签 正 = B.新标号("区间正"), 步 = B.新标号("区间步");
  B.槽字比较跳(A + 8, 比较条件::不大于, E + 8, 正);
  B.载置立即(-1);
  B.发跳(步);
  B.落标(正);
  B.载置立即(1);
  B.落标(步);
  B.标置立即(生成abi::标_整数);
  B.槽存值(S);
  绑定* b = 新绑定();
  b->类 = 绑定类::槽;
  b->偏 = A;
  b->行 = n->行;
  const bool 装箱 = B.需装箱(n->名);
  if (装箱) {
    b->类 = 绑定类::引用;
    b->偏 = 分配槽();
    b->装箱 = true;
  }
  定义名(n->名, b);
  标签 头 = B.新标号("区间头"), 体 = B.新标号("区间体"), 结 = B.新标号("区间结");
  标签 续 = B.新标号("区间续"), 负 = B.新标号("区间负");
  B.落标(头);
  B.槽字负跳(S + 8, 负);
  B.槽字比较跳(A + 8, 比较条件::大于, E + 8, 结);
  B.发跳(体);
  B.落标(负);
  B.槽字比较跳(A + 8, 比较条件::小于, E + 8, 结);
  B.落标(体);
  if (装箱) {
    B.槽取值(A);
    B.发装箱(b->偏);
  }
  循环栈.push_back({结, 续, 尝试栈.size()});
  生成语句们(n->then->as<块节点>()->body);
  循环栈.pop_back();
  B.落标(续);
  if (装箱) {
    B.生成读名(b);
    B.槽存值(A);
  }
  // The body may have stored another kind of value in the loop variable;
  // only an integer is stepped.  A counter the inference proved integer
  // holds nothing else.
  if (装箱 || !整名.count(std::string(n->名))) {
    B.标取自槽(A);
    B.检查整数();
  }
  // A step past either end of the 64-bit range ends the loop: the counter
  // keeps the end value instead of wrapping round to the other end.
  B.槽字加槽字溢出跳(A + 8, S + 8, 结);
  生成安全点();
  B.发跳(头);
  B.落标(结);
  作用域出();
}

}  // namespace 生成

// The assignment and loop family's members, instantiated once per target.
#define TOVIK_GEN_ASSIGN_LOOPS(B)                                                        \
  template void 生成::生成器<B>::发复合值(词种, const 索引赋值节点*, int64_t);          \
  template void 生成::生成器<B>::生成索引赋值(const 索引赋值节点*);                      \
  template const 结构体记录* 生成::生成器<B>::接收类(const 节点*);                       \
  template void 生成::生成器<B>::生成成员赋值(const 索引赋值节点*, const 成员节点*);    \
  template void 生成::生成器<B>::生成遍历(const 遍历节点*);                              \
  template void 生成::生成器<B>::生成区间(const 循环节点*);
