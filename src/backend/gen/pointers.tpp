// Stores through a pointer: *p = v.
#pragma once
#include "support/abi.h"
#include "backend/gen/generator.h"

namespace 生成 {

// The pointer is evaluated and tested before the value; it waits in a slot
// of its own, so the value's code cannot move the target.  Both words are
// written only once the value is complete.
template <class 后端>
void 生成器<后端>::生成指针存(const 解引用赋值节点* n) {
  后端& B = 后();
  const int64_t S = 分配槽();
  B.生成值(n->cond);
  B.标不等跳(生成abi::标_指针, "rt类型错");
  B.槽存值(S);
  B.生成值(n->init);
  B.值存到槽址(S);
}

}  // namespace 生成

// The pointer family's members, instantiated once per target.
#define TOVIK_GEN_POINTERS(B) template void 生成::生成器<B>::生成指针存(const 解引用赋值节点*);
