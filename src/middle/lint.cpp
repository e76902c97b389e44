// The lint: one analyser per module records declarations and uses in nested
// scopes, walks statement lists for reachability, and reports what was never
// used once the whole module has been seen.
#include "middle/lint.h"

#include <algorithm>
#include <cstdio>

#include "middle/check_messages.h"
#include "frontend/node_keys.h"
#include "support/compile_error.h"
#include "support/console.h"

namespace 静态检查 {
namespace 消息 = 检查消息;

namespace {

// Exit bits of a statement or a statement list.
constexpr int 通过 = 1;
// A result can carry several bits: an if that returns in one branch and falls through in the other
// gives 返回位 | 通过, which is 3.
constexpr int 返回位 = 2;
constexpr int 跳出位 = 4;
constexpr int 继续位 = 8;
constexpr int 抛出位 = 16;
constexpr int 带出位 = 返回位 | 抛出位;  // what a loop lets out of its body

// An unqualified call to one of these, standing as a statement, ends with 抛出位 in place of 通过, so
// what follows it is unreachable.
constexpr std::string_view 抛出内置[] = {"抛出", "抛出对象", "原错误", "throw", "throwobj"};

bool 豁免(std::string_view 名) { return 名.empty() || 名 == "本" || 名[0] == '_' || 名[0] == '#'; }

}  // namespace

std::string 验证忽略(std::string_view 列表) {
  if (列表.empty()) return std::string(消息::忽略为空);
  // Pieces are taken exactly: an empty one or one with blanks is no category.
  for (;;) {
    const size_t 逗号 = 列表.find(',');
    // With no comma left, the piece is the whole remainder. A trailing comma leaves an empty
    // piece, which is still checked.
    const std::string_view 片 = 列表.substr(0, 逗号);
    if (std::find(std::begin(消息::类别), std::end(消息::类别), 片) == std::end(消息::类别))
      return 消息::未知类别(片);
    if (逗号 == std::string_view::npos) return "";
    列表.remove_prefix(逗号 + 1);
  }
}

std::string 警告文本(const 警告记录& w) { return 消息::警告行(w.路径, w.行, w.类别, w.消息); }

// ---------------------------------------------------------------- the record

静态分析器::静态分析器(const 载入模块& 模块, const std::vector<std::string>& 忽略)
    : 模块_(模块), 作用域_(1), 忽略_(忽略) {}

void 静态分析器::提示(std::string_view 类别, int 行, std::string 文) {
  if (std::find(忽略_.begin(), 忽略_.end(), 类别) != 忽略_.end()) return;
  警告_.push_back({类别, 行, std::move(文), 模块_.路径});
}

void 静态分析器::声明(std::string_view 名, int 行, std::string_view 类别) {
  域& 内 = 作用域_.back();
  // The first declaration in a scope wins; a repeat adds no record, so one name is reported at
  // most once per scope.
  if (内.contains(名)) return;
  // Scopes hold pointers to these records, so 绑定_ must keep its elements in place as it grows.
  // Closing a scope drops the name but not the record, which the final report still needs.
  绑定记录& b = 绑定_.emplace_back(绑定记录{名, 行, 类别, 豁免(名)});
  内.emplace(名, &b);
}

void 静态分析器::使用(std::string_view 名) {
  // Searches from the innermost scope and marks only the first match, so a shadowed outer variable
  // stays unused. A name declared nowhere is ignored.
  for (auto it = 作用域_.rbegin(); it != 作用域_.rend(); ++it) {
    auto f = it->find(名);
    if (f != it->end()) {
      f->second->使用 = true;
      return;
    }
  }
}

void 静态分析器::推域() { 作用域_.emplace_back(); }
void 静态分析器::闭域() { 作用域_.pop_back(); }

// A type annotation marks the name it starts with: a module alias for m.T.
void 静态分析器::使用类型(std::string_view 类型) {
  if (类型.empty()) return;
  使用(类型.substr(0, 类型.find('.')));
}

void 静态分析器::参数表(const 列<文本>& 名, const 列<文本>& 类型, int 行, std::string_view 返回类型,
                        std::string_view 变参元素类型) {
  for (size_t i = 0; i < 名.size(); ++i) {
    if (i < 类型.size()) 使用类型(类型[i]);
    声明(名[i], 行, 消息::未用变量类);
  }
  使用类型(返回类型);
  使用类型(变参元素类型);
}

void 静态分析器::参数(const 函数记录& f) { 参数表(f.参数, f.参数类型, f.行, f.返回类型, f.变参元素类型); }

void 静态分析器::参数(const 箭头节点& f) {
  参数表(f.参数, f.参数类型, f.行, f.返回类型.value_or(文本{}), f.变参元素类型);
}

// ---------------------------------------------------------------- expressions

// Marks every name the expression uses.  An explicit stack keeps long
// operator chains off the call stack; lambdas are analysed in place, each in
// a scope of its own.
void 静态分析器::表达式(const 节点* 根) {
  std::vector<const 节点*> 栈{根};
  while (!栈.empty()) {
    const 节点* n = 栈.back();
    栈.pop_back();
    if (!n) continue;
    switch (n->种) {
      case 节点种::IDENT: 使用(n->as<字面节点>()->值); continue;
      case 节点种::LAMBDA: {
        auto* f = n->as<箭头节点>();
        推域();
        参数(*f);
        // A block body is walked as a statement, but its exit bits are dropped: a return inside
        // the lambda does not leave the statement around it.
        if (f->init && f->init->种 == 节点种::BLOCK)
          语句(f->init, false);
        else
          表达式(f->init);
        闭域();
        continue;
      }
      case 节点种::CALL: {
        auto* c = n->as<调用节点>();
        // A call m.f() uses the alias m; a plain f() may call a local variable that holds a
        // function, so f itself is marked.
        使用(c->模块 && !c->模块->empty() ? *c->模块 : c->名);
        break;
      }
      case 节点种::GO: {
        auto* g = n->as<启动节点>();
        使用(g->模块 && !g->模块->empty() ? *g->模块 : g->名);
        break;
      }
      default: break;
    }
    // The order of the children does not matter, since marking a use twice changes nothing and
    // each lambda opens and closes its scope within one step.
    const 节点键 k = 键视图(n);
    for (const 节点* c : {k.init, k.cond, k.value, k.接收})
      if (c) 栈.push_back(c);
    for (const 节点* c : k.参数) 栈.push_back(c);
    for (const 命名参数项& e : k.命名参数) 栈.push_back(e.值);
    for (const 节点* c : k.片) 栈.push_back(c);
  }
}

// ----------------------------------------------------------------- statements

int 静态分析器::列表(std::span<节点* const> 语句表, bool 顶层) {
  int 出口 = 通过;
  bool 已报 = false;
  for (const 节点* s : 语句表) {
    const bool 可达 = (出口 & 通过) != 0;
    // Only the first unreachable statement of a list is reported, not each one after it.
    if (!可达 && !已报) {
      提示(消息::不可达类, s->行, std::string(消息::不可达));
      已报 = true;
    }
    // Unreachable statements are still walked so that the names they use count as used, but their
    // exits do not join the list's result.
    const int 本 = 语句(s, 顶层);
    // The statement's own bits replace the old fall-through. For "if c return" followed by
    // "return", the value goes from 1 to 3 and then to 2.
    if (可达) 出口 = (出口 & ~通过) | 本;
  }
  return 出口;
}

int 静态分析器::语句(const 节点* n, bool 顶层) {
  if (!n) return 通过;
  switch (n->种) {
    case 节点种::BLOCK: {
      推域();
      auto& body = n->as<块节点>()->body;
      const int r = 列表({body.begin(), body.end()}, false);
      闭域();
      return r;
    }
    case 节点种::VAR: {
      auto* v = n->as<变量节点>();
      使用类型(v->类型.value_or(文本{}));
      // Walked before the name is declared, so a use of the same name in the initialiser marks an
      // outer variable.
      表达式(v->init);
      // Top-level variables were declared before the walk.  No declaration
      // here carries a visibility word, so none is exempt as public.
      if (!顶层) 声明(v->名, v->行, 消息::未用变量类);
      return 通过;
    }
    case 节点种::ASSIGN: {
      // A plain assignment does not mark its target, so a variable that is written but never read
      // is reported.
      auto* a = n->as<赋值节点>();
      if (a->op) 使用(a->名);  // a compound assignment reads the variable
      表达式(a->init);
      return 通过;
    }
    case 节点种::IF: {
      auto* x = n->as<如果节点>();
      表达式(x->cond);
      const int 然 = 语句(x->then, false);
      // Without an else the condition may be false, and control passes on.
      if (!x->els) return 然 | 通过;
      return 然 | 语句(x->els, false);
    }
    case 节点种::FOR:
    case 节点种::FOREACH: {
      const 节点* 体;
      std::string_view 名;
      if (n->种 == 节点种::FOR) {
        auto* x = n->as<循环节点>();
        表达式(x->start);
        表达式(x->end);
        体 = x->then;
        名 = x->名;
      } else {
        auto* x = n->as<遍历节点>();
        表达式(x->init);
        体 = x->then;
        名 = x->名;
      }
      // Opened after the bounds or the collection were walked, so they cannot refer to the loop
      // variable.
      推域();
      声明(名, n->行, 消息::未用变量类);
      const int b = 语句(体, false);
      闭域();
      // The body may run zero times, so the loop can fall through. Break and continue end at this
      // loop and are masked out.
      return (b & 带出位) | 通过;
    }
    case 节点种::WHILE: {
      auto* x = n->as<当节点>();
      表达式(x->cond);
      const int b = 语句(x->then, false);
      const bool 恒真 = x->cond && x->cond->种 == 节点种::BOOL && x->cond->as<布尔节点>()->值;
      // Only the literal true counts as endless. Without a break, such a loop is left by return or
      // raise alone, and with neither the result is 0, so whatever follows is unreachable.
      if (恒真 && !(b & 跳出位)) return b & 带出位;
      return (b & 带出位) | 通过;
    }
    case 节点种::SELECT: {
      auto* x = n->as<选择节点>();
      // Starts at 0 and not at 通过, so the select falls through only if one of its arms or the else
      // does.
      int r = 0;
      for (const 节点* a : x->臂) {
        auto* 臂 = a->as<臂节点>();
        表达式(臂->init);
        表达式(臂->value);
        推域();
        if (!臂->名.empty()) 声明(臂->名, 臂->行, 消息::未用变量类);
        r |= 语句(臂->then, false);
        闭域();
      }
      if (x->els) r |= 语句(x->els, false);
      return r;
    }
    case 节点种::TRY: {
      auto* x = n->as<尝试节点>();
      int r = 语句(x->then, false);
      if (x->els) {
        推域();
        声明(x->名, x->行, 消息::未用变量类);
        // The handler takes over the body's raise, and its own exits are added even when the body
        // shows no raise: a body that raises and a handler that returns give 2.
        r = (r & ~抛出位) | 语句(x->els, false);
        闭域();
      }
      if (x->fin) {
        const int f = 语句(x->fin, false);
        // A finally block that cannot fall through replaces every earlier exit. One that can adds
        // only its other bits, since the earlier exit then resumes: a returning body with a plain
        // finally still gives 返回位.
        if (!(f & 通过)) r = 0;
        r |= f & ~通过;
      }
      return r;
    }
    case 节点种::RETURN: 表达式(n->as<返回节点>()->value); return 返回位;
    case 节点种::BREAK: return 跳出位;
    case 节点种::CONTINUE: return 继续位;
    case 节点种::DECORATE:
      for (const 节点* d : n->as<装饰节点>()->装饰器) 表达式(d);
      return 通过;
    default: break;
  }
  表达式(n);
  if (n->种 == 节点种::EXPRSTMT) {
    const 节点* e = n->as<表达式语句节点>()->init;
    if (e && e->种 == 节点种::CALL) {
      auto* c = e->as<调用节点>();
      if ((!c->模块 || c->模块->empty()) &&
          std::find(std::begin(抛出内置), std::end(抛出内置), c->名) != std::end(抛出内置))
        return 抛出位;
    }
  }
  return 通过;
}

// ------------------------------------------------------------------- a module

std::vector<警告记录>& 静态分析器::分析() {
  // Imports are declared ahead of the top-level variables, so a variable with an import's name
  // adds no record and the import's category stays.
  for (const 导入项& 项 : 模块_.导入) {
    const 引入记录& r = *项.记录;
    if (r.别名 && !r.别名->empty()) 声明(*r.别名, r.行, 消息::未用引入类);
    if (r.只)
      for (文本 名 : *r.只) 声明(名, r.行, 消息::未用引入类);
  }
  // All top-level variables are declared before any statement is walked, so a lambda may use one
  // that is declared further down.
  for (const 节点* s : 模块_.语句)
    if (s->种 == 节点种::VAR) 声明(s->as<变量节点>()->名, s->行, 消息::未用变量类);
  列表(模块_.语句, true);

  for (const 函数记录* f : 模块_.函数) {
    作用域_.resize(1);
    const 结构体记录* 类 = nullptr;
    // A factory's parameter defaults are looked up together with the class it builds, so that
    // class has to be found first.
    if (f->种 == 函数种::工厂)
      for (const 结构体记录* s : 模块_.结构体)
        if (s->名 == f->类工厂) 类 = s;
    // Defaults are walked before the parameter scope opens, so a name in them marks a module-level
    // binding and never a parameter.
    for (const 节点* d : 参数默认(*f, 类)) 表达式(d);
    推域();
    参数(*f);
    列表({f->体().begin(), f->体().end()}, false);
    闭域();
  }
  作用域_.resize(1);

  for (const 结构体记录* s : 模块_.结构体) {
    使用类型(s->父模块);
    使用类型(s->父);
    // The field types this module writes: the class's own declarations (an
    // inherited field's type belongs to the parent's declaration).
    for (const auto& [名, 类型] : s->自身字段.类型) 使用类型(类型);
    for (const 节点* d : s->默认) 表达式(d);
  }

  // Has to come last, since a use in any function, default or class may lie far from the
  // declaration.
  for (const 绑定记录& b : 绑定_) {
    if (b.使用) continue;
    提示(b.类别, b.行, b.类别 == 消息::未用引入类 ? 消息::未用引入(b.名) : 消息::未用变量(b.名));
  }
  return 警告_;
}

// ------------------------------------------------------------------ the entry

void 检查(const std::vector<载入模块*>& 模块序, const std::optional<静态检查选项>& 选项, const 写错误& 写) {
  if (!选项) return;
  std::vector<警告记录> 全部;
  for (const 载入模块* m : 模块序) {
    if (m->是标准库()) continue;
    静态分析器 a(*m, 选项->忽略);
    // The warnings are moved out because the analyser that owns them is destroyed at the end of
    // this iteration.
    for (警告记录& w : a.分析()) 全部.push_back(std::move(w));
  }
  const 写错误& 出 = 写 ? 写 : 写错误(写标准错误行);
  for (const 警告记录& w : 全部) 出(警告文本(w));
  // Strict mode throws only after every warning of every module has been written.
  if (选项->严格 && !全部.empty()) throw 编译错误(消息::严格失败(全部.size()));
}

}  // namespace 静态检查
