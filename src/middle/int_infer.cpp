/*
 * Works out which local names of a function hold only integers or only floats, and folds constant
 * integer subtrees in place. 准备 walks a body into a record of declarations, assignments,
 * exclusions and candidates. 求解 first believes every candidate an integer, then removes those a
 * definition contradicts and the names that relied on them. 求浮 takes the same record together with
 * the integer names, so it has to run after them, and shrinks its own set in a similar way.
 * Folding is separate: it rewrites node slots and shares a 折叠已见 between calls so that a node with
 * several parents is folded once.
 */
#include "middle/int_infer.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace 整推 {

namespace {

// The name a node binds or refers to by its 名 field, for the kinds other
// than VAR, FOR, ASSIGN, CALL and MEMBER.
std::optional<std::string_view> 绑定名(const 节点* n) {
  switch (n->种) {
    case 节点种::FOREACH: return n->as<遍历节点>()->名;
    case 节点种::TRY: return n->as<尝试节点>()->名;
    case 节点种::SELARM: return n->as<臂节点>()->名;
    case 节点种::GO: return n->as<启动节点>()->名;
    case 节点种::装饰槽: return n->as<槽节点>()->名;
    case 节点种::内部调用: return n->as<内部调用节点>()->名;
    case 节点种::内部函数值: return n->as<内部函数值节点>()->名;
    default: return std::nullopt;
  }
}

}  // namespace

// Gathers broadly on purpose of exclusion: literal texts go in beside names, because an extra
// entry can only cost a candidate, while a missed name could let a wrong one through.
void 收字符串(const 节点* 子树, 名集& 排除) {
  if (!子树) return;
  std::vector<const 节点*> 栈{子树};
  auto 加 = [&](std::string_view s) { 排除.emplace(s); };
  while (!栈.empty()) {
    const 节点* x = 栈.back();
    栈.pop_back();
    switch (x->种) {
      case 节点种::INT: case 节点种::FLT: case 节点种::STR: case 节点种::IDENT:
        加(x->as<字面节点>()->值);
        break;
      case 节点种::VAR: 加(x->as<变量节点>()->名); break;
      case 节点种::ASSIGN: 加(x->as<赋值节点>()->名); break;
      case 节点种::FOR: 加(x->as<循环节点>()->名); break;
      case 节点种::MEMBER: 加(x->as<成员节点>()->名); break;
      case 节点种::CALL: {
        auto* c = x->as<调用节点>();
        加(c->名);
        if (c->模块) 加(*c->模块);
        if (c->类) 加(*c->类);
        for (auto& e : c->命名参数) 加(e.键);
        break;
      }
      case 节点种::LAMBDA:
        for (std::string_view p : x->as<箭头节点>()->参数) 加(p);
        break;
      case 节点种::GO: {
        auto* g = x->as<启动节点>();
        if (g->模块) 加(*g->模块);
        break;
      }
      default: break;
    }
    // 绑定名 supplies the kinds the switch leaves out; for GO the switch adds just the module, and
    // the name comes from here.
    if (auto n = 绑定名(x)) 加(*n);
    遍历子节点(x, [&](const 节点* c) { 栈.push_back(c); });
  }
}

void 收集(std::span<节点* const> 体, std::vector<const 节点*>& 变量表, std::vector<const 节点*>& 赋值表,
          名集& 排除, const 全局判定& 是全局) {
  std::vector<const 节点*> 栈(体.begin(), 体.end());
  while (!栈.empty()) {
    const 节点* x = 栈.back();
    栈.pop_back();
    if (!x) continue;
    switch (x->种) {
      // Every name a lambda mentions is excluded, and the continue keeps its subtree out of this
      // walk, so the lambda's own declarations and assignments never land in the enclosing
      // function's tables.
      case 节点种::LAMBDA:
        收字符串(x, 排除);
        continue;
      case 节点种::ADDR:
        // Once its address is taken, a variable can change without an ASSIGN node, so the tables
        // could not show all its values.
        if (const 节点* o = x->as<一元节点>()->init; o && o->种 == 节点种::IDENT)
          排除.emplace(o->as<字面节点>()->值);
        break;
      case 节点种::VAR: case 节点种::FOR:
        // An empty 是全局 treats every declaration as local. A global is excluded because code
        // outside this body can assign it too.
        if (是全局 && 是全局(x))
          排除.emplace(x->种 == 节点种::VAR ? x->as<变量节点>()->名 : x->as<循环节点>()->名);
        else
          变量表.push_back(x);
        break;
      case 节点种::ASSIGN: 赋值表.push_back(x); break;
      default:
        // These names get their values from something other than a recorded definition, so nothing
        // in the tables could prove what they hold.
        if (auto n = 绑定名(x)) 排除.emplace(*n);
        break;
    }
    遍历子节点(x, [&](const 节点* c) { 栈.push_back(c); });
  }
}

