// Statements and indented blocks.
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "frontend/parser_messages.h"

namespace 消息 = 语法消息;

namespace {
// The same three spellings are tested in parser_toplevel.cpp. 分析 uses its own copy to route to
// 解析语句, which then asks this one, so a spelling added in one place must be added in both.
bool 是断点词(std::string_view s) { return s == "断点调试" || s == "调试断点" || s == "breakpoint"; }

// The type names whose zero value a declaration without initialiser gets.
bool 有零值(std::string_view t) {
  // Names are compared whole, so a type missing from this table needs an explicit initialiser.
  // 解析声明 rejects an empty type before it asks here.
  static constexpr std::string_view 表[] = {"整数", "数值", "浮点", "布尔", "字符串",
                                            "数组", "字典", "空值", "任意"};
  for (std::string_view s : 表)
    if (s == t) return true;
  return false;
}
}  // namespace

// Picks the parser by the first token. Some keywords are consumed here before the call (如果, 当, 循环,
// 尝试, 返回, 启动), while 解析声明, 解析选择, 解析跳转 and 解析解引用赋值 expect to find theirs still current. Cases
// ending in 报错此处 have no break, so they rely on it not returning.
节点* 语法器::解析语句() {
  const 词元& t = 当前();
  switch (t.种) {
    case 词种::CBLOCK:
      报错此处(消息::C块不在顶层);
    case 词种::AT: {
      const 词元& n = 看(1);
      if (n.种 == 词种::IDENT) {
        // At top level 分析 takes @C with a path and @外部 before it gets to statements, so meeting
        // them here normally means the code is inside a block.
        if (n.值 == "C" || n.值 == "外部") 报错此处(消息::C混合不在顶层);
        if (是断点词(n.值)) return 解析断点语句();
      }
      return 解析表达式起始();
    }
    case 词种::IDENT:
      // Tested before the look-ahead for "=", so that `let = 1` reports the renamed keyword and
      // not an assignment.
      if (t.值 == "让" || t.值 == "let") 报错此处(消息::已改名(t.值));
      // Shortcut for a name directly followed by "=". Compound operators and longer targets go
      // through 解析表达式起始.
      if (看(1).种 == 词种::OP_ASSIGN) return 解析简单赋值();
      return 解析表达式起始();
    case 词种::KW_VAR:
    case 词种::KW_CONST:
      return 解析声明();
    case 词种::OP_STAR:
      return 解析解引用赋值();
    case 词种::KW_GO:
      前进();
      return 解析启动();
    case 词种::KW_IF:
      前进();
      return 解析如果();
    case 词种::KW_SELECT:
      return 解析选择();
    case 词种::KW_TRY:
      前进();
      return 解析尝试();
    case 词种::KW_WHILE:
      前进();
      return 解析当();
    case 词种::KW_FOR:
      前进();
      return 解析循环();
    case 词种::KW_RETURN:
      前进();
      return 解析返回();
    case 词种::KW_BREAK:
    case 词种::KW_CONTINUE:
      return 解析跳转();
    case 词种::RB:
      报错此处(消息::多余右花括号);
    default:
      报错此处(消息::无法解析的语句(词法器::描述(t)));
  }
}

// @断点调试 / @调试断点 / @breakpoint, with an optional argument list: a call
// of the builtin 调试断点.
节点* 语法器::解析断点语句() {
  // The first step passes "@", the second returns the word itself, whose line both nodes take.
  前进();
  int 行 = 前进().行;
  auto* c = 定节点<调用节点>(行, 节点种::CALL);
  c->名 = 存("调试断点");
  if (接受(词种::LP)) c->参数 = 解析参数();
  规范化断点等级(c);
  收语句();
  auto* s = 定节点<表达式语句节点>(行, 节点种::EXPRSTMT);
  s->init = c;
  return s;
}

// A bare level word as the first of exactly two arguments becomes a string.
调用节点* 语法器::规范化断点等级(调用节点* 调用) {
  static constexpr std::string_view 等级[] = {"错误", "error", "警告", "warn", "warning",
                                              "信息", "info", "调试", "debug"};
  // The size is tested first, so 参数[0] is read only when it exists. With a single argument, as in
  // @断点调试(warn), the word remains an ordinary identifier.
  if (调用->参数.size() != 2 || 调用->参数[0]->种 != 节点种::IDENT) return 调用;
  文本 词 = 调用->参数[0]->as<字面节点>()->值;
  for (std::string_view w : 等级) {
    if (w == 词) {
      // The new string node replaces the identifier in its argument slot and keeps its line.
      auto* s = 定节点<字面节点>(调用->参数[0]->行, 节点种::STR);
      s->值 = 词;
      调用->参数[0] = s;
      break;
    }
  }
  return 调用;
}

