// The field check's walk: calls (forms, builtins with known effects, user
// functions analysed at their call sites), construction, writes, statements
// with their scope merges, and the driver over every user module.
#include <algorithm>

#include "middle/field_check.h"
#include "frontend/node_keys.h"

namespace 字段检查 {

namespace {

constexpr int 式预算 = 48;       // the expression budget of a statement
constexpr int 语句层限 = 96;     // statements deeper than this are skipped
constexpr int 调用层限 = 12;     // nested function analyses
constexpr int 循环预演层限 = 8;   // enclosing loops up to which a loop body gets its silent pass
constexpr long 推断上限 = 200000;  // statements analysed in the whole run

constexpr std::string_view 无效果内置[] = {"打印", "打印错误", "输出", "类型", "长度", "包含",
                                          "键",   "值",       "编码JSON", "是", "转字符串", "删除"};

bool 是串形(const 形状* s) { return s && s->种 == 形种::字面量 && !s->是布尔; }
bool 是(const 形状* s, 形种 k) { return s && s->种 == k; }

// A class whose parent the parser could not inherit from (one of another
// module, or one declared later in the file), directly or further up: its
// record lacks the inherited fields and initialiser until class lowering
// completes it, so nothing is known of its objects.
bool 待完善(const 结构体记录* st) {
  for (int 步 = 0; st && !st->父.empty() && 步 < 256; ++步) {
    const 结构体记录* p = st->父结构;
    if (!p || !st->父模块.empty() || p->模块 != st->模块 || p->行 > st->行) return true;
    st = p;
  }
  return false;
}

// The class a factory constructs, or null.
const 结构体记录* 工厂类(const 模块项& m, const 函数记录& f) {
  if (f.种 != 函数种::工厂) return nullptr;
  auto c = m.类.find(f.类工厂);
  return c == m.类.end() ? nullptr : c->second;
}

void 全开放(const std::vector<形状*>& 形) {
  for (形状* s : 形) 开放(s, 形深);
}

// Removes a key from a set when the scope ends, also when an error passes.
struct 键守 {
  std::unordered_set<std::string>& 集;
  const std::string& 键;
  键守(std::unordered_set<std::string>& s, const std::string& k) : 集(s), 键(k) { 集.insert(键); }
  ~键守() { 集.erase(键); }
};

}  // namespace

// -------------------------------------------------------------------- calls

// Builtins called by bare name whose effect on shapes is known.  False when
// the name is not decided here.
bool 字段分析器::内置效果(std::string_view 名, const std::vector<形状*>& A, 形状*& 结果) {
  const size_t n = A.size();
  结果 = nullptr;
  if (名 == "取" && n >= 2) {
    if (是(A[0], 形种::字典)) {
      if (是串形(A[1])) {
        if (形状* const* f = A[0]->字段.找(A[1]->串)) {
          结果 = *f;
          return true;
        }
        if (!A[0]->开放 && n >= 3) {
          结果 = A[2];
          return true;
        }
      } else {
        开放容器字段(A[0], 形深);
      }
    }
    if (n >= 3) 开放(A[2], 形深);
    return true;
  }
  if (名 == "追加" && n >= 2) {
    if (是(A[0], 形种::数组)) {
      形状* a = A[0];
      for (size_t i = 1; i < n; ++i) {
        if (a->空) {
          a->元素 = A[i];
          a->空 = false;
        } else {
          a->元素 = 合并(池_, a->元素, A[i], 形深);
        }
      }
    }
    return true;
  }
  if (名 == "键" && n == 1) {
    结果 = 池_.新数组(nullptr, false);
    return true;
  }
  if (名 == "值" && n == 1) {
    if (是(A[0], 形种::字典)) {
      形状* 元素 = nullptr;
      bool 空 = true;
      for (const auto& [k, v] : A[0]->字段) {
        if (空) {
          元素 = v;
          空 = false;
        } else {
          元素 = 合并(池_, 元素, v, 形深);
        }
      }
      结果 = 池_.新数组(元素, 空);
    }
    return true;
  }
  if (名 == "弹出" && n == 1) {
    if (是(A[0], 形种::数组)) 结果 = A[0]->元素;
    return true;
  }
  return std::find(std::begin(无效果内置), std::end(无效果内置), 名) != std::end(无效果内置);
}

形状* 字段分析器::调用表达式(模块项& m, 域& d, const 节点* n, int 深度, bool 报告) {
  列<节点*> 参数;
  std::string_view 名, 模块, 类;
  const 节点* 接收 = nullptr;
  const 调用节点* 调 = nullptr;
  if (n->种 == 节点种::CALL) {
    调 = n->as<调用节点>();
    参数 = 调->参数;
    名 = 调->名;
    模块 = 调->模块.value_or(文本{});
    类 = 调->类.value_or(文本{});
    接收 = 调->接收;
  } else if (n->种 == 节点种::GO) {
    auto* g = n->as<启动节点>();
    参数 = g->参数;
    名 = g->名;
    模块 = g->模块.value_or(文本{});
  } else if (n->种 == 节点种::内部调用) {
    auto* c = n->as<内部调用节点>();
    参数 = c->参数;
    名 = c->名;
    模块 = c->模块;
  } else {
    参数 = n->as<间接调用节点>()->参数;
  }

  std::vector<形状*> 实参;
  实参.reserve(参数.size());
  bool 展开 = false;
  for (const 节点* a : 参数) {
    if (a && a->种 == 节点种::SPREAD) {
      展开 = true;
      实参.push_back(表达式(m, d, a->as<一元节点>()->init, 深度 - 1, 报告));
    } else {
      实参.push_back(表达式(m, d, a, 深度 - 1, 报告));
    }
  }
  // A named class construction whose entries are not bound to parameters:
  // its values are checked, and nothing is known of the object.
  if (调 && 调->有命名参数) {
    for (const 命名参数项& e : 调->命名参数) 实参.push_back(表达式(m, d, e.值, 深度 - 1, 报告));
    全开放(实参);
    return nullptr;
  }

  形状* 被调 = nullptr;
  if (n->种 == 节点种::DCALL) {
    被调 = 表达式(m, d, n->as<间接调用节点>()->cond, 深度 - 1, 报告);
  } else if (n->种 == 节点种::内部调用) {
    // A call that class lowering made: the function of the named module.
    if (模块项* const* e = 模块表_.找(模块)) 被调 = 声明值(**e, 名);
  } else if (接收) {
    被调 = 字段(m, 表达式(m, d, 接收, 深度 - 1, 报告), 名, n->行, 报告);
  } else if (!模块.empty()) {
    形状* 模形 = 名字(m, d, 模块, 深度 - 1);
    if (!类.empty()) 模形 = 字段(m, 模形, 类, n->行, 报告);
    被调 = 字段(m, 模形, 名, n->行, 报告);
  } else {
    形状* 结果;
    if (内置效果(名, 实参, 结果)) return 结果;
    被调 = 名字(m, d, 名, 深度 - 1);
  }

  if (展开) {
    全开放(实参);
    if (被调) 开放(被调->接收, 形深);
    return nullptr;
  }
  if (被调 && 被调->种 == 形种::类) return 构造实例(被调, 调 && 调->原始构造, 实参, 深度, 报告);
  if (被调 && 被调->种 == 形种::函数) return 调用函数(被调, 实参, 报告);
  全开放(实参);
  return nullptr;
}

// A call of a known function: its body analysed anew with this call's
// argument shapes bound to its parameters.
形状* 字段分析器::调用函数(形状* 函形, const std::vector<形状*>& 实参, bool 报告) {
  const 函数记录* f = 函形->声明.函;
  const 箭头节点* l = 函形->声明.箭;
  模块项& 模 = *函形->模块;
  std::vector<形状*> 参 = 实参;
  if (函形->接收 && l && l->隐式本.value_or(false)) 参.insert(参.begin(), 函形->接收);
  // An overload dispatcher runs one of several declarations; which one is
  // not followed here.
  if (f && f->重载) {
    全开放(参);
    return nullptr;
  }
  const std::string 键 = 模.名 + ":" + (f ? std::string(f->名) : std::string("匿名")) + ":" +
                         std::to_string(f ? f->行 : l->行);
  // Also given up: a call met while the same function's parameters are
  // bound, so that a cycle through default values ends.
  if (调用深_ >= 调用层限 || 进行_.contains(键) || 绑定中_.contains(键) || 推断数_ > 推断上限) {
    全开放(参);
    return nullptr;
  }
  const bool 可缓存 = !函形->捕获 && std::all_of(参.begin(), 参.end(), [](形状* s) { return !s; });
  if (可缓存)
    if (auto c = 函缓存_.find(键); c != 函缓存_.end()) return 复制(池_, c->second, 形深);

  域 被调域 = 函形->捕获 ? 复制域(*函形->捕获) : 域{};
  {
    键守 守(绑定中_, 键);
    const 列<文本>& 名表 = f ? f->参数 : l->参数;
    const bool 变参 = f ? f->变参 : l->变参;
    const 列<节点*> 默认 = f ? 参数默认(*f, 工厂类(模, *f)) : 列<节点*>{};
    for (size_t i = 0; i < 名表.size(); ++i) {
      被调域.置(名表[i], nullptr);
      if (变参 && i + 1 == 名表.size()) {
        形状* 元素 = nullptr;
        for (size_t j = i; j < 参.size(); ++j) 元素 = j == i ? 参[j] : 合并(池_, 元素, 参[j], 形深);
        被调域.置(名表[i], 池_.新数组(元素, i >= 参.size()));
      } else if (i < 参.size()) {
        形状* s = 参[i];
        被调域.置(名表[i], s && s->种 == 形种::字面量 && s->是布尔 ? nullptr : s);
      } else if (f && i < 默认.size() && 默认[i]) {
        被调域.置(名表[i], 表达式(模, 被调域, 默认[i], 式预算, 报告));
      }
    }
  }

  std::vector<形状*> 返回;
  {
    键守 守(进行_, 键);
    ++调用深_;
    struct 降 {
      int& 深;
      ~降() { --深; }
    } 降层{调用深_};
    if (f) {
      语句列(模, 被调域, {f->体().begin(), f->体().end()}, 返回, 报告, 0);
    } else if (l->init && l->init->种 != 节点种::BLOCK) {
      返回.push_back(表达式(模, 被调域, l->init, 式预算, 报告));
    } else {
      语句(模, 被调域, l->init, 返回, 报告, 0);
    }
  }

  形状* 结果 = nullptr;
  for (size_t i = 0; i < 返回.size(); ++i) 结果 = i == 0 ? 返回[0] : 合并(池_, 结果, 返回[i], 形深);
  if (可缓存) 函缓存_.try_emplace(键, 复制(池_, 结果, 形深));
  return 结果;
}

// A new object: the factory's call unless the construction is the raw one
// inside it, else the declared fields from the arguments and defaults.
形状* 字段分析器::构造实例(形状* 类形, bool 原始构造, const std::vector<形状*>& 实参, int 深度, bool 报告) {
  const 结构体记录* st = 类形->结构;
  模块项& 模 = *类形->模块;
  if (待完善(st)) {
    全开放(实参);
    return nullptr;
  }
  const 函数记录* 工厂 = nullptr;
  if (auto f = 模.函数.find(st->工厂); !st->工厂.empty() && f != 模.函数.end()) 工厂 = f->second;
  if (!原始构造 && 工厂) return 调用函数(新函数形(工厂, &模), 实参, 报告);
  形状* r = 池_.新(形种::实例);
  r->结构 = st;
  r->模块 = &模;
  for (size_t i = 0; i < st->字段.size(); ++i) {
    形状* s = nullptr;
    if (i < 实参.size()) {
      s = 实参[i];
    } else if (i < st->默认.size()) {
      域 空域;
      s = 表达式(模, 空域, st->默认[i], 深度 - 1, 报告);
    }
    r->字段.置(st->字段[i], s);
  }
  return r;
}

// ------------------------------------------------------------------- writes

void 字段分析器::写字段(模块项& m, 域& d, const 节点* t, 形状* 值, bool 报告) {
  if (!t) return;
  形状* 基 = nullptr;
  std::string_view 键;
  bool 已知键 = false;
  if (t->种 == 节点种::MEMBER) {
    基 = 表达式(m, d, t->as<成员节点>()->init, 式预算, 报告);
    键 = t->as<成员节点>()->名;
    已知键 = true;
  } else if (t->种 == 节点种::INDEX) {
    基 = 表达式(m, d, t->as<索引节点>()->cond, 式预算, 报告);
    形状* i = 表达式(m, d, t->as<索引节点>()->init, 式预算, 报告);
    if (是串形(i)) {
      键 = i->串;
      已知键 = true;
    }
  }
  if (!基) return;
  switch (基->种) {
    case 形种::字典:
    case 形种::实例:
    case 形种::类:
      if (已知键) {
        // A constant written becomes a known field of unknown value.
        写形状(基, 键, 是(值, 形种::字面量) ? nullptr : 值, 形深);
      } else if (基->种 == 形种::字典) {
        写入开放(基, 形深);
        忘值(基, 形深);
      }
      return;
    case 形种::数组:
      if (基->空) {
        基->元素 = 值;
        基->空 = false;
      } else {
        基->元素 = 合并(池_, 基->元素, 值, 形深);
      }
      return;
    default: return;
  }
}

// --------------------------------------------------------------- statements

void 字段分析器::合并域(域& 目标, const 域& 一, const 域& 二) {
  for (auto& [名, v] : 目标) {
    形状* const* a = 一.找(名);
    形状* const* b = 二.找(名);
    v = 合并(池_, a ? *a : nullptr, b ? *b : nullptr, 形深);
  }
}

bool 字段分析器::语句列(模块项& m, 域& d, std::span<节点* const> 表, std::vector<形状*>& 返回, bool 报告,
                      int 层) {
  if (层 > 语句层限) return true;
  for (const 节点* s : 表)
    if (!语句(m, d, s, 返回, 报告, 层 + 1)) return false;
  return true;
}

bool 字段分析器::语句(模块项& m, 域& d, const 节点* n, std::vector<形状*>& 返回, bool 报告, int 层) {
  if (层 > 语句层限 || !n) return true;
  ++推断数_;
  switch (n->种) {
    case 节点种::BLOCK: {
      auto& body = n->as<块节点>()->body;
      return 语句列(m, d, {body.begin(), body.end()}, 返回, 报告, 层 + 1);
    }
    case 节点种::VAR: {
      auto* v = n->as<变量节点>();
      形状* s = 表达式(m, d, v->init, 式预算, 报告);
      d.置(v->名, s);
      return true;
    }
    case 节点种::ASSIGN: {
      auto* a = n->as<赋值节点>();
      形状* s = 表达式(m, d, a->init, 式预算, 报告);
      d.置(a->名, s);
      return true;
    }
    case 节点种::IDXASSIGN: {
      auto* x = n->as<索引赋值节点>();
      形状* v = 表达式(m, d, x->init, 式预算, 报告);
      写字段(m, d, x->cond, v, 报告);
      return true;
    }
    case 节点种::GO: 表达式(m, d, n, 式预算, 报告); return true;
    case 节点种::RETURN:
      返回.push_back(表达式(m, d, n->as<返回节点>()->value, 式预算, 报告));
      return false;
    case 节点种::IF: {
      auto* x = n->as<如果节点>();
      const int t = 已知真假(表达式(m, d, x->cond, 式预算, 报告));
      if (t == 1) return 语句(m, d, x->then, 返回, 报告, 层 + 1);
      if (t == 0) return 语句(m, d, x->els, 返回, 报告, 层 + 1);
      域 然域 = 复制域(d), 否域 = 复制域(d);
      条件字段(m, 然域, x->cond, true, 式预算);
      const bool 然 = 语句(m, 然域, x->then, 返回, 报告, 层 + 1);
      条件字段(m, 否域, x->cond, false, 式预算);
      const bool 否 = 语句(m, 否域, x->els, 返回, 报告, 层 + 1);
      if (然 && 否)
        合并域(d, 然域, 否域);
      else if (然)
        合并域(d, 然域, 然域);
      else if (否)
        合并域(d, 否域, 否域);
      return 然 || 否;
    }
    case 节点种::WHILE:
    case 节点种::FOR:
    case 节点种::FOREACH: return 循环语句(m, d, n, 返回, 报告, 层);
    case 节点种::TRY: return 尝试语句(m, d, n, 返回, 报告, 层);
    case 节点种::SELECT: return 选择语句(m, d, n, 返回, 报告, 层);
    default: {
      const 节点键 k = 键视图(n);
      for (const 节点* c : {k.init, k.cond, k.value}) 表达式(m, d, c, 式预算, 报告);
      return true;
    }
  }
}

// A loop body in two passes: a silent one, a widening of its scope, and one
// that reports; then the scope before the loop joined with the one after.
bool 字段分析器::循环语句(模块项& m, 域& d, const 节点* n, std::vector<形状*>& 返回, bool 报告, int 层) {
  形状* 容 = nullptr;
  std::string_view 名;
  const 节点* 体 = nullptr;
  if (n->种 == 节点种::WHILE) {
    auto* x = n->as<当节点>();
    表达式(m, d, x->cond, 式预算, 报告);
    体 = x->then;
  } else if (n->种 == 节点种::FOREACH) {
    auto* x = n->as<遍历节点>();
    容 = 表达式(m, d, x->init, 式预算, 报告);
    名 = x->名;
    体 = x->then;
  } else {
    // The bounds of a range loop are analysed like the other headers.
    auto* x = n->as<循环节点>();
    表达式(m, d, x->start, 式预算, 报告);
    表达式(m, d, x->end, 式预算, 报告);
    名 = x->名;
    体 = x->then;
  }
  域 体域 = 复制域(d);
  if (!名.empty()) 体域.置(名, n->种 == 节点种::FOREACH && 是(容, 形种::数组) ? 容->元素 : nullptr);
  // Each pass of a loop analyses the loops inside it twice: past a few
  // enclosing loops the silent pass gives way to forgetting what the body's
  // variables hold, so that nested loops cost linear time, not 2^depth.
  struct 进层 {
    int& 深;
    explicit 进层(int& d) : 深(d) { ++深; }
    ~进层() { --深; }
  } 进{循环深_};
  if (循环深_ <= 循环预演层限) {
    const 域 起域 = 复制域(体域);
    std::vector<形状*> 弃;
    语句(m, 体域, 体, 弃, false, 层 + 1);
    合并域(体域, 起域, 体域);
  } else {
    for (auto& [名, v] : 体域) v = 合并(池_, v, nullptr, 形深);
  }
  语句(m, 体域, 体, 返回, 报告, 层 + 1);
  合并域(d, d, 体域);
  return true;
}

bool 字段分析器::尝试语句(模块项& m, 域& d, const 节点* n, std::vector<形状*>& 返回, bool 报告, int 层) {
  auto* x = n->as<尝试节点>();
  域 试域 = 复制域(d);
  语句(m, 试域, x->then, 返回, 报告, 层 + 1);
  if (x->els) {
    域 捕域 = 复制域(d);
    if (!x->名.empty()) 捕域.置(x->名, nullptr);
    语句(m, 捕域, x->els, 返回, 报告, 层 + 1);
    合并域(d, 试域, 捕域);
  } else {
    合并域(d, 试域, 试域);
  }
  语句(m, d, x->fin, 返回, 报告, 层 + 1);
  return true;
}

// A select runs one of its arms (or the default arm): the channel and value
// expressions are analysed first, each arm body in its own copy of the
// scope, and the arms that fall through are joined back.
bool 字段分析器::选择语句(模块项& m, 域& d, const 节点* n, std::vector<形状*>& 返回, bool 报告, int 层) {
  auto* x = n->as<选择节点>();
  for (const 节点* a : x->臂) {
    表达式(m, d, a->as<臂节点>()->init, 式预算, 报告);
    表达式(m, d, a->as<臂节点>()->value, 式预算, 报告);
  }
  std::vector<域> 通过;
  size_t 支数 = 0;
  auto 分支 = [&](const 节点* 体, std::string_view 变量) {
    ++支数;
    域 b = 复制域(d);
    if (!变量.empty()) b.置(变量, nullptr);
    if (语句(m, b, 体, 返回, 报告, 层 + 1)) 通过.push_back(std::move(b));
  };
  for (const 节点* a : x->臂) 分支(a->as<臂节点>()->then, a->as<臂节点>()->名);
  if (x->els) 分支(x->els, {});
  if (支数 == 0) return true;
  for (size_t i = 0; i < 通过.size(); ++i) 合并域(d, i == 0 ? 通过[0] : d, 通过[i]);
  return !通过.empty();
}

// ------------------------------------------------------------------- driver

void 字段分析器::检查() {
  for (auto& [名, e] : 模块表_) {
    const 载入模块& 源 = *e->源;
    if (源.是标准库()) continue;
    {
      域 顶;
      std::vector<形状*> 返回;
      语句列(*e, 顶, 源.语句, 返回, true, 0);
    }
    for (const 函数记录* f : 源.函数) {
      域 d;
      for (文本 p : f->参数) d.置(p, nullptr);
      for (const 节点* 默认 : 参数默认(*f, 工厂类(*e, *f))) 表达式(*e, d, 默认, 式预算, true);
      std::vector<形状*> 返回;
      语句列(*e, d, {f->体().begin(), f->体().end()}, 返回, true, 0);
    }
  }
}

}  // namespace 字段检查
