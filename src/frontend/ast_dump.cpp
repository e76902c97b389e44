// Node-kind ordinals, operator names, the return-value analysis and the AST
// dump (a debugging aid and the parser's test oracle).
#include <vector>

#include "frontend/parser.h"

namespace {
void 加(std::string& 出, std::initializer_list<std::string_view> parts) {
  for (std::string_view p : parts) 出 += p;
}
std::string 数(long n) { return std::to_string(n); }
}  // namespace

std::string 语法器::序号(节点种 k) {
  int i = static_cast<int>(k);
  return std::to_string(i < 有序号种数 ? i : -1);
}

std::string_view 语法器::运算符名(词种 op) {
  switch (op) {
    case 词种::OP_PLUS: return "+";
    case 词种::OP_MINUS: return "-";
    case 词种::OP_STAR: return "*";
    case 词种::OP_SLASH: return "/";
    case 词种::OP_PERCENT: return "%";
    case 词种::OP_LT: return "<";
    case 词种::OP_LE: return "<=";
    case 词种::OP_GT: return ">";
    case 词种::OP_GE: return ">=";
    case 词种::OP_EQ: return "==";
    case 词种::OP_NE: return "!=";
    case 词种::OP_ANDAND: return "与";
    case 词种::OP_OROR: return "或";
    default: return "?";
  }
}

// A RETURN with a value reachable through the keys init, value, cond, then,
// els, start, end and the lists body, 参数, 片, 臂; LAMBDA bodies are not
// entered and a TRY's fin is not among the keys.  The walk keeps its own
// stack: postfix chains and operator runs make trees of any depth.
bool 语法器::有返回值(const 节点* 根) {
  std::vector<const 节点*> 栈;
  auto 推 = [&](const 节点* c) {
    if (c) 栈.push_back(c);
  };
  auto 推列 = [&](const 列<节点*>& l) {
    for (const 节点* c : l) 推(c);
  };
  推(根);
  while (!栈.empty()) {
    const 节点* n = 栈.back();
    栈.pop_back();
    switch (n->种) {
      case 节点种::LAMBDA: break;
      case 节点种::RETURN:
        if (n->as<返回节点>()->value) return true;
        break;
      case 节点种::NOT: case 节点种::NEG: case 节点种::ADDR: case 节点种::DEREF:
      case 节点种::BNOT: case 节点种::SPREAD: case 节点种::PDEREF:
        推(n->as<一元节点>()->init);
        break;
      case 节点种::BIN: {
        auto* b = n->as<二元节点>();
        推(b->init);
        推(b->cond);
        break;
      }
      case 节点种::TPL: 推列(n->as<模板节点>()->片); break;
      case 节点种::ARRAY: case 节点种::DICT: 推列(n->as<列表节点>()->参数); break;
      case 节点种::CALL: 推列(n->as<调用节点>()->参数); break;
      case 节点种::MEMBER: 推(n->as<成员节点>()->init); break;
      case 节点种::INDEX: {
        auto* x = n->as<索引节点>();
        推(x->init);
        推(x->cond);
        break;
      }
      case 节点种::SLICE: {
        auto* x = n->as<切片节点>();
        推(x->init);
        推(x->value);
        推(x->cond);
        break;
      }
      case 节点种::DCALL: {
        auto* x = n->as<间接调用节点>();
        推(x->cond);
        推列(x->参数);
        break;
      }
      case 节点种::BLOCK: 推列(n->as<块节点>()->body); break;
      case 节点种::VAR: 推(n->as<变量节点>()->init); break;
      case 节点种::ASSIGN: 推(n->as<赋值节点>()->init); break;
      case 节点种::DREFASSIGN: {
        auto* x = n->as<解引用赋值节点>();
        推(x->init);
        推(x->cond);
        break;
      }
      case 节点种::IDXASSIGN: {
        auto* x = n->as<索引赋值节点>();
        推(x->init);
        推(x->cond);
        break;
      }
      case 节点种::EXPRSTMT: 推(n->as<表达式语句节点>()->init); break;
      case 节点种::IF: {
        auto* x = n->as<如果节点>();
        推(x->cond);
        推(x->then);
        推(x->els);
        break;
      }
      case 节点种::WHILE: {
        auto* x = n->as<当节点>();
        推(x->cond);
        推(x->then);
        break;
      }
      case 节点种::FOR: {
        auto* x = n->as<循环节点>();
        推(x->then);
        推(x->start);
        推(x->end);
        break;
      }
      case 节点种::FOREACH: {
        auto* x = n->as<遍历节点>();
        推(x->init);
        推(x->then);
        break;
      }
      case 节点种::TRY: {
        auto* x = n->as<尝试节点>();
        推(x->then);
        推(x->els);
        break;
      }
      case 节点种::GO: 推列(n->as<启动节点>()->参数); break;
      case 节点种::SELECT: {
        auto* x = n->as<选择节点>();
        推(x->els);
        推列(x->臂);
        break;
      }
      case 节点种::SELARM: {
        auto* x = n->as<臂节点>();
        推(x->init);
        推(x->value);
        推(x->then);
        break;
      }
      default: break;
    }
  }
  return false;
}

