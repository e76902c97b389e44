// The x86-64 side of assignment and loops: the emitter operations the shared
// generator (gen/assign_loops.tpp) uses there, and 转布尔.
#include "support/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/messages.h"

namespace x86 {

namespace {
int 条件码(生成::比较条件 c) {
  switch (c) {
    case 生成::比较条件::等: return 条件_等;
    case 生成::比较条件::不等: return 条件_不等;
    case 生成::比较条件::小于: return 条件_小于;
    case 生成::比较条件::不小于: return 条件_不小于;
    case 生成::比较条件::大于: return 条件_大于;
    case 生成::比较条件::不大于: return 条件_不大于;
  }
  return 条件_不等;
}
}  // namespace

// The old element of c[i] op= v: arrays and dictionaries only, a missing
// key is an error; the element's address comes into rdx, its value into
// rax:rdx.
void 原生x86后端::发复合旧元素(const 索引节点* t, int64_t S1, int64_t S2) {
  const auto 常键 = 常量串键(t->init);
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
  值取自载址();
}

void 原生x86后端::值取自载址() {
  发3(0x028B48);    // mov rax, [rdx]
  发4(0x08528B48);  // mov rdx, [rdx+8]
}

void 原生x86后端::槽值存到载址(int64_t 偏) {
  指令_出槽(rax, 偏);
  发3(0x028948);  // mov [rdx], rax
  指令_出槽(rax, 偏 + 8);
  发4(0x08428948);  // mov [rdx+8], rax
}

void 原生x86后端::载址非零跳(标签 L) {
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_不等, L);
}

void 原生x86后端::值置串(int64_t 串偏) {
  指令_移32(rax, 生成abi::标_串);
  指令_绝对(rdx, 串偏);
}

void 原生x86后端::入参值(int64_t a, int64_t 偏) {
  指令_出槽(rax, 偏);
  指令_出槽(rdx, 偏 + 8);
  指令_入栈槽(a, rax);
  指令_入栈槽(a + 8, rdx);
}

void 原生x86后端::槽字比载跳(int64_t 偏, 生成::比较条件 c, 标签 L) {
  指令_出槽(rcx, 偏);
  发3(0xD13948);  // cmp rcx, rdx
  指令_条件跳(条件码(c), L);
}

void 原生x86后端::槽字比较跳(int64_t 左, 生成::比较条件 c, int64_t 右, 标签 L) {
  指令_出槽(rdx, 左);
  指令_出槽(rcx, 右);
  发3(0xCA3948);  // cmp rdx, rcx
  指令_条件跳(条件码(c), L);
}

void 原生x86后端::槽字负跳(int64_t 偏, 标签 L) {
  指令_出槽(rdx, 偏);
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_负, L);
}

void 原生x86后端::槽字加一(int64_t 偏) {
  指令_出槽(rcx, 偏);
  发4(0x01C18348);  // add rcx, 1
  指令_入槽(偏, rcx);
}

void 原生x86后端::槽字加槽字溢出跳(int64_t 偏, int64_t 加偏, 标签 L) {
  指令_出槽(rcx, 偏);
  指令_出槽(rdx, 加偏);
  发3(0xD10148);  // add rcx, rdx
  指令_条件跳(条件_溢出, L);
  指令_入槽(偏, rcx);
}

}  // namespace x86
