// The child fields of a node by their key names, as the lint and the field
// check read them: the single children init, cond, value and 接收, and the
// lists 参数 and 片.  Each walk picks the keys it visits and their order;
// a key the node's kind does not have is null or empty.
#pragma once
#include "frontend/ast.h"

struct 节点键 {
  const 节点* init = nullptr;
  const 节点* cond = nullptr;
  const 节点* value = nullptr;
  const 节点* 接收 = nullptr;
  列<节点*> 参数;
  列<节点*> 片;
  // The values of a named class construction, in source order.
  列<命名参数项> 命名参数;
};

inline 节点键 键视图(const 节点* n) {
  节点键 k;
  switch (n->种) {
    case 节点种::NOT: case 节点种::NEG: case 节点种::ADDR: case 节点种::DEREF:
    case 节点种::BNOT: case 节点种::SPREAD: case 节点种::PDEREF:
      k.init = n->as<一元节点>()->init;
      break;
    case 节点种::BIN: {
      auto* b = n->as<二元节点>();
      k.cond = b->cond;
      k.init = b->init;
      break;
    }
    case 节点种::TPL: k.片 = n->as<模板节点>()->片; break;
    case 节点种::ARRAY: case 节点种::DICT: k.参数 = n->as<列表节点>()->参数; break;
    case 节点种::CALL: {
      auto* c = n->as<调用节点>();
      k.接收 = c->接收;
      k.参数 = c->参数;
      k.命名参数 = c->命名参数;
      break;
    }
    case 节点种::MEMBER: k.init = n->as<成员节点>()->init; break;
    case 节点种::INDEX: {
      auto* x = n->as<索引节点>();
      k.cond = x->cond;
      k.init = x->init;
      break;
    }
    case 节点种::SLICE: {
      auto* x = n->as<切片节点>();
      k.cond = x->cond;
      k.init = x->init;
      k.value = x->value;
      break;
    }
    case 节点种::DCALL: {
      auto* x = n->as<间接调用节点>();
      k.cond = x->cond;
      k.参数 = x->参数;
      break;
    }
    case 节点种::内部调用: k.参数 = n->as<内部调用节点>()->参数; break;
    case 节点种::LAMBDA: k.init = n->as<箭头节点>()->init; break;
    case 节点种::VAR: k.init = n->as<变量节点>()->init; break;
    case 节点种::ASSIGN: k.init = n->as<赋值节点>()->init; break;
    case 节点种::DREFASSIGN: {
      auto* x = n->as<解引用赋值节点>();
      k.cond = x->cond;
      k.init = x->init;
      break;
    }
    case 节点种::IDXASSIGN: {
      auto* x = n->as<索引赋值节点>();
      k.cond = x->cond;
      k.init = x->init;
      break;
    }
    case 节点种::EXPRSTMT: k.init = n->as<表达式语句节点>()->init; break;
    case 节点种::IF: k.cond = n->as<如果节点>()->cond; break;
    case 节点种::WHILE: k.cond = n->as<当节点>()->cond; break;
    case 节点种::FOREACH: k.init = n->as<遍历节点>()->init; break;
    case 节点种::RETURN: k.value = n->as<返回节点>()->value; break;
    case 节点种::GO: k.参数 = n->as<启动节点>()->参数; break;
    case 节点种::SELARM: {
      auto* x = n->as<臂节点>();
      k.init = x->init;
      k.value = x->value;
      break;
    }
    default: break;
  }
  return k;
}

// The default-value expressions of a function's parameters, one per
// parameter (null: none).  A class's factory as the parser makes it carries
// none of its own: its parameters are the initialiser's, whose defaults the
// class record keeps (类 is that record, or null).
inline 列<节点*> 参数默认(const 函数记录& f, const 结构体记录* 类) {
  if (f.种 == 函数种::工厂 && f.参数默认.empty() && 类) return 类->初始化默认;
  return f.参数默认;
}
