// The generation-time static checks, through the view of names that both
// back ends share.
#pragma once
#include "backend/gen/generator.h"
#include "backend/static_checks.h"

namespace 生成 {

template <class 后端>
类型检查::检查环境& 生成器<后端>::检查环境() {
  if (!检查环境_) 检查环境_ = std::make_unique<生成检查::后端检查环境<后端>>(后());
  return *检查环境_;
}

template <class 后端>
void 生成器<后端>::静态检查值(std::string_view 类型名, const 节点* 值, int64_t 行, std::string_view 名) {
  类型检查::检查(检查环境(), 类型名, 值, 行, 名);
}

template <class 后端>
函数记录* 生成器<后端>::静态检查调用(const 节点* n) {
  return 生成检查::检查调用(后(), 检查环境(), n);
}

template <class 后端>
void 生成器<后端>::静态检查默认(const 函数记录* f) {
  生成检查::检查默认(检查环境(), f);
}

template <class 后端>
void 生成器<后端>::静态记绑定(绑定* b, const 节点* 值) {
  生成检查::记绑定(检查环境(), b, 值);
}

template <class 后端>
void 生成器<后端>::静态检查赋值(const 绑定* b, const 赋值节点* n) {
  生成检查::检查赋值(检查环境(), b, n);
}

}  // namespace 生成

// The static-check family's members, instantiated once per target.
#define TOVIK_GEN_STATIC_CHECKS(B)                                                                    \
  template 类型检查::检查环境& 生成::生成器<B>::检查环境();                                           \
  template void 生成::生成器<B>::静态检查值(std::string_view, const 节点*, int64_t, std::string_view); \
  template 函数记录* 生成::生成器<B>::静态检查调用(const 节点*);                                      \
  template void 生成::生成器<B>::静态检查默认(const 函数记录*);                                       \
  template void 生成::生成器<B>::静态记绑定(生成::绑定*, const 节点*);                                \
  template void 生成::生成器<B>::静态检查赋值(const 生成::绑定*, const 赋值节点*);
