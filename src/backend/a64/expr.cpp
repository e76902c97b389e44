// The expression dispatcher: literals, names, address-of, dereference,
// unary operators, member reads through modules, and the hand-over of the
// other kinds.
#include "backend/a64/backend.h"
#include "middle/arg_binding.h"
#include "middle/messages.h"
#include "middle/name_hints.h"

namespace a64 {

// Emits code that leaves the value of n as a pair, the tag in x0 and the payload in x1. Literals
// load both registers directly; compound kinds recurse or go to their own generator, which must
// keep the same convention. Unknown names and unsupported kinds are reported at compile time.
void 原生a64后端::生成值(const 节点* n) {
  const 节点种 种 = n->种;
  // These kinds are type-checked before any code for the node is emitted.
  if (种 == 节点种::NEG || 种 == 节点种::BNOT || 种 == 节点种::INDEX || 种 == 节点种::SLICE ||
      种 == 节点种::MEMBER)
    类型检查::检查表达式(检查环境(), n);
  // The value already sits in a frame slot, so it is loaded, not evaluated again.
  if (种 == 种_槽值) return 槽取值(n->as<槽值节点>()->槽);
  switch (种) {
    case 节点种::SPREAD:
      return 生成值(n->as<一元节点>()->init);
    case 节点种::INT:
      移64(0, 1);
      移64(1, 整规则::整值(n->as<字面节点>()->值));
      return;
    case 节点种::FLT: {
      // The literal's text goes to the runtime parser each time it is evaluated.
      auto* f = n->as<字面节点>();
      减栈(16);
      移64(9, 1);
      入栈槽(0, 9);
      移数据绝对(1, 加串(f->原文 ? *f->原文 : f->值));
      入栈槽(8, 1);
      调用(运行时标("原生_串转浮点"));
      加栈(16);
      // Only the tag is set here; the payload must already be in x1 when the parser routine
      // returns.
      移64(0, 6);
      return;
    }
    case 节点种::BOOL:
      移64(0, 2);
      移64(1, n->as<布尔节点>()->值 ? 1 : 0);
      return;
    case 节点种::NIL:
      移64(0, 10);
      移64(1, 0);
      return;
    case 节点种::STR:
      移64(0, 3);
      移数据绝对(1, 加串(n->as<字面节点>()->值));
      return;
    case 节点种::IDENT: {
      std::string_view 名 = n->as<字面节点>()->值;
      // The lookup order makes a binding hide a struct of the same name, and a struct hide a
      // function.
      if (绑定* b = 查名(名)) return 生成读名(b);
      if (const 结构体记录* s = 找结构体(名)) return 生成结构值(s);
      if (函数记录* f = 找函数(名)) return 生成函数值(f);
      报错(n->行, 生成消息::未定义名(名) + 名提示::提示后缀(名提示::建议变量名(名, 作用域, 模块表)));
    }
    case 节点种::装饰槽:
      return 生成装饰槽值(n->as<槽节点>());
    case 节点种::ADDR: {
      std::string_view 名 = n->as<一元节点>()->init->as<字面节点>()->值;
      绑定* b = 查名(名);
      if (!b) 报错(n->行, 生成消息::未定义变量(名) + 名提示::提示后缀(名提示::建议变量名(名, 作用域, 模块表)));
      if (b->常量) 报错(n->行, 生成消息::常量取址(名));
      b->逃逸类型 = true;
      // Each case puts the address of a 16-byte tag and payload pair in x1. A reference binding
      // already holds that address as its payload, hence the load at +8.
      switch (b->类) {
        case 绑定类::引用: 出槽(1, b->偏 + 8); break;
        case 绑定类::全局: 移全局基(1, b->偏); break;
        case 绑定类::槽: 框址(1, b->偏); break;
        // Parameters lie above the saved x29 and x30, which take 16 bytes: 位 2 is at x29 + 48.
        case 绑定类::参: 加立即(1, 29, 16 + 16 * b->位); break;
      }
      移64(0, 8);
      return;
    }
    case 节点种::DEREF:
      生成值(n->as<一元节点>()->init);
      比较立即(0, 8);
      条件跳(NE, "rt类型错");
      // x1 is the base of both loads, so it must be overwritten last.
      出内存(0, 1, 0);
      出内存(1, 1, 8);
      return;
    case 节点种::PDEREF: {
      生成值(n->as<一元节点>()->init);
      标签 L = 新标号("箭解");
      比较立即(0, 8);
      // Unlike DEREF, a value that is no pointer passes through unchanged.
      条件跳(NE, L);
      出内存(0, 1, 0);
      出内存(1, 1, 8);
      落标(L);
      return;
    }
    case 节点种::NEG: {
      const 节点* x = n->as<一元节点>()->init;
      if (整规则::立即整(x)) return 发整常量(0 - *整规则::字面整(x));
      if (静整(x)) {
        生成值(x);
        if (!在运行时模块()) {
          // NEGS sets V only for -2^63, whose negation does not fit in 64 bits. Runtime-module
          // code takes the plain NEG and wraps instead.
          负置标(1, 1);
          条件跳(VS, "rt溢出");
        } else {
          负(1, 1);
        }
        return;
      }
      生成值(x);
      标签 整 = 新标号("负整");
      标签 结 = 新标号("负结");
      比较立即(0, 6);
      条件跳(NE, 整);
      // A float: flip the sign bit.
      移64(9, static_cast<int64_t>(0x8000000000000000ULL));
      // Flipping the bit turns 0.0 into -0.0, which subtracting from zero would not.
      位异或(1, 1, 9);
      跳(结);
      落标(整);
      检查整数();
      负置标(1, 1);
      if (!在运行时模块()) 条件跳(VS, "rt溢出");
      落标(结);
      return;
    }
    case 节点种::BNOT:
      生成值(n->as<一元节点>()->init);
      检查整数();
      发32(0xaa2103e1);  // MVN x1, x1
      移64(0, 1);
      return;
    case 节点种::NOT:
      生成值(n->as<一元节点>()->init);
      调用("rt真值");
      发32(0xd2400000);  // EOR x0, x0, #1
      // The payload must leave x0 before the tag overwrites it.
      移寄存器(1, 0);
      移64(0, 2);
      return;
    case 节点种::MEMBER:
      return 生成成员(n->as<成员节点>());
    case 节点种::BIN:
      return 生成二元(n->as<二元节点>());
    case 节点种::ARRAY:
      return 生成数组(n->as<列表节点>());
    case 节点种::DICT:
      return 生成字典(n->as<列表节点>());
    case 节点种::INDEX:
      return 生成索引(n->as<索引节点>());
    case 节点种::SLICE:
      return 生成切片(n->as<切片节点>());
    case 节点种::TPL:
      return 生成模板(n->as<模板节点>());
    case 节点种::CALL: {
      auto* c = n->as<调用节点>();
      const int64_t 旧 = 调用跟踪行;
      调用跟踪行 = c->行;
      写跟踪行(调用跟踪行);
      生成调用(c);
      调用跟踪行 = 旧;
      return;
    }
    case 节点种::LAMBDA:
      return 生成lambda(n->as<箭头节点>());
    case 节点种::DCALL: {
      const int64_t 旧 = 调用跟踪行;
      调用跟踪行 = n->行;
      写跟踪行(调用跟踪行);
      生成间调(n->as<间接调用节点>());
      调用跟踪行 = 旧;
      return;
    }
    case 节点种::内部调用:
      return 生成内部调用(n->as<内部调用节点>());
    case 节点种::内部函数值: {
      auto* v = n->as<内部函数值节点>();
      // Neither lookup is checked, so the node must name a registered module and function.
      return 生成函数值(*(*模块表.找(v->模块))->函数表.找(v->名));
    }
    default:
      报错(n->行, 生成消息::a64不支持表达式(种文本(n)));
  }
}

// A member read.  A module's struct or function named through the module is
// resolved at compile time; anything else reads the key from a dictionary
// (an instance or a template too) through the inline-cached read.
void 原生a64后端::生成成员(const 成员节点* n) {
  const 节点* o = n->init;
  if (o && o->种 == 节点种::IDENT) {
    const std::string_view q = o->as<字面节点>()->值;
    // A variable named like a module hides it, unless the node is marked atmod.
    if (n->atmod || !查名(q)) {
      if (载入器.模块引用(q)) {
        if (const 结构体记录* s = 载入器.找限定结构体(q, n->名, n->行)) return 生成结构值(s);
        return 生成函数值(&载入器.查限定函数(q, n->名, n->行));
      }
      if (n->atmod) 报错(n->行, 生成消息::模块未引入(q));
    }
  }
  裁剪记录方法(n->名);
  if (const 结构体记录* c = 接收类(o)) 载入器.成员可见性检查(c, n->名, n->行);
  生成值(o);
  const int64_t A = 分配槽(), B = 分配槽();
  比较立即(0, 5);
  条件跳(NE, "rt类型错");
  槽存值(A);
  移64(0, 3);
  移数据绝对(1, 加串(n->名));
  槽存值(B);
  调字典取值(A, B, std::string_view(n->名));
  标签 缺 = 新标号("成员缺"), 结 = 新标号("成员结");
  // The read leaves the address of the value pair in x1, or 0 when the key is absent.
  测试(1);
  条件跳(EQ, 缺);
  出内存(0, 1, 0);
  出内存(1, 1, 8);
  跳(结);
  落标(缺);
  移64(0, 3);
  移数据绝对(1, 加串(生成消息::成员不存在(n->名)));
  // No branch skips past 结 here, because the call raises the error and does not come back.
  调用("rt错误值");
  落标(结);
}

}  // namespace a64
