// The field check's expression shapes and condition narrowing.
#include "middle/field_check.h"
#include "frontend/node_keys.h"

namespace 字段检查 {

namespace {

// Evaluates an expression to the shape of its value by recursing over its operands, and narrows
// dictionary shapes by a condition. Operands are visited even when the result stays unknown,
// because a visit can report and can change shared shapes. The two functions call each other: &&
// and || narrow by the left operand before the right one is evaluated, and narrowing evaluates the
// arguments of the test it recognises.
bool 是串形(const 形状* s) { return s && s->种 == 形种::字面量 && !s->是布尔; }

}  // namespace

形状* 字段分析器::表达式(模块项& m, 域& d, const 节点* n, int 深度, bool 报告) {
  if (!n) return nullptr;
  // A dictionary literal records its constant keys at any budget.
  if (n->种 == 节点种::DICT) {
    // With the budget spent the values become unknown but the keys stay, so a deeply nested
    // literal does not seem to lack them.
    形状* r = 池_.新字典();
    const 列<节点*>& 项 = n->as<列表节点>()->参数;
    for (size_t i = 0; i + 1 < 项.size(); i += 2) {
      形状* v = nullptr;
      if (深度 > 0) {
        表达式(m, d, 项[i], 深度 - 1, 报告);
        v = 表达式(m, d, 项[i + 1], 深度 - 1, 报告);
      }
      // Only a string written in place counts as a known key; a computed one could add any key, so
      // it opens the dictionary.
      if (项[i] && 项[i]->种 == 节点种::STR)
        r->字段.置(项[i]->as<字面节点>()->值, v);
      else
        r->开放 = true;
    }
    return r;
  }
  if (深度 <= 0) return nullptr;
  switch (n->种) {
    case 节点种::STR: return 池_.新串(n->as<字面节点>()->值);
    case 节点种::BOOL: return 池_.新布尔(n->as<布尔节点>()->值);
    case 节点种::INT:
    case 节点种::FLT:
    case 节点种::NIL: return nullptr;
    case 节点种::NOT: {
      const int t = 已知真假(表达式(m, d, n->as<一元节点>()->init, 深度 - 1, 报告));
      return t >= 0 ? 池_.新布尔(t == 0) : nullptr;
    }
    case 节点种::IDENT: return 名字(m, d, n->as<字面节点>()->值, 深度);
    case 节点种::MEMBER: {
      auto* x = n->as<成员节点>();
      形状* o = 表达式(m, d, x->init, 深度 - 1, 报告);
      return 字段(m, o, x->名, n->行, 报告);
    }
    case 节点种::INDEX: {
      auto* x = n->as<索引节点>();
      形状* c = 表达式(m, d, x->cond, 深度 - 1, 报告);
      形状* i = 表达式(m, d, x->init, 深度 - 1, 报告);
      if (!c) return nullptr;
      if (c->种 == 形种::字典 || c->种 == 形种::实例) {
        if (是串形(i)) return 字段(m, c, i->串, n->行, 报告);
        // An unknown key may select any of the held values, and later changes through the result
        // are not tracked, so all of them are opened.
        开放容器字段(c, 形深);
        return nullptr;
      }
      return c->种 == 形种::数组 ? c->元素 : nullptr;
    }
    case 节点种::ARRAY: {
      形状* 元素 = nullptr;
      bool 无元素 = true;
      for (const 节点* e : n->as<列表节点>()->参数) {
        if (e && (e->种 == 节点种::INT || e->种 == 节点种::FLT || e->种 == 节点种::STR ||
                  e->种 == 节点种::BOOL || e->种 == 节点种::NIL)) {
          元素 = nullptr;
          无元素 = false;
          continue;
        }
        形状* s = 表达式(m, d, e, 深度 - 1, 报告);
        // The first shape is taken as it is, since joining it with the initial null would open it.
        // For [1, {"a": 2}] the 1 has already cleared the flag, so the dictionary is joined with
        // null and opened.
        if (无元素) {
          元素 = s;
          无元素 = false;
        } else {
          元素 = 合并(池_, 元素, s, 形深);
        }
      }
      return 池_.新数组(元素, 无元素);
    }
    case 节点种::CALL:
    case 节点种::DCALL:
    case 节点种::内部调用:
    case 节点种::GO: return 调用表达式(m, d, n, 深度, 报告);
    case 节点种::LAMBDA: {
      auto* f = n->as<箭头节点>();
      if (报告) {
        域 内 = 复制域(d);
        for (文本 p : f->参数) 内.置(p, nullptr);
        const 节点* 体 = f->init;
        if (体 && 体->种 == 节点种::BLOCK) {
          std::vector<形状*> 返回;
          语句(m, 内, 体, 返回, true, 0);
        } else {
          表达式(m, 内, 体, 深度 - 1, true);
        }
      }
      形状* s = 池_.新(形种::函数);
      s->声明.箭 = f;
      s->模块 = &m;
      // Later rebinding in the enclosing scope does not reach this copy, but changes to the shared
      // shapes do.
      s->捕获 = std::make_unique<域>(复制域(d));
      return s;
    }
    case 节点种::BIN: {
      auto* x = n->as<二元节点>();
      const bool 与 = x->op == 词种::OP_ANDAND, 或 = x->op == 词种::OP_OROR;
      形状* 左 = 表达式(m, d, x->cond, 深度 - 1, 报告);
      if (与 || 或) {
        const int t = 已知真假(左);
        if ((与 && t == 0) || (或 && t == 1)) return 左;  // the right operand never runs
        // The right operand of && runs only if the left held, that of || only if it failed, so 与
        // doubles as the expected outcome.
        条件字段(m, d, x->cond, 与, 深度 - 1);
      }
      形状* 右 = 表达式(m, d, x->init, 深度 - 1, 报告);
      if ((x->op == 词种::OP_EQ || x->op == 词种::OP_NE) && 左 && 右 && 左->种 == 形种::字面量 &&
          右->种 == 形种::字面量 && 左->是布尔 == 右->是布尔) {
        const bool 同 = 左->是布尔 ? 左->真 == 右->真 : 左->串 == 右->串;
        // For "a" != "b", 同 is false and the operator test is false; the two agree, so the result
        // is true.
        return 池_.新布尔(同 == (x->op == 词种::OP_EQ));
      }
      if (与 || 或) {
        const int tr = 已知真假(右);
        // A known left operand that did not decide the result leaves it to the right one: true &&
        // false gives tr 0, hence false.
        if (已知真假(左) >= 0 && tr >= 0) return 池_.新布尔(tr == 1);
      }
      if (x->op == 词种::OP_PLUS && 左 && 右 && 左->种 == 形种::数组 && 右->种 == 形种::数组)
        return 合并(池_, 左, 右, 形深);
      return nullptr;
    }
    case 节点种::ADDR:
      开放(表达式(m, d, n->as<一元节点>()->init, 深度 - 1, 报告), 形深);
      return nullptr;
    default: {
      // Other kinds: their operands are checked, their value is unknown.
      const 节点键 k = 键视图(n);
      for (const 节点* c : {k.cond, k.init, k.value}) 表达式(m, d, c, 深度 - 1, 报告);
      for (const 节点* c : k.参数) 表达式(m, d, c, 深度 - 1, 报告);
      return nullptr;
    }
  }
}

// What a condition implies where the code that follows runs: a 包含 test of
// a constant key that must hold there adds the key to the dictionary shape.
void 字段分析器::条件字段(模块项& m, 域& d, const 节点* n, bool 成立, int 深度) {
  if (深度 <= 0 || !n) return;
  switch (n->种) {
    case 节点种::NOT: 条件字段(m, d, n->as<一元节点>()->init, !成立, 深度 - 1); return;
    case 节点种::BIN: {
      auto* x = n->as<二元节点>();
      // A true && means both sides held and a false || means both failed; the other outcomes do
      // not tell which side decided.
      if ((x->op == 词种::OP_ANDAND && 成立) || (x->op == 词种::OP_OROR && !成立)) {
        条件字段(m, d, x->cond, 成立, 深度 - 1);
        条件字段(m, d, x->init, 成立, 深度 - 1);
      }
      return;
    }
    case 节点种::CALL: {
      auto* c = n->as<调用节点>();
      if (!成立 || c->名 != "包含" || (c->模块 && !c->模块->empty()) || m.函数.contains("包含")) return;
      if (c->参数.size() != 2) return;
      // Reporting is off because the callers have already evaluated the whole condition with their
      // own setting.
      形状* 容 = 表达式(m, d, c->参数[0], 深度 - 1, false);
      形状* 键 = 表达式(m, d, c->参数[1], 深度 - 1, false);
      // A key already present keeps its shape; overwriting it with null would lose what is known.
      if (容 && 容->种 == 形种::字典 && 是串形(键) && !容->字段.含(键->串)) 容->字段.置(键->串, nullptr);
      return;
    }
    default: return;
  }
}

}  // namespace 字段检查