// ------------------------------------------------------------------ dump

void 语法器::缩进(std::string& 出, int 层) {
  if (层 > 0) 出.append(static_cast<size_t>(层) * 2, ' ');
}

void 语法器::转储块(const 节点* 块, int 层, std::string& 出) {
  缩进(出, 层);
  出 += "块\n";
  for (const 节点* s : 块->as<块节点>()->body) 转储语句(s, 层 + 1, 出);
}

void 语法器::转储语句(const 节点* n, int 层, std::string& 出) {
  switch (n->种) {
    case 节点种::BLOCK:
      转储块(n, 层, 出);
      return;
    case 节点种::VAR: {
      auto* v = n->as<变量节点>();
      缩进(出, 层);
      加(出, {v->常量 ? "常量 " : "变量 ", v->名});
      if (v->类型 && !v->类型->empty()) 加(出, {" ", *v->类型});
      出 += " =\n";
      转储表达式(v->init, 层 + 1, 出);
      return;
    }
    case 节点种::ASSIGN: {
      auto* a = n->as<赋值节点>();
      缩进(出, 层);
      加(出, {"赋值 ", a->名, " =\n"});
      转储表达式(a->init, 层 + 1, 出);
      return;
    }
    case 节点种::IF: {
      auto* x = n->as<如果节点>();
      缩进(出, 层);
      加(出, {"如果(第", 数(x->行), "行)\n"});
      转储表达式(x->cond, 层 + 1, 出);
      转储块(x->then, 层 + 1, 出);
      if (x->els) {
        缩进(出, 层);
        出 += "否则\n";
        if (x->els->种 == 节点种::BLOCK)
          转储块(x->els, 层 + 1, 出);
        else
          转储语句(x->els, 层 + 1, 出);
      }
      return;
    }
    case 节点种::WHILE: {
      auto* x = n->as<当节点>();
      缩进(出, 层);
      出 += "当\n";
      转储表达式(x->cond, 层 + 1, 出);
      转储块(x->then, 层 + 1, 出);
      return;
    }
    case 节点种::FOR: {
      auto* x = n->as<循环节点>();
      缩进(出, 层);
      加(出, {"循环 ", x->名, "\n"});
      转储表达式(x->start, 层 + 1, 出);
      转储表达式(x->end, 层 + 1, 出);
      转储块(x->then, 层 + 1, 出);
      return;
    }
    case 节点种::FOREACH: {
      auto* x = n->as<遍历节点>();
      缩进(出, 层);
      加(出, {"遍历 ", x->名, " 在\n"});
      转储表达式(x->init, 层 + 1, 出);
      转储块(x->then, 层 + 1, 出);
      return;
    }
    case 节点种::TRY: {
      auto* x = n->as<尝试节点>();
      缩进(出, 层);
      加(出, {"尝试(第", 数(x->行), "行)\n"});
      转储块(x->then, 层 + 1, 出);
      if (x->els) {
        缩进(出, 层);
        加(出, {"捕捉 ", x->名, "\n"});
        转储块(x->els, 层 + 1, 出);
      }
      if (x->fin) {
        缩进(出, 层);
        出 += "最终\n";
        转储块(x->fin, 层 + 1, 出);
      }
      return;
    }
    case 节点种::IDXASSIGN: {
      auto* x = n->as<索引赋值节点>();
      缩进(出, 层);
      加(出, {x->op ? "索引/成员(复合)赋值(第" : "索引/成员赋值(第", 数(x->行), "行)\n"});
      转储表达式(x->cond, 层 + 1, 出);
      转储表达式(x->init, 层 + 1, 出);
      return;
    }
    case 节点种::BREAK:
      缩进(出, 层);
      出 += "跳出\n";
      return;
    case 节点种::CONTINUE:
      缩进(出, 层);
      出 += "继续\n";
      return;
    case 节点种::RETURN: {
      auto* x = n->as<返回节点>();
      缩进(出, 层);
      出 += "返回\n";
      if (x->value) 转储表达式(x->value, 层 + 1, 出);
      return;
    }
    case 节点种::GO: {
      auto* x = n->as<启动节点>();
      缩进(出, 层);
      加(出, {"启动 ", x->名, "(", 数(static_cast<long>(x->参数.size())), " 参数)\n"});
      for (const 节点* a : x->参数) 转储表达式(a, 层 + 1, 出);
      return;
    }
    case 节点种::EXPRSTMT:
      缩进(出, 层);
      出 += "表达式语句\n";
      转储表达式(n->as<表达式语句节点>()->init, 层 + 1, 出);
      return;
    default:
      转储表达式(n, 层, 出);
      return;
  }
}

