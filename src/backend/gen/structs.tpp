// Structs, classes and interfaces: signature texts of interface methods, the
// templates that the entry code builds and their parent links, template
// values, struct and class construction with its static check, calls of the
// functions the class lowering makes, and the 是 test.
#pragma once
#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/arg_binding.h"
#include "middle/class_lowering.h"
#include "middle/class_messages.h"
#include "middle/messages.h"
#include "middle/signature.h"
#include "support/compile_error.h"

namespace 生成 {

// ---------------------------------------------------------------- signature texts

template <class 后端>
std::string 生成器<后端>::接口方法签名文本(const 载入模块& m, const 接口方法记录& 方法) {
  return 签名::签名文本(后().检查环境(), 方法.参数类型.size(), 方法.参数类型, 0, 方法.变参, 方法.变参元素类型,
                         方法.返回类型, m.名, 方法.行 ? 方法.行 : 1);
}

// ---------------------------------------------------------------- templates

// A template is a dictionary held in the struct's global word; its entries
// are the field names, each mapped to false.
template <class 后端>
void 生成器<后端>::生成结构模板(const 载入模块&, const 结构体记录& s) {
  后端& B = 后();
  B.留参区(16);
  B.入参对立即(0, 生成abi::标_整数, static_cast<int64_t>(s.字段.size()));
  B.发调用(运行时标("原生_字典新建"));
  B.还参区(16);
  B.载存全局(s.模板偏);
  for (const 文本& 字段 : s.字段) {
    B.留参区(80);
    B.入参对全局(0, 生成abi::标_整数, s.模板偏);
    B.入参标号(16, 生成abi::标_串);
    B.入参对串址(32, 生成abi::标_整数, B.加串(字段));
    B.入参标号(48, 生成abi::标_布尔);
    B.入参对立即(64, 生成abi::标_整数, 0);
    B.发调用(运行时标("原生_字典设"));
    B.还参区(80);
  }
}

template <class 后端>
void 生成器<后端>::生成结构父(const 载入模块&, const 结构体记录& s) {
  if (s.父.empty()) return;
  if (!s.父结构) throw 编译错误(类消息::父类未解析(s.名, s.父));
  后().载取全局(s.模板偏);
  后().载接父(s.父结构->模板偏);
}

// An interface template maps each method name to its signature text.
template <class 后端>
void 生成器<后端>::生成接口模板(const 载入模块& m, const 接口记录& i) {
  后端& B = 后();
  B.留参区(16);
  B.入参对立即(0, 生成abi::标_整数, static_cast<int64_t>(i.方法.size()));
  B.发调用(运行时标("原生_字典新建"));
  B.还参区(16);
  B.载存全局(i.模板偏);
  for (const 接口方法记录& 方法 : i.方法) {
    B.留参区(80);
    B.入参对全局(0, 生成abi::标_整数, i.模板偏);
    B.入参标号(16, 生成abi::标_串);
    B.入参对串址(32, 生成abi::标_整数, B.加串(方法.名));
    B.入参标号(48, 生成abi::标_串);
    B.入参对串址(64, 生成abi::标_整数, B.加串(接口方法签名文本(m, 方法)));
    B.发调用(运行时标("原生_字典设"));
    B.还参区(80);
  }
}

// The struct templates, their parent links and the interface templates of
// the program's modules.  The implicit modules' and the runtime's come after
// generation (trimming.tpp), built only when something reads them.
template <class 后端>
void 生成器<后端>::生成全部模板() {
  auto 三遍 = [&](const std::vector<载入模块*>& 组) {
    for (载入模块* m : 组)
      for (结构体记录* s : m->结构体) 生成结构模板(*m, *s);
    for (载入模块* m : 组)
      for (结构体记录* s : m->结构体) 生成结构父(*m, *s);
    for (载入模块* m : 组)
      for (接口记录* i : m->接口) 生成接口模板(*m, *i);
  };
  std::vector<载入模块*> 组;
  for (载入模块* m : 模块序)
    if (!m->名.starts_with("#隐式")) 组.push_back(m);
  三遍(组);
}

template <class 后端>
void 生成器<后端>::生成结构值(const 结构体记录* s) {
  后().值置标(生成abi::标_字典);
  后().载取全局(s->模板偏);
}

// ---------------------------------------------------------------- construction

// A fresh instance whose prototype is the template, its fields set in order
// from the arguments (one per field; a class's are mapped onto the fields
// first).
template <class 后端>
void 生成器<后端>::生成结构新(const 结构体记录* s, std::span<节点* const> 实参_, int64_t 行) {
  后端& B = 后();
  std::vector<节点*> 实参(实参_.begin(), 实参_.end());
  if (s->是类) 实参 = 类绑定::构造参数(池(), *s, 实参_, static_cast<int>(行), false);
  const size_t n = 实参.size();
  if (n != s->字段.size()) 报错(行, 类消息::字段数不符(s->名, s->字段.size(), n));
  const int64_t 实例 = 分配槽(), 键 = 分配槽(), 值 = 分配槽();
  B.留参区(16);
  B.入参对立即(0, 生成abi::标_整数, static_cast<int64_t>(n));
  B.发调用(运行时标("原生_实例新建"));
  B.还参区(16);
  B.载接父(s->模板偏);
  B.值置标(生成abi::标_字典);
  B.槽存值(实例);
  for (size_t i = 0; i < n; ++i) {
    B.值置串(B.加串(s->字段[i]));
    B.槽存值(键);
    B.生成值(实参[i]);
    B.槽存值(值);
    B.调字典设(实例, 键, 值, std::string_view(s->字段[i]));
  }
  B.槽取值(实例);
}

// A class construction C(...): without an initialiser the arguments map
// onto the fields; with one they bind its parameters (defaults filled in)
// and the class's factory is called.  False for a struct or a raw
// construction, which the caller builds with 生成结构新.
template <class 后端>
bool 生成器<后端>::生成类构造(const 结构体记录* s, const 调用节点* n, std::string_view 名) {
  if (n->原始构造 || !s->是类) return false;
  后端& B = 后();
  const int64_t 行 = n->行;
  auto 找工厂 = [&]() -> 函数记录* {
    载入模块* const* m = 模块表.找(s->模块);
    if (!m) return nullptr;
    函数记录* const* f = (*m)->函数表.找(s->工厂);
    return f ? *f : nullptr;
  };
  if (!s->初始化) {
    std::vector<节点*> 实参 = 类绑定::构造参数(池(), *s, *n, false);
    if (参数绑定::有展开(实参)) {
      函数记录* 工厂 = 找工厂();
      if (!工厂) 报错(行, 类消息::展开构造过多);
      B.发函数调用(工厂, 池().列自(实参), 行, 名);
    } else {
      生成结构新(s, 实参, 行);
    }
    return true;
  }
  int64_t k = s->初始化个数;
  if (s->变参) --k;
  std::vector<节点*> 实参 = 类绑定::构造参数(池(), *s, *n, true);
  const bool 展 = 参数绑定::有展开(实参);
  if (!s->变参 && !展 && static_cast<int64_t>(实参.size()) > k)
    报错(行, 类消息::初始化过多(s->名, k, static_cast<int64_t>(实参.size())));
  while (!展 && static_cast<int64_t>(实参.size()) < k) {
    const size_t i = 实参.size();
    节点* d = i < s->初始化默认.size() ? s->初始化默认[i] : nullptr;
    if (!d) 报错(行, 类消息::初始化缺少(s->名, s->初始化参数[i]));
    实参.push_back(d);
  }
  函数记录* 工厂 = 找工厂();
  if (!工厂) 报错(行, 类消息::工厂不存在(s->工厂));
  静态检查构造(s, 实参, 行);
  B.发函数调用(工厂, 池().列自(实参), 行, 名);
  return true;
}

// A call that names a struct or class: the class's construction, else the
// instance built from the call's own arguments.
template <class 后端>
void 生成器<后端>::生成构造(const 结构体记录* s, const 调用节点* n, std::string_view 名) {
  if (生成类构造(s, n, 名)) return;
  生成结构新(s, 参数绑定::实参自(n->参数), n->行);
}

// A raw construction (made by the class lowering inside a class's
// constructor): the bare instance of the current module's struct 名.
template <class 后端>
void 生成器<后端>::生成原始构造(const 调用节点* n) {
  结构体记录* const* s = 当前模块->结构体表.找(n->名);
  if (!s) 报错(n->行, 生成消息::未定义函数(n->名));
  生成结构新(*s, 参数绑定::实参自(n->参数), n->行);
}

// A construction's arguments against the initialiser's parameters, the
// receiver excluded.
template <class 后端>
void 生成器<后端>::静态检查构造(const 结构体记录* s, std::span<节点* const> 实参, int64_t 行) {
  if (!s->初始化) return;
  载入模块* const* m = 模块表.找(s->初始化模块);
  if (!m) return;
  函数记录* const* f = (*m)->函数表.找(s->初始化函数);
  if (!f) return;
  类型检查::检查实参(后().检查环境(), 类型检查::声明自(*f), s->初始化模块, 实参, 行, true);
}

// A call of a function of the class lowering (field defaults, the
// initialiser, the factory), found in its module's table directly.
template <class 后端>
void 生成器<后端>::生成内部调用(const 内部调用节点* c) {
  后端& B = 后();
  const int64_t 旧 = B.调用跟踪行;
  B.调用跟踪行 = c->行;
  B.写跟踪行(B.调用跟踪行);
  函数记录* const* f = (*模块表.找(c->模块))->函数表.找(c->名);
  if (c->已打包) B.发已绑调用(*f, 参数绑定::实参自(c->参数));
  else B.发函数调用(*f, c->参数, c->行, c->名);
  B.调用跟踪行 = 旧;
}

// ---------------------------------------------------------------- 是

// 是(v, T): for a struct or class T, whether T's template lies on v's
// prototype chain; for an interface, the runtime's structural test.
template <class 后端>
void 生成器<后端>::生成是结构(const 调用节点* n) {
  后端& B = 后();
  if (n->参数.size() != 2) 报错(n->行, 类消息::是参数数);
  const 节点* 型 = n->参数[1];
  std::string 名;
  const 结构体记录* s = nullptr;
  if (型->种 == 节点种::IDENT) {
    名 = 型->as<字面节点>()->值;
    s = 找结构体(名);
  } else if (型->种 == 节点种::MEMBER && 型->as<成员节点>()->init &&
             型->as<成员节点>()->init->种 == 节点种::IDENT) {
    const auto* m = 型->as<成员节点>();
    const std::string_view q = m->init->as<字面节点>()->值;
    名 = std::string(q) + "." + std::string(m->名);
    s = 载入器.找限定结构体(q, m->名, n->行);
  } else {
    报错(n->行, 类消息::是第二参数);
  }
  if (!s) {
    const 接口记录* i = 载入器.找类型接口(名, n->行);
    if (!i) 报错(n->行, 类消息::未定义结构或接口(名));
    const int64_t S = 分配槽();
    B.生成值(n->参数[0]);
    B.槽存值(S);
    B.留参区(32);
    B.入参槽值(0, S);
    B.入参对全局(16, 生成abi::标_字典, i->模板偏);
    B.发调用(运行时标("原生_接口测试"));
    B.还参区(32);
    return;
  }
  标签 假 = B.新标号("是假"), 结 = B.新标号("是结");
  B.生成值(n->参数[0]);
  B.标不等跳(生成abi::标_字典, 假);
  标签 环 = B.新标号("是环"), 真 = B.新标号("是真");
  B.落标(环);
  B.载取父();
  B.载零跳(假);
  B.载等全局跳(s->模板偏, 真);
  B.发跳(环);
  B.落标(真);
  B.值置立即(生成abi::标_布尔, 1);
  B.发跳(结);
  B.落标(假);
  B.值置立即(生成abi::标_布尔, 0);
  B.落标(结);
}

}  // namespace 生成

