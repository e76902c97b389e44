// Closures and function values: the capture list and queued body of an
// anonymous function, the closure record it evaluates to, the function
// value of a named function, the capture copies at a closure body's entry,
// heap cells for variables that a closure shares, and calls through values.
#pragma once
#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/arg_binding.h"
#include "middle/messages.h"
#include "middle/signature.h"

namespace 生成 {

template <class 后端>
bool 生成器<后端>::有捕获(const 函数记录* f) const {
  auto it = 闭包表.find(f);
  return it != 闭包表.end() && !it->second->捕获.empty();
}

template <class 后端>
std::string 生成器<后端>::函数签名文本(const 函数记录* f) {
  return 签名::函数文本(后().检查环境(), *f);
}

// The seven header words of a function record in the slot S, the record's
// address still in the payload register when this starts.
template <class 后端>
void 生成器<后端>::发函数头(const 函数记录* f, int64_t S, std::string_view 显示名, int64_t 捕获数) {
  后端& B = 后();
  B.发函数头字(S, 函数标签(f->模块, f->名), static_cast<int64_t>(f->参数.size()), 捕获数, B.加串(显示名));
  生成参数元数据(f, S);
  B.块字存串(S, 48, B.加串(函数签名文本(f)));
}

template <class 后端>
void 生成器<后端>::生成lambda(const 箭头节点* n) {
  后端& B = 后();
  if (n->参数.size() > 64) 报错(n->行, 生成消息::函数参数过多);
  // a worker's module has its blocks decoded before the wave
  if (当前模块 && !工作) 解延迟块(当前模块->源.get(), n->init);
  捕获分析::名单 用, 赋;
  捕获分析::收集标识符(n->init, 用);
  捕获分析::收集赋值(n->init, 赋);
  闭包体& c = 闭包存.emplace_back();
  for (std::string_view 名 : 用) {
    绑定* b = 查名(名);
    if (!b) continue;
    const bool 址 = ((b->类 == 绑定类::引用 || b->类 == 绑定类::全局) && !b->装箱) || 捕获分析::含(赋, 名);
    c.捕获.push_back({名, b, 址});
  }
  ++匿名号;
  函数记录& f = c.记;
  f.名 = 池().存(B.标前缀 + "#lambda" + std::to_string(匿名号));
  auto 显 = 跟踪显示名.find(n);
  f.显示名 = 显 == 跟踪显示名.end() ? 文本("匿名") : 池().存(显->second);
  f.行 = n->行;
  f.参数 = n->参数;
  f.参数类型 = n->参数类型;
  f.变参 = n->变参;
  f.变参元素类型 = n->变参元素类型;
  f.返回类型 = n->返回类型.value_or(文本{});
  if (n->init->种 == 节点种::BLOCK) {
    f.体() = n->init->as<块节点>()->body;
  } else {
    auto* r = 池().新<返回节点>(节点种::RETURN, n->行);
    r->value = n->init;
    f.体() = 池().列自({static_cast<节点*>(r)});
  }
  f.模块 = 当前模块->名;
  c.隐式本 = n->隐式本.value_or(false);
  c.类 = 当前类;
  f.隐式本 = c.隐式本;
  f.类sd = 当前类;
  闭包表[&f] = &c;
  待生成.push_back(&f);

  // the closure record: header words, then one pair per capture
  const int64_t k = static_cast<int64_t>(c.捕获.size());
  const int64_t S = 分配槽();
  B.发分配(56 + 16 * k);
  B.槽存值(S);
  发函数头(&f, S, "匿名(第 " + std::to_string(n->行) + " 行)", k);
  for (int64_t i = 0; i < k; ++i) {
    const 捕获项& e = c.捕获[static_cast<size_t>(i)];
    if (e.址) B.值置变量址(e.项);
    else B.生成读名(e.项);
    B.块字存值(S, 56 + 16 * i);
  }
  B.槽取值(S);
  B.值置标(生成abi::标_函数);
}

template <class 后端>
void 生成器<后端>::生成函数值(const 函数记录* f) {
  后端& B = 后();
  const int64_t S = 分配槽();
  B.发分配(56);
  B.槽存值(S);
  发函数头(f, S, f->显示名.value_or(f->名), 0);
  B.槽取值(S);
  B.值置标(生成abi::标_函数);
}

// At a closure body's entry its record is in the closure register: each
// captured pair is copied into a slot of its own and the name bound there,
// by address or as a private copy, with the creating binding's annotation
// facts.
template <class 后端>
void 生成器<后端>::生成捕获入口(const 函数记录* f) {
  后端& B = 后();
  auto it = 闭包表.find(f);
  if (it == 闭包表.end()) return;
  const auto& L = it->second->捕获;
  for (size_t i = 0; i < L.size(); ++i) {
    const 捕获项& c = L[i];
    B.值取闭包字(56 + 16 * static_cast<int64_t>(i));
    const int64_t s = 分配槽();
    B.槽存值(s);
    绑定* b = 新绑定();
    b->类 = c.址 ? 绑定类::引用 : 绑定类::槽;
    b->偏 = s;
    b->常量 = c.项->常量;
    b->标注 = 0;
    b->行 = f->行;
    b->参数标注 = !c.项->参数标注.empty() ? c.项->参数标注 : c.项->标注名;
    b->逃逸类型 = c.项->逃逸类型;
    b->静态节点 = c.项->静态节点;
    b->有静型 = c.项->有静型;
    b->静型 = c.项->静型;
    定义名(c.名, b);
  }
}

// ---------------------------------------------------------------- shared cells

// A local or parameter that a lambda of this function captures by address
// lives in a heap cell of its own, so the closure can outlive the frame;
// the frame slot holds (1, cell) and the name is bound by reference.
template <class 后端>
bool 生成器<后端>::需装箱(std::string_view 名) const {
  return 捕获分析::含(装箱名, 名);
}

template <class 后端>
void 生成器<后端>::发装箱(int64_t 槽) {
  后端& B = 后();
  B.槽存值(槽);
  B.发分配(16);
  B.新块存槽值(槽);
  B.值置标(生成abi::标_整数);
  B.槽存值(槽);
}

template <class 后端>
void 生成器<后端>::装箱参数(const 函数记录* f) {
  for (size_t i = 0; i < f->参数.size(); ++i) {
    if (!需装箱(f->参数[i])) continue;
    const 绑定* p = 查名(f->参数[i]);
    const int64_t s = 分配槽();
    后().生成读名(p);
    发装箱(s);
    绑定* b = 新绑定();
    *b = *p;
    b->类 = 绑定类::引用;
    b->偏 = s;
    b->装箱 = true;
    定义名(f->参数[i], b);
  }
}

// ---------------------------------------------------------------- indirect calls

template <class 后端>
void 生成器<后端>::生成间调(const 间接调用节点* n) {
  后端& B = 后();
  B.静态检查调用(n);
  标签 非函 = B.新标号("间调非函"), 绑 = B.新标号("动态参数绑定"), 结 = B.新标号("间调结");
  B.生成值(n->cond);
  B.标不等跳(生成abi::标_函数, 非函);
  const int64_t S = 分配槽();
  B.槽存值(S);
  const std::vector<节点*> A = 暂存调用实参(std::span<节点* const>(n->参数.begin(), n->参数.size()));
  const int64_t N = static_cast<int64_t>(A.size());
  B.函值变参跳(S, 绑);
  if (参数绑定::有展开(A)) B.发跳(绑);
  B.函值形参数比跳(S, N, false, 绑);
  发值直调(S, A, 0);
  B.发跳(结);
  B.落标(绑);
  生成动态绑定调用(S, A, 0, 0, n->行);
  B.发跳(结);
  B.落标(非函);
  发非函数块();
  B.落标(结);
}

}  // namespace 生成

// The closure family's members, instantiated once per target.
#define TOVIK_GEN_CLOSURES(B)                                                        \
  template bool 生成::生成器<B>::有捕获(const 函数记录*) const;                      \
  template std::string 生成::生成器<B>::函数签名文本(const 函数记录*);               \
  template void 生成::生成器<B>::发函数头(const 函数记录*, int64_t, std::string_view, int64_t); \
  template void 生成::生成器<B>::生成lambda(const 箭头节点*);                        \
  template void 生成::生成器<B>::生成函数值(const 函数记录*);                        \
  template void 生成::生成器<B>::生成捕获入口(const 函数记录*);                      \
  template bool 生成::生成器<B>::需装箱(std::string_view) const;                     \
  template void 生成::生成器<B>::发装箱(int64_t);                                    \
  template void 生成::生成器<B>::装箱参数(const 函数记录*);                          \
  template void 生成::生成器<B>::生成间调(const 间接调用节点*);