// 变量 / 常量 name [type] [= value].
节点* 语法器::解析声明() {
  // Has to be read before the keyword is passed, since nothing afterwards tells 变量 from 常量.
  bool 常 = 是种(词种::KW_CONST);
  前进();
  const 词元& 名词 = 期望(词种::IDENT, "变量名");
  auto* v = 定节点<变量节点>(名词.行, 节点种::VAR);
  v->名 = 存(名词.值);
  v->常量 = 常;
  if (是种(词种::IDENT) || 是种(词种::KW_FUNC)) v->类型 = 参数类型名();
  if (接受(词种::OP_ASSIGN)) {
    v->init = 解析表达式();
  } else {
    // An absent type counts as empty. The order of the checks decides the message: 常量 x 整数 fails
    // for lack of a value, 变量 x for lack of a type, and 变量 x 整数 passes and gets a zero node.
    文本 类型 = v->类型.value_or(文本{});
    if (常) 报错此处(消息::常量必须初始化(名词.值));
    if (类型.empty()) 报错此处(消息::变量缺少类型(名词.值));
    if (!有零值(类型)) 报错此处(消息::类型无默认值(类型, 名词.值));
    v->init = 零值节点(*池_, 类型, 名词.行);
  }
  收语句();
  return v;
}

// Runs after 解析语句 has seen a name and "=", so both tokens are passed without a check. `op` is not
// set, which marks a plain assignment.
节点* 语法器::解析简单赋值() {
  const 词元& 名词 = 前进();
  前进();
  auto* a = 定节点<赋值节点>(名词.行, 节点种::ASSIGN);
  a->名 = 存(名词.值);
  a->init = 解析表达式();
  收语句();
  return a;
}

// A leading "*" commits the statement to an assignment: `*p` alone fails at the expected "=", and
// compound operators are not accepted here.
节点* 语法器::解析解引用赋值() {
  int 行 = 前进().行;
  auto* d = 定节点<解引用赋值节点>(行, 节点种::DREFASSIGN);
  d->cond = 解析表达式();
  期望(词种::OP_ASSIGN, "=");
  d->init = 解析表达式();
  收语句();
  return d;
}

// A statement that starts with an expression: an assignment to it, or a call.
节点* 语法器::解析表达式起始() {
  int 行 = 当前().行;
  节点* e = 解析表达式();
  std::optional<词种> op = 接受赋值号();
  if (op) {
    // Stays empty for plain "=", so consumers can tell `x = 1` from `x += 1` by whether `op` holds
    // a value.
    std::optional<词种> 复合;
    if (*op != 词种::OP_ASSIGN) 复合 = op;
    if (e->种 == 节点种::IDENT) {
      auto* a = 定节点<赋值节点>(行, 节点种::ASSIGN);
      a->名 = e->as<字面节点>()->值;
      a->op = 复合;
      a->init = 解析表达式();
      收语句();
      return a;
    }
    if (e->种 == 节点种::INDEX || e->种 == 节点种::MEMBER) {
      // The check applies when the receiver is a bare name found in 类表_. It runs before the
      // right-hand side is parsed, so the error is raised there and no node is built.
      if (e->种 == 节点种::MEMBER) {
        auto* m = e->as<成员节点>();
        if (m->init->种 == 节点种::IDENT) {
          文本 类名 = m->init->as<字面节点>()->值;
          auto it = 类表_.find(类名);
          if (it != 类表_.end())
            for (const 静态字段记录& s : it->second.静态字段)
              if (s.名 == m->名) {
                if (s.常量) 报错此处(消息::静态常量不能赋值(类名, m->名));
                break;
              }
        }
      }
      // Index and member targets share this node; the complete target expression goes into `cond`.
      auto* x = 定节点<索引赋值节点>(行, 节点种::IDXASSIGN);
      x->cond = e;
      x->op = 复合;
      x->init = 解析表达式();
      收语句();
      return x;
    }
    报错此处(消息::赋值目标);
  }
  if (e->种 != 节点种::CALL && e->种 != 节点种::DCALL) 报错此处(消息::表达式语句只能是调用);
  auto* s = 定节点<表达式语句节点>(行, 节点种::EXPRSTMT);
  s->init = e;
  收语句();
  return s;
}

