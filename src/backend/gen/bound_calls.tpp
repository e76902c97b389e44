// The pieces of a call that do not fit the direct stack convention: the
// parameter metadata of function values, argument arrays with spreads,
// printing with spreads, staged arguments and calls through the run-time
// argument binder and the shared bridge routine "rt绑定调用" (the routine
// itself is each target's own).
#pragma once
#include "backend/gen/generator.h"
#include "middle/arg_binding.h"

namespace 生成 {

template <class 后端>
槽值节点* 生成器<后端>::新槽值(int64_t 槽, int64_t 行) {
  auto* s = 池().新<槽值节点>(种_槽值, static_cast<int32_t>(行));
  s->槽 = 槽;
  return s;
}

template <class 后端>
void 生成器<后端>::生成参数元数据(const 函数记录* f, int64_t S) {
  后端& B = 后();
  B.发参数标志(S, 参数绑定::标志(*f));
  if (参数绑定::最少(*f) >= 参数绑定::固定数(*f)) return;
  std::vector<节点*> 默认;
  for (节点* d : f->参数默认) 默认.push_back(参数绑定::默认值节点(池(), *f, d));
  列表节点 数组(节点种::ARRAY, f->行);
  数组.参数 = 池().列自(默认);
  B.生成值(&数组);
  B.块字存载(S, 0x28);
}

template <class 后端>
void 生成器<后端>::生成实参数组(std::span<节点* const> 实参, int64_t 行) {
  后端& B = 后();
  const auto L = static_cast<int32_t>(行);
  if (!参数绑定::有展开(实参)) {
    列表节点 数组(节点种::ARRAY, L);
    数组.参数 = 池().列自(实参.data(), 实参.size());
    return B.生成值(&数组);
  }
  // runs of ordinary arguments become one array literal each; a spread
  // is a segment of its own
  std::vector<节点*> 段们, 串;
  auto 收串 = [&] {
    if (串.empty()) return;
    auto* a = 池().新<列表节点>(节点种::ARRAY, L);
    a->参数 = 池().列自(串);
    段们.push_back(a);
    串.clear();
  };
  for (节点* a : 实参) {
    if (a->种 != 节点种::SPREAD) {
      串.push_back(a);
      continue;
    }
    收串();
    段们.push_back(a->as<一元节点>()->init);
  }
  收串();
  列表节点 空(节点种::ARRAY, L);
  B.生成值(&空);
  const int64_t A = 分配槽();
  B.槽存值(A);
  for (节点* 段 : 段们) {
    调用节点 拼(节点种::CALL, L);
    拼.参数 = 池().列自({static_cast<节点*>(新槽值(A, 行)), 段});
    B.生成运行调用(&拼, "原生_拼接实参", 2, 2, "展开参数");
  }
  B.槽取值(A);
}

template <class 后端>
void 生成器<后端>::生成展开打印(const 调用节点* n, bool 错误) {
  后端& B = 后();
  生成实参数组(std::span<节点* const>(n->参数.begin(), n->参数.size()), n->行);
  const int64_t P = 分配槽();
  B.槽存值(P);
  auto* 标志 = 池().新<布尔节点>(节点种::BOOL, n->行);
  标志->值 = 错误;
  调用节点 打(节点种::CALL, n->行);
  打.参数 = 池().列自({static_cast<节点*>(新槽值(P, n->行)), static_cast<节点*>(标志)});
  B.生成运行调用(&打, "原生_打印展开", 2, 2, "打印展开");
}

template <class 后端>
std::vector<节点*> 生成器<后端>::暂存调用实参(std::span<节点* const> 实参) {
  std::vector<节点*> r(实参.begin(), 实参.end());
  if (参数绑定::有展开(实参)) return r;
  for (节点*& a : r) {
    后().生成值(a);
    const int64_t s = 分配槽();
    后().槽存值(s);
    a = 新槽值(s, a->行 ? a->行 : 1);
  }
  return r;
}

// The bridge is emitted once, inline behind the first call that needs it.
template <class 后端>
void 生成器<后端>::生成动态绑定调用(int64_t F, std::span<节点* const> 实参, int64_t R, int64_t 模式, int64_t 行) {
  后端& B = 后();
  const bool 展开 = 参数绑定::有展开(实参);
  const int64_t n = static_cast<int64_t>(实参.size());
  if (展开) {
    生成实参数组(实参, 行);
    B.槽存值(分配槽());
    B.桥参自数组();
  } else {
    B.留参区(16 * n);
    for (int64_t i = 0; i < n; ++i) {
      B.生成值(实参[static_cast<size_t>(i)]);
      B.入参值(16 * i);
    }
    B.桥参自栈(n);
  }
  B.发桥调用(F, R, 模式);
  if (!展开) B.还参区(16 * n);
  if (B.标.位置(绑定桥标)) return;
  // the shared routine is placed once, behind the first call in one-worker order
  if (工作) {
    if (主桥已落) return;
    throw 并行::需主生成{};
  }
  标签 后 = B.新标号("绑定调用后");
  B.发跳(后);
  B.落标(绑定桥标);
  B.生成绑定调用桥();
  B.落标(后);
}

}  // namespace 生成

// The bound-call family's members, instantiated once per target.
#define TOVIK_GEN_BOUND_CALLS(B)                                                                  \
  template 生成::槽值节点* 生成::生成器<B>::新槽值(int64_t, int64_t);                              \
  template void 生成::生成器<B>::生成参数元数据(const 函数记录*, int64_t);                         \
  template void 生成::生成器<B>::生成实参数组(std::span<节点* const>, int64_t);                    \
  template void 生成::生成器<B>::生成展开打印(const 调用节点*, bool);                              \
  template std::vector<节点*> 生成::生成器<B>::暂存调用实参(std::span<节点* const>);              \
  template void 生成::生成器<B>::生成动态绑定调用(int64_t, std::span<节点* const>, int64_t, int64_t, int64_t);