推断记录 准备(const 函数记录& f, std::span<const std::string_view> 捕获, const 全局判定& 是全局) {
  推断记录 r;
  收集(std::span<节点* const>(f.体().begin(), f.体().size()), r.变量表, r.赋值表, r.排除, 是全局);
  std::vector<std::string_view> 整参;
  for (size_t i = 0; i < f.参数.size(); ++i) {
    // Only a parameter annotated 整数 can become a candidate; one beyond the end of 参数类型 counts as
    // unannotated and is excluded.
    if (i < f.参数类型.size() && f.参数类型[i] == "整数") 整参.push_back(f.参数[i]);
    else r.排除.emplace(f.参数[i]);
  }
  for (std::string_view c : 捕获) r.排除.emplace(c);
  名集 已列;
  // Must run after the walk, the parameters and the captures have filled 排除, which it tests.
  // Analysis goes by name and not by declaration: two variables called n in different blocks make
  // one candidate, and both must hold integers.
  auto 列入 = [&](std::string_view n) {
    std::string s(n);
    if (r.排除.count(s) || 已列.count(s)) return;
    已列.insert(s);
    r.候选.push_back(std::move(s));
  };
  for (std::string_view p : 整参) 列入(p);
  for (const 节点* v : r.变量表)
    列入(v->种 == 节点种::VAR ? v->as<变量节点>()->名 : v->as<循环节点>()->名);
  return r;
}

// Follows only operators whose result depends on their operands' types. For c = a + (b & d) it
// records an edge from a to c and none from b or d, since & gives an integer whatever they are.
void 记整依赖(const 节点* 式, std::string_view 定义名, 依赖表& 表) {
  std::vector<const 节点*> 栈{式};
  while (!栈.empty()) {
    const 节点* x = 栈.back();
    栈.pop_back();
    if (!x) continue;
    switch (x->种) {
      case 节点种::IDENT: 表[std::string(x->as<字面节点>()->值)].emplace_back(定义名); break;
      case 节点种::NEG: 栈.push_back(x->as<一元节点>()->init); break;
      case 节点种::BIN: {
        auto* b = x->as<二元节点>();
        if (!整规则::同整运算(b->op)) break;
        栈.push_back(b->cond);
        栈.push_back(b->init);
        break;
      }
      default: break;
    }
  }
}

