// Expressions: precedence climbing, prefix operators, postfix chains and
// primaries.
//
// The recursion that the nesting guard bounds (解析表达式 and 解析一元, at
// most 3000 open, each postfix link counted as one) goes through small frames
// only: operator runs are climbed on an explicit stack, postfix chains are a
// loop, and the larger primary forms live in functions of their own.
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "frontend/parser_messages.h"

namespace 消息 = 语法消息;

namespace {
constexpr int 嵌套上限 = 3000;
constexpr int 运算项上限 = 4096;
}  // namespace

节点* 语法器::解析表达式() {
  if (++表达式深_ > 嵌套上限) 报错此处(消息::嵌套过深);
  节点* n = 爬升(1);
  --表达式深_;
  return n;
}

节点* 语法器::解析一元() {
  if (++表达式深_ > 嵌套上限) 报错此处(消息::嵌套过深);
  节点* n = 解析一元内();
  --表达式深_;
  return n;
}

// Precedence climbing from the minimum level 最低.  Each frame stands for one
// activation of the climb: the right operand of an operator of level p is a
// climb at level p + 1, pushed instead of called.  Levels only grow upwards,
// so at most eleven frames are open.
节点* 语法器::爬升(int 最低) {
  struct 帧 {
    int 最低;
    节点* 左;
    int 项数;  // operands of the current same-level run
    int 级;    // level of that run
    二元节点* 待;
  };
  帧 栈[12];
  int 顶 = 0;
  栈[0] = {最低, 解析一元(), 1, 0, nullptr};
  for (;;) {
    帧& f = 栈[顶];
    const 词元& t = 当前();
    int p = 二元优先级(t.种);
    if (p == 0 || p < f.最低) {
      节点* 结果 = f.左;
      if (顶 == 0) return 结果;
      帧& 上 = 栈[--顶];
      上.待->init = 结果;
      上.左 = 上.待;
      上.待 = nullptr;
      continue;
    }
    if (p != f.级) {
      f.级 = p;
      f.项数 = 1;
    }
    if (++f.项数 > 运算项上限) 报错(t.位, 消息::运算项过多);
    词种 op = t.种 == 词种::KW_AND ? 词种::OP_ANDAND : t.种 == 词种::KW_OR ? 词种::OP_OROR : t.种;
    auto* b = 定节点<二元节点>(t.行, 节点种::BIN);
    前进();
    b->op = op;
    b->cond = f.左;
    f.待 = b;
    节点* 右首 = 解析一元();
    栈[++顶] = {p + 1, 右首, 1, 0, nullptr};
  }
}

节点* 语法器::解析一元内() {
  switch (当前().种) {
    case 词种::OP_BANG:
    case 词种::KW_NOT: {
      auto* n = 新节点<一元节点>(节点种::NOT);
      前进();
      n->init = 解析一元();
      return n;
    }
    case 词种::OP_MINUS: {
      int 行 = 前进().行;
      // The smallest integer: a minus before 9223372036854775808, bare or
      // inside balanced parentheses, is one INT literal.
      long n = 0;
      while (看(n).种 == 词种::LP) {
        ++n;
        if (表达式深_ + n > 嵌套上限) 报错此处(消息::嵌套过深);
      }
      if (看(n).种 == 词种::INTMINMAG) {
        bool 配 = true;
        for (long i = n + 1; i <= 2 * n; ++i)
          if (看(i).种 != 词种::RP) {
            配 = false;
            break;
          }
        if (配) {
          for (long i = 0; i < 2 * n + 1; ++i) 前进();
          auto* lit = 定节点<字面节点>(行, 节点种::INT);
          lit->值 = 存("-9223372036854775808");
          return lit;
        }
      }
      auto* neg = 定节点<一元节点>(行, 节点种::NEG);
      neg->init = 解析一元();
      return neg;
    }
    case 词种::OP_AMP: {
      int 行 = 前进().行;
      节点* e = 解析一元();
      if (e->种 != 节点种::IDENT) 报错此处(消息::取址非变量);
      auto* n = 定节点<一元节点>(行, 节点种::ADDR);
      n->init = e;
      模块_.取址名.置(e->as<字面节点>()->值, true);
      return n;
    }
    case 词种::OP_STAR:
    case 词种::OP_TILDE: {
      节点种 k = 是种(词种::OP_STAR) ? 节点种::DEREF : 节点种::BNOT;
      int 行 = 前进().行;
      auto* n = 定节点<一元节点>(行, k);
      n->init = 解析一元();
      return n;
    }
    default:
      return 解析后缀();
  }
}

