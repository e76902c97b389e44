// The shape operations of the field check.
#include "middle/field_shapes.h"

namespace 字段检查 {

// Creates shapes in the pool and compares, copies, forgets, opens, writes and joins them. A join
// first tests equality; operands of different kinds, or an unknown one, make it open both, and
// opening begins by forgetting literals. A joined dictionary points back to its two sources, and
// writes and openings follow those pointers, so the records describing one value change together.
形状* 形状池::新字典(bool 开) {
  形状* s = 新(形种::字典);
  s->开放 = 开;
  return s;
}

// 空 tells "no element yet" from "elements of unknown shape", both of which have a null 元素.
形状* 形状池::新数组(形状* 元素, bool 空) {
  形状* s = 新(形种::数组);
  s->元素 = 元素;
  s->空 = 空;
  return s;
}

// 串 is a view, so the characters behind 值 must outlive the shape.
形状* 形状池::新串(std::string_view 值) {
  形状* s = 新(形种::字面量);
  s->串 = 值;
  return s;
}

形状* 形状池::新布尔(bool 值) {
  形状* s = 新(形种::字面量);
  s->是布尔 = true;
  s->真 = 值;
  return s;
}

// ------------------------------------------------------------------ equality

namespace {

constexpr int 相等层限 = 64;

bool 等(const 形状* a, const 形状* b, int 层);

bool 表等(const 有序表<形状*>& a, const 有序表<形状*>& b, int 层) {
  // With equal sizes, finding each key of a in b is enough to prove the key sets the same.
  if (a.size() != b.size()) return false;
  for (const auto& [k, v] : a) {
    const 形状* const* w = b.找(k);
    // A null w means the key is missing, while a null *w is a present field of unknown shape.
    if (!w || !等(v, *w, 层 + 1)) return false;
  }
  return true;
}

bool 等(const 形状* a, const 形状* b, int 层) {
  if (a == b) return true;
  if (!a || !b || 层 > 相等层限 || a->种 != b->种) return false;
  switch (a->种) {
    case 形种::字典:
      if (a->开放 != b->开放 || a->有别名() != b->有别名()) return false;
      // Sources are compared in order, so joins of the same two unequal records in opposite order
      // are unequal.
      if (a->有别名() && !(等(a->别名[0], b->别名[0], 层 + 1) && 等(a->别名[1], b->别名[1], 层 + 1)))
        return false;
      return 表等(a->字段, b->字段, 层);
    case 形种::实例:
    case 形种::类:
      return a->结构 == b->结构 && a->模块 == b->模块 && 表等(a->字段, b->字段, 层);
    case 形种::数组: return a->空 == b->空 && 等(a->元素, b->元素, 层 + 1);
    case 形种::字面量:
      if (a->是布尔 != b->是布尔) return false;
      return a->是布尔 ? a->真 == b->真 : a->串 == b->串;
    case 形种::函数:
      if (!(a->声明 == b->声明) || a->模块 != b->模块) return false;
      if (static_cast<bool>(a->捕获) != static_cast<bool>(b->捕获)) return false;
      if (a->捕获 && !表等(*a->捕获, *b->捕获, 层)) return false;
      if (static_cast<bool>(a->接收) != static_cast<bool>(b->接收)) return false;
      return 等(a->接收, b->接收, 层 + 1);
    case 形种::模块: return a->模块 == b->模块;
  }
  return false;
}

// Classes hold fields too but are left out, so 复制 shares them and 忘值 and 开放 do not enter them.
bool 有字段(形种 k) { return k == 形种::字典 || k == 形种::实例; }

}  // namespace

bool 形状相等(const 形状* a, const 形状* b) { return 等(a, b, 0); }

int 已知真假(const 形状* s) {
  if (!s || s->种 != 形种::字面量 || !s->是布尔) return -1;
  return s->真 ? 1 : 0;
}

// ------------------------------------------------------- copying, forgetting

形状* 复制(形状池& 池, const 形状* s, int 深度) {
  if (!s || 深度 <= 0) return nullptr;
  if (有字段(s->种)) {
    形状* r = 池.新(s->种);
    r->字段.预留(s->字段.size());
    // Fields are copied separately: a dictionary held under two keys becomes two records, which no
    // longer see each other's writes.
    for (const auto& [k, v] : s->字段) r->字段.置(k, 复制(池, v, 深度 - 1));
    if (s->种 == 形种::实例) {
      r->结构 = s->结构;
      r->模块 = s->模块;
    } else {
      r->开放 = s->开放;
    }
    return r;
  }
  if (s->种 == 形种::数组) return 池.新数组(复制(池, s->元素, 深度 - 1), s->空);
  return const_cast<形状*>(s);
}

void 忘值(形状* s, int 深度) {
  if (!s || 深度 <= 0) return;
  // Taking the pointer by reference clears only this holder's link; the literal record is
  // unchanged for its other holders.
  auto 忘 = [&](形状*& v) {
    if (v && v->种 == 形种::字面量)
      v = nullptr;
    else
      忘值(v, 深度 - 1);
  };
  if (有字段(s->种)) {
    for (auto& [k, v] : s->字段) 忘(v);
  } else if (s->种 == 形种::数组) {
    忘(s->元素);
  }
}

void 忘域值(域& d) {
  for (auto& [名, v] : d) {
    // 忘值 does nothing to a literal passed to it directly, so literals bound to variables are
    // cleared here.
    if (v && v->种 == 形种::字面量)
      v = nullptr;
    else
      忘值(v, 形深);
  }
}

// ------------------------------------------------------------ writes, opening

void 写形状(形状* 容器, std::string_view 名, 形状* 值, int 深度) {
  if (!容器 || 深度 <= 0) return;
  容器->字段.置(名, 值);
  if (容器->有别名())
    for (形状* a : 容器->别名) 写形状(a, 名, 值, 深度 - 1);
}

void 写入开放(形状* s, int 深度) {
  if (!s || 深度 <= 0) return;
  if (s->种 == 形种::字典) s->开放 = true;
  if (s->有别名())
    for (形状* a : s->别名) 写入开放(a, 深度 - 1);
}

void 开放(形状* s, int 深度) {
  if (!s || 深度 <= 0) return;
  // 忘值 does not follow alias lists; repeating it at each step of this recursion clears the sources
  // as well.
  忘值(s, 深度);
  if (s->有别名())
    for (形状* a : s->别名) 开放(a, 深度 - 1);
  if (有字段(s->种)) {
    if (s->种 == 形种::字典) s->开放 = true;
    for (auto& [k, v] : s->字段) 开放(v, 深度 - 1);
  } else if (s->种 == 形种::数组) {
    开放(s->元素, 深度 - 1);
  }
}

void 开放容器字段(形状* s, int 深度) {
  if (!s || 深度 <= 0) return;
  for (auto& [k, v] : s->字段) 开放(v, 深度 - 1);
  if (s->有别名())
    for (形状* a : s->别名) 开放容器字段(a, 深度 - 1);
}

// ---------------------------------------------------------------------- join

形状* 合并(形状池& 池, 形状* a, 形状* b, int 深度) {
  // The openings get the full 形深, not the remaining budget, which may already be zero here.
  if (!a || !b || 深度 <= 0) {
    开放(a, 形深);
    开放(b, 形深);
    return nullptr;
  }
  // Joining a record with itself ends here without a new shape, which 合并域 relies on when it is
  // given the same scope twice.
  if (形状相等(a, b)) return a;
  if (a->种 != b->种) {
    开放(a, 形深);
    开放(b, 形深);
    return nullptr;
  }
  switch (a->种) {
    case 形种::字典:
    case 形种::实例: {
      if (a->种 == 形种::实例 && a->结构 != b->结构) return nullptr;
      形状* r = 池.新(a->种);
      r->字段.预留(a->字段.size() + b->字段.size());
      for (const auto& [k, v] : a->字段) {
        形状* const* w = b->字段.找(k);
        // A key found on one side only keeps its shape, so {a} joined with {b} knows both a and b.
        r->字段.置(k, w ? 合并(池, v, *w, 深度 - 1) : v);
      }
      for (const auto& [k, w] : b->字段)
        if (!r->字段.含(k)) r->字段.置(k, w);
      if (a->种 == 形种::实例) {
        r->结构 = a->结构;
        r->模块 = a->模块;
      } else {
        r->开放 = a->开放 || b->开放;
        r->别名[0] = a;
        r->别名[1] = b;
      }
      return r;
    }
    case 形种::数组:
      // An empty array contributes no elements, so [] joined with an array of dictionaries keeps
      // their shape instead of losing it to a null element.
      if (a->空) return b;
      if (b->空) return a;
      return 池.新数组(合并(池, a->元素, b->元素, 深度 - 1), false);
    case 形种::字面量:
      if (a->是布尔 == b->是布尔 && (a->是布尔 ? a->真 == b->真 : a->串 == b->串)) return a;
      return nullptr;
    case 形种::类: return a->结构 == b->结构 ? a : nullptr;
    // Equal shapes have returned above, so a matching declaration here differs in capture,
    // receiver or module, and the first operand's are kept.
    case 形种::函数: return a->声明 == b->声明 ? a : nullptr;
    case 形种::模块: return nullptr;
  }
  return nullptr;
}

}  // namespace 字段检查