整规则::整名表 求解(const 推断记录& 记) {
  // name -> still believed an integer
  std::unordered_map<std::string, bool> 映;
  for (const std::string& n : 记.候选)
    if (!记.排除.count(n)) 映.emplace(n, true);
  if (映.empty()) return {};
  整规则::整名表 假设;
  for (auto& [n, v] : 映) 假设.insert(n);

  auto 声明名 = [](const 节点* v) -> std::string_view {
    return v->种 == 节点种::VAR ? v->as<变量节点>()->名 : v->as<循环节点>()->名;
  };
  // Tells whether a declaration can contradict the integer belief. A FOR variable and a variable
  // annotated 整数 are accepted without looking at any expression.
  auto 计声明 = [](const 节点* v) {
    if (v->种 == 节点种::FOR) return false;
    const auto* d = v->as<变量节点>();
    return !(d->类型 && *d->类型 == "整数");
  };
  std::vector<std::string> 种子序;
  名集 种子;
  auto 播 = [&](std::string_view n) {
    if (种子.emplace(n).second) 种子序.emplace_back(n);
  };
  for (const 节点* v : 记.变量表) {
    if (!计声明(v)) continue;
    const std::string n(声明名(v));
    if (!映.count(n)) continue;
    // 假设 still holds every candidate, so a name seeded here fails through its own expression, not
    // through another candidate's fall.
    if (!整规则::静整(v->as<变量节点>()->init, 假设)) 播(n);
  }
  // whether an assignment keeps its name an integer (the map still all true)
  auto 保整 = [&](const 赋值节点* a) {
    if (!a->op) return 整规则::静整(a->init, 假设);
    const 词种 b = 整规则::复合运算(*a->op);
    // For += -= *= the old value is already believed an integer, so the right side decides.
    // Operators such as &= need no look at it, and /= fails both tests and seeds the name.
    if (整规则::同整运算(b)) return 整规则::静整(a->init, 假设);
    return 整规则::恒整运算(b);
  };
  for (const 节点* x : 记.赋值表) {
    auto* a = x->as<赋值节点>();
    const std::string n(a->名);
    if (!映.count(n) || 种子.count(n)) continue;
    if (!保整(a)) 播(n);
  }
  // Without a seed nothing can fall, so the whole assumption is already the answer.
  if (种子序.empty()) return 假设;

  依赖表 表;
  for (const 节点* v : 记.变量表) {
    if (!计声明(v)) continue;
    const std::string n(声明名(v));
    if (!映.count(n) || 种子.count(n)) continue;
    记整依赖(v->as<变量节点>()->init, n, 表);
  }
  for (const 节点* x : 记.赋值表) {
    auto* a = x->as<赋值节点>();
    const std::string n(a->名);
    if (!映.count(n) || 种子.count(n)) continue;
    // Only forms whose result depends on the right side get an edge; x %= y stays an integer even
    // if y falls.
    if (!a->op || 整规则::同整运算(整规则::复合运算(*a->op))) 记整依赖(a->init, n, 表);
  }
  // Spreads the failures. With a = 1.5 and c = a + 1, a is the seed, c passed the first test only
  // because a was assumed an integer, and the edge from a to c now removes it.
  std::vector<std::string> 工作(种子序);
  while (!工作.empty()) {
    std::string n = std::move(工作.back());
    工作.pop_back();
    auto it = 映.find(n);
    // A name may be queued several times; its false entry stops the repeat visit, which also ends
    // cycles such as a = b with b = a.
    if (it == 映.end() || !it->second) continue;
    it->second = false;
    auto d = 表.find(n);
    if (d == 表.end()) continue;
    for (const std::string& m : d->second) {
      auto j = 映.find(m);
      if (j != 映.end() && j->second) 工作.push_back(m);
    }
  }
  整规则::整名表 结果;
  for (const std::string& n : 记.候选) {
    auto it = 映.find(n);
    if (it != 映.end() && it->second) 结果.insert(n);
  }
  return 结果;
}

// ---------------------------------------------------------------- floats

bool 静浮(const 节点* n, const 整规则::整名表& 浮名, const 整规则::整名表& 整名) {
  // Each step of the walk spends one unit. Running out answers false, which loses a float name but
  // never admits a wrong one, and it also bounds the recursion depth.
  int 预算 = 64;
  // a float at every leaf the walk reaches, integers allowed beside a float
  auto 浮 = [&](auto& 自, const 节点* x) -> bool {
    if (预算-- <= 0 || !x) return false;
    switch (x->种) {
      case 节点种::FLT: {
        auto* f = x->as<字面节点>();
        // A literal whose text the parser declines, such as 1e1234567 with its seven exponent
        // digits, does not count as a float.
        return 浮点字面值(f->原文 ? *f->原文 : f->值).has_value();
      }
      case 节点种::IDENT: return 浮名.count(std::string(x->as<字面节点>()->值)) != 0;
      case 节点种::NEG: return 自(自, x->as<一元节点>()->init);
      case 节点种::BIN: {
        auto* b = x->as<二元节点>();
        if (b->op == 词种::OP_SLASH) return true;
        if (!整规则::同整运算(b->op)) return false;
        // An integer operand leaves the decision to the other one: with i in 整名, i * 2.5 is a
        // float, while i * 2 ends at an INT node and fails.
        if (整规则::静整(b->cond, 整名)) return 自(自, b->init);
        if (整规则::静整(b->init, 整名)) return 自(自, b->cond);
        return 自(自, b->cond) && 自(自, b->init);
      }
      default: return false;
    }
  };
  return 浮(浮, n);
}