// Every link of the chain counts against the nesting guard while the chain
// is parsed: the later walks recurse once per link.
节点* 语法器::解析后缀() {
  节点* 链 = 解析主();
  int 环数 = 0;
  for (;;) {
    const 词种 k = 当前().种;
    if (k == 词种::LBR || k == 词种::DOT || k == 词种::RETARROW || k == 词种::LP) {
      if (++表达式深_ > 嵌套上限) 报错此处(消息::嵌套过深);
      ++环数;
    }
    switch (k) {
      case 词种::LBR:
        链 = 解析下标(链);
        break;
      case 词种::DOT: {
        int 行 = 前进().行;
        const 词元& 名词 = 期望(词种::IDENT, "字段名");
        if (接受(词种::LP)) {
          auto* c = 定节点<调用节点>(行, 节点种::CALL);
          c->名 = 存(名词.值);
          c->接收 = 链;
          c->参数 = 解析参数();
          链 = c;
        } else {
          auto* m = 定节点<成员节点>(行, 节点种::MEMBER);
          m->名 = 存(名词.值);
          m->init = 链;
          链 = m;
        }
        break;
      }
      case 词种::RETARROW: {
        int 行 = 前进().行;
        const 词元& 名词 = 期望(词种::IDENT, "属性或方法名");
        auto* p = 定节点<一元节点>(行, 节点种::PDEREF);
        p->init = 链;
        if (接受(词种::LP)) {
          auto* c = 定节点<调用节点>(行, 节点种::CALL);
          c->名 = 存(名词.值);
          c->接收 = p;
          c->参数 = 解析参数();
          链 = c;
        } else {
          auto* m = 定节点<成员节点>(行, 节点种::MEMBER);
          m->名 = 存(名词.值);
          m->init = p;
          链 = m;
        }
        break;
      }
      case 词种::LP: {
        int 行 = 前进().行;
        auto* c = 定节点<间接调用节点>(行, 节点种::DCALL);
        c->cond = 链;
        c->参数 = 解析参数();
        链 = c;
        break;
      }
      default:
        表达式深_ -= 环数;
        return 链;
    }
  }
}

// "[" index "]" or "[" start ":" end "]" after the chain so far.
节点* 语法器::解析下标(节点* 链) {
  int 行 = 前进().行;
  if (接受(词种::COLON)) {
    auto* s = 定节点<切片节点>(行, 节点种::SLICE);
    s->cond = 链;
    if (!是种(词种::RBR)) s->value = 解析表达式();
    期望(词种::RBR, "]");
    return s;
  }
  节点* e = 解析表达式();
  if (接受(词种::COLON)) {
    auto* s = 定节点<切片节点>(行, 节点种::SLICE);
    s->cond = 链;
    s->init = e;
    if (!是种(词种::RBR)) s->value = 解析表达式();
    期望(词种::RBR, "]");
    return s;
  }
  auto* x = 定节点<索引节点>(行, 节点种::INDEX);
  x->cond = 链;
  x->init = e;
  期望(词种::RBR, "]");
  return x;
}

节点* 语法器::解析主() {
  const 词元& t = 当前();
  switch (t.种) {
    case 词种::INTMINMAG:
      报错此处(消息::最小整数幅值);
    case 词种::INT:
    case 词种::FLT:
    case 词种::STR: {
      节点种 k = t.种 == 词种::INT ? 节点种::INT : t.种 == 词种::FLT ? 节点种::FLT : 节点种::STR;
      auto* n = 新节点<字面节点>(k);
      n->值 = 存(t.值);
      if (t.种 == 词种::FLT) {
        if (auto 原 = 词表_.原文(t); !原.empty()) n->原文 = 存(原);
      }
      前进();
      return n;
    }
    case 词种::KW_TRUE:
    case 词种::KW_FALSE: {
      auto* n = 新节点<布尔节点>(节点种::BOOL);
      n->值 = t.种 == 词种::KW_TRUE;
      前进();
      return n;
    }
    case 词种::KW_NIL: {
      auto* n = 新节点<节点>(节点种::NIL);
      前进();
      return n;
    }
    case 词种::LP: return 解析括号();
    case 词种::TPLSTART: return 解析模板();
    case 词种::AT: return 解析at形式();
    case 词种::IDENT: return 解析标识符主();
    case 词种::LBR: return 解析数组();
    case 词种::LB: return 解析字典();
    case 词种::RB: 报错此处(消息::多余右花括号);
    default: 报错此处(消息::表达式应为(词法器::描述(t)));
  }
}

// "(": an arrow function with a parenthesised parameter list, or a
// parenthesised expression (which has no node of its own).
节点* 语法器::解析括号() {
  int 行 = 当前().行;
  if (试括号箭头()) return 新箭头(true, {}, 行);
  前进();
  节点* e = 解析表达式();
  期望(词种::RP, ")");
  return e;
}

节点* 语法器::解析模板() {
  int 行 = 前进().行;
  auto* n = 定节点<模板节点>(行, 节点种::TPL);
  size_t 起 = 暂存_.size();
  while (!是种(词种::TPLEND)) {
    if (是种(词种::TPLSTR)) {
      auto* s = 新节点<字面节点>(节点种::STR);
      s->值 = 存(当前().值);
      暂存_.push_back(s);
      前进();
    } else if (是种(词种::TPLXPRE)) {
      前进();
      节点* e = 解析表达式();
      暂存_.push_back(e);
      期望(词种::TPLXPRD, "}");
    } else {
      报错此处(消息::模板内容非法(词法器::描述(当前())));
    }
  }
  前进();
  n->片 = 收列(起);
  return n;
}

