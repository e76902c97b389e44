// Generation-time static checks shared by both back ends: the view of names
// that the type checker asks while a function is generated, and the hooks
// through which the generators hand declarations, assignments, returns,
// calls and parameter defaults to the checker.
//
// A back end B supplies: 当前模块 (a 载入模块*), 当前类, 模块表, 载入器,
// 查名(名) giving a binding with 逃逸类型, 参数标注, 标注名, 常量, 有静型,
// 静型 and 静态节点 (or null), 找函数(名) and 找结构体(名).
#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontend/ast.h"
#include "frontend/builtin_names.h"
#include "middle/int_rules.h"
#include "middle/type_check.h"
#include "modules/loader.h"

namespace 生成检查 {

using 类型检查::声明自;

// The module takes the address of 名 with "&" somewhere.
inline bool 模块取址(const 载入模块& m, std::string_view 名) { return m.取址名 && m.取址名->含(名); }

template <class B>
class 后端检查环境 final : public 类型检查::检查环境 {
 public:
  explicit 后端检查环境(B& b) : 后_(b) {}

  std::string_view 当前模块名() override { return 后_.当前模块->名; }

  bool 查绑定(std::string_view 名, 类型检查::名绑定& 出) override {
    const auto* b = 后_.查名(名);
    if (!b) return false;
    出.逃逸类型 = b->逃逸类型;
    出.标注 = !b->参数标注.empty() ? std::string_view(b->参数标注) : std::string_view(b->标注名);
    出.常量 = b->常量;
    出.有静型 = b->有静型;
    出.静型 = b->静型;
    出.静态节点 = b->静态节点;
    return true;
  }

  类型检查::结构引用 当前类() override {
    if (!后_.当前类) return {};
    return {后_.当前类, 后_.当前类->模块};
  }

  bool 取址(std::string_view 名) override { return 模块取址(*后_.当前模块, 名); }

  std::optional<类型检查::函数声明> 找函数(std::string_view 名) override {
    if (const 函数记录* f = 后_.找函数(名)) return 声明自(f);
    return std::nullopt;
  }

  类型检查::结构引用 找结构体(std::string_view 名) override {
    const 结构体记录* s = 后_.找结构体(名);
    if (!s) return {};
    return {s, s->模块};
  }

  bool 是模块引用(std::string_view 名) override { return 后_.载入器.模块引用(名) != nullptr; }

  std::optional<类型检查::函数声明> 找限定函数(std::string_view 限定, std::string_view 名, int64_t 行) override {
    if (const 函数记录* f = 后_.载入器.找限定函数(限定, 名, static_cast<int>(行))) return 声明自(f);
    return std::nullopt;
  }

  类型检查::结构引用 找限定结构体(std::string_view 限定, std::string_view 名, int64_t 行) override {
    const 结构体记录* s = 后_.载入器.找限定结构体(限定, 名, static_cast<int>(行));
    if (!s) return {};
    return {s, s->模块};
  }

  // A type name as module 模块 sees it.
  类型检查::结构引用 找类型结构体(std::string_view 名, std::string_view 模块, int64_t 行) override {
    当前模块守 守(后_, 模块);
    const 结构体记录* s = 后_.载入器.找类型结构体(名, static_cast<int>(行));
    if (!s) return {};
    return {s, s->模块};
  }

  类型检查::接口引用 找类型接口(std::string_view 名, std::string_view 模块, int64_t 行) override {
    当前模块守 守(后_, 模块);
    const 接口记录* i = 后_.载入器.找类型接口(名, static_cast<int>(行));
    if (!i) return {};
    return {i, i->模块};
  }

 private:
  // Makes module 模块 the current one and restores the previous on every path.
  struct 当前模块守 {
    B& 后;
    载入模块* 旧;
    当前模块守(B& b, std::string_view 模块) : 后(b), 旧(b.当前模块) {
      if (载入模块* const* m = b.模块表.找(模块)) b.当前模块 = *m;
    }
    ~当前模块守() { 后.当前模块 = 旧; }
  };
  B& 后_;
};

// The call's target when it is a known function of the program, after the
// checks of its builtin use, its arguments and its callability.
template <class B>
函数记录* 检查调用(B& 后, 类型检查::检查环境& e, const 节点* n) {
  std::span<节点* const> 实参;
  if (n->种 == 节点种::CALL) {
    auto* c = n->as<调用节点>();
    实参 = std::span<节点* const>(c->参数.begin(), c->参数.size());
    类型检查::检查内置调用(e, c);
    if ((!c->模块 || c->模块->empty()) && !c->接收) {
      if (!类型检查::内置返回类型(c->名).empty()) return nullptr;
      // A plain call of a builtin reaches the builtin, with its own checks,
      // even where a library module defines a function of that name.
      std::string_view 名 = c->名;
      if (std::string_view a = 内置名::调用别名(名); !a.empty()) 名 = a;
      if (内置名::是内置名(名) || 内置名::是内置调用(名)) return nullptr;
      if (函数记录* f = 后.找函数(c->名)) {
        类型检查::检查实参(e, 声明自(f), f->模块, 实参, c->行, false);
        return f;
      }
    }
  } else if (n->种 == 节点种::DCALL) {
    auto* c = n->as<间接调用节点>();
    实参 = std::span<节点* const>(c->参数.begin(), c->参数.size());
  }
  类型检查::调用目标 目标 = 类型检查::求调用目标(e, n, 64);
  类型检查::检查可调用(n, 目标);
  if (目标.形 == 类型检查::调用目标::描述 && 目标.型.声明)
    类型检查::检查实参(e, *目标.型.声明, 目标.型.定义模块, 实参, n->行, false);
  return nullptr;
}

// Every default value against its parameter's annotation.
inline void 检查默认(类型检查::检查环境& e, const 函数记录* f) {
  for (size_t i = 0; i < f->参数默认.size() && i < f->参数类型.size(); ++i)
    if (f->参数默认[i]) 类型检查::检查(e, f->参数类型[i], f->参数默认[i], f->行, "参数默认值");
}

// A constant's binding keeps the static type of its initial value.
template <class 绑定T>
void 记绑定(类型检查::检查环境& e, 绑定T* b, const 节点* 值) {
  if (!b->常量) return;
  b->有静型 = true;
  b->静型 = 类型检查::推断(e, 值, 64);
}

// An assignment against the binding's annotation; x op= v is checked as
// x = x op v.
template <class 绑定T>
void 检查赋值(类型检查::检查环境& e, const 绑定T* b, const 赋值节点* n) {
  const std::string& 标注 = !b->参数标注.empty() ? b->参数标注 : b->标注名;
  if (标注.empty()) return;
  if (!n->op) return 类型检查::检查(e, 标注, n->init, n->行, n->名);
  字面节点 目标(节点种::IDENT, n->行);
  目标.值 = n->名;
  二元节点 等价(节点种::BIN, n->行);
  等价.op = 整规则::复合运算(*n->op);
  等价.cond = &目标;
  等价.init = n->init;
  类型检查::检查(e, 标注, &等价, n->行, n->名);
}

}  // namespace 生成检查