void 语法器::转储表达式(const 节点* n, int 层, std::string& 出) {
  缩进(出, 层);
  switch (n->种) {
    case 节点种::NIL:
      出 += "空值 nil\n";
      return;
    case 节点种::INT:
      加(出, {"整数 ", n->as<字面节点>()->值, "\n"});
      return;
    case 节点种::FLT:
      加(出, {"浮点 ", n->as<字面节点>()->值, "\n"});
      return;
    case 节点种::BOOL:
      出 += n->as<布尔节点>()->值 ? "布尔 真\n" : "布尔 假\n";
      return;
    case 节点种::STR:
      加(出, {"字符串 \"", n->as<字面节点>()->值, "\"\n"});
      return;
    case 节点种::IDENT:
      加(出, {"变量「", n->as<字面节点>()->值, "」\n"});
      return;
    case 节点种::TPL:
      加(出, {"模板(第", 数(n->行), "行)\n"});
      for (const 节点* p : n->as<模板节点>()->片) 转储表达式(p, 层 + 1, 出);
      return;
    case 节点种::BIN: {
      auto* b = n->as<二元节点>();
      加(出, {"二元 ", 运算符名(b->op), "(第", 数(b->行), "行)\n"});
      转储表达式(b->cond, 层 + 1, 出);
      转储表达式(b->init, 层 + 1, 出);
      return;
    }
    case 节点种::NOT:
      出 += "非\n";
      转储表达式(n->as<一元节点>()->init, 层 + 1, 出);
      return;
    case 节点种::NEG:
      出 += "负\n";
      转储表达式(n->as<一元节点>()->init, 层 + 1, 出);
      return;
    case 节点种::CALL: {
      auto* c = n->as<调用节点>();
      加(出, {"调用 ", c->名, "(", 数(static_cast<long>(c->参数.size())), " 参数,第", 数(c->行), "行)\n"});
      for (const 节点* a : c->参数) 转储表达式(a, 层 + 1, 出);
      return;
    }
    case 节点种::LAMBDA: {
      auto* f = n->as<箭头节点>();
      加(出, {"箭头函数(", 数(static_cast<long>(f->参数.size())), " 参数,第", 数(f->行), "行)\n"});
      for (文本 p : f->参数) {
        缩进(出, 层 + 1);
        加(出, {"参数 ", p, "\n"});
      }
      转储表达式(f->init, 层 + 1, 出);
      return;
    }
    case 节点种::DCALL: {
      auto* c = n->as<间接调用节点>();
      加(出, {"间接调用(", 数(static_cast<long>(c->参数.size())), " 参数,第", 数(c->行), "行)\n"});
      转储表达式(c->cond, 层 + 1, 出);
      for (const 节点* a : c->参数) 转储表达式(a, 层 + 1, 出);
      return;
    }
    case 节点种::ARRAY: {
      auto* a = n->as<列表节点>();
      加(出, {"数组(", 数(static_cast<long>(a->参数.size())), " 元素)\n"});
      for (const 节点* e : a->参数) 转储表达式(e, 层 + 1, 出);
      return;
    }
    case 节点种::DICT: {
      auto* d = n->as<列表节点>();
      size_t 数目 = d->参数.size();
      加(出, {"字典(", 数(static_cast<long>(数目 / 2)), " 对)\n"});
      for (size_t i = 0; i + 1 < 数目; i += 2) {
        转储表达式(d->参数[i], 层 + 1, 出);
        转储表达式(d->参数[i + 1], 层 + 1, 出);
      }
      return;
    }
    case 节点种::INDEX: {
      auto* x = n->as<索引节点>();
      加(出, {"索引(第", 数(x->行), "行)\n"});
      转储表达式(x->cond, 层 + 1, 出);
      转储表达式(x->init, 层 + 1, 出);
      return;
    }
    case 节点种::SLICE: {
      auto* x = n->as<切片节点>();
      加(出, {"切片(第", 数(x->行), "行)\n"});
      转储表达式(x->cond, 层 + 1, 出);
      if (x->init) 转储表达式(x->init, 层 + 1, 出);
      if (x->value) 转储表达式(x->value, 层 + 1, 出);
      return;
    }
    case 节点种::MEMBER: {
      auto* m = n->as<成员节点>();
      加(出, {"成员 .", m->名, "(第", 数(m->行), "行)\n"});
      转储表达式(m->init, 层 + 1, 出);
      return;
    }
    default:
      加(出, {"?节点 ", 序号(n->种), "\n"});
      return;
  }
}

std::string 语法器::转储(const 模块记录& m) {
  std::string 出;
  for (const 函数记录& f : m.函数) {
    加(出, {"函数 ", f.名, "(", 数(static_cast<long>(f.参数.size())), " 参数,第", 数(f.行), "行)\n"});
    for (const 节点* s : f.体()) 转储语句(s, 1, 出);
  }
  出 += "main\n";
  for (const 节点* s : m.语句) 转储语句(s, 1, 出);
  return 出;
}