整规则::整名表 求浮(const 推断记录& 记, const 整规则::整名表& 整名) {
  整规则::整名表 浮名;
  名集 不计;
  // A name that is also a FOR variable somewhere in the body takes loop values there, so none of
  // its declarations can make it a float name.
  for (const 节点* v : 记.变量表)
    if (v->种 == 节点种::FOR) 不计.emplace(v->as<循环节点>()->名);
  for (const 节点* v : 记.变量表) {
    if (v->种 != 节点种::VAR) continue;
    std::string n(v->as<变量节点>()->名);
    if (!记.排除.count(n) && !整名.count(n) && !不计.count(n)) 浮名.insert(std::move(n));
  }
  // each name's declarations and assignments, and the names whose defining
  // expressions read it through + - * and negation
  std::unordered_map<std::string, std::vector<const 节点*>> 定义;
  依赖表 表;
  for (const 节点* v : 记.变量表) {
    if (v->种 != 节点种::VAR) continue;
    std::string n(v->as<变量节点>()->名);
    if (!浮名.count(n)) continue;
    记整依赖(v->as<变量节点>()->init, n, 表);
    定义[std::move(n)].push_back(v);
  }
  for (const 节点* x : 记.赋值表) {
    std::string n(x->as<赋值节点>()->名);
    if (!浮名.count(n)) continue;
    // Compound assignments are recorded whatever their operator. A surplus edge costs only another
    // test below, because 皆浮 decides afresh.
    记整依赖(x->as<赋值节点>()->init, n, 表);
    定义[std::move(n)].push_back(x);
  }
  // whether a declaration or assignment gives a float, given 浮名
  auto 保浮 = [&](const 节点* x) {
    if (x->种 == 节点种::VAR) {
      auto* d = x->as<变量节点>();
      // Any annotation disqualifies the declaration, whatever type it names.
      return !d->类型 && 静浮(d->init, 浮名, 整名);
    }
    auto* a = x->as<赋值节点>();
    if (!a->op) return 静浮(a->init, 浮名, 整名);
    const 词种 b = 整规则::复合运算(*a->op);
    if (b == 词种::OP_SLASH) return true;
    // The variable itself is assumed a float, so the right side may be a float or an integer: x +=
    // 1 keeps x a float.
    return 整规则::同整运算(b) && (静浮(a->init, 浮名, 整名) || 整规则::静整(a->init, 整名));
  };
  auto 皆浮 = [&](const std::string& n) {
    // Every name asked about already has an entry in 定义, so this lookup inserts nothing and the
    // loop over 定义 below keeps valid iterators.
    for (const 节点* x : 定义[n])
      if (!保浮(x)) return false;
    return true;
  };
  // drop the names with a definition that may give another value, then the
  // names that relied on them, until none is left to drop
  std::vector<std::string> 工作;
  for (auto& [n, 列] : 定义)
    if (!皆浮(n)) 工作.push_back(n);
  // Erased after the scan, so the first round judges every name against the full set; the readers
  // of the erased names are judged again below.
  for (const std::string& n : 工作) 浮名.erase(n);
  while (!工作.empty()) {
    std::string n = std::move(工作.back());
    工作.pop_back();
    auto d = 表.find(n);
    if (d == 表.end()) continue;
    for (const std::string& m : d->second) {
      // A reader is retested instead of dropped outright, since it may not need the lost name:
      // after d /= a, d remains a float even when a has left the set.
      if (!浮名.count(m) || 皆浮(m)) continue;
      浮名.erase(m);
      工作.push_back(m);
    }
  }
  return 浮名;
}

// ---------------------------------------------------------------- folding

bool 折叠节点(节点*& 槽, 节点池& 池) {
  节点* n = 槽;
  std::optional<int64_t> v;
  if (n->种 == 节点种::BIN) {
    auto* b = n->as<二元节点>();
    auto l = 整规则::字面整(b->cond), r = 整规则::字面整(b->init);
    if (!l || !r) return false;
    v = 整规则::折叠整(b->op, *l, *r);
  } else if (n->种 == 节点种::NEG || n->种 == 节点种::BNOT) {
    auto i = 整规则::字面整(n->as<一元节点>()->init);
    if (!i) return false;
    // Complement cannot fail, but negating INT64_MIN would overflow, so v then stays empty and the
    // node is kept.
    if (n->种 == 节点种::BNOT) v = ~*i;
    else if (*i != INT64_MIN) v = 0 - *i;
  }
  if (!v) return false;
  auto* lit = 池.新<字面节点>(节点种::INT, n->行);
  // The digits are stored in the pool because the temporary string dies with this statement while
  // the literal lives on.
  lit->值 = 池.存(std::to_string(*v));
  槽 = lit;
  return true;
}

