// The field check's shapes: what the analysis knows of one value, and the
// operations that copy, forget, open, write and join them.
//
// A shape is a record shared by reference and changed in place: a write or
// an opening made through one holder is seen by every holder.  The null
// pointer is the unknown shape (nothing is known of the value); every
// operation accepts it.  Shapes live in the 形状池 of one analysis and are
// dropped with it.  Every recursive operation takes a depth budget (16 from
// every caller) and does nothing once it is spent; cycles end that way.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "frontend/ast.h"

namespace 字段检查 {

struct 模块项;
struct 形状;

// A scope: variable name to shape, in binding order.
using 域 = 有序表<形状*>;

enum class 形种 : uint8_t {
  字典,    // 字段, 开放, 别名 (joined shapes only)
  实例,    // 结构, 模块, 字段
  类,      // 结构, 模块, 字段 (members written on the class)
  数组,    // 元素, 空
  字面量,  // a string or boolean constant
  函数,    // 声明, 模块, 捕获 (lambdas), 接收 (methods read from an object)
  模块,    // 模块
};

// The declaration behind a function shape: a named function's record or a
// lambda (a method installed on a class is its lambda).
struct 声明引用 {
  const 函数记录* 函 = nullptr;
  const 箭头节点* 箭 = nullptr;
  bool operator==(const 声明引用&) const = default;
};

struct 形状 {
  explicit 形状(形种 k) : 种(k) {}
  形状(const 形状&) = delete;
  形状& operator=(const 形状&) = delete;

  形种 种;
  有序表<形状*> 字段;
  bool 开放 = false;
  // A dictionary shape made by a join: the two joined records, first operand
  // first.  Writes into it and openings of it reach both.
  形状* 别名[2] = {nullptr, nullptr};
  const 结构体记录* 结构 = nullptr;
  模块项* 模块 = nullptr;
  形状* 元素 = nullptr;
  bool 空 = false;  // the array is known to be empty
  bool 是布尔 = false;  // literal: a BOOL (else a STR) constant
  std::string_view 串;
  bool 真 = false;
  声明引用 声明;
  std::unique_ptr<域> 捕获;
  形状* 接收 = nullptr;

  bool 有别名() const { return 别名[0] != nullptr; }
};

// Owns every shape of one analysis.
class 形状池 {
 public:
  形状* 新(形种 k) { return &存_.emplace_back(k); }
  形状* 新字典(bool 开放 = false);
  形状* 新数组(形状* 元素, bool 空);
  形状* 新串(std::string_view 值);
  形状* 新布尔(bool 值);
  size_t 数() const { return 存_.size(); }

 private:
  std::deque<形状> 存_;
};

inline constexpr int 形深 = 16;  // the depth budget of every shape operation

// Structural equality, as the language's == compares records: the same
// record, or the same kind with equal keys; field order does not count.
// Below 64 levels two records count as unequal.
bool 形状相等(const 形状* a, const 形状* b);

// 1 for the boolean literal true, 0 for false, -1 otherwise.
int 已知真假(const 形状* s);

// A private copy of dictionary, instance and array shapes down to the depth;
// other shapes are shared.  A copy has no alias list.
形状* 复制(形状池& 池, const 形状* s, int 深度);
// Literal shapes held in fields and elements become unknown, in place.
void 忘值(形状* s, int 深度);
void 忘域值(域& d);

// Records the shape written under 名 in a dictionary, instance or class
// shape and in its alias sources.
void 写形状(形状* 容器, std::string_view 名, 形状* 值, int 深度);
// A dictionary shape (and its alias sources) may hold any key from now on.
void 写入开放(形状* s, int 深度);
// Forgets literal values and marks open every dictionary shape reachable
// through fields, elements and alias lists.
void 开放(形状* s, int 深度);
// Opens the shapes held in a container's fields, not the container itself.
void 开放容器字段(形状* s, int 深度);

// The shape of a value that may come from either operand; where no common
// shape exists the operands are opened and the result is unknown.
形状* 合并(形状池& 池, 形状* a, 形状* b, int 深度);

// A new scope with the same entries; the shapes are shared.
inline 域 复制域(const 域& d) { return d; }

}  // namespace 字段检查
