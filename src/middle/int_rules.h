// Integer rules shared by the code generators: literal tests, operator
// classes, compile-time folding of integer operations, the static integer
// and bool tests, and the compile-time truth of the runtime's platform
// predicates.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "frontend/ast.h"

namespace 整规则 {

// The value of an INT literal node; nullopt for any other node.
std::optional<int64_t> 字面整(const 节点* n);
// The literal's value when it lies in 0..2^31-1, else -1.
int64_t 非负立即(const 节点* n);
// An INT literal in the signed 32-bit range.
bool 立即整(const 节点* n);

bool 整比较(词种 op);     // < <= > >= == !=
bool 整快运算(词种 op);   // + - * & | ^ and the comparisons
bool 恒整运算(词种 op);   // & | ^ << >> %: always an integer
bool 同整运算(词种 op);   // + - *: an integer when both operands are
bool 浮快运算(词种 op);   // + - * / and the comparisons: one float operation on two floats
// The operator for exchanged operands, or EOF_ when they may not be exchanged.
词种 交换运算(词种 op);
// The binary operator of a compound assignment, or EOF_.
词种 复合运算(词种 op);

// The builtins whose call always gives an integer.
bool 整数内置(std::string_view 名);

// a op b folded when the run-time operation cannot fail, else nullopt.
std::optional<int64_t> 折叠整(词种 op, int64_t a, int64_t b);

// Names of the function being generated that hold only integers.
using 整名表 = std::unordered_set<std::string>;
// The expression yields an integer whenever it yields a value (at most 64
// nodes are examined).
bool 静整(const 节点* n, const 整名表& 整名);
// The expression yields a bool whose payload is 0 or 1.
bool 静布尔(const 节点* n);

// Compile-time truth of a condition over the platform predicates:
// 1 true, 0 false, -1 undecided.
int 运行时条件真值(const 节点* n, bool Windows, bool ARM64, bool 共享库, bool 需调度);

// The text of a string-literal node: the constant key of a dictionary
// access; nullopt for any other node.
inline std::optional<std::string_view> 常量串键(const 节点* n) {
  if (!n || n->种 != 节点种::STR) return std::nullopt;
  return std::string_view(n->as<字面节点>()->值);
}

// The signed decimal text of an INT literal's value.
int64_t 整值(std::string_view 十进制);

}  // namespace 整规则
