// Arrays, indexing and slicing: array literals, 追加, 弹出, slices, index
// reads, 子串, and the inline element address of arrays.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/messages.h"

namespace x86 {

// [a, b, c]: a new array of capacity n, then one append per element.
void 原生x86后端::生成数组(const 列表节点* n) {
  const auto& 元素 = n->参数;
  const int64_t A = 分配槽(), B = 分配槽();
  指令_减栈(16);
  指令_移32(rax, 1);
  指令_移32(rdx, static_cast<int64_t>(元素.size()));
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_数组新建"));
  指令_加栈(16);
  指令_移32(rax, 4);
  指令_入槽(A, rax);
  指令_入槽(A + 8, rdx);
  for (const 节点* e : 元素) {
    生成值(e);
    槽存值(B);
    指令_减栈(48);
    入参整数(0, A);
    指令_出槽(rcx, B);
    指令_出槽(rdx, B + 8);
    指令_移32(rax, 1);
    指令_入栈槽(16, rax);
    指令_入栈槽(24, rcx);
    指令_移32(rax, 1);
    指令_入栈槽(32, rax);
    指令_入栈槽(40, rdx);
    指令_调用(运行时标("原生_数组追加"));
    指令_加栈(48);
  }
  槽取值(A);
}

// 追加(数组, 值, …): the first argument is tested once; each value is stored
// inline while the buffer has room, else through the runtime, which grows it.
void 原生x86后端::生成追加(const 调用节点* n) {
  const auto& P = n->参数;
  if (P.size() < 2) 报错(n->行, 生成消息::追加参数数);
  const int64_t A = 分配槽(), B = 分配槽();
  生成值(P[0]);
  槽存值(A);
  标签 好 = 新标号("追加类好");
  指令_出槽(rax, A);
  指令_比32(rax, 4);
  指令_条件跳(条件_等, 好);
  指令_减栈(48);
  指令_出槽(rdx, A);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_移32(rax, 3);
  指令_入栈槽(16, rax);
  指令_绝对(rdx, 加串("追加"));
  指令_入栈槽(24, rdx);
  指令_移32(rax, 3);
  指令_入栈槽(32, rax);
  指令_绝对(rdx, 加串("数组"));
  指令_入栈槽(40, rdx);
  指令_调用(运行时标("原生_要求类型错"));
  指令_加栈(48);
  落标(好);
  for (size_t i = 1; i < P.size(); ++i) {
    生成值(P[i]);
    槽存值(B);
    标签 慢 = 新标号("追加慢");
    标签 结 = 新标号("追加结");
    指令_出槽(rax, A + 8);
    发3(0x088B48);    // mov rcx, [rax]       length
    发4(0x08508B48);  // mov rdx, [rax+8]     capacity
    发3(0xD13948);    // cmp rcx, rdx
    指令_条件跳(条件_不低于, 慢);
    发4(0x10508B48);  // mov rdx, [rax+16]    element buffer
    发4(0x04E1C148);  // shl rcx, 4
    发3(0xCA0148);    // add rdx, rcx
    指令_出槽(rcx, B);
    发3(0x0A8948);    // mov [rdx], rcx
    指令_出槽(rcx, B + 8);
    发4(0x084A8948);  // mov [rdx+8], rcx
    发3(0x00FF48);    // inc qword ptr [rax]
    指令_跳(结);
    落标(慢);
    指令_减栈(48);
    入参整数(0, A);
    指令_出槽(rcx, B);
    指令_出槽(rdx, B + 8);
    指令_移32(rax, 1);
    指令_入栈槽(16, rax);
    指令_入栈槽(24, rcx);
    指令_移32(rax, 1);
    指令_入栈槽(32, rax);
    指令_入栈槽(40, rdx);
    指令_调用(运行时标("原生_数组追加"));
    指令_加栈(48);
    落标(结);
  }
  槽取值(A);
}

// 弹出(数组): the runtime shortens the array and hands back the vacated
// slot, which is read and then cleared (the collector scans whole buffers).
void 原生x86后端::生成弹出(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要个参数("弹出", 1));
  生成值(n->参数[0]);
  指令_比32(rax, 4);
  指令_条件跳(条件_不等, "rt类型错");
  指令_减栈(16);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_数组弹出"));
  指令_加栈(16);
  发3(0xD28548);  // test rdx, rdx
  标签 有 = 新标号("弹出有");
  指令_条件跳(条件_不等, 有);
  指令_移32(rax, 3);
  指令_绝对(rdx, 加串(生成消息::空数组弹出));
  指令_调用("rt错误值");
  落标(有);
  指令_寄存器(rcx, rdx);
  发3(0x028B48);    // mov rax, [rdx]
  发4(0x08528B48);  // mov rdx, [rdx+8]
  指令_移(r11, 0);
  指令_存基偏(rcx, 0, r11);
  指令_存基偏(rcx, 8, r11);
}

