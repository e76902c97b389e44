// Argument binding, shared by both back ends and the type checker: the
// parameter counts and signature flags of a function, the default-value
// nodes of its function value, the overload chosen by argument count, the
// compile-time binding of a call's arguments, the element check of a typed
// variadic parameter, and the refusal of spreads into builtins.
//
// Nothing here keeps state or changes its inputs; new nodes come from the
// arena passed in.  Failures are 编译错误 whose text begins "第 N 行:".
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ast.h"

namespace 参数绑定 {

using 实参表 = std::span<节点* const>;
inline 实参表 实参自(const 列<节点*>& l) { return 实参表(l.begin(), l.size()); }

// Signature-flag bits of a function value.
inline constexpr int64_t 标志_变参 = 1;
inline constexpr int64_t 标志_隐式本 = 2;
inline constexpr int64_t 标志_延迟默认 = 1024;

// The parameters without the variadic one (the receiver counted).
int 固定数(const 函数记录& f);
// The parameters a caller must supply: the fixed ones less the trailing run
// that has defaults.
int 最少(const 函数记录& f);
// The signature flags word: 最少 << 2, plus 1 variadic, 2 implicit receiver,
// 1024 lazy defaults.
int64_t 标志(const 函数记录& f);
// The node whose value is entry 默认 (null: none) of the function value's
// default array: a false literal, a function value of the default function
// (lazy defaults), or the constant default itself.
节点* 默认值节点(节点池& 池, const 函数记录& f, 节点* 默认);
bool 有展开(实参表 实参);

// The overload a call selects; f itself when f is no dispatcher or the call
// holds a spread.  额外 counts arguments supplied outside the list (a
// receiver).
const 函数记录* 按数量(const 函数记录& f, 实参表 实参, int64_t 行, std::string_view 名, int 额外);
const 函数记录* 按实参数量(const 函数记录& f, int64_t 数, int64_t 行, std::string_view 名);

// One node per parameter of f, in parameter order: the call's arguments, the
// declared defaults for omitted trailing parameters, and for a variadic f an
// array literal of the remaining arguments.  The list must hold no spread.
std::vector<节点*> 实参(节点池& 池, const 函数记录& f, 实参表 实参, int64_t 行, std::string_view 名);

// The statement that checks every element of a typed variadic parameter
// (循环 #变参项 在 P: 常量 #变参检查 T = #变参项), or null.
节点* 元素检查(节点池& 池, const 函数记录& f);

// Refuses a spread argument in a call of a builtin that does not expand it.
void 检查内置展开(std::string_view 名, 实参表 实参, int64_t 行);
void 检查展开内置名(std::string_view 名, int64_t 行);
// The names that refuse spreads, in code-point order.
const std::vector<std::string_view>& 拒展开内置名();

}  // namespace 参数绑定
