// Element and member assignment (plain and compound), and the for-each and
// range loops.
#include "backend/a64/backend.h"
#include "middle/messages.h"

namespace a64 {

namespace {
// The binary operator of a compound assignment; a compile error for any
// other operator.
词种 复合二元(const 索引赋值节点* n) {
  词种 二 = 整规则::复合运算(*n->op);
  if (二 == 词种::EOF_) 原生a64后端::报错(n->行, 生成消息::不支持复合赋值(种名(*n->op)));
  return 二;
}
}  // namespace

// c[i] = v and c[i] op= v; a member target goes to 生成成员赋值.
void 原生a64后端::生成索引赋值(const 索引赋值节点* n) {
  const 节点* 目标 = n->cond;
  if (目标->种 == 节点种::MEMBER) {
    类型检查::检查表达式(检查环境(), 目标);
    return 生成成员赋值(n, 目标->as<成员节点>());
  }
  类型检查::检查索引(检查环境(), 目标, true);
  const auto* t = 目标->as<索引节点>();
  const int64_t A = 分配槽(), B = 分配槽(), C = 分配槽();
  生成值(t->cond);
  槽存值(A);
  生成值(t->init);
  槽存值(B);
  if (n->op) {
    const 词种 二 = 复合二元(n);
    // the old element, read without the string case
    生成索引槽(t, A, B, false);
    压值();
    生成值(n->init);
    移寄存器(2, 0);
    移寄存器(3, 1);
    弹值();
    发二元值(二, n->行);
    槽存值(C);
  } else {
    生成值(n->init);
    槽存值(C);
  }

  // the store: the container's tag picks the array or the dictionary path
  出槽(0, A);
  标签 赋数 = 新标号("赋值数"), 赋字 = 新标号("赋值字"), 赋结 = 新标号("赋值结");
  比较立即(0, 4);
  条件跳(EQ, 赋数);
  比较立即(0, 5);
  条件跳(EQ, 赋字);
  跳("rt类型错");
  落标(赋数);
  出槽(0, B);
  比较立即(0, 1);
  条件跳(NE, "rt类型错");
  标签 存慢 = 新标号("存慢");
  发数组元素快路(A, B, 存慢);
  出槽(9, C);
  入内存(9, 1, 0);
  出槽(9, C + 8);
  入内存(9, 1, 8);
  跳(赋结);
  落标(存慢);
  减栈(64);
  入参整数(0, A);
  入参整数(16, B);
  移64(9, 1);
  入栈槽(32, 9);
  出槽(1, C);
  入栈槽(40, 1);
  移64(9, 1);
  入栈槽(48, 9);
  出槽(1, C + 8);
  入栈槽(56, 1);
  调用(运行时标("原生_数组存"));
  加栈(64);
  跳(赋结);
  落标(赋字);
  调字典设(A, B, C, 整规则::常量串键(t->init));
  落标(赋结);
}

// The class of the object's statically inferred type, or none.
const 结构体记录* 原生a64后端::接收类(const 节点* n) {
  类型检查::类型 t = 类型检查::推断(检查环境(), n, 64);
  if (!t) return nullptr;
  return t->结构 ? t->结构 : t->模板;
}

// o.m = v and o.m op= v into the object's own entries; the statements that
// install class methods store into the class template.  The object's value
// is left in x0:x1.
void 原生a64后端::生成成员赋值(const 索引赋值节点* n, const 成员节点* t) {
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
  比较立即(0, 5);
  条件跳(NE, "rt类型错");
  槽存值(o);
  移64(0, 3);
  移数据绝对(1, 加串(t->名));
  槽存值(k);
  if (n->op) {
    const 词种 二 = 复合二元(n);
    调字典取值(o, k, std::string_view(t->名));
    标签 有 = 新标号("复合有键");
    测试(1);
    条件跳(NE, 有);
    发缺键错(k);
    落标(有);
    出内存(0, 1, 0);
    出内存(1, 1, 8);
    压值();
    生成值(n->init);
    移寄存器(2, 0);
    移寄存器(3, 1);
    弹值();
    发二元值(二, n->行);
  } else if (类) {
    const 结构体记录* 旧 = 当前类;
    当前类 = 类;
    跟踪显示名[n->init] = std::string(类->名) + "." + std::string(t->名);
    生成值(n->init);
    当前类 = 旧;
  } else {
    生成值(n->init);
  }
  槽存值(v);
  调字典设(o, k, v, std::string_view(t->名));
  槽取值(o);
}

// 循环 x 在 c: the length is asked again before every pass, so elements
// added in the body are visited.
void 原生a64后端::生成遍历(const 遍历节点* n) {
  const int64_t C = 分配槽(), I = 分配槽();
  生成值(n->init);
  槽存值(C);
  移64(0, 1);
  移64(1, 0);
  槽存值(I);
  作用域入();
  const int64_t V = 分配槽();
  绑定* b = 新绑定();
  b->类 = 绑定类::槽;
  b->偏 = V;
  b->行 = n->行;
  定义名(n->名, b);
  标签 头 = 新标号("遍历头"), 结 = 新标号("遍历结"), 续 = 新标号("遍历续");
  落标(头);
  减栈(16);
  出槽(0, C);
  出槽(1, C + 8);
  入栈槽(0, 0);
  入栈槽(8, 1);
  调用(运行时标("原生_遍历长"));
  加栈(16);
  出槽(2, I + 8);
  比较(2, 1);
  条件跳(GE, 结);
  减栈(32);
  出槽(0, C);
  出槽(1, C + 8);
  入栈槽(0, 0);
  入栈槽(8, 1);
  入参整数(16, I);
  调用(运行时标("原生_遍历取"));
  加栈(32);
  槽存值(V);
  循环栈.push_back({结, 续, 尝试栈.size()});
  生成语句们(n->then->as<块节点>()->body);
  循环栈.pop_back();
  落标(续);
  出槽(1, I + 8);
  加立即(1, 1, 1);
  入槽(I + 8, 1);
  生成安全点();
  跳(头);
  落标(结);
  作用域出();
}

// 循环 i 从 a 到 b: both bounds inclusive, counting down when a > b.
void 原生a64后端::生成区间(const 循环节点* n) {
  作用域入();
  const int64_t V = 分配槽(), E = 分配槽(), S = 分配槽();
  生成值(n->start);
  检查整数();
  槽存值(V);
  生成值(n->end);
  检查整数();
  槽存值(E);
  标签 正 = 新标号("区间正"), 步 = 新标号("区间步");
  出槽(2, V + 8);
  出槽(1, E + 8);
  比较(2, 1);
  条件跳(LE, 正);
  移64(1, -1);
  跳(步);
  落标(正);
  移64(1, 1);
  落标(步);
  移64(0, 1);
  槽存值(S);
  绑定* b = 新绑定();
  b->类 = 绑定类::槽;
  b->偏 = V;
  b->行 = n->行;
  定义名(n->名, b);
  标签 头 = 新标号("区间头"), 体 = 新标号("区间体"), 结 = 新标号("区间结");
  标签 续 = 新标号("区间续"), 负 = 新标号("区间负");
  落标(头);
  出槽(2, S + 8);
  测试(2);
  条件跳(LT, 负);
  出槽(2, V + 8);
  出槽(1, E + 8);
  比较(2, 1);
  条件跳(GT, 结);
  跳(体);
  落标(负);
  出槽(2, V + 8);
  出槽(1, E + 8);
  比较(2, 1);
  条件跳(LT, 结);
  落标(体);
  循环栈.push_back({结, 续, 尝试栈.size()});
  生成语句们(n->then->as<块节点>()->body);
  循环栈.pop_back();
  落标(续);
  // The body may have stored another kind of value in the loop variable;
  // only an integer is stepped.
  出槽(0, V);
  检查整数();
  出槽(1, V + 8);
  出槽(2, S + 8);
  // A step past either end of the 64-bit range ends the loop: the counter
  // keeps the end value instead of wrapping round to the other end.
  加置标(1, 1, 2);
  条件跳(VS, 结);
  入槽(V + 8, 1);
  生成安全点();
  跳(头);
  落标(结);
  作用域出();
}

}  // namespace a64