int 折叠字面树去重(节点*& 根, 折叠已见& 已见, 节点池& 池) {
  if (!根) return 0;
  // a slot and whether its node is to be folded now (its operands are done)
  struct 项 {
    // Points at the parent's own field so that a replacement shows in the parent; the field must
    // not move while the entry is on the stack.
    节点** 槽;
    bool 折;
  };
  std::vector<项> 栈{{&根, false}};
  int 数 = 0;
  while (!栈.empty()) {
    项 e = 栈.back();
    栈.pop_back();
    节点*& s = *e.槽;
    if (e.折) {
      // Kept because 折叠节点 overwrites the slot, and the record is keyed by the node that was
      // replaced.
      节点* 旧 = s;
      if (折叠节点(s, 池)) {
        bool 新 = false;
        节点*& 到 = 已见.已折.取(旧, 新);
        if (新) 到 = s;
        ++数;
      }
      continue;
    }
    // a node folded through another parent: this parent sees the literal too
    if (节点* const* f = 已见.已折.找(s); f && *f) {
      s = *f;
      continue;
    }
    // A node entered earlier but not folded stays as it is: its operands and its fold entry were
    // popped before the walk reached this second parent.
    if (!已见.已入.insert(s)) continue;
    const 节点种 k = s->种;
    // Pushed before the operands, so it is popped after them. In (1 + 2) * 3 the sum becomes 3
    // first, then the product becomes 9, and the count is 2.
    if (k == 节点种::BIN || k == 节点种::NEG || k == 节点种::BNOT) 栈.push_back({e.槽, true});
    遍历子槽(s, [&](节点*& c) { 栈.push_back({&c, false}); });
  }
  return 数;
}

int 折叠字面树(节点*& 根, 节点池& 池) {
  // A fresh record tracks sharing within this one tree; roots that share nodes with each other
  // need a common record instead.
  折叠已见 已见;
  return 折叠字面树去重(根, 已见, 池);
}

int 折叠列(std::span<节点*> 列, 折叠已见& 已见, 节点池& 池) {
  int 数 = 0;
  for (节点*& n : 列) 数 += 折叠字面树去重(n, 已见, 池);
  return 数;
}

int 折叠模块声明(载入模块& m, 折叠已见& 已见, 节点池& 池) {
  int 数 = 0;
  for (节点*& s : m.语句) {
    if (s && s->种 == 节点种::IDXASSIGN && s->as<索引赋值节点>()->类方法赋值) continue;
    数 += 折叠字面树去重(s, 已见, 池);
  }
  for (函数记录* f : m.函数)
    数 += 折叠列(std::span<节点*>(f->参数默认.begin(), f->参数默认.size()), 已见, 池);
  for (结构体记录* s : m.结构体) {
    数 += 折叠列(std::span<节点*>(s->默认.begin(), s->默认.size()), 已见, 池);
    数 += 折叠列(std::span<节点*>(s->初始化默认.begin(), s->初始化默认.size()), 已见, 池);
  }
  return 数;
}

// The runtime accepts an optional "-", digits with at most one point (at
// least one digit in all), an optional exponent with at least one digit, and
// rounds to nearest, ties to even, as strtod does.  Exponents of more than
// six digits are left to the runtime, which caps them.
std::optional<double> 浮点字面值(std::string_view 文) {
  // Checks the form by hand before converting: "1.", ".5" and "-2e+3" pass, while ".", "1e" and
  // "+1" give none.
  size_t i = 0, n = 文.size();
  auto 数字 = [&](size_t& k) {
    size_t a = k;
    while (k < n && 文[k] >= '0' && 文[k] <= '9') ++k;
    return k - a;
  };
  if (i < n && 文[i] == '-') ++i;
  size_t 位数 = 数字(i);
  if (i < n && 文[i] == '.') {
    ++i;
    位数 += 数字(i);
  }
  if (位数 == 0) return std::nullopt;
  if (i < n && (文[i] == 'e' || 文[i] == 'E')) {
    ++i;
    if (i < n && (文[i] == '-' || 文[i] == '+')) ++i;
    const size_t 指位 = 数字(i);
    if (指位 == 0 || 指位 > 6) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  // strtod needs a terminated string, which a view does not promise.
  const std::string s(文);
  char* 末 = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &末);
  // strtod follows the C locale's decimal point, so it may stop earlier than the scan above did;
  // the result is then none, not a truncated number.
  if (末 != s.c_str() + s.size()) return std::nullopt;
  return v;
}

}  // namespace 整推
