// Emitter operations of the closure, function-value and bound-call
// families (gen/closures.tpp, gen/bound_calls.tpp, gen/member_calls.tpp),
// and the binding bridge routine "rt绑定调用".
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"

namespace x86 {

void 原生x86后端::发分配(int64_t 字节) {
  指令_移(rdi, 字节);
  指令_调用("rt分配");
}

// Words 0 to 24 of a function record; rdx holds its address when this starts.
void 原生x86后端::发函数头字(int64_t S, std::string_view 码标, int64_t 参数数, int64_t 捕获数, int64_t 名串) {
  指令_代码绝对(rcx, 码标);
  发3(0x0A8948);    // mov [rdx], rcx
  发4(0x0842C748);  // mov qword ptr [rdx+8], imm32
  发4(参数数);
  发4(0x1042C748);  // mov qword ptr [rdx+16], imm32
  发4(捕获数);
  指令_出槽(rdx, S + 8);
  指令_绝对(rcx, 名串);
  指令_存基偏(rdx, 24, rcx);
}

void 原生x86后端::块字存串(int64_t S, int64_t 偏, int64_t 串偏) {
  指令_出槽(rdx, S + 8);
  指令_绝对(rcx, 串偏);
  指令_存基偏(rdx, 偏, rcx);
}

void 原生x86后端::发参数标志(int64_t S, int64_t 标志) {
  指令_出槽(rdx, S + 8);
  指令_移32(rcx, 标志);
  指令_存基偏(rdx, 0x20, rcx);
  指令_移32(rcx, 0);
  指令_存基偏(rdx, 0x28, rcx);
}

void 原生x86后端::块字存载(int64_t S, int64_t 偏) {
  指令_出槽(rcx, S + 8);
  指令_存基偏(rcx, 偏, rdx);
}

void 原生x86后端::块字存值(int64_t S, int64_t 偏) {
  指令_出槽(rcx, S + 8);
  发3(0x818948);  // mov [rcx+disp32], rax
  发4(偏);
  发3(0x918948);  // mov [rcx+disp32], rdx
  发4(偏 + 8);
}

void 原生x86后端::新块存槽值(int64_t 槽) {
  指令_出槽(rax, 槽);
  指令_存基偏(rdx, 0, rax);
  指令_出槽(rax, 槽 + 8);
  指令_存基偏(rdx, 8, rax);
}

void 原生x86后端::值置变量址(const 绑定* b) {
  载置变量址(b);
  指令_移32(rax, 1);
}

// A closure body finds its record in r11.
void 原生x86后端::值取闭包字(int64_t 偏) {
  发3(0x838B49);  // mov rax, [r11+disp32]
  发4(偏);
  发3(0x938B49);  // mov rdx, [r11+disp32]
  发4(偏 + 8);
}

void 原生x86后端::入参值(int64_t 偏) {
  指令_入栈槽(偏, rax);
  指令_入栈槽(偏 + 8, rdx);
}

void 原生x86后端::入参标整(int64_t 偏) {
  指令_入栈槽(偏 + 8, rax);
  指令_移32(rax, 1);
  指令_入栈槽(偏, rax);
}

void 原生x86后端::查得零跳(标签 L) {
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_等, L);
}

void 原生x86后端::值取自查得() {
  发3(0x028B48);    // mov rax, [rdx]
  发4(0x08528B48);  // mov rdx, [rdx+8]
}

void 原生x86后端::函值变参跳(int64_t F, 标签 L) {
  指令_出槽(rcx, F + 8);
  指令_取基偏(r8, rcx, 0x20);
  发3(0xC0F749);  // test r8, imm32
  发4(1);
  指令_条件跳(条件_不等, L);
}

// r8 = the declared parameter count of the function value in slot F.
void 原生x86后端::函值形参数比跳(int64_t F, int64_t 数, bool 相等, 标签 L) {
  指令_出槽(rcx, F + 8);
  发4(0x08418B4C);  // mov r8, [rcx+8]
  形参数比(数, 相等, L);
}

