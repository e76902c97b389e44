#include "middle/captures.h"

namespace 捕获分析 {

namespace {
void 加(名单& 名, std::string_view n) {
  if (!含(名, n)) 名.push_back(n);
}

void 找直属箭头(const 节点* n, 名单& 出) {
  if (n->种 == 节点种::LAMBDA) {
    const 节点* 体 = n->as<箭头节点>()->init;
    名单 用, 赋;
    收集标识符(体, 用);
    收集赋值(体, 赋);
    for (std::string_view x : 用)
      if (含(赋, x)) 加(出, x);
    return;
  }
  遍历子节点(n, [&](const 节点* c) { 找直属箭头(c, 出); });
}
}  // namespace

void 收集标识符(const 节点* n, 名单& 名) {
  if (!n) return;
  switch (n->种) {
    case 节点种::IDENT:
      return 加(名, n->as<字面节点>()->值);
    case 节点种::LAMBDA:
      return;
    case 节点种::ASSIGN:
      加(名, n->as<赋值节点>()->名);
      break;
    case 节点种::CALL: {
      auto* c = n->as<调用节点>();
      加(名, c->模块 && !c->模块->empty() ? *c->模块 : c->名);
      break;
    }
    default:
      break;
  }
  遍历子节点(n, [&](const 节点* c) { 收集标识符(c, 名); });
}

void 收集赋值(const 节点* n, 名单& 名) {
  if (!n) return;
  if (n->种 == 节点种::ASSIGN) 加(名, n->as<赋值节点>()->名);
  遍历子节点(n, [&](const 节点* c) { 收集赋值(c, 名); });
}

名单 按址捕获名(const 列<节点*>& 体) {
  名单 出;
  for (const 节点* s : 体) 找直属箭头(s, 出);
  return 出;
}

}  // namespace 捕获分析
