// Reachability trimming, the generation queue and the initialisers of
// filtered modules, through the steps of backend/trimming.h.
#pragma once
#include "backend/gen/generator.h"
#include "backend/trimming.h"

namespace 生成 {

template <class 后端>
bool 生成器<后端>::模块过滤(const 载入模块& m) const {
  return 裁剪::模块过滤(m);
}

template <class 后端>
void 生成器<后端>::裁剪准备() {
  裁剪::准备(后());
}

template <class 后端>
void 生成器<后端>::裁剪排任务(函数记录* f) {
  裁剪::排任务(后(), f);
}

template <class 后端>
void 生成器<后端>::裁剪记录方法(std::string_view 名) {
  裁剪::记录方法(后(), 名);
}

template <class 后端>
void 生成器<后端>::生成并包装(函数记录* f) {
  裁剪::生成并包装(后(), f);
}

// The scheduler's coroutine runtime and the process entry come after the
// queue has drained, so they are emitted only when the program needs them.
template <class 后端>
void 生成器<后端>::裁剪生成队列(std::string_view 入口标签) {
  裁剪::生成队列(后(), [&] {
    if (需要调度) 后().发协程运行时();
    if (!后().共享库) 后().生成执行入口标(入口标签);
  });
}

template <class 后端>
void 生成器<后端>::裁剪生成初始化() {
  裁剪::生成初始化<后端, 直调节点>(后(), 种_直调);
}

template <class 后端>
void 生成器<后端>::裁剪生成单初始化(载入模块* m, std::string_view 名) {
  裁剪::生成单初始化<后端, 直调节点>(后(), 种_直调, m, 名);
}

}  // namespace 生成

// The trimming family's members, instantiated once per target.
#define TOVIK_GEN_TRIMMING(B)                                                    \
  template bool 生成::生成器<B>::模块过滤(const 载入模块&) const;                \
  template void 生成::生成器<B>::裁剪准备();                                     \
  template void 生成::生成器<B>::裁剪排任务(函数记录*);                          \
  template void 生成::生成器<B>::裁剪记录方法(std::string_view);                 \
  template void 生成::生成器<B>::生成并包装(函数记录*);                          \
  template void 生成::生成器<B>::裁剪生成队列(std::string_view);                 \
  template void 生成::生成器<B>::裁剪生成初始化();                               \
  template void 生成::生成器<B>::裁剪生成单初始化(载入模块*, std::string_view);
