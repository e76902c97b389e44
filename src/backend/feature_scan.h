// The feature scans of program generation that both back ends share.
#pragma once
#include "frontend/ast.h"

namespace 特征 {

// Whether the tree holds a print (打印 or print, not qualified, no receiver)
// of something other than string literals: the core value printer is
// emitted only then.  Nodes of kinds the back ends make themselves
// (ordinals 200 and above) are not entered.
inline bool 打印非字面(const 节点* n) {
  if (!n) return false;
  if (n->种 == 节点种::CALL) {
    auto* c = n->as<调用节点>();
    if ((c->名 == "打印" || c->名 == "print") && !c->接收 && !(c->模块 && !c->模块->empty()))
      for (节点* a : c->参数)
        if (a->种 != 节点种::STR) return true;
  }
  if (static_cast<int>(n->种) >= 200) return false;
  bool 有 = false;
  遍历子节点(n, [&](const 节点* c) {
    if (!有) 有 = 打印非字面(c);
  });
  return 有;
}

}  // namespace 特征