节点* 语法器::解析数组() {
  int 行 = 前进().行;
  auto* n = 定节点<列表节点>(行, 节点种::ARRAY);
  size_t 起 = 暂存_.size();
  if (!是种(词种::RBR)) {
    for (;;) {
      节点* e = 解析表达式();
      暂存_.push_back(e);
      if (!接受(词种::COMMA)) break;
      if (是种(词种::RBR)) break;
    }
  }
  期望(词种::RBR, "]");
  n->参数 = 收列(起);
  return n;
}

节点* 语法器::解析字典() {
  int 行 = 前进().行;
  auto* n = 定节点<列表节点>(行, 节点种::DICT);
  size_t 起 = 暂存_.size();
  if (!是种(词种::RB)) {
    for (;;) {
      节点* k = 解析表达式();
      暂存_.push_back(k);
      期望(词种::COLON, ":");
      节点* v = 解析表达式();
      暂存_.push_back(v);
      if (!接受(词种::COMMA)) break;
      if (是种(词种::RB)) break;
    }
  }
  期望(词种::RB, "}");
  n->参数 = 收列(起);
  return n;
}

// "@": directory embedding or a module-qualified reference.
节点* 语法器::解析at形式() {
  int 行 = 前进().行;
  if (是种(词种::IDENT) && 看(1).种 == 词种::LP && (当前().值 == "嵌入目录" || 当前().值 == "embed_dir")) {
    前进();
    前进();
    const 词元& 路径 = 期望(词种::STR, "嵌入目录的字符串字面量路径");
    if (路径.值.empty()) 报错(路径.位, 消息::嵌入路径为空);
    期望(词种::RP, ")");
    auto* d = 定节点<列表节点>(行, 节点种::DICT);
    模块_.资源.push_back(嵌入目录记录{存(路径.值), 路径.位, d});
    return d;
  }
  const 词元& M = 期望(词种::IDENT, "模块名或别名");
  期望(词种::DOT, ".");
  const 词元& N = 期望(词种::IDENT, "模块内的函数或结构体名");
  if (是种(词种::DOT) && 看(1).种 == 词种::IDENT && 看(2).种 == 词种::LP) {
    前进();
    const 词元& K = 前进();
    前进();
    auto* c = 定节点<调用节点>(行, 节点种::CALL);
    c->模块 = 存(M.值);
    c->类 = 存(N.值);
    c->名 = 存(K.值);
    c->atmod = true;
    c->参数 = 解析参数();
    return c;
  }
  if (接受(词种::LP)) {
    auto* c = 定节点<调用节点>(行, 节点种::CALL);
    c->模块 = 存(M.值);
    c->名 = 存(N.值);
    c->atmod = true;
    c->参数 = 解析参数();
    return c;
  }
  auto* id = 定节点<字面节点>(行, 节点种::IDENT);
  id->值 = 存(M.值);
  auto* m = 定节点<成员节点>(行, 节点种::MEMBER);
  m->init = id;
  m->名 = 存(N.值);
  m->atmod = true;
  return m;
}

// An identifier: qualified calls, named construction, the bare arrow
// x => …, a plain call or a name.
节点* 语法器::解析标识符主() {
  const 词元& t = 当前();
  int 行 = t.行;
  if (看(1).种 == 词种::DOT && 看(2).种 == 词种::IDENT) {
    if (看(3).种 == 词种::DOT && 看(4).种 == 词种::IDENT && 看(5).种 == 词种::LP) {
      前进();
      前进();
      const 词元& 类词 = 前进();
      前进();
      const 词元& 名词 = 前进();
      前进();
      auto* c = 定节点<调用节点>(行, 节点种::CALL);
      c->模块 = 存(t.值);
      c->类 = 存(类词.值);
      c->名 = 存(名词.值);
      c->参数 = 解析参数();
      return c;
    }
    if (看(3).种 == 词种::LP) {
      前进();
      前进();
      const 词元& 名词 = 前进();
      前进();
      auto* c = 定节点<调用节点>(行, 节点种::CALL);
      c->模块 = 存(t.值);
      c->名 = 存(名词.值);
      c->参数 = 解析参数();
      return c;
    }
  }
  前进();
  文本 名 = 存(t.值);
  if (是种(词种::LB)) return 解析命名构造(名, 行);
  if (接受(词种::ARROW)) return 新箭头(false, 名, 行);
  if (接受(词种::LP)) {
    auto* c = 定节点<调用节点>(行, 节点种::CALL);
    c->名 = 名;
    c->参数 = 解析参数();
    if (名 == "调试断点" || 名 == "断点" || 名 == "breakpoint") 规范化断点等级(c);
    return c;
  }
  auto* id = 定节点<字面节点>(行, 节点种::IDENT);
  id->值 = 名;
  return id;
}
