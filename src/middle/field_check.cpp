// The field check's analyser: the module table built from the module order,
// the registration of class methods, dynamic fields and escaping globals,
// name resolution and the field lookup with its two reports.
#include "middle/field_check.h"

#include "middle/check_messages.h"
#include "support/compile_error.h"

namespace 字段检查 {
namespace 消息 = 检查消息;

namespace {

bool 是字面种(节点种 k) {
  return k == 节点种::INT || k == 节点种::FLT || k == 节点种::STR || k == 节点种::BOOL || k == 节点种::NIL;
}

// Every node below the roots, literals not entered, each visited once per
// path (the trees hold no cycles).
template <class F>
void 走节点(std::vector<const 节点*> 栈, F&& 访) {
  while (!栈.empty()) {
    const 节点* n = 栈.back();
    栈.pop_back();
    if (!n || 是字面种(n->种)) continue;
    访(n);
    遍历子节点(n, [&](const 节点* c) { 栈.push_back(c); });
  }
}

// The identifier at the root of an index or member chain, or null.
const 节点* 链根(const 节点* t) {
  while (t && (t->种 == 节点种::MEMBER || t->种 == 节点种::INDEX))
    t = t->种 == 节点种::MEMBER ? t->as<成员节点>()->init : t->as<索引节点>()->cond;
  return t && t->种 == 节点种::IDENT ? t : nullptr;
}

// Names taken by address in the module's statements and functions.
void 算取址名(const 载入模块& 源, 有序表<bool>& 表) {
  std::vector<const 节点*> 根(源.语句.begin(), 源.语句.end());
  for (const 函数记录* f : 源.函数) 根.insert(根.end(), f->体().begin(), f->体().end());
  走节点(std::move(根), [&](const 节点* n) {
    if (n->种 != 节点种::ADDR) return;
    const 节点* x = n->as<一元节点>()->init;
    if (x && x->种 == 节点种::IDENT) 表.置(x->as<字面节点>()->值, true);
  });
}

}  // namespace

std::string 模块名(std::string_view 路径) {
  std::string p(路径);
  for (char& c : p)
    if (c == '\\') c = '/';
  const size_t 斜 = p.rfind('/');
  std::string 末 = 斜 == std::string::npos ? p : p.substr(斜 + 1);
  if (末.ends_with(".tk")) 末.resize(末.size() - 3);
  return 末;
}

// ------------------------------------------------------------- the analyser

字段分析器::字段分析器(const std::vector<载入模块*>& 模块序) {
  for (const 载入模块* m : 模块序) {
    模块项& e = 项存_.emplace_back();
    e.名 = m->名;
    e.路径 = m->路径;
    e.源 = m;
    for (const 函数记录* f : m->函数) e.函数.insert_or_assign(f->名, f);
    for (const 结构体记录* s : m->结构体) e.类.insert_or_assign(s->名, s);
    for (const 节点* s : m->语句)
      if (s->种 == 节点种::VAR) e.全局.insert_or_assign(s->as<变量节点>()->名, s->as<变量节点>());
    if (m->取址名) {
      e.取址名 = m->取址名;
    } else {
      算取址名(*m, e.自算取址名);
      e.取址名 = &e.自算取址名;
    }
    e.别名 = m->别名;
    e.默认引用 = m->默认引用;
    e.只 = m->只;
    模块表_.置(e.名, &e);
  }
  for (auto& [名, 项] : 模块表_) {
    模块项& e = *项;
    for (const 导入项& i : e.源->导入) {
      const 引入记录& r = *i.记录;
      const std::string 基 = 模块名(r.路径);
      const std::string_view 别 = r.别名.value_or(文本{});
      std::string 目标 = 基;
      if (const std::string* a = e.别名.找(别)) {
        目标 = *a;
      } else if (const std::string* d = e.默认引用.找(基)) {
        目标 = *d;
      }
      if (!模块表_.含(目标)) continue;
      if (!别.empty())
        e.别名.置(别, 目标);
      else
        e.默认引用.置(基, 目标);
      if (r.只)
        for (文本 n : *r.只) e.只.置(n, 目标);
    }
    登记方法(e);
    全局写入(e);
  }
}

形状* 字段分析器::新函数形(const 函数记录* f, 模块项* m) {
  形状* s = 池_.新(形种::函数);
  s->声明.函 = f;
  s->模块 = m;
  return s;
}

// ---------------------------------------------------------------- registration

void 字段分析器::登记方法(模块项& m) {
  for (const 节点* s : m.源->语句) {
    if (s->种 != 节点种::IDXASSIGN || !s->as<索引赋值节点>()->类方法赋值) continue;
    auto* x = s->as<索引赋值节点>();
    if (!x->cond || x->cond->种 != 节点种::MEMBER) continue;
    auto* 目标成员 = x->cond->as<成员节点>();
    const 节点* 类式 = 目标成员->init;
    模块项* 目标模块 = &m;
    std::string_view 类名;
    if (类式 && 类式->种 == 节点种::IDENT) {
      类名 = 类式->as<字面节点>()->值;
    } else if (类式 && 类式->种 == 节点种::MEMBER) {
      const 节点* 限定 = 类式->as<成员节点>()->init;
      if (限定 && 限定->种 == 节点种::IDENT) {
        目标模块 = 引用模块(m, 限定->as<字面节点>()->值);
        类名 = 类式->as<成员节点>()->名;
      }
    }
    if (!目标模块 || 类名.empty() || !x->init || x->init->种 != 节点种::LAMBDA) continue;
    形状* 方法 = 池_.新(形种::函数);
    方法->声明.箭 = x->init->as<箭头节点>();
    方法->模块 = &m;
    目标模块->方法.insert_or_assign(std::string(类名) + "." + std::string(目标成员->名), 方法);
    登记动态字段(*目标模块, 类名, 方法->声明.箭);
  }
}

// Fields that a method stores into with a computed key, as in 本.a[k] = v.
void 字段分析器::登记动态字段(模块项& m, std::string_view 类名, const 箭头节点* 函) {
  走节点({函->init}, [&](const 节点* n) {
    if (n->种 != 节点种::IDXASSIGN) return;
    const 节点* t = n->as<索引赋值节点>()->cond;
    if (!t || t->种 != 节点种::INDEX) return;
    const 节点* 下标 = t->as<索引节点>()->init;
    if (下标 && 下标->种 == 节点种::STR) return;
    const 节点* o = t->as<索引节点>()->cond;
    std::string_view 字段名;
    while (o && (o->种 == 节点种::MEMBER || o->种 == 节点种::INDEX)) {
      if (o->种 == 节点种::MEMBER) {
        字段名 = o->as<成员节点>()->名;
        o = o->as<成员节点>()->init;
      } else {
        o = o->as<索引节点>()->cond;
      }
    }
    if (o && o->种 == 节点种::IDENT && o->as<字面节点>()->值 == "本" && !字段名.empty())
      m.动态字段.insert(std::string(类名) + "." + std::string(字段名));
  });
}

// Names the module's code writes through an index or member, or takes the
// address of; walked only when the module has a constant global to protect.
void 字段分析器::全局写入(模块项& m) {
  bool 有常量 = false;
  for (const auto& [名, g] : m.全局)
    if (g->常量) 有常量 = true;
  if (!有常量) return;
  std::vector<const 节点*> 根(m.源->语句.begin(), m.源->语句.end());
  for (const 函数记录* f : m.源->函数) 根.insert(根.end(), f->体().begin(), f->体().end());
  走节点(std::move(根), [&](const 节点* n) {
    const 节点* t = nullptr;
    if (n->种 == 节点种::IDXASSIGN)
      t = 链根(n->as<索引赋值节点>()->cond);
    else if (n->种 == 节点种::ADDR)
      t = n->as<一元节点>()->init;
    if (t && t->种 == 节点种::IDENT) m.逃逸.insert(t->as<字面节点>()->值);
  });
}

// ------------------------------------------------------------------- names

模块项* 字段分析器::引用模块(模块项& m, std::string_view 名) {
  const std::string* 键 = m.别名.找(名);
  if (!键) 键 = m.默认引用.找(名);
  模块项* const* e = 键 ? 模块表_.找(*键) : 模块表_.找(名);
  return e ? *e : nullptr;
}

形状* 字段分析器::声明值(模块项& m, std::string_view 名) {
  if (auto f = m.函数.find(名); f != m.函数.end()) return 新函数形(f->second, &m);
  auto c = m.类.find(名);
  if (c == m.类.end()) return nullptr;
  auto [it, 新] = m.类值.try_emplace(c->second->名, nullptr);
  if (新) {
    形状* s = 池_.新(形种::类);
    s->结构 = c->second;
    s->模块 = &m;
    it->second = s;
  }
  return it->second;
}

形状* 字段分析器::名字(模块项& m, 域& d, std::string_view 名, int 深度) {
  if (形状** v = d.找(名)) {
    if (!m.取址名->含(名)) return *v;
    开放(*v, 形深);
    *v = nullptr;
    return nullptr;
  }
  if (形状* s = 声明值(m, 名)) return s;
  if (const std::string* 源 = m.只.找(名); 源 && !源->empty()) {
    if (模块项* const* e = 模块表_.找(*源)) return 声明值(**e, 名);
  }
  if (auto g = m.全局.find(名); g != m.全局.end()) {
    const 变量节点* v = g->second;
    if (!v->常量 || m.逃逸.contains(名)) return nullptr;
    if (auto c = m.缓存.find(v->名); c != m.缓存.end()) return c->second;
    m.缓存.emplace(v->名, nullptr);  // a use met while the initialiser is analysed
    域 空域;
    形状* s = 表达式(m, 空域, v->init, 深度 - 1, false);
    m.缓存[v->名] = s;
    return s;
  }
  if (模块项* e = 引用模块(m, 名)) {
    形状* s = 池_.新(形种::模块);
    s->模块 = e;
    return s;
  }
  return nullptr;
}

// --------------------------------------------------------------- field lookup

形状* 字段分析器::字段(模块项& m, 形状* s, std::string_view 成员名, int 行, bool 报告) {
  if (!s) return nullptr;
  switch (s->种) {
    case 形种::字典: {
      形状* const* f = s->字段.找(成员名);
      if (报告 && !s->开放 && !f) {
        std::string 已知;
        for (const auto& [k, v] : s->字段) {
          if (!已知.empty()) 已知 += 消息::字段分隔;
          已知 += k;
        }
        if (已知.empty()) 已知 = 消息::空字典;
        throw 编译错误(消息::缺字段(m.路径, 行, 成员名, 已知));
      }
      return f ? *f : nullptr;
    }
    case 形种::模块: return 声明值(*s->模块, 成员名);
    case 形种::类:
    case 形种::实例: {
      // Along the class and its parents, in the module that holds each
      // class's methods and dynamic fields; at most 64 classes.
      auto 沿类链 = [&](auto&& 试) {
        const 结构体记录* st = s->结构;
        for (int 步 = 0; st && 步 < 64; ++步, st = st->父结构) {
          const std::string_view 模名 = st->模块.empty() ? std::string_view(s->模块->名) : st->模块;
          模块项* const* e = 模块表_.找(模名);
          if (试(*(e ? *e : s->模块), std::string(st->名) + "." + std::string(成员名))) return;
        }
      };
      if (形状* const* f = s->字段.找(成员名)) {
        形状* v = *f;
        if (v && (v->种 == 形种::字典 || v->种 == 形种::数组 || v->种 == 形种::实例))
          沿类链([&](模块项& e, const std::string& 键) {
            if (!e.动态字段.contains(键)) return false;
            开放(v, 形深);
            return true;
          });
        return v;
      }
      形状* 方法 = nullptr;
      沿类链([&](模块项& e, const std::string& 键) {
        auto it = e.方法.find(键);
        if (it == e.方法.end()) return false;
        方法 = 池_.新(形种::函数);
        方法->声明 = it->second->声明;
        方法->模块 = it->second->模块;
        方法->接收 = s;
        return true;
      });
      if (方法) return 方法;
      break;
    }
    default: break;
  }
  if (报告 && s->种 == 形种::实例) throw 编译错误(消息::缺成员(m.路径, 行, 成员名));
  return nullptr;
}

// ------------------------------------------------------------------ the entry

void 检查(const std::vector<载入模块*>& 模块序) {
  字段分析器 a(模块序);
  a.检查();
}

}  // namespace 字段检查