// 启动 f(...), 启动 m.f(...), 启动 @m.f(...)
节点* 语法器::解析启动() {
  bool 有at = 接受(词种::AT);
  const 词元& 一 = 期望(词种::IDENT, "函数名");
  auto* g = 定节点<启动节点>(一.行, 节点种::GO);
  g->名 = 存(一.值);
  if (有at && !是种(词种::DOT)) 报错此处(消息::启动at须模块);
  if (接受(词种::DOT)) {
    const 词元& 二 = 期望(词种::IDENT, "函数名");
    // Tested ahead of the general 期望 below so that 启动 m.f without arguments gets the message that
    // names both parts.
    if (!是种(词种::LP)) 报错此处(消息::启动须有括号(一.值, 二.值));
    // The first name was stored as the function, so it must move to 模块 before 名 is overwritten:
    // for m.f, 名 goes from m to f and 模块 becomes m.
    g->模块 = g->名;
    g->名 = 存(二.值);
  }
  期望(词种::LP, "(");
  g->参数 = 解析参数();
  收语句();
  return g;
}

// With both clauses present the result is two nested nodes: an outer one carrying 最终, whose body
// is a block holding the inner 捕捉 one. The final block thereby covers the catch body as well as
// the protected one.
节点* 语法器::解析尝试() {
  int 行 = 当前().行;
  接受(词种::COLON);
  块节点* 保护 = 解析块();
  尝试节点* 内 = nullptr;
  if (接受(词种::KW_CATCH)) {
    内 = 定节点<尝试节点>(行, 节点种::TRY);
    内->then = 保护;
    内->名 = 存(期望(词种::IDENT, "错误变量名").值);
    接受(词种::COLON);
    内->els = 解析块();
  }
  if (接受(词种::KW_FINALLY)) {
    接受(词种::COLON);
    auto* 外 = 定节点<尝试节点>(行, 节点种::TRY);
    if (内) {
      auto* 包 = 定节点<块节点>(行, 节点种::BLOCK);
      节点* 一项 = 内;
      // `then` takes a block, so the inner node is wrapped in a one-element list from the pool.
      包->body = 池_->列自(&一项, 1);
      外->then = 包;
    } else {
      外->then = 保护;
    }
    外->fin = 解析块();
    return 外;
  }
  if (内) return 内;
  报错此处(消息::尝试需要子句);
}

节点* 语法器::解析如果() {
  auto* 首 = 新节点<如果节点>(节点种::IF);
  首->cond = 解析表达式();
  接受(词种::COLON);
  首->then = 解析块();
  // `尾` is the last link of the chain. For conditions a and b plus an else, the tree is IF(a) with
  // els = IF(b), whose els is the else block; `els` can therefore be either an IF or a block.
  如果节点* 尾 = 首;
  while (是种(词种::KW_ELIF)) {
    前进();
    auto* n = 新节点<如果节点>(节点种::IF);
    n->cond = 解析表达式();
    接受(词种::COLON);
    n->then = 解析块();
    尾->els = n;
    尾 = n;
  }
  if (接受(词种::KW_ELSE)) {
    接受(词种::COLON);
    尾->els = 解析块();
  }
  return 首;
}

节点* 语法器::解析返回() {
  auto* r = 新节点<返回节点>(节点种::RETURN);
  if (!是种(词种::NL) && !是种(词种::DEDENT) && !是种(词种::EOF_)) r->value = 解析表达式();
  收语句();
  return r;
}

节点* 语法器::解析跳转() {
  bool 跳出 = 是种(词种::KW_BREAK);
  int 行 = 当前().行;
  // 循环深_ is raised only around loop bodies. Testing before the keyword is passed puts the error on
  // the keyword itself.
  if (循环深_ == 0) 报错此处(跳出 ? 消息::跳出在循环外 : 消息::继续在循环外);
  前进();
  auto* n = 定节点<节点>(行, 跳出 ? 节点种::BREAK : 节点种::CONTINUE);
  收语句();
  return n;
}