// The struct family's members, instantiated once per target.
#define TOVIK_GEN_STRUCTS(B)                                                                            \
  template std::string 生成::生成器<B>::接口方法签名文本(const 载入模块&, const 接口方法记录&);        \
  template void 生成::生成器<B>::生成结构模板(const 载入模块&, const 结构体记录&);                      \
  template void 生成::生成器<B>::生成结构父(const 载入模块&, const 结构体记录&);                        \
  template void 生成::生成器<B>::生成接口模板(const 载入模块&, const 接口记录&);                        \
  template void 生成::生成器<B>::生成全部模板();                                                        \
  template void 生成::生成器<B>::生成结构值(const 结构体记录*);                                         \
  template void 生成::生成器<B>::生成结构新(const 结构体记录*, std::span<节点* const>, int64_t);        \
  template bool 生成::生成器<B>::生成类构造(const 结构体记录*, const 调用节点*, std::string_view);      \
  template void 生成::生成器<B>::生成构造(const 结构体记录*, const 调用节点*, std::string_view);        \
  template void 生成::生成器<B>::生成原始构造(const 调用节点*);                                         \
  template void 生成::生成器<B>::静态检查构造(const 结构体记录*, std::span<节点* const>, int64_t);      \
  template void 生成::生成器<B>::生成内部调用(const 内部调用节点*);                                     \
  template void 生成::生成器<B>::生成是结构(const 调用节点*);
