// Decorators: the DECORATE statement, which fills a decorated function's
// slot with its decorators applied to the undecorated function, and the
// read of that slot in the forwarding function's body.
#pragma once
#include <vector>

#include "backend/gen/generator.h"
#include "middle/messages.h"

namespace 生成 {

template <class 后端>
int64_t 生成器<后端>::装饰槽偏(const 节点* n, std::string_view 函数名) {
  函数记录* const* g = 当前模块->函数表.找(函数名);
  if (!g) 报错(n->行, 生成消息::装饰找不到函数);
  return 后().取装饰槽(装饰槽表[*g]);
}

// At run time: the undecorated function's value first, then every decorator
// expression once in source order, then the applications from the bottom
// decorator up; the last result goes to the slot.
template <class 后端>
void 生成器<后端>::生成装饰(const 装饰节点* n) {
  后端& B = 后();
  函数记录* const* o = 当前模块->函数表.找(n->原函数);
  if (!o || !当前模块->函数表.找(n->函数)) 报错(n->行, 生成消息::装饰找不到函数);
  if constexpr (!后端::有函数值) {
    B.报不支持语句(n);
  } else {
    const int64_t 全 = 装饰槽偏(n, n->函数);
    const int64_t T = 分配槽();
    B.生成函数值(*o);
    B.槽存值(T);
    std::vector<int64_t> 值槽;
    for (const 节点* d : n->装饰器) {
      if (d->种 == 节点种::IDENT) {
        const std::string_view 名 = d->as<字面节点>()->值;
        if (!查名(名) && !找结构体(名) && !找函数(名)) 报错(n->行, 生成消息::未定义装饰器(名));
      }
      B.生成值(d);
      值槽.push_back(分配槽());
      B.槽存值(值槽.back());
    }
    auto 槽读 = [&](int64_t s) {
      auto* v = 池().新<槽值节点>(种_槽值, n->行);
      v->槽 = s;
      return static_cast<节点*>(v);
    };
    for (size_t i = 值槽.size(); i-- > 0;) {
      auto* c = 池().新<间接调用节点>(节点种::DCALL, n->行);
      c->cond = 槽读(值槽[i]);
      c->参数 = 池().列自({槽读(T)});
      B.生成间调(c);
      B.槽存值(T);
    }
    B.槽值存全局(T, 全);
  }
}

template <class 后端>
void 生成器<后端>::生成装饰槽值(const 槽节点* n) {
  后().值取自全局(装饰槽偏(n, n->名));
}

}  // namespace 生成

// The decorator family's members, instantiated once per target.
#define TOVIK_GEN_DECORATORS(B)                                                  \
  template int64_t 生成::生成器<B>::装饰槽偏(const 节点*, std::string_view);      \
  template void 生成::生成器<B>::生成装饰(const 装饰节点*);                       \
  template void 生成::生成器<B>::生成装饰槽值(const 槽节点*);
