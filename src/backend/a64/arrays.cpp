// Arrays, indexing and slicing: array literals, 追加, 弹出, slices, index
// reads and 子串.
#include "backend/a64/backend.h"
#include "middle/messages.h"

namespace a64 {

// An array literal, unrolled: a new array sized for the elements, then one
// append per element in source order.
void 原生a64后端::生成数组(const 列表节点* n) {
  const int64_t A = 分配槽(), E = 分配槽();
  减栈(16);
  移64(9, 1);
  入栈槽(0, 9);
  移64(1, static_cast<int64_t>(n->参数.size()));
  入栈槽(8, 1);
  调用(运行时标("原生_数组新建"));
  加栈(16);
  移64(0, 4);
  槽存值(A);
  for (节点* x : n->参数) {
    生成值(x);
    槽存值(E);
    减栈(48);
    入参整数(0, A);
    移64(9, 1);
    入栈槽(16, 9);
    出槽(1, E);
    入栈槽(24, 1);
    移64(9, 1);
    入栈槽(32, 9);
    出槽(1, E + 8);
    入栈槽(40, 1);
    调用(运行时标("原生_数组追加"));
    加栈(48);
  }
  槽取值(A);
}

// 追加(数组, 值, …): the first argument is tested once; each value is stored
// inline while the buffer has room, else through the runtime, which grows it.
void 原生a64后端::生成追加(const 调用节点* n) {
  const auto& P = n->参数;
  if (P.size() < 2) 报错(n->行, 生成消息::追加参数数);
  const int64_t A = 分配槽(), V = 分配槽();
  生成值(P[0]);
  槽存值(A);
  标签 好 = 新标号("追加类好");
  出槽(1, A);
  比较立即(1, 4);
  条件跳(EQ, 好);
  减栈(48);
  移64(9, 1);
  入栈槽(0, 9);
  出槽(9, A);
  入栈槽(8, 9);
  移64(9, 3);
  入栈槽(16, 9);
  移数据绝对(1, 加串("追加"));
  入栈槽(24, 1);
  移64(9, 3);
  入栈槽(32, 9);
  移数据绝对(1, 加串("数组"));
  入栈槽(40, 1);
  调用(运行时标("原生_要求类型错"));
  加栈(48);
  落标(好);
  for (size_t i = 1; i < P.size(); ++i) {
    生成值(P[i]);
    槽存值(V);
    标签 慢 = 新标号("追加慢");
    标签 结 = 新标号("追加结");
    出槽(12, V);
    出槽(13, V + 8);
    出槽(9, A + 8);
    出内存(10, 9, 0);  // length
    出内存(11, 9, 8);  // capacity
    比较(10, 11);
    条件跳(HS, 慢);
    出内存(11, 9, 16);
    发32(0x8b0a116b);  // ADD x11, x11, x10, LSL #4
    入内存(12, 11, 0);
    入内存(13, 11, 8);
    加立即(10, 10, 1);
    入内存(10, 9, 0);
    跳(结);
    落标(慢);
    减栈(48);
    入参整数(0, A);
    移64(9, 1);
    入栈槽(16, 9);
    出槽(1, V);
    入栈槽(24, 1);
    移64(9, 1);
    入栈槽(32, 9);
    出槽(1, V + 8);
    入栈槽(40, 1);
    调用(运行时标("原生_数组追加"));
    加栈(48);
    落标(结);
  }
  槽取值(A);
}

// 弹出(数组): the runtime shortens the array and hands back the vacated
// slot, which is read and then cleared (the collector scans whole buffers).
void 原生a64后端::生成弹出(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("弹出", 1));
  生成值(n->参数[0]);
  比较立即(0, 4);
  条件跳(NE, "rt类型错");
  减栈(16);
  移64(9, 1);
  入栈槽(0, 9);
  入栈槽(8, 1);
  调用(运行时标("原生_数组弹出"));
  加栈(16);
  标签 有 = 新标号("弹出有");
  测试(1);
  条件跳(NE, 有);
  移64(0, 3);
  移数据绝对(1, 加串(生成消息::空数组弹出));
  调用("rt错误值");
  落标(有);
  移寄存器(9, 1);
  出内存(0, 9, 0);
  出内存(1, 9, 8);
  入内存(31, 9, 0);
  入内存(31, 9, 8);
}