void 原生x86后端::形参数比(int64_t 数, bool 相等, 标签 L) {
  指令_移32(rax, 数);
  发3(0xC03949);  // cmp r8, rax
  指令_条件跳(相等 ? 条件_等 : 条件_不等, L);
}

void 原生x86后端::发闭包调用(int64_t F) {
  指令_出槽(r11, F + 8);
  指令_调用闭包();
}

void 原生x86后端::桥参自数组() {
  指令_取基偏(rsi, rdx, 16);
  指令_取基偏(rcx, rdx, 0);
}

void 原生x86后端::桥参自栈(int64_t n) {
  指令_寄存器(rsi, rsp);
  指令_移32(rcx, n);
}

void 原生x86后端::发桥调用(int64_t F, int64_t R, int64_t 模式) {
  指令_出槽(rdi, F + 8);
  指令_移32(r9, 0);
  if (R < 0) 指令_出槽(r9, R + 8);
  指令_移32(r8, 模式);
  指令_调用("rt绑定调用");
}

// Entry (the label is placed by the caller): rdi the function record, rsi
// the first given pair, rcx the pair count, r8 the mode, r9 the receiver
// object or 0.  The binder's result is copied to the stack as the callee's
// arguments and the callee is called through its record, whose address it
// finds in r11.
void 原生x86后端::生成绑定调用桥() {
  指令_压(rbp);
  指令_寄存器(rbp, rsp);
  指令_减栈(192);
  指令_移32(rax, 0);
  指令_寄存器(r10, rsp);
  标签 清 = 新标号("绑定调用清帧");
  落标(清);
  指令_存基偏(r10, 0, rax);
  指令_存基偏(r10, 8, rax);
  指令_加立即(r10, 16);
  发3(0xEA3949);  // cmp r10, rbp
  指令_条件跳(条件_不等, 清);
  // the function value, also as the binder's first argument
  指令_移32(rax, 7);
  指令_入槽(-80, rax);
  指令_入槽(-72, rdi);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdi);
  // a temporary array header over the caller's pairs
  指令_入槽(-112, rcx);
  指令_入槽(-104, rcx);
  指令_入槽(-96, rsi);
  指令_移32(rax, 4);
  指令_入栈槽(16, rax);
  指令_lea槽(rdx, -112);
  指令_入栈槽(24, rdx);
  // the receiver, or false
  指令_移32(rax, 2);
  标签 无收 = 新标号("绑定调用无收");
  发3(0xC9854D);  // test r9, r9
  指令_条件跳(条件_等, 无收);
  指令_移32(rax, 5);
  落标(无收);
  指令_入栈槽(32, rax);
  指令_入栈槽(40, r9);
  指令_移32(rax, 1);
  指令_入栈槽(48, rax);
  指令_入栈槽(56, r8);
  指令_调用(运行时标("原生_绑定实参"));
  // copy the bound pairs below the frame
  指令_取基偏(r8, rdx, 16);
  指令_取基偏(r9, rdx, 0);
  指令_减栈(1024);
  指令_寄存器(rcx, rsp);
  标签 复 = 新标号("绑定参数复制"), 完 = 新标号("绑定参数完");
  落标(复);
  指令_比32(r9, 0);
  指令_条件跳(条件_等, 完);
  指令_取基偏(rax, r8, 0);
  指令_存基偏(rcx, 0, rax);
  指令_取基偏(rax, r8, 8);
  指令_存基偏(rcx, 8, rax);
  指令_加立即(r8, 16);
  指令_加立即(rcx, 16);
  指令_加立即(r9, -1);
  指令_跳(复);
  落标(完);
  指令_出槽(r11, -72);
  指令_调用闭包();
  指令_寄存器(rsp, rbp);
  指令_弹(rbp);
  发字节(0xC3);
}

}  // namespace x86
