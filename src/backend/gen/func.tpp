// Function generation: per-function state, the prologue, stack check and
// frame clearing (the back end's), the frame record, parameters, the body
// and the epilogue.
#pragma once
#include <sys/time.h>

#include "backend/abi.h"
#include "backend/gen/generator.h"
#include "middle/arg_binding.h"
#include "middle/frame_text.h"

namespace 生成 {

// Wall-clock seconds, for the generation timings of TKC_PROFILE.
inline double 剖时钟() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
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
  // folding of the body's literal trees runs here once constant folding exists
  B.开函数记录(f);
  // the runtime's hand-coded GC scan and hot paths take over their functions here once they exist
  // ---- runtime hot paths: a fast path placed at the function label of
  // three runtime functions; the compiled body follows its fallback label
  const bool 有热路径 = B.生成运行时热路径(f);
  // ---- end of the runtime hot paths
  const 结构体记录* 旧类 = 当前类;
  当前类 = f->类sd;
  装箱名 = 捕获分析::按址捕获名(f->体);
  槽 = 4;
  作用域.clear();
  auto g = 模块全局.find(std::string(f->模块));
  作用域.push_back(g == 模块全局.end() ? 作用域表{} : g->second);
  作用域入();
  B.静态检查默认(f);
  // integer inference fills 整名 here once it exists
  整名.clear();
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
  生成语句们(f->体);
  if (剖开) {
    const double t = 剖时钟();
    剖体 += t - 段起;
    段起 = t;
  }
  B.值置立即(生成abi::标_布尔, 0);
  if (!当前返回类型.empty()) 检查类型值(当前返回类型, f->行);

  // ---- epilogue; the frame size is known now
  B.落标(返回标);
  B.发尾声(补);

  作用域出();
  作用域出();
  整名.clear();
  当前类 = 旧类;
  if (剖开) {
    剖尾 += 剖时钟() - 段起;
    ++剖函数数;
  }
}

}  // namespace 生成

// The function family's members, instantiated once per target.
#define TOVIK_GEN_FUNC(B) template void 生成::生成器<B>::生成函数(函数记录*);