// c[a:b], either bound optional: five argument pairs for the runtime, laid
// out in an area reserved before the container is evaluated.
void 原生a64后端::生成切片(const 切片节点* n) {
  const bool 有起 = n->init != nullptr, 有止 = n->value != nullptr;
  减栈(80);
  生成值(n->cond);
  入栈槽(0, 0);
  入栈槽(8, 1);
  auto 端 = [&](const 节点* v, bool 有, int64_t 位) {
    if (有) {
      生成值(v);
    } else {
      移64(0, 1);
      移64(1, 0);
    }
    入栈槽(位, 0);
    入栈槽(位 + 8, 1);
    移64(0, 1);
    移64(1, 有 ? 1 : 0);
    入栈槽(位 + 16, 0);
    入栈槽(位 + 24, 1);
  };
  端(n->init, 有起, 16);
  端(n->value, 有止, 48);
  调用(运行时标("原生_切片"));
  加栈(80);
}

void 原生a64后端::生成索引(const 索引节点* n) {
  const int64_t C = 分配槽(), I = 分配槽();
  生成值(n->cond);
  槽存值(C);
  生成值(n->init);
  槽存值(I);
  生成索引槽(n, C, I, true);
}

// One dispatch on the container's tag, with a case for strings (when 含串),
// arrays (inline when in range) and dictionaries.
void 原生a64后端::生成索引槽(const 索引节点* n, int64_t C, int64_t I, bool 含串) {
  出槽(0, C);
  标签 串 = 新标号("索引串"), 数 = 新标号("索引数"), 字 = 新标号("索引字");
  标签 有 = 新标号("索引有"), 结 = 新标号("索引结");
  if (含串) {
    比较立即(0, 3);
    条件跳(EQ, 串);
  }
  比较立即(0, 4);
  条件跳(EQ, 数);
  比较立即(0, 5);
  条件跳(EQ, 字);
  跳("rt类型错");

  if (含串) {
    落标(串);
    出槽(0, I);
    比较立即(0, 1);
    条件跳(NE, "rt类型错");
    减栈(32);
    入参整数(0, C);
    入参整数(16, I);
    调用(运行时标("原生_串取"));
    加栈(32);
    移64(0, 3);
    跳(结);
  }

  落标(数);
  出槽(0, I);
  比较立即(0, 1);
  条件跳(NE, "rt类型错");
  标签 慢 = 新标号("索引慢"), 载 = 新标号("索引载");
  发数组元素快路(C, I, 慢);
  跳(载);
  落标(慢);
  减栈(32);
  入参整数(0, C);
  入参整数(16, I);
  调用(运行时标("原生_数组元素"));
  加栈(32);
  落标(载);
  出内存(0, 1, 0);
  出内存(1, 1, 8);
  跳(结);

  落标(字);
  调字典取值(C, I, 整规则::常量串键(n->init));
  测试(1);
  条件跳(NE, 有);
  发缺键错(I);
  落标(有);
  出内存(0, 1, 0);
  出内存(1, 1, 8);
  落标(结);
}

// 子串(字符串, 起, 长): each argument is tested right after it is evaluated;
// the runtime cuts the code points.
void 原生a64后端::生成子串(const 调用节点* n) {
  const auto& P = n->参数;
  if (P.size() != 3) 报错(n->行, 生成消息::需要个参数("子串", 3));
  const int64_t S[3] = {分配槽(), 分配槽(), 分配槽()};
  for (int i = 0; i < 3; ++i) {
    生成值(P[i]);
    if (i == 0) {
      比较立即(0, 3);
      条件跳(NE, "rt类型错");
    } else {
      检查整数();
    }
    槽存值(S[i]);
  }
  减栈(48);
  for (int i = 0; i < 3; ++i) 入参整数(16 * i, S[i]);
  调用(运行时标("原生_串子串"));
  加栈(48);
  移64(0, 3);
}

}  // namespace a64
