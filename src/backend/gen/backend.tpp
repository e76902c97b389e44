// Module globals and the reads and writes of named bindings.
#pragma once
#include <string>

#include "backend/gen/generator.h"
#include "backend/globals.h"
#include "middle/messages.h"
#include "support/compile_error.h"

namespace 生成 {

template <class 后端>
void 生成器<后端>::预分配全局() {
  模块全局区::预分配<后端, 作用域表, 绑定类>(后());
}

// The value pair of a binding: a global pair, a frame slot, a heap cell
// whose address the slot's payload holds, or a parameter above the frame.
template <class 后端>
void 生成器<后端>::生成读名(const 绑定* b) {
  if (!b) throw 编译错误(std::string(生成消息::读未定义变量));
  后端& B = 后();
  switch (b->类) {
    case 绑定类::全局: B.值取自全局(b->偏); return;
    case 绑定类::槽: B.槽取值(b->偏); return;
    case 绑定类::引用: B.值取自槽址(b->偏); return;
    case 绑定类::参: B.槽取值(16 + 16 * b->位); return;
  }
}

template <class 后端>
void 生成器<后端>::生成写名(const 绑定* b) {
  后端& B = 后();
  switch (b->类) {
    case 绑定类::全局: B.值存全局(b->偏); return;
    case 绑定类::槽: B.槽存值(b->偏); return;
    case 绑定类::引用: B.值存到槽址(b->偏); return;
    case 绑定类::参: B.槽存值(16 + 16 * b->位); return;
  }
}

}  // namespace 生成

// The bindings family's members, instantiated once per target.
#define TOVIK_GEN_BACKEND(B)                                \
  template void 生成::生成器<B>::预分配全局();              \
  template void 生成::生成器<B>::生成读名(const 绑定*);     \
  template void 生成::生成器<B>::生成写名(const 绑定*);
