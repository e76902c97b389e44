// The expression dispatcher: literals, names, address-of, dereference,
// unary operators, member reads through modules, and the hand-over of the
// other kinds.
#pragma once
#include <bit>

#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/arg_binding.h"
#include "middle/int_infer.h"
#include "middle/int_rules.h"
#include "middle/messages.h"
#include "middle/name_hints.h"
#include "middle/type_check.h"

namespace 生成 {

template <class 后端>
void 生成器<后端>::生成值(const 节点* n) {
  后端& B = 后();
  const 节点种 种 = n->种;
  if (种 == 节点种::NEG || 种 == 节点种::BNOT || 种 == 节点种::INDEX || 种 == 节点种::SLICE ||
      种 == 节点种::MEMBER)
    类型检查::检查表达式(B.检查环境(), n);
  if (种 == 种_槽值) return B.槽取值(n->template as<槽值节点>()->槽);
  switch (种) {
    case 节点种::SPREAD:
      return 生成值(n->template as<一元节点>()->init);
    case 节点种::INT:
      return B.发整常量(整规则::整值(n->template as<字面节点>()->值));
    case 节点种::FLT: {
      // The literal's text converts here as the runtime parser would convert
      // it; a text of another form is left to the runtime parser.
      auto* f = n->template as<字面节点>();
      const std::string_view 文 = f->原文 ? *f->原文 : f->值;
      if (const auto v = 整推::浮点字面值(文)) return B.值置立即(生成abi::标_浮点, std::bit_cast<int64_t>(*v));
      return B.发浮点字面(B.加串(文));
    }
    case 节点种::BOOL:
      return B.值置布尔(n->template as<布尔节点>()->值);
    case 节点种::NIL:
      return B.值置空();
    case 节点种::STR:
      return B.值置串(B.加串(n->template as<字面节点>()->值));
    case 节点种::IDENT: {
      std::string_view 名 = n->template as<字面节点>()->值;
      if (绑定* b = 查名(名)) return B.生成读名(b);
      if (const 结构体记录* s = 找结构体(名)) return 生成结构值(s);
      if (函数记录* f = 找函数(名)) return 生成函数值(f);
      报错(n->行, 生成消息::未定义名(名) + 名提示::提示后缀(名提示::建议变量名(名, 作用域, 模块表)));
    }
    case 节点种::装饰槽:
      return 生成装饰槽值(n->template as<槽节点>());
    case 节点种::ADDR: {
      std::string_view 名 = n->template as<一元节点>()->init->template as<字面节点>()->值;
      绑定* b = 查名(名);
      if (!b) 报错(n->行, 生成消息::未定义变量(名) + 名提示::提示后缀(名提示::建议变量名(名, 作用域, 模块表)));
      if (b->常量) 报错(n->行, 生成消息::常量取址(名));
      b->逃逸类型 = true;
      B.载置变量址(b);
      B.值置标(8);
      return;
    }
    case 节点种::DEREF:
      生成值(n->template as<一元节点>()->init);
      B.标不等跳(8, "rt类型错");
      B.值取自载址();
      return;
    case 节点种::PDEREF: {
      生成值(n->template as<一元节点>()->init);
      标签 L = B.新标号("箭解");
      B.标不等跳(8, L);
      B.值取自载址();
      B.落标(L);
      return;
    }
    case 节点种::NEG: {
      const 节点* x = n->template as<一元节点>()->init;
      if (整规则::立即整(x)) return B.发整常量(0 - *整规则::字面整(x));
      if (静整(x)) {
        生成值(x);
        B.发整取负(true);
        return;
      }
      生成值(x);
      if (静浮(x)) return B.载翻符号位();
      标签 整 = B.新标号("负整");
      标签 结 = B.新标号("负结");
      B.标不等跳(6, 整);
      B.载翻符号位();
      B.发跳(结);
      B.落标(整);
      B.检查整数();
      B.发整取负(false);
      B.落标(结);
      return;
    }
    case 节点种::BNOT:
      生成值(n->template as<一元节点>()->init);
      B.检查整数();
      B.发整取反();
      return;
    case 节点种::NOT:
      生成值(n->template as<一元节点>()->init);
      B.发真值取反();
      return;
    case 节点种::MEMBER:
      return 生成成员(n->template as<成员节点>());
    case 节点种::BIN:
      return 生成二元(n->template as<二元节点>());
    case 节点种::ARRAY:
      return 生成数组(n->template as<列表节点>());
    case 节点种::DICT:
      return 生成字典(n->template as<列表节点>());
    case 节点种::INDEX:
      return 生成索引(n->template as<索引节点>());
    case 节点种::SLICE:
      return 生成切片(n->template as<切片节点>());
    case 节点种::TPL:
      return 生成模板(n->template as<模板节点>());
    case 节点种::CALL: {
      auto* c = n->template as<调用节点>();
      const int64_t 旧 = B.调用跟踪行;
      B.调用跟踪行 = c->行;
      B.写跟踪行(B.调用跟踪行);
      B.生成调用(c);
      B.调用跟踪行 = 旧;
      return;
    }
    case 节点种::LAMBDA:
      return 生成lambda(n->template as<箭头节点>());
    case 节点种::DCALL: {
      const int64_t 旧 = B.调用跟踪行;
      B.调用跟踪行 = n->行;
      B.写跟踪行(B.调用跟踪行);
      生成间调(n->template as<间接调用节点>());
      B.调用跟踪行 = 旧;
      return;
    }
    case 节点种::内部调用:
      return 生成内部调用(n->template as<内部调用节点>());
    case 节点种::内部函数值: {
      auto* v = n->template as<内部函数值节点>();
      return 生成函数值(*(*模块表.找(v->模块))->函数表.找(v->名));
    }
    default:
      报错(n->行, 后端::不支持表达式文本(种文本(n)));
  }
}

// A member read.  A module's struct or function named through the module is
// resolved at compile time; anything else reads the key from a dictionary
// (an instance or a template too) through the inline-cached read.
template <class 后端>
void 生成器<后端>::生成成员(const 成员节点* n) {
  后端& B = 后();
  const 节点* o = n->init;
  if (o && o->种 == 节点种::IDENT) {
    const std::string_view q = o->template as<字面节点>()->值;
    if (n->atmod || !查名(q)) {
      if (载入器.模块引用(q)) {
        if (const 结构体记录* s = 载入器.找限定结构体(q, n->名, n->行)) return 生成结构值(s);
        return 生成函数值(&载入器.查限定函数(q, n->名, n->行));
      }
      if (n->atmod) 报错(n->行, 生成消息::模块未引入(q));
    }
  }
  B.裁剪记录方法(n->名);
  if (const 结构体记录* c = 接收类(o)) 载入器.成员可见性检查(c, n->名, n->行);
  生成值(o);
  const int64_t A = 分配槽(), K = 分配槽();
  B.标不等跳(5, "rt类型错");
  B.槽存值(A);
  B.值置串(B.加串(n->名));
  B.槽存值(K);
  调字典取值(A, K, std::string_view(n->名));
  标签 缺 = B.新标号("成员缺"), 结 = B.新标号("成员结");
  B.载零跳(缺);
  B.值取自载址();
  B.发跳(结);
  B.落标(缺);
  B.值置串(B.加串(生成消息::成员不存在(n->名)));
  B.发调用("rt错误值");
  B.落标(结);
}

}  // namespace 生成

#define TOVIK_GEN_EXPR(B)                                  \
  template void 生成::生成器<B>::生成值(const 节点*); \
  template void 生成::生成器<B>::生成成员(const 成员节点*);
