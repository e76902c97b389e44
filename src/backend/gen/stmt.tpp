// Statements: the dispatcher, declarations, assignments, if, while, return,
// loop exits and blocks, safepoint polls and type-annotation checks; try
// statements and unwinding are in exceptions.
#pragma once
#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/annotation_tags.h"
#include "middle/messages.h"

namespace 生成 {

template <class 后端>
void 生成器<后端>::生成语句们(std::span<节点* const> 语句) {
  for (节点* s : 语句) 生成语句(s);
}

template <class 后端>
void 生成器<后端>::生成语句(const 节点* n) {
  后端& B = 后();
  B.记语句行(n->行);
  B.写跟踪行(n->行);
  if (n->种 == 种_直调) {
    auto* d = n->as<直调节点>();
    B.发调用(函数标签(d->模块, d->名));
    return;
  }
  switch (n->种) {
    case 节点种::DECORATE:
      return 生成装饰(n->as<装饰节点>());
    case 节点种::VAR: {
      auto* v = n->as<变量节点>();
      // A module-level declaration binds the global that pre-allocation made.
      auto g = 全局项.find(n);
      绑定* 全 = g == 全局项.end() ? nullptr : g->second;
      const int64_t 偏 = 全 && !后端::全局声明占槽 ? 0 : 分配槽();
      const std::string 类型 = v->类型 ? std::string(*v->类型) : std::string();
      B.静态检查值(类型, v->init, v->行, v->名);
      int64_t 标 = 标注标::内置类型标(类型);
      const 结构体记录* 构 = nullptr;
      const 接口记录* 接 = nullptr;
      if (标 < 0) {
        标 = 0;
        构 = 载入器.找类型结构体(类型, v->行);
        if (!构) 接 = 载入器.找类型接口(类型, v->行);
        if (!构 && !接) 报错(v->行, 生成消息::未知类型名(类型));
      }
      if (!全) {
        绑定** 已 = 作用域.back().找(v->名);
        if (已 && (*已)->类 != 绑定类::全局) 报错(v->行, 生成消息::重复声明(v->名));
      }
      B.生成值(v->init);
      if (标 > 0) 检查标注(标, 类型);
      else if (构) B.检查结构值(构->模板偏, 构->名);
      else if (接) B.检查接口值(接->模板偏, 接->名);
      绑定* b = 全 ? 全 : 新绑定();
      if (!全) {
        b->类 = 绑定类::槽;
        b->偏 = 偏;
        b->行 = v->行;
      }
      b->常量 = v->常量;
      b->标注 = 标;
      b->标注名 = 类型;
      b->结构 = 构 ? 构->模板偏 : -1;
      b->结构名 = 构 ? std::string(构->名) : std::string();
      b->接口 = 接 ? 接->模板偏 : -1;
      b->接口名 = 接 ? std::string(接->名) : std::string();
      B.静态记绑定(b, v->init);
      定义名(v->名, b);
      // a variable that a lambda assigns lives in a heap cell
      if (!全 && B.需装箱(v->名)) {
        b->类 = 绑定类::引用;
        b->装箱 = true;
        return B.发装箱(偏);
      }
      B.生成写名(b);
      return;
    }
    case 节点种::ASSIGN: {
      auto* a = n->as<赋值节点>();
      绑定* b = 查名(a->名);
      if (!b) 报错(a->行, a->op ? 生成消息::复合赋值未声明(a->名) : 生成消息::赋值未声明(a->名));
      if (b->常量) 报错(a->行, 生成消息::常量赋值(a->名));
      B.静态检查赋值(b, a);
      if (a->op) {
        const 词种 二 = 整规则::复合运算(*a->op);
        if (二 == 词种::EOF_) 报错(a->行, 生成消息::不支持复合赋值(种名(*a->op)));
        B.生成读名(b);
        B.压值();
        B.生成值(a->init);
        B.值入副对();
        B.弹值();
        // two integers (or two floats) take their operation after the tag tests, as x = x op y does
        发二元值试(二, a->行, a->init);
      } else {
        B.生成值(a->init);
      }
      if (!b->参数标注.empty()) 检查类型值(b->参数标注, a->行);
      if (b->标注 > 0) 检查标注(b->标注, b->标注名);
      else if (b->结构 >= 0) B.检查结构值(b->结构, b->结构名);
      else if (b->接口 >= 0) B.检查接口值(b->接口, b->接口名);
      B.生成写名(b);
      return;
    }
    case 节点种::EXPRSTMT:
      B.生成值(n->as<表达式语句节点>()->init);
      return;
    case 节点种::DREFASSIGN:
      return 生成指针存(n->as<解引用赋值节点>());
    case 节点种::IF:
      return 生成如果(n->as<如果节点>());
    case 节点种::WHILE:
      return 生成当(n->as<当节点>());
    case 节点种::IDXASSIGN:
      return 生成索引赋值(n->as<索引赋值节点>());
    case 节点种::FOREACH:
      return 生成遍历(n->as<遍历节点>());
    case 节点种::FOR:
      return 生成区间(n->as<循环节点>());
    case 节点种::RETURN: {
      auto* r = n->as<返回节点>();
      if (r->value && !尝试栈.empty()) {
        // The value is computed and saved before any finally block runs.
        const int64_t S = 分配槽();
        B.静态检查值(当前返回类型, r->value, r->行, "返回值");
        B.生成值(r->value);
        B.槽存值(S);
        生成退栈到(0);
        B.槽取值(S);
        if (!当前返回类型.empty()) {
          B.写跟踪行(r->行);  // finally code may have stored its own lines
          检查类型值(当前返回类型, r->行);
        }
        B.发跳(返回标);
        return;
      }
      生成退栈到(0);
      if (r->value) {
        B.静态检查值(当前返回类型, r->value, r->行, "返回值");
        B.生成值(r->value);
        if (!当前返回类型.empty()) 检查类型值(当前返回类型, r->行);
      } else {
        if (!当前返回类型.empty()) 报错(r->行, 生成消息::空返回);
        B.值置立即(生成abi::标_布尔, 0);
      }
      B.发跳(返回标);
      return;
    }
    case 节点种::BREAK:
    case 节点种::CONTINUE: {
      if (循环栈.empty()) 报错(n->行, 生成消息::不在循环内);
      const 循环项 e = 循环栈.back();  // unwinding cuts the loop stack for a while
      生成退栈到(e.尝试层数);
      B.发跳(n->种 == 节点种::BREAK ? e.跳出 : e.继续);
      return;
    }
    case 节点种::TRY:
      return 生成尝试(n->as<尝试节点>());
    case 节点种::GO:
      return B.生成启动(n->as<启动节点>());
    case 节点种::SELECT:
      return B.生成选择(n->as<选择节点>());
    case 节点种::BLOCK:
      作用域入();
      生成语句们(n->as<块节点>()->body);
      作用域出();
      return;
    default:
      B.报不支持语句(n);
  }
}

template <class 后端>
void 生成器<后端>::生成如果(const 如果节点* n) {
  后端& B = 后();
  if (运行时模块中()) {
    // The platform predicates of the runtime text are decided here: only the
    // chosen arm is generated.
    const int t = 整规则::运行时条件真值(n->cond, B.是PE(), B.是ARM64(), B.共享库, 需要调度);
    if (t >= 0) return 生成如果臂(t == 1 ? n->then : n->els);
  }
  标签 否则 = B.新标号("否则");
  标签 结 = B.新标号("如果结");
  B.生成条件跳(n->cond, 否则, false);
  生成如果臂(n->then);
  B.发跳(结);
  B.落标(否则);
  生成如果臂(n->els);
  B.落标(结);
}

template <class 后端>
void 生成器<后端>::生成如果臂(const 节点* 臂) {
  if (!臂) return;
  if (臂->种 == 节点种::IF) return 生成如果(臂->as<如果节点>());
  作用域入();
  生成语句们(臂->as<块节点>()->body);
  作用域出();
}

template <class 后端>
void 生成器<后端>::生成当(const 当节点* n) {
  后端& B = 后();
  标签 头 = B.新标号("当");
  标签 结 = B.新标号("当结");
  B.落标(头);
  B.生成条件跳(n->cond, 结, false);
  循环栈.push_back({结, 头, 尝试栈.size()});
  作用域入();
  生成语句们(n->then->as<块节点>()->body);
  作用域出();
  循环栈.pop_back();
  生成安全点();
  B.发跳(头);
  B.落标(结);
}

// A poll of the collector's request word; the collector's own routines
// run without one.
template <class 后端>
void 生成器<后端>::生成安全点() {
  后端& B = 后();
  if (运行时模块中() && (当前函数名 == "原生_GC" || 当前函数名 == "原生_扫区间" || 当前函数名 == "原生_标块" ||
                         当前函数名 == "原生_整理登记表" ||
                         // collector: the steps of 原生_GC that have bodies of their own
                         当前函数名 == "原生_GC建索引" || 当前函数名 == "原生_GC传播" || 当前函数名 == "原生_GC清扫"))
    return;
  标签 跳过 = B.新标号("无安全点");
  B.全局字零跳(生成abi::全局_GC请求, 跳过);
  B.发调用(运行时标("原生_安全点"));
  B.落标(跳过);
}

template <class 后端>
void 生成器<后端>::检查标注(int64_t 期望标, std::string_view 名) {
  后端& B = 后();
  标签 L = B.新标号("标注结");
  B.标等跳(期望标, L);
  const int64_t d = 分配槽();
  B.槽存值(d);
  B.留参区(32);
  B.入参字(0, d);
  B.入参串(16, B.加串(名));
  B.发调用(运行时标("原生_类型标注错"));
  B.还参区(32);
  B.落标(L);
}

template <class 后端>
void 生成器<后端>::检查类型值(std::string_view 名, int64_t 行) {
  const int64_t 标 = 标注标::内置类型标(名);
  if (标 > 0) return 检查标注(标, 名);
  if (标 == 0) return;
  if (const 结构体记录* s = 载入器.找类型结构体(名, static_cast<int>(行))) return 后().检查结构值(s->模板偏, s->名);
  if (const 接口记录* i = 载入器.找类型接口(名, static_cast<int>(行))) return 后().检查接口值(i->模板偏, i->名);
  报错(行, 生成消息::未知类型名(名));
}

}  // namespace 生成

// The statement family's members, instantiated once per target.
#define TOVIK_GEN_STMT(B)                                                           \
  template void 生成::生成器<B>::生成语句(const 节点*);                             \
  template void 生成::生成器<B>::生成语句们(std::span<节点* const>);                \
  template void 生成::生成器<B>::生成如果(const 如果节点*);                         \
  template void 生成::生成器<B>::生成如果臂(const 节点*);                           \
  template void 生成::生成器<B>::生成当(const 当节点*);                             \
  template void 生成::生成器<B>::生成安全点();                                      \
  template void 生成::生成器<B>::检查标注(int64_t, std::string_view);               \
  template void 生成::生成器<B>::检查类型值(std::string_view, int64_t);
