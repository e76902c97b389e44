// Calls of functions looked up at run time: static calls on a class C.f(...)
// through its template, and method calls obj.m(...) through the receiver's
// prototype chain, with their run-time choice between a direct call and the
// argument binder and their failure blocks.
#pragma once
#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/arg_binding.h"
#include "middle/class_messages.h"

namespace 生成 {

// After a lookup (the found value pair's address or 0): no entry goes to
// 缺, a value that is no function to 非函; the function value is kept in
// slot F, the arguments are staged, and a variadic callee or a spread goes
// to 动.  The staged arguments are returned.
template <class 后端>
std::vector<节点*> 生成器<后端>::发查函暂存(int64_t F, 标签 缺, 标签 非函, 标签 动, std::span<节点* const> 实参) {
  后端& B = 后();
  B.查得零跳(缺);
  B.值取自查得();
  B.标不等跳(生成abi::标_函数, 非函);
  B.槽存值(F);
  return 发变参展开检查(F, 动, 实参);
}

// The arguments staged, then the jumps to 动 for a variadic callee (flag
// bit 0 of the function value in slot F) and for a spread.
template <class 后端>
std::vector<节点*> 生成器<后端>::发变参展开检查(int64_t F, 标签 动, std::span<节点* const> 实参) {
  std::vector<节点*> 暂 = 暂存调用实参(实参);
  后().函值变参跳(F, 动);
  if (参数绑定::有展开(暂)) 后().发跳(动);
  return 暂;
}

// The direct call through the function value in slot F with the staged
// arguments, the receiver in slot R first when R is not 0.
template <class 后端>
void 生成器<后端>::发值直调(int64_t F, const std::vector<节点*>& 暂, int64_t R) {
  后端& B = 后();
  const int64_t N = static_cast<int64_t>(暂.size());
  const int64_t 偏 = R ? 1 : 0;
  if (N + 偏 > 0) B.留参区(16 * (N + 偏));
  if (R) {
    B.槽取值(R);
    B.入参值(0);
  }
  for (int64_t i = 0; i < N; ++i) {
    B.生成值(暂[static_cast<size_t>(i)]);
    B.入参值(16 * (i + 偏));
  }
  B.发闭包调用(F);
  if (N + 偏 > 0) B.还参区(16 * (N + 偏));
}

// Raises "字典键不存在:" + 名.
template <class 后端>
void 生成器<后端>::发缺名块(std::string_view 名) {
  后端& B = 后();
  B.值置串(B.加串(类消息::字典键不存在(名)));
  B.发调用("rt错误值");
}

// Raises the not-a-function error with the tag of the value pair.
template <class 后端>
void 生成器<后端>::发非函数块() {
  后端& B = 后();
  B.留参区(16);
  B.入参标整(0);
  B.发调用(运行时标("原生_非函数错"));
  B.还参区(16);
}

// A call of a class function C.f(...).  Inside the runtime, calls of its own
// statics bind directly; every other one looks f up in C's template.
template <class 后端>
void 生成器<后端>::生成静态调用(const 调用节点* n, const 结构体记录* s, std::string_view 名) {
  后端& B = 后();
  std::span<节点* const> A = 参数绑定::实参自(n->参数);
  if (当前模块->名 == "#原生运行时" && s->模块 == "#原生运行时" && s->名 == "原生运行时") {
    函数记录* const* f = 当前模块->函数表.找("#运行时静态." + std::string(名));
    if (f && (*f)->参数.size() == A.size() && !(*f)->变参 && !参数绑定::有展开(A)) return B.发已绑调用(*f, A);
  }
  B.裁剪记录方法(名);
  const int64_t C = 分配槽(), K = 分配槽(), F = 分配槽();
  B.生成结构值(s);
  B.槽存值(C);
  B.值置串(B.加串(名));
  B.槽存值(K);
  B.调字典取值(C, K, 名);
  标签 缺 = B.新标号("静态缺"), 非 = B.新标号("静态非函"), 动 = B.新标号("动态参数绑定"), 结 = B.新标号("静态结");
  std::vector<节点*> 暂 = 发查函暂存(F, 缺, 非, 动, A);
  B.函值形参数比跳(F, static_cast<int64_t>(暂.size()), false, 动);
  发值直调(F, 暂, 0);
  B.发跳(结);
  B.落标(动);
  生成动态绑定调用(F, 暂, 0, 2, n->行);
  B.发跳(结);
  B.落标(缺);
  发缺名块(名);
  B.落标(非);
  发非函数块();
  B.落标(结);
}

template <class 后端>
void 生成器<后端>::生成方法调用(const 调用节点* n, std::string_view 变量, std::string_view 方法) {
  auto* id = 池().新<字面节点>(节点种::IDENT, n->行);
  id->值 = 池().存(变量);
  生成方法调用值(n, id, 方法);
}

template <class 后端>
void 生成器<后端>::生成方法调用值(const 调用节点* n, const 节点* 接收, std::string_view 方法) {
  后端& B = 后();
  if (方法 == "初始化") 报错(n->行, 类消息::显式初始化);
  B.裁剪记录方法(方法);
  const int64_t R = 分配槽(), K = 分配槽(), F = 分配槽();
  B.生成值(接收);
  标签 型 = B.新标号("方法类型");
  B.标不等跳(生成abi::标_字典, 型);
  B.槽存值(R);
  B.值置串(B.加串(方法));
  B.槽存值(K);
  B.调字典取值(R, K, 方法);
  标签 缺 = B.新标号("方法缺"), 无收 = B.新标号("方法无收"), 有收 = B.新标号("方法有收"), 非 = B.新标号("方法非函"),
       动 = B.新标号("动态参数绑定"), 结 = B.新标号("方法结");
  std::vector<节点*> 暂 = 发查函暂存(F, 缺, 非, 动, 参数绑定::实参自(n->参数));
  const int64_t N = static_cast<int64_t>(暂.size());
  B.函值形参数比跳(F, N, true, 无收);
  B.形参数再比跳(N + 1, 有收);
  B.发跳(动);
  B.落标(无收);
  发值直调(F, 暂, 0);
  B.发跳(结);
  B.落标(有收);
  发值直调(F, 暂, R);
  B.发跳(结);
  B.落标(动);
  生成动态绑定调用(F, 暂, R, 1, n->行);
  B.发跳(结);
  B.落标(缺);
  发缺名块(方法);
  B.落标(非);
  发非函数块();
  B.落标(型);
  B.留参区(32);
  B.入参值(0);
  B.值置串(B.加串(方法));
  B.入参值(16);
  B.发调用(运行时标("原生_方法错"));
  B.还参区(32);
  if constexpr (后端::方法错后跳类型错) B.发跳("rt类型错");
  B.落标(结);
}

}  // namespace 生成

// The member-call family's members, instantiated once per target.
#define TOVIK_GEN_MEMBER_CALLS(B)                                                                              \
  template std::vector<节点*> 生成::生成器<B>::发查函暂存(int64_t, 标签, 标签, 标签, std::span<节点* const>); \
  template std::vector<节点*> 生成::生成器<B>::发变参展开检查(int64_t, 标签, std::span<节点* const>);         \
  template void 生成::生成器<B>::发值直调(int64_t, const std::vector<节点*>&, int64_t);                        \
  template void 生成::生成器<B>::发缺名块(std::string_view);                                                   \
  template void 生成::生成器<B>::发非函数块();                                                                  \
  template void 生成::生成器<B>::生成静态调用(const 调用节点*, const 结构体记录*, std::string_view);           \
  template void 生成::生成器<B>::生成方法调用(const 调用节点*, std::string_view, std::string_view);            \
  template void 生成::生成器<B>::生成方法调用值(const 调用节点*, const 节点*, std::string_view);
