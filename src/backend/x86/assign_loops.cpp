// Element and member assignment (plain and compound), the for-each and
// range loops, and 转布尔.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/messages.h"

namespace x86 {

namespace {
// The binary operator of a compound assignment; a compile error for any
// other operator.
词种 复合二元(const 索引赋值节点* n) {
  词种 二 = 整规则::复合运算(*n->op);
  if (二 == 词种::EOF_) 原生x86后端::报错(n->行, 生成消息::不支持复合赋值(种名(*n->op)));
  return 二;
}
}  // namespace

// c[i] = v and c[i] op= v; a member target goes to 生成成员赋值.
void 原生x86后端::生成索引赋值(const 索引赋值节点* n) {
  const 节点* 目标 = n->cond;
  if (目标->种 == 节点种::MEMBER) {
    类型检查::检查表达式(检查环境(), 目标);
    return 生成成员赋值(n, 目标->as<成员节点>());
  }
  类型检查::检查索引(检查环境(), 目标, true);
  const auto* t = 目标->as<索引节点>();
  const int64_t S1 = 分配槽(), S2 = 分配槽(), S3 = 分配槽();
  生成值(t->cond);
  槽存值(S1);
  生成值(t->init);
  槽存值(S2);
  const auto 常键 = 常量串键(t->init);
  if (n->op) {
    const 词种 二 = 复合二元(n);
    // the old element's address into rdx
    指令_出槽(rax, S1);
    标签 读数 = 新标号("复合读数"), 读字 = 新标号("复合读字"), 读结 = 新标号("复合读结");
    指令_比32(rax, 4);
    指令_条件跳(条件_等, 读数);
    指令_比32(rax, 5);
    指令_条件跳(条件_等, 读字);
    指令_跳("rt类型错");
    落标(读数);
    指令_出槽(rax, S2);
    指令_比32(rax, 1);
    指令_条件跳(条件_不等, "rt类型错");
    标签 读慢 = 新标号("复合读慢");
    发数组元素快路(S1, S2, 读慢);
    指令_跳(读结);
    落标(读慢);
    指令_减栈(32);
    入参整数(0, S1);
    入参整数(16, S2);
    指令_调用(运行时标("原生_数组元素"));
    指令_加栈(32);
    指令_跳(读结);
    落标(读字);
    调字典取值(S1, S2, 常键);
    发3(0xD28548);  // test rdx, rdx
    指令_条件跳(条件_不等, 读结);
    发缺键错(S2);
    落标(读结);
    发复合值(二, n, S3);
  } else {
    生成值(n->init);
    槽存值(S3);
  }

  // the store: the container's tag picks the array or the dictionary path
  指令_出槽(rax, S1);
  标签 赋数 = 新标号("赋值数"), 赋字 = 新标号("赋值字"), 赋结 = 新标号("赋值结");
  指令_比32(rax, 4);
  指令_条件跳(条件_等, 赋数);
  指令_比32(rax, 5);
  指令_条件跳(条件_等, 赋字);
  指令_跳("rt类型错");
  落标(赋数);
  指令_出槽(rax, S2);
  指令_比32(rax, 1);
  指令_条件跳(条件_不等, "rt类型错");
  标签 存慢 = 新标号("存慢");
  发数组元素快路(S1, S2, 存慢);
  指令_出槽(rax, S3);
  发3(0x028948);  // mov [rdx], rax
  指令_出槽(rax, S3 + 8);
  发4(0x08428948);  // mov [rdx+8], rax
  指令_跳(赋结);
  落标(存慢);
  指令_减栈(64);
  入参整数(0, S1);
  入参整数(16, S2);
  指令_移32(rax, 1);
  指令_入栈槽(32, rax);
  指令_出槽(rdx, S3);
  指令_入栈槽(40, rdx);
  指令_移32(rax, 1);
  指令_入栈槽(48, rax);
  指令_出槽(rdx, S3 + 8);
  指令_入栈槽(56, rdx);
  指令_调用(运行时标("原生_数组存"));
  指令_加栈(64);
  指令_跳(赋结);
  落标(赋字);
  调字典设(S1, S2, S3, 常键);
  落标(赋结);
}

// rdx holds the address of the old value: old op right-hand side into 值槽.
void 原生x86后端::发复合值(词种 二, const 索引赋值节点* n, int64_t 值槽) {
  发3(0x028B48);    // mov rax, [rdx]
  发4(0x08528B48);  // mov rdx, [rdx+8]
  压值();
  生成值(n->init);
  指令_寄存器(rcx, rax);
  指令_寄存器(r8, rdx);
  弹值();
  发二元值(二, n->行);
  槽存值(值槽);
}

// The class of the object's statically inferred type, or none.
const 结构体记录* 原生x86后端::接收类(const 节点* n) {
  类型检查::类型 t = 类型检查::推断(检查环境(), n, 64);
  if (!t) return nullptr;
  return t->结构 ? t->结构 : t->模板;
}

// o.m = v and o.m op= v into the object's own entries; the statements that
// install class methods store into the class template.  The object's value
// is left in rax:rdx.
void 原生x86后端::生成成员赋值(const 索引赋值节点* n, const 成员节点* t) {
  裁剪记录方法(t->名);
  const int64_t o = 分配槽(), k = 分配槽(), v = 分配槽();
  const 结构体记录* 类 = nullptr;
  if (n->类方法赋值) {
    const 节点* 引 = t->init;
    const 结构体记录* 找到 = nullptr;
    if (引 && 引->种 == 节点种::MEMBER) {
      const auto* m = 引->as<成员节点>();
      if (m->init && m->init->种 == 节点种::IDENT)
        找到 = 载入器.找限定结构体(m->init->as<字面节点>()->值, m->名, n->行);
    } else if (引 && 引->种 == 节点种::IDENT) {
      找到 = 找结构体(引->as<字面节点>()->值);
    }
    if (!找到) 报错(n->行, 生成消息::类方法目标未解析);
    if (找到->严格 && 找到->模块 != 当前模块->名 && 找到->可见性 != "公共") 报错(n->行, 生成消息::类方法跨模块);
    类 = 找到;
    生成结构值(找到);
  } else {
    if (const 结构体记录* r = 接收类(t->init)) 载入器.成员可见性检查(r, t->名, n->行);
    生成值(t->init);
  }
  指令_比32(rax, 5);
  指令_条件跳(条件_不等, "rt类型错");
  槽存值(o);
  指令_移32(rax, 3);
  指令_绝对(rdx, 加串(t->名));
  槽存值(k);
  if (n->op) {
    const 词种 二 = 复合二元(n);
    调字典取值(o, k, std::string_view(t->名));
    发3(0xD28548);  // test rdx, rdx
    标签 有 = 新标号("复合有键");
    指令_条件跳(条件_不等, 有);
    发缺键错(k);
    落标(有);
    发复合值(二, n, v);
  } else if (类) {
    const 结构体记录* 旧 = 当前类;
    当前类 = 类;
    跟踪显示名[n->init] = std::string(类->名) + "." + std::string(t->名);
    生成值(n->init);
    当前类 = 旧;
    槽存值(v);
  } else {
    生成值(n->init);
    槽存值(v);
  }
  调字典设(o, k, v, std::string_view(t->名));
  槽取值(o);
}

// 循环 x 在 c: the length is asked again before every iteration, so
// elements added in the body are visited.
void 原生x86后端::生成遍历(const 遍历节点* n) {
  const int64_t C = 分配槽(), P = 分配槽();
  生成值(n->init);
  槽存值(C);
  指令_移32(rax, 1);
  指令_移32(rdx, 0);
  槽存值(P);
  作用域入();
  const int64_t V = 分配槽();
  绑定* b = 新绑定();
  b->类 = 绑定类::槽;
  b->偏 = V;
  b->常量 = false;
  b->标注 = 0;
  b->行 = n->行;
  if (需装箱(n->名)) {
    b->类 = 绑定类::引用;
    b->装箱 = true;
  }
  定义名(n->名, b);
  标签 头 = 新标号("遍历头"), 结 = 新标号("遍历结"), 续 = 新标号("遍历续");
  落标(头);
  指令_减栈(16);
  指令_出槽(rax, C);
  指令_出槽(rdx, C + 8);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_遍历长"));
  指令_加栈(16);
  指令_出槽(rcx, P + 8);
  发3(0xD13948);  // cmp rcx, rdx
  指令_条件跳(条件_不小于, 结);
  指令_减栈(32);
  指令_出槽(rax, C);
  指令_出槽(rdx, C + 8);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  入参整数(16, P);
  指令_调用(运行时标("原生_遍历取"));
  指令_加栈(32);
  if (b->类 == 绑定类::引用) 发装箱(V);
  else 槽存值(V);
  循环栈.push_back({结, 续, 尝试栈.size()});
  生成语句们(n->then->as<块节点>()->body);
  循环栈.pop_back();
  落标(续);
  指令_出槽(rcx, P + 8);
  发4(0x01C18348);  // add rcx, 1
  指令_入槽(P + 8, rcx);
  生成安全点();
  指令_跳(头);
  落标(结);
  作用域出();
}

// 循环 i 从 a 到 b: both bounds inclusive, counting down when a > b.
void 原生x86后端::生成区间(const 循环节点* n) {
  作用域入();
  const int64_t A = 分配槽(), B = 分配槽(), C = 分配槽();
  生成值(n->start);
  检查整数();
  槽存值(A);
  生成值(n->end);
  检查整数();
  槽存值(B);
  标签 正 = 新标号("区间正"), 步 = 新标号("区间步");
  指令_出槽(rdx, A + 8);
  指令_出槽(rcx, B + 8);
  发3(0xCA3948);  // cmp rdx, rcx
  指令_条件跳(条件_不大于, 正);
  指令_移(rdx, -1);
  指令_跳(步);
  落标(正);
  指令_移32(rdx, 1);
  落标(步);
  指令_移32(rax, 1);
  槽存值(C);
  绑定* b = 新绑定();
  b->类 = 绑定类::槽;
  b->偏 = A;
  b->常量 = false;
  b->标注 = 0;
  b->行 = n->行;
  const bool 装箱 = 需装箱(n->名);
  if (装箱) {
    b->类 = 绑定类::引用;
    b->偏 = 分配槽();
    b->装箱 = true;
  }
  定义名(n->名, b);
  标签 头 = 新标号("区间头"), 体 = 新标号("区间体"), 结 = 新标号("区间结");
  标签 续 = 新标号("区间续"), 负 = 新标号("区间负");
  落标(头);
  指令_出槽(rdx, C + 8);
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_负, 负);
  指令_出槽(rdx, A + 8);
  指令_出槽(rcx, B + 8);
  发3(0xCA3948);
  指令_条件跳(条件_大于, 结);
  指令_跳(体);
  落标(负);
  指令_出槽(rdx, A + 8);
  指令_出槽(rcx, B + 8);
  发3(0xCA3948);
  指令_条件跳(条件_小于, 结);
  落标(体);
  if (装箱) {
    槽取值(A);
    发装箱(b->偏);
  }
  循环栈.push_back({结, 续, 尝试栈.size()});
  生成语句们(n->then->as<块节点>()->body);
  循环栈.pop_back();
  落标(续);
  if (装箱) {
    生成读名(b);
    槽存值(A);
  }
  // The body may have stored another kind of value in the loop variable;
  // only an integer is stepped.
  指令_出槽(rax, A);
  检查整数();
  指令_出槽(rcx, A + 8);
  指令_出槽(rdx, C + 8);
  发3(0xD10148);  // add rcx, rdx
  // A step past either end of the 64-bit range ends the loop: the counter
  // keeps the end value instead of wrapping round to the other end.
  指令_条件跳(条件_溢出, 结);
  指令_入槽(A + 8, rcx);
  生成安全点();
  指令_跳(头);
  落标(结);
  作用域出();
}

}  // namespace x86
