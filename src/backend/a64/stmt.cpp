// Statements: the dispatcher, declarations, assignments, if, while, return,
// loop exits and blocks, safepoint polls and type-annotation checks.
#include "backend/a64/backend.h"
#include "backend/abi.h"
#include "middle/annotation_tags.h"
#include "middle/messages.h"

namespace a64 {

using 标注标::内置类型标;

void 原生a64后端::生成语句们(std::span<节点* const> 语句) {
  for (节点* s : 语句) 生成语句(s);
}

void 原生a64后端::生成语句(const 节点* n) {
  记语句行(n->行);
  写跟踪行(n->行);
  if (n->种 == 种_直调) {
    auto* d = n->as<直调节点>();
    调用(函数标签(d->模块, d->名));
    return;
  }
  switch (n->种) {
    case 节点种::VAR: {
      auto* v = n->as<变量节点>();
      // A module-level declaration binds the global that pre-allocation made.
      auto g = 全局项.find(n);
      绑定* 全 = g == 全局项.end() ? nullptr : g->second;
      const int64_t 偏 = 分配槽();
      const std::string 类型 = v->类型 ? std::string(*v->类型) : std::string();
      静态检查值(类型, v->init, v->行, v->名);
      int64_t 标 = 内置类型标(类型);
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
      生成值(v->init);
      if (标 > 0) 检查标注(标, 类型);
      else if (构) 检查结构值(构->模板偏, 构->名);
      else if (接) 检查接口值(接->模板偏, 接->名);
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
      静态记绑定(b, v->init);
      定义名(v->名, b);
      生成写名(b);
      return;
    }
    case 节点种::ASSIGN: {
      auto* a = n->as<赋值节点>();
      绑定* b = 查名(a->名);
      if (!b) 报错(a->行, a->op ? 生成消息::复合赋值未声明(a->名) : 生成消息::赋值未声明(a->名));
      if (b->常量) 报错(a->行, 生成消息::常量赋值(a->名));
      静态检查赋值(b, a);
      if (a->op) {
        const 词种 二 = 整规则::复合运算(*a->op);
        if (二 == 词种::EOF_) 报错(a->行, 生成消息::不支持复合赋值(种名(*a->op)));
        生成读名(b);
        压值();
        生成值(a->init);
        移寄存器(2, 0);
        移寄存器(3, 1);
        弹值();
        发二元值(二, a->行);
      } else {
        生成值(a->init);
      }
      if (!b->参数标注.empty()) 检查类型值(b->参数标注, a->行);
      if (b->标注 > 0) 检查标注(b->标注, b->标注名);
      else if (b->结构 >= 0) 检查结构值(b->结构, b->结构名);
      else if (b->接口 >= 0) 检查接口值(b->接口, b->接口名);
      生成写名(b);
      return;
    }
    case 节点种::EXPRSTMT:
      生成值(n->as<表达式语句节点>()->init);
      return;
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
    case 节点种::TRY:
      return 生成尝试(n->as<尝试节点>());
    case 节点种::RETURN: {
      auto* r = n->as<返回节点>();
      if (r->value && !尝试栈.empty()) {
        // The value is computed and saved before any finally block runs.
        const int64_t S = 分配槽();
        静态检查值(当前返回类型, r->value, r->行, "返回值");
        生成值(r->value);
        槽存值(S);
        生成退栈到(0);
        槽取值(S);
        if (!当前返回类型.empty()) {
          写跟踪行(r->行);  // finally code may have stored its own lines
          检查类型值(当前返回类型, r->行);
        }
        跳(返回标);
        return;
      }
      生成退栈到(0);
      if (r->value) {
        静态检查值(当前返回类型, r->value, r->行, "返回值");
        生成值(r->value);
        if (!当前返回类型.empty()) 检查类型值(当前返回类型, r->行);
      } else {
        if (!当前返回类型.empty()) 报错(r->行, 生成消息::空返回);
        移64(0, 2);
        移64(1, 0);
      }
      跳(返回标);
      return;
    }
    case 节点种::BREAK:
    case 节点种::CONTINUE: {
      if (循环栈.empty()) 报错(n->行, 生成消息::不在循环内);
      const 循环项 e = 循环栈.back();  // unwinding cuts the loop stack for a while
      生成退栈到(e.尝试层数);
      跳(n->种 == 节点种::BREAK ? e.跳出 : e.继续);
      return;
    }
    case 节点种::BLOCK:
      作用域入();
      生成语句们(n->as<块节点>()->body);
      作用域出();
      return;
    default:
      报错(n->行, 生成消息::a64不支持语句(种文本(n)));
  }
}

void 原生a64后端::生成如果(const 如果节点* n) {
  if (在运行时模块()) {
    // The platform predicates of the runtime text are decided here: only the
    // chosen arm is generated.
    const int t = 整规则::运行时条件真值(n->cond, false, true, 共享库, 需要调度);
    if (t >= 0) return 生成如果臂(t == 1 ? n->then : n->els);
  }
  标签 否则 = 新标号("否则");
  标签 结 = 新标号("如果结");
  生成条件跳(n->cond, 否则, false);
  生成如果臂(n->then);
  跳(结);
  落标(否则);
  生成如果臂(n->els);
  落标(结);
}

void 原生a64后端::生成如果臂(const 节点* 臂) {
  if (!臂) return;
  if (臂->种 == 节点种::IF) return 生成如果(臂->as<如果节点>());
  作用域入();
  生成语句们(臂->as<块节点>()->body);
  作用域出();
}

void 原生a64后端::生成当(const 当节点* n) {
  标签 头 = 新标号("当");
  标签 结 = 新标号("当结");
  落标(头);
  生成条件跳(n->cond, 结, false);
  循环栈.push_back({结, 头, 尝试栈.size()});
  作用域入();
  生成语句们(n->then->as<块节点>()->body);
  作用域出();
  循环栈.pop_back();
  生成安全点();
  跳(头);
  落标(结);
}

void 原生a64后端::生成安全点() {
  if (在运行时模块() && (当前函数名 == "原生_GC" || 当前函数名 == "原生_扫区间" || 当前函数名 == "原生_标块" ||
                         当前函数名 == "原生_整理登记表"))
    return;
  标签 跳过 = 新标号("无安全点");
  移全局基(9, 生成abi::全局_GC请求);
  出内存(10, 9, 0);
  比较立即(10, 0);
  条件跳(EQ, 跳过);
  调用(运行时标("原生_安全点"));
  落标(跳过);
}

void 原生a64后端::检查标注(int64_t 期望标, std::string_view 名) {
  标签 L = 新标号("标注结");
  比较立即(0, 期望标);
  条件跳(EQ, L);
  const int64_t s = 分配槽();
  槽存值(s);
  减栈(32);
  移64(9, 1);
  入栈槽(0, 9);
  出槽(1, s);
  入栈槽(8, 1);
  移64(9, 3);
  入栈槽(16, 9);
  移数据绝对(1, 加串(名));
  入栈槽(24, 1);
  调用(运行时标("原生_类型标注错"));
  加栈(32);
  落标(L);
}

void 原生a64后端::检查类型值(std::string_view 名, int64_t 行) {
  const int64_t 标 = 内置类型标(名);
  if (标 > 0) return 检查标注(标, 名);
  if (标 == 0) return;
  if (const 结构体记录* s = 载入器.找类型结构体(名, static_cast<int>(行))) return 检查结构值(s->模板偏, s->名);
  if (const 接口记录* i = 载入器.找类型接口(名, static_cast<int>(行))) return 检查接口值(i->模板偏, i->名);
  报错(行, 生成消息::未知类型名(名));
}

// A struct value: the template held in the struct's global word must lie on
// the value's prototype chain.
void 原生a64后端::检查结构值(int64_t 模板偏, std::string_view 名) {
  标签 错 = 新标号("标构错");
  标签 结 = 新标号("标构结");
  标签 父链 = 新标号("标构父链");
  比较立即(0, 生成abi::标_字典);
  条件跳(NE, 错);
  出内存(2, 1, 生成abi::字典_原型指针);
  取全局(3, 模板偏);
  落标(父链);
  测试(2);
  条件跳(EQ, 错);
  比较(2, 3);
  条件跳(EQ, 结);
  出内存(2, 2, 生成abi::字典_原型指针);
  跳(父链);
  落标(错);
  移64(0, 生成abi::标_串);
  移数据绝对(1, 加串("类型标注不符:要求结构体「" + std::string(名) + "」"));
  调用("rt错误值");
  落标(结);
}

// An interface value: the runtime's structural check against the interface
// template gives the value back or throws.
void 原生a64后端::检查接口值(int64_t 模板偏, std::string_view 名) {
  const int64_t s = 分配槽();
  槽存值(s);
  减栈(48);
  出槽(0, s);
  入栈槽(0, 0);
  出槽(1, s + 8);
  入栈槽(8, 1);
  移64(9, 生成abi::标_字典);
  入栈槽(16, 9);
  取全局(1, 模板偏);
  入栈槽(24, 1);
  移64(9, 生成abi::标_串);
  入栈槽(32, 9);
  移数据绝对(1, 加串(名));
  入栈槽(40, 1);
  调用(运行时标("原生_接口检查"));
  加栈(48);
}

}  // namespace a64