节点* 语法器::解析当() {
  auto* w = 新节点<当节点>(节点种::WHILE);
  w->cond = 解析表达式();
  接受(词种::COLON);
  // Raised after the condition and lowered after the body; the two must stay paired, or 跳出 would
  // be accepted outside loops.
  ++循环深_;
  w->then = 解析块();
  --循环深_;
  return w;
}

// 循环 i 从 A 到 B (or i = A 到 B), 循环 x 在 容器.
节点* 语法器::解析循环() {
  const 词元& 变 = 期望(词种::IDENT, "循环变量名");
  if (接受(词种::KW_IN)) {
    auto* f = 定节点<遍历节点>(变.行, 节点种::FOREACH);
    f->名 = 存(变.值);
    f->init = 解析表达式();
    接受(词种::COLON);
    ++循环深_;
    f->then = 解析块();
    --循环深_;
    return f;
  }
  if (!接受(词种::KW_FROM) && !接受(词种::OP_ASSIGN)) 报错此处(消息::循环写法(词法器::描述(当前())));
  auto* f = 定节点<循环节点>(变.行, 节点种::FOR);
  f->名 = 存(变.值);
  f->start = 解析表达式();
  期望(词种::KW_TO, "到");
  f->end = 解析表达式();
  接受(词种::COLON);
  ++循环深_;
  f->then = 解析块();
  --循环深_;
  return f;
}

节点* 语法器::解析选择() {
  auto* s = 新节点<选择节点>(节点种::SELECT);
  前进();
  接受(词种::COLON);
  if (!接受(词种::NL) && !是种(词种::INDENT)) 报错此处(消息::选择后应缩进);
  跳换行();
  if (!是种(词种::INDENT)) 报错此处(消息::选择后应缩进发现(词法器::描述(当前())));
  前进();
  跳换行();
  // 暂存_ is one stack shared by all nesting levels. The mark separates this list from the entries
  // of enclosing ones, so counts are taken relative to it.
  size_t 起 = 暂存_.size();
  while (!是种(词种::DEDENT) && !是种(词种::EOF_)) {
    if (接受(词种::KW_ELSE)) {
      接受(词种::COLON);
      s->els = 解析块();
      跳换行();
      if (!是种(词种::DEDENT)) 报错此处(消息::否则须最后);
      break;
    }
    节点* 臂 = 解析选择臂();
    // Tested before the push: with eight arms stored, the ninth is refused.
    if (暂存_.size() - 起 == 8) 报错此处(消息::选择臂过多);
    暂存_.push_back(臂);
    跳换行();
  }
  接受(词种::DEDENT);
  if (暂存_.size() == 起 && !s->els) 报错此处(消息::选择至少一臂);
  s->臂 = 收列(起);
  return s;
}

节点* 语法器::解析选择臂() {
  const 词元& t = 当前();
  std::string_view 词 = t.值;
  if (t.种 != 词种::IDENT || (词 != "接收" && 词 != "接收状态" && 词 != "recvok" && 词 != "发送"))
    报错此处(消息::选择臂写法(词法器::描述(t)));
  auto* a = 定节点<臂节点>(t.行, 节点种::SELARM);
  a->发送 = 词 == "发送";
  a->接收状态 = 词 == "接收状态" || 词 == "recvok";
  前进();
  a->init = 解析表达式();
  if (a->发送) {
    期望(词种::COMMA, ",");
    a->value = 解析表达式();
  } else if (是种(词种::IDENT) && 当前().值 == "为") {
    前进();
    a->名 = 存(期望(词种::IDENT, "接收变量名").值);
  }
  接受(词种::COLON);
  a->then = 解析块();
  return a;
}

块节点* 语法器::解析块() {
  auto* b = 新节点<块节点>(节点种::BLOCK);
  接受(词种::NL);
  跳换行();
  if (!是种(词种::INDENT)) 报错此处(消息::应缩进开始新块(词法器::描述(当前())));
  前进();
  跳换行();
  size_t 起 = 暂存_.size();
  while (!是种(词种::DEDENT) && !是种(词种::EOF_)) {
    // Nested blocks push and collect on the same stack while the statement is parsed, so it is
    // added once they are finished.
    节点* s = 解析语句();
    暂存_.push_back(s);
    跳换行();
  }
  if (暂存_.size() == 起) 报错此处(消息::块不能为空);
  if (!接受(词种::DEDENT)) 报错此处(消息::块未正确结束(词法器::描述(当前())));
  b->body = 收列(起);
  return b;
}
