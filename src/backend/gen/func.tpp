// Function generation: per-function state, the prologue, stack check and
// frame clearing (the back end's), the frame record, parameters, the body
// and the epilogue.
#pragma once
#include <sys/time.h>

#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/arg_binding.h"
#include "middle/frame_text.h"

namespace 生成 {

// The local names of f that hold only integers (and, in 浮名, those that
// hold only floats): candidates that name a module global, a visible
// function or a visible struct are left out.
template <class 后端>
整规则::整名表 生成器<后端>::推断整名(const 函数记录* f) {
  std::vector<std::string_view> 捕获;
  if (auto it = 闭包表.find(f); it != 闭包表.end())
    for (const 捕获项& c : it->second->捕获) 捕获.push_back(c.名);
  整推::推断记录 记 = 整推::准备(*f, 捕获, [this](const 节点* n) { return 全局项.count(n) != 0; });
  for (const std::string& n : 记.候选)
    if (查名(n) || 找函数(n) || 找结构体(n)) 记.排除.insert(n);
  整规则::整名表 整 = 整推::求解(记);
  浮名 = 整推::求浮(记, 整);
  return 整;
}

// Wall-clock seconds, for the generation timings of TKC_PROFILE.
inline double 剖时钟() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

// Constant integer subtrees fold in place: the declarations of every
// module once, before the first body, then each body.
template <class 后端>
void 生成器<后端>::折叠声明() {
  if (声明已折叠) return;
  声明已折叠 = true;
  // about one walked node per 40 bytes of the program's node pool
  折叠已见.已入.reserve(池().已用字节() / 40 + 8192);
  for (载入模块* m : 模块序) 整推::折叠模块声明(*m, 折叠已见, 池());
  if (载入模块** rt = 模块表.找("#原生运行时")) 整推::折叠模块声明(**rt, 折叠已见, 池());
}

template <class 后端>
void 生成器<后端>::折叠函数体(函数记录* f) {
  折叠声明();
  整推::折叠列(std::span<节点*>(f->体().begin(), f->体().size()), 折叠已见, 池());
}

template <class 后端>
void 生成器<后端>::生成函数(函数记录* f) {
  后端& B = 后();
  double 段起 = 0.0;
  if (剖开) 段起 = 剖时钟();
  // ---- per-function state
  当前模块 = *模块表.找(f->模块);
  B.设当前模块(f->模块);
  当前函数名 = f->名;
  当前返回类型 = std::string(f->返回类型);
  B.调用跟踪行 = 0;
  B.已写跟踪行 = 0;
  // a parallel worker gets its bodies folded by the main instance
  if (!工作) 折叠函数体(f);
  B.开函数记录(f);
  // collector: a hand-coded routine takes the whole function (its label,
  // body and debug record)
  if (B.生成手写例程(f)) {
    if (剖开) {
      剖体 += 剖时钟() - 段起;
      ++剖函数数;
    }
    return;
  }
  // ---- runtime hot paths: a fast path placed at the function label of
  // three runtime functions; the compiled body follows its fallback label
  const bool 有热路径 = B.生成运行时热路径(f);
  // ---- end of the runtime hot paths
  const 结构体记录* 旧类 = 当前类;
  当前类 = f->类sd;
  装箱名 = 捕获分析::按址捕获名(f->体());
  槽 = 4;
  作用域.clear();
  auto g = 模块全局.find(std::string(f->模块));
  作用域.push_back(g == 模块全局.end() ? 作用域表{} : g->second);
  作用域入();
  B.静态检查默认(f);
  整名 = 推断整名(f);
  // this body's slow paths, kept apart from those of any body around it
  struct 冷守 {
    生成状态& 态;
    std::vector<std::function<void()>> 外;
    bool 外开;
    explicit 冷守(生成状态& s) : 态(s), 外开(s.冷开) {
      外.swap(态.冷块);
      态.冷开 = true;
    }
    ~冷守() {
      态.冷块.swap(外);
      态.冷开 = 外开;
    }
  } 冷守卫(*this);
  循环栈.clear();
  尝试栈.clear();

  // ---- prologue, stack-limit check, frame clearing
  返回标 = B.新标号("返回");
  if (!有热路径) B.落标(函数标签(f->模块, f->名));
  auto 补 = B.发序言();
  B.发栈检查(f);
  B.发清帧(补, f);

  // ---- frame record: the magic word, the frame's description, the
  // function's name and line (runtime functions and overload dispatchers
  // have none)
  const std::string_view 显示名 = f->显示名.value_or(f->名);
  int 魔数 = 0;
  if (!运行时模块中() && !f->重载) 魔数 = !显示名.empty() && 显示名[0] == '#' ? 2 : 1;
  const int64_t 说明 = 魔数 != 0 ? B.加串(帧文本::帧说明(*当前模块, 显示名, f->行)) : -1;
  const int64_t 名串 = 魔数 == 1 ? B.加串(显示名) : -1;
  B.发帧记录(魔数, 说明, 名串, f->行);

  // ---- captures of a closure body, then the parameters: all are bound
  // before any check is emitted
  B.生成捕获入口(f);
  for (size_t i = 0; i < f->参数.size(); ++i) {
    const std::string_view a = i < f->参数类型.size() ? f->参数类型[i] : std::string_view();
    // a module-qualified struct annotation another module keeps from us is refused here
    if (!a.empty()) 载入器.找类型结构体(a, f->行);
    绑定* b = 新绑定();
    b->类 = 绑定类::参;
    b->位 = static_cast<int>(i);
    b->行 = f->行;
    b->参数标注 = std::string(a);
    定义名(f->参数[i], b);
  }
  for (size_t i = 0; i < f->参数类型.size() && i < f->参数.size(); ++i) {
    if (f->参数类型[i].empty()) continue;
    B.生成读名(查名(f->参数[i]));
    检查类型值(f->参数类型[i], f->行);
  }
  B.装箱参数(f);
  // the elements of a typed rest parameter
  if (节点* 检 = 参数绑定::元素检查(池(), *f)) 生成语句(检);
  if (剖开) {
    const double t = 剖时钟();
    剖前 += t - 段起;
    段起 = t;
  }

  // ---- body, the result false of a body that runs off its end
  生成语句们(f->体());
  if (剖开) {
    const double t = 剖时钟();
    剖体 += t - 段起;
    段起 = t;
  }
  B.值置立即(生成abi::标_布尔, 0);
  if (!当前返回类型.empty()) 检查类型值(当前返回类型, f->行);
  // ---- the slow paths, out of the way of the body's straight line
  if (!冷块.empty()) {
    冷开 = false;  // what they emit stays in line
    B.发跳(返回标);
    for (const auto& 码 : 冷块) 码();
  }

  // ---- epilogue; the frame size is known now
  B.落标(返回标);
  B.发尾声(补);

  作用域出();
  作用域出();
  整名.clear();
  浮名.clear();
  当前类 = 旧类;
  if (剖开) {
    剖尾 += 剖时钟() - 段起;
    ++剖函数数;
  }
}

// A runtime function whose whole body a hand-coded routine replaces: the
// collector's range scan, mark-stack drain and page index on both CPUs, and
// what else a CPU hand-codes (生成手写快路).
template <class 后端>
bool 生成器<后端>::生成手写例程(const 函数记录* f) {
  后端& B = 后();
  if (f->模块 != "#原生运行时") return false;
  if (f->名 == "原生_扫区间") B.生成GC扫描(f);
  else if (f->名 == "原生_GC传播") B.生成GC传播(f);
  else if (f->名 == "原生_GC建索引") B.生成GC建索引(f);
  else if (!B.生成手写快路(f)) return false;
  B.完手写例程();
  return true;
}

// The fast paths placed at the label of the runtime's string equality, key
// hash, slot probe, code-point count and chained append; the compiled body
// follows the fallback label.
template <class 后端>
bool 生成器<后端>::生成运行时热路径(const 函数记录* f) {
  后端& B = 后();
  if (f->模块 != "#原生运行时") return false;
  void (后端::*路)(标签) = nullptr;
  if (f->名 == "原生_串相等") 路 = &后端::热路径串相等;
  else if (f->名 == "原生_字典哈希") 路 = &后端::热路径字典哈希;
  else if (f->名 == "原生_字典找位H") 路 = &后端::热路径字典找位;
  else if (f->名 == "#运行时静态.原生_段码点") 路 = &后端::热路径段码点;
  else if (f->名 == "原生_串续接") 路 = &后端::热路径串续接;
  else return false;
  标签 回退 = B.新标号("热路径回退");
  B.落标(函数标签(f->模块, f->名));
  (B.*路)(回退);
  B.落标(回退);
  return true;
}

}  // namespace 生成

// The function family's members, instantiated once per target.
#define TOVIK_GEN_FUNC(B)                                          \
  template bool 生成::生成器<B>::生成手写例程(const 函数记录*);     \
  template bool 生成::生成器<B>::生成运行时热路径(const 函数记录*); \
  template void 生成::生成器<B>::生成函数(函数记录*);        \
  template void 生成::生成器<B>::折叠函数体(函数记录*);      \
  template void 生成::生成器<B>::折叠声明();                  \
  template 整规则::整名表 生成::生成器<B>::推断整名(const 函数记录*);
