// Call dispatch: the dispatcher, direct calls with compile-time argument
// binding and overload choice by argument count, plain, qualified and
// module calls, and runtime calls by name.
#pragma once
#include <optional>

#include "backend/gen/generator.h"
#include "backend/trimming.h"
#include "middle/arg_binding.h"
#include "frontend/builtin_names.h"
#include "middle/messages.h"
#include "middle/name_hints.h"
#include "modules/messages.h"
#include "support/compile_error.h"

namespace 生成 {

// Resolution order of an unqualified call: the builtin (under its alias as
// well), then a function, a struct, a variable holding a function value.
template <class 后端>
void 生成器<后端>::生成调用(const 调用节点* n) {
  后端& B = 后();
  if (n->原始构造) return 生成原始构造(n);
  函数记录* 静 = B.静态检查调用(n);
  std::string_view 名 = n->名;
  const std::string_view 限定 = n->模块 ? *n->模块 : std::string_view();
  if (n->接收 || !限定.empty()) return 生成接收限定调用(n, 限定, 名);
  if (const std::string_view a = 内置名::调用别名(名); !a.empty()) 名 = a;
  参数绑定::检查内置展开(名, 参数绑定::实参自(n->参数), n->行);
  if (生成库内置(n)) return;
  const bool 内置 = 内置名::是内置调用(名) || 内置名::是内置名(名);
  std::optional<裁剪::内置现场守卫<后端>> 守卫;
  if (内置) 守卫.emplace(B, n->行, 名);
  if (B.分派内置(n, 名)) return;
  // A builtin without a generator on this target, unless the program has a
  // function, struct or variable of that name.
  if (内置名::是内置调用(名) && !找函数(名) && !找结构体(名) && !B.查名(名)) 报错(n->行, B.不支持内置文本(名));
  if (静 && 名 == n->名) return 发函数调用(静, n->参数, n->行, 名);
  生成普通调用(n, 名);
}

// 原是共享库 is a constant of the build; the five bridge primitives call the
// library's routines in a shared-library build and are the constant false
// elsewhere, their arguments neither generated nor counted.
template <class 后端>
bool 生成器<后端>::生成库内置(const 调用节点* n) {
  后端& B = 后();
  const std::string_view 名 = n->名;
  if (名 == "原是共享库") {
    if (!n->参数.empty()) 报错(n->行, "原是共享库 需要 0 个参数");
    B.值置立即(2, B.共享库 ? 1 : 0);
    return true;
  }
  const bool 无参 = 名 == "原库模板初始化" || 名 == "原库用户初始化";
  if (!无参 && 名 != "原库调用目标" && 名 != "原库写错误" && 名 != "原库中止") return false;
  if (!B.共享库) {
    B.值置立即(2, 0);
    return true;
  }
  const size_t 数 = 无参 ? 0 : 1;
  if (n->参数.size() != 数) 报错(n->行, std::string(名) + " 需要 " + std::to_string(数) + " 个参数");
  if (数 == 1) 生成值(n->参数[0]);
  B.发库内置(名);
  return true;
}

// The overload the argument count selects; a spread makes the call go
// through the callee's function value and the run-time binder.
template <class 后端>
void 生成器<后端>::发函数调用(const 函数记录* f, const 列<节点*>& 参数, int64_t 行, std::string_view 名) {
  后端& B = 后();
  const 参数绑定::实参表 A = 参数绑定::实参自(参数);
  const 函数记录* g = 参数绑定::按数量(*f, A, 行, 名, 0);
  if (参数绑定::有展开(A)) {
    生成函数值(g);
    const int64_t S = 分配槽();
    B.槽存值(S);
    return 生成动态绑定调用(S, A, 0, 0, 行);
  }
  发已绑调用(g, 参数绑定::实参(池(), *g, A, 行, 名));
}

template <class 后端>
void 生成器<后端>::发已绑调用(const 函数记录* f, std::span<节点* const> 参数) {
  后端& B = 后();
  const int64_t n = static_cast<int64_t>(参数.size());
  if (n > 0) B.留参区(16 * n);
  for (int64_t i = 0; i < n; ++i) {
    B.生成值(参数[i]);
    B.入参对(16 * i);
  }
  B.发调用(函数标签(f->模块, f->名));
  if (n > 0) B.还参区(16 * n);
}

template <class 后端>
void 生成器<后端>::生成普通调用(const 调用节点* n, std::string_view 名) {
  后端& B = 后();
  if (函数记录* f = 找函数(名)) return 发函数调用(f, n->参数, n->行, 名);
  if (const 结构体记录* s = 找结构体(名)) return 生成构造(s, n, 名);
  // a variable: a call of its value
  if (B.查名(名)) {
    auto* d = 池().新<间接调用节点>(节点种::DCALL, n->行);
    auto* id = 池().新<字面节点>(节点种::IDENT, n->行);
    id->值 = 池().存(名);
    d->cond = id;
    d->参数 = n->参数;
    return 生成间调(d);
  }
  报错(n->行, 生成消息::未定义函数(名) + 名提示::提示后缀(名提示::建议名(名, 模块表)));
}

// A call with a receiver or a qualifier: member visibility is checked
// against the class the receiver or qualifier names, when known.
template <class 后端>
void 生成器<后端>::生成接收限定调用(const 调用节点* n, std::string_view 限定, std::string_view 名) {
  后端& B = 后();
  if (n->接收) {
    if (const 结构体记录* s = 接收类(n->接收)) 载入器.成员可见性检查(s, 名, n->行);
    return 生成方法调用值(n, n->接收, 名);
  }
  const std::string_view 类 = n->类.value_or(文本{});
  if (!类.empty() && (n->atmod || !B.查名(限定))) {
    if (const 结构体记录* s = 载入器.找限定结构体(限定, 类, n->行)) 载入器.成员可见性检查(s, 名, n->行);
  } else if (类.empty() && !载入器.模块引用(限定)) {
    // a plain qualifier that names no module: the class of its value, when known
    字面节点 id(节点种::IDENT, n->行);
    id.值 = 限定;
    if (const 结构体记录* s = 接收类(&id)) 载入器.成员可见性检查(s, 名, n->行);
  }
  生成限定调用(n, 限定, 名);
}

template <class 后端>
void 生成器<后端>::生成限定调用(const 调用节点* n, std::string_view 限定, std::string_view 名) {
  后端& B = 后();
  const std::string_view 类 = n->类.value_or(文本{});
  const std::string 显示 = std::string(限定) + "." + std::string(名);
  // a variable in scope: a method call on its value (or on its member 类)
  if (!n->atmod && B.查名(限定)) {
    if (类.empty()) return 生成方法调用(n, 限定, 名);
    auto* 成 = 池().新<成员节点>(节点种::MEMBER, n->行);
    auto* id = 池().新<字面节点>(节点种::IDENT, n->行);
    id->值 = 池().存(限定);
    成->名 = 类;
    成->init = id;
    return 生成方法调用值(n, 成, 名);
  }
  if (!类.empty()) {
    if (!载入器.模块引用(限定)) 报错(n->行, 生成消息::模块未引入(限定));
    const 结构体记录* s = 载入器.找限定结构体(限定, 类, n->行);
    if (!s) 报错(n->行, 生成消息::模块无类(限定, 类));
    return 生成静态调用(n, s, 名);
  }
  if (函数记录* f = 载入器.找限定函数(限定, 名, n->行)) return 发函数调用(f, n->参数, n->行, 显示);
  if (const 结构体记录* s = 载入器.找限定结构体(限定, 名, n->行)) return 生成构造(s, n, 显示);
  if (!载入器.模块引用(限定)) {
    if (const 结构体记录* s = 找结构体(限定)) return 生成静态调用(n, s, 名);
    报错(n->行, 载入消息::未定义模块(限定));
  }
  报错(n->行, 生成消息::模块无函数或结构体(限定, 名));
}

// The arguments are evaluated left to right into the call's argument area.
template <class 后端>
void 生成器<后端>::生成运行调用(const 调用节点* n, std::string_view 函数名, int 最少, int 最多, std::string_view 名) {
  后端& B = 后();
  const int64_t k = static_cast<int64_t>(n->参数.size());
  if (k < 最少 || k > 最多) 报错(n->行, 生成消息::参数个数不符(名));
  if (k > 0) B.留参区(16 * k);
  for (int64_t i = 0; i < k; ++i) {
    B.生成值(n->参数[i]);
    B.入参对(16 * i);
  }
  B.发调用(运行时标(函数名));
  if (k > 0) B.还参区(16 * k);
}

template <class 后端>
void 生成器<后端>::生成运行调用标(const 调用节点* n, std::string_view 函数名, int 最少, int 最多, std::string_view 名,
                                  int 标) {
  生成运行调用(n, 函数名, 最少, 最多, 名);
  后().标置(标);
}

}  // namespace 生成

// The call family's members, instantiated once per target.
#define TOVIK_GEN_CALLS(B)                                                                                        \
  template void 生成::生成器<B>::生成调用(const 调用节点*);                                                       \
  template bool 生成::生成器<B>::生成库内置(const 调用节点*);                                                     \
  template void 生成::生成器<B>::发函数调用(const 函数记录*, const 列<节点*>&, int64_t, std::string_view);        \
  template void 生成::生成器<B>::发已绑调用(const 函数记录*, std::span<节点* const>);                             \
  template void 生成::生成器<B>::生成普通调用(const 调用节点*, std::string_view);                                 \
  template void 生成::生成器<B>::生成接收限定调用(const 调用节点*, std::string_view, std::string_view);           \
  template void 生成::生成器<B>::生成限定调用(const 调用节点*, std::string_view, std::string_view);               \
  template void 生成::生成器<B>::生成运行调用(const 调用节点*, std::string_view, int, int, std::string_view);     \
  template void 生成::生成器<B>::生成运行调用标(const 调用节点*, std::string_view, int, int, std::string_view, int);
