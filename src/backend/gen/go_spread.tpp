// 启动 with spread arguments; the rest of the start statement is in
// coroutines.tpp.
#pragma once
#include "backend/gen/generator.h"

namespace 生成 {

// Nothing is bound at compile time: the function's value and the argument
// array go to 原生_启动绑定, which binds them and creates the coroutine.
template <class 后端>
void 生成器<后端>::生成展开启动(函数记录* f, const 启动节点* n) {
  后端& B = 后();
  生成函数值(f);
  const int64_t F = 分配槽();
  B.槽存值(F);
  生成实参数组(std::span<节点* const>(n->参数.begin(), n->参数.size()), n->行);
  const int64_t R = 分配槽();
  B.槽存值(R);
  auto* c = 池().新<调用节点>(节点种::CALL, n->行);
  c->参数 = 池().列自({static_cast<节点*>(新槽值(F, n->行)), static_cast<节点*>(新槽值(R, n->行))});
  生成运行调用(c, "原生_启动绑定", 2, 2, "启动");
}

}  // namespace 生成

// The spread-start member, instantiated once per target.
#define TOVIK_GEN_GO_SPREAD(B) template void 生成::生成器<B>::生成展开启动(函数记录*, const 启动节点*);