// c[a:b], either bound optional: five argument pairs for the runtime, laid
// out in an area reserved before the container is evaluated.
void 原生x86后端::生成切片(const 切片节点* n) {
  const bool 有起 = n->init != nullptr, 有止 = n->value != nullptr;
  指令_减栈(80);
  生成值(n->cond);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  auto 端 = [&](const 节点* v, bool 有, int64_t 位) {
    if (有) {
      生成值(v);
    } else {
      指令_移32(rax, 1);
      指令_移32(rdx, 0);
    }
    指令_入栈槽(位, rax);
    指令_入栈槽(位 + 8, rdx);
    指令_移32(rax, 1);
    指令_移(rdx, 有 ? 1 : 0);
    指令_入栈槽(位 + 16, rax);
    指令_入栈槽(位 + 24, rdx);
  };
  端(n->init, 有起, 16);
  端(n->value, 有止, 48);
  指令_调用(运行时标("原生_切片"));
  指令_加栈(80);
}

// The inline address of an array element: rdx = buffer + 16 × index when
// 0 <= index < length (one unsigned compare), else a jump to 慢.
void 原生x86后端::发数组元素快路(int64_t 容器, int64_t 下标, 标签 慢) {
  指令_出槽(rax, 容器 + 8);
  指令_出槽(rcx, 下标 + 8);
  发3(0x108B48);    // mov rdx, [rax]       length
  发3(0xD13948);    // cmp rcx, rdx
  指令_条件跳(条件_不低于, 慢);
  发4(0x10508B48);  // mov rdx, [rax+16]    element buffer
  发4(0x04E1C148);  // shl rcx, 4
  发3(0xCA0148);    // add rdx, rcx
}

// c[i]: one switch on the container's tag with a branch for strings,
// arrays (inline when in range) and dictionaries.
void 原生x86后端::生成索引(const 索引节点* n) {
  const int64_t C = 分配槽(), I = 分配槽();
  生成值(n->cond);
  槽存值(C);
  生成值(n->init);
  槽存值(I);
  标签 串 = 新标号("索引串"), 数 = 新标号("索引数"), 字 = 新标号("索引字");
  标签 有 = 新标号("索引有"), 结 = 新标号("索引结");
  指令_出槽(rax, C);
  指令_比32(rax, 3);
  指令_条件跳(条件_等, 串);
  指令_比32(rax, 4);
  指令_条件跳(条件_等, 数);
  指令_比32(rax, 5);
  指令_条件跳(条件_等, 字);
  指令_跳("rt类型错");

  落标(串);
  指令_出槽(rax, I);
  指令_比32(rax, 1);
  指令_条件跳(条件_不等, "rt类型错");
  指令_减栈(32);
  入参整数(0, C);
  入参整数(16, I);
  指令_调用(运行时标("原生_串取"));
  指令_加栈(32);
  指令_移32(rax, 3);
  指令_跳(结);

  落标(数);
  指令_出槽(rax, I);
  指令_比32(rax, 1);
  指令_条件跳(条件_不等, "rt类型错");
  标签 慢 = 新标号("索引慢"), 载 = 新标号("索引载");
  发数组元素快路(C, I, 慢);
  指令_跳(载);
  落标(慢);
  指令_减栈(32);
  入参整数(0, C);
  入参整数(16, I);
  指令_调用(运行时标("原生_数组元素"));
  指令_加栈(32);
  落标(载);
  发3(0x028B48);    // mov rax, [rdx]
  发4(0x08528B48);  // mov rdx, [rdx+8]
  指令_跳(结);

  落标(字);
  调字典取值(C, I, 常量串键(n->init));
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_不等, 有);
  发缺键错(I);
  落标(有);
  发3(0x028B48);
  发4(0x08528B48);
  落标(结);
}

// 子串(字符串, 起, 长): each argument is tested right after it is evaluated;
// the runtime cuts the code points.
void 原生x86后端::生成子串(const 调用节点* n) {
  const auto& P = n->参数;
  if (P.size() != 3) 报错(n->行, 生成消息::需要个参数("子串", 3));
  const int64_t S[3] = {分配槽(), 分配槽(), 分配槽()};
  for (int i = 0; i < 3; ++i) {
    生成值(P[i]);
    if (i == 0) {
      指令_比32(rax, 3);
      指令_条件跳(条件_不等, "rt类型错");
    } else {
      检查整数();
    }
    槽存值(S[i]);
  }
  指令_减栈(48);
  for (int i = 0; i < 3; ++i) 入参整数(16 * i, S[i]);
  指令_调用(运行时标("原生_串子串"));
  指令_加栈(48);
  指令_移32(rax, 3);
}

}  // namespace x86
