// The machine primitives the runtime's scheduler is written with: 原切换 (a
// call of rt切换), 原协程入口 and 原错址 (code addresses of rt协程入口 and
// rt类型错) and thread creation with 原克隆.  Generating 原切换, 原协程入口
// or 原克隆 makes the program run on the scheduler (需要调度).  The switch
// call and the clone sequence are the target's (发原切换, 生成克隆).
#pragma once
#include "support/abi.h"
#include "backend/gen/generator.h"
#include "image/labels.h"
#include "middle/messages.h"

namespace 生成 {

template <class 后端>
bool 生成器<后端>::生成协程原语(const 调用节点* n, std::string_view 名) {
  后端& B = 后();
  const auto& P = n->参数;
  auto 需 = [&](size_t c) {
    if (P.size() != c) 报错(n->行, 生成消息::需要参数(名, static_cast<int>(c)));
  };

  if (名 == "原切换") {
    需要调度 = true;
    需(2);
    B.生成值(P[0]);
    B.检查整数();
    B.压载荷();
    B.生成值(P[1]);
    B.检查整数();
    B.发原切换();
    return true;
  }
  if (名 == "原协程入口" || 名 == "原错址") {
    if (名 == "原协程入口") 需要调度 = true;
    需(0);
    B.载置代码址(名 == "原协程入口" ? "rt协程入口" : "rt类型错");
    B.标置(生成abi::标_整数);
    return true;
  }
  if (名 == "原克隆") {
    需要调度 = true;
    需(4);
    B.生成克隆(n);
    return true;
  }
  return false;
}

// The label of the function 原克隆's first operand names: a plain name of
// the current module, or a module-qualified one.
template <class 后端>
std::string 生成器<后端>::克隆入口标签(const 调用节点* n) {
  const 节点* a = n->参数[0];
  std::string_view 模块 = 当前模块->名, 函数;
  if (a->种 == 节点种::IDENT) {
    函数 = a->as<字面节点>()->值;
  } else if (a->种 == 节点种::CALL) {
    auto* c = a->as<调用节点>();
    函数 = c->名;
    if (c->模块 && !c->模块->empty()) 模块 = *c->模块;
  }
  if (函数.empty()) 报错(n->行, 生成消息::克隆首参非函数名);
  return 函数标签(模块, 函数);
}

}  // namespace 生成

// The coroutine primitives' member, instantiated once per target.
#define TOVIK_GEN_COROUTINE_PRIMITIVES(B) \
  template bool 生成::生成器<B>::生成协程原语(const 调用节点*, std::string_view); \
  template std::string 生成::生成器<B>::克隆入口标签(const 调用节点*);
