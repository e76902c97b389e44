// Emitter operations of the closure, function-value and bound-call
// families (gen/closures.tpp, gen/bound_calls.tpp, gen/member_calls.tpp),
// and the binding bridge routine "rt绑定调用".  The record of a function
// value travels in x1 while it is filled; a call through a value enters the
// callee with x11 holding the record.
#include "backend/a64/backend.h"

namespace a64 {

void 原生a64后端::发分配(int64_t 字节) {
  移64(0, 字节);
  调用("rt分配");
}

// Words 0 to 24 of the function record in slot S.
void 原生a64后端::发函数头字(int64_t S, std::string_view 码标, int64_t 参数数, int64_t 捕获数, int64_t 名串) {
  出槽(1, S + 8);
  移代码绝对(9, 码标);
  入内存(9, 1, 0);
  移64(9, 参数数);
  入内存(9, 1, 8);
  移64(9, 捕获数);
  入内存(9, 1, 16);
  移数据绝对(9, 名串);
  入内存(9, 1, 24);
}

void 原生a64后端::块字存串(int64_t S, int64_t 偏, int64_t 串偏) {
  出槽(1, S + 8);
  移数据绝对(9, 串偏);
  入内存(9, 1, 偏);
}

void 原生a64后端::发参数标志(int64_t S, int64_t 标志) {
  出槽(1, S + 8);
  移64(9, 标志);
  入内存(9, 1, 32);
  移64(9, 0);
  入内存(9, 1, 40);
}

void 原生a64后端::块字存载(int64_t S, int64_t 偏) {
  出槽(9, S + 8);
  入内存(1, 9, 偏);
}

void 原生a64后端::块字存值(int64_t S, int64_t 偏) {
  出槽(9, S + 8);
  入内存(0, 9, 偏);
  入内存(1, 9, 偏 + 8);
}

// The fresh block in x1 receives the pair held in the slot.
void 原生a64后端::新块存槽值(int64_t 槽) {
  出槽(9, 槽);
  入内存(9, 1, 0);
  出槽(9, 槽 + 8);
  入内存(9, 1, 8);
}

void 原生a64后端::值置变量址(const 绑定* b) {
  载置变量址(b);
  移64(0, 1);
}

void 原生a64后端::值取闭包字(int64_t 偏) {
  出内存(0, 11, 偏);
  出内存(1, 11, 偏 + 8);
}

void 原生a64后端::入参标整(int64_t 偏) {
  入栈槽(偏 + 8, 0);
  移64(0, 1);
  入栈槽(偏, 0);
}

void 原生a64后端::查得零跳(标签 L) {
  测试(1);
  条件跳(EQ, L);
}

void 原生a64后端::值取自查得() {
  出内存(0, 1, 0);
  出内存(1, 1, 8);
}

void 原生a64后端::函值变参跳(int64_t F, 标签 L) {
  出槽(9, F + 8);
  出内存(9, 9, 32);
  移64(10, 1);
  位与(9, 9, 10);
  比较立即(9, 0);
  条件跳(NE, L);
}

// x9 = the declared parameter count of the function value in slot F.
void 原生a64后端::函值形参数比跳(int64_t F, int64_t 数, bool 相等, 标签 L) {
  出槽(9, F + 8);
  出内存(9, 9, 8);
  移64(10, 数);
  比较(9, 10);
  条件跳(相等 ? EQ : NE, L);
}

void 原生a64后端::形参数再比跳(int64_t 数, 标签 L) {
  移64(10, 数);
  比较(9, 10);
  条件跳(EQ, L);
}

void 原生a64后端::发闭包调用(int64_t F) {
  出槽(11, F + 8);
  出内存(9, 11, 0);
  间接调用指令(9);
}

void 原生a64后端::桥参自数组() {
  出内存(10, 1, 16);
  出内存(12, 1, 0);
}

void 原生a64后端::桥参自栈(int64_t n) {
  加立即(10, 31, 0);
  移64(12, n);
}

void 原生a64后端::发桥调用(int64_t F, int64_t R, int64_t 模式) {
  移64(13, 0);
  if (R < 0) 出槽(13, R + 8);
  出槽(9, F + 8);
  移64(14, 模式);
  调用("rt绑定调用");
}

// Entry (the label is placed by the caller): x9 the function record, x10
// the first given pair, x12 the pair count, x13 the receiver object or 0,
// x14 the mode.  The frame has the x86-64 bridge's layout: the function
// value at -80, a temporary array header over the given pairs at -112, the
// binder's four arguments at sp; the bound pairs are copied below it and
// the callee is called through its record in x11.
void 原生a64后端::生成绑定调用桥() {
  发32(0xa9bf7bfd);  // STP x29, x30, [sp, #-16]!
  移寄存器(29, 31);
  减栈(192);
  移寄存器(16, 31);
  标签 清 = 新标号("绑定调用清帧");
  落标(清);
  发32(0xa8817e1f);  // STP xzr, xzr, [x16], #16
  比较(16, 29);
  条件跳(NE, 清);
  // the function value, also as the binder's first argument
  移64(15, 7);
  入槽(-80, 15);
  入槽(-72, 9);
  入栈槽(0, 15);
  入栈槽(8, 9);
  // a temporary array header over the caller's pairs
  入槽(-112, 12);
  入槽(-104, 12);
  入槽(-96, 10);
  移64(15, 4);
  入栈槽(16, 15);
  减立即(15, 29, 112);
  入栈槽(24, 15);
  // the receiver, or false
  移64(15, 2);
  标签 无收 = 新标号("绑定调用无收");
  比较立即(13, 0);
  条件跳(EQ, 无收);
  移64(15, 5);
  落标(无收);
  入栈槽(32, 15);
  入栈槽(40, 13);
  移64(15, 1);
  入栈槽(48, 15);
  入栈槽(56, 14);
  调用(运行时标("原生_绑定实参"));
  // copy the bound pairs below the frame
  出内存(9, 1, 16);
  出内存(10, 1, 0);
  减栈(1024);
  加立即(12, 31, 0);
  标签 复 = 新标号("绑定参数复制"), 完 = 新标号("绑定参数完");
  落标(复);
  比较立即(10, 0);
  条件跳(EQ, 完);
  出内存(0, 9, 0);
  入内存(0, 12, 0);
  出内存(0, 9, 8);
  入内存(0, 12, 8);
  加立即(9, 9, 16);
  加立即(12, 12, 16);
  减立即(10, 10, 1);
  跳(复);
  落标(完);
  出槽(11, -72);
  出内存(9, 11, 0);
  间接调用指令(9);
  移寄存器(31, 29);
  发32(0xa8c17bfd);  // LDP x29, x30, [sp], #16
  返回指令();
}

}  // namespace a64
