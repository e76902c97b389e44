// The allocation spin lock and the Win64 call sequences.
#include "backend/abi.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/runtime_routines.h"

using namespace x86;
using namespace 生成abi;

void 生成分配锁释放(x86编码器& e) {
  e.指令_移全局(r11, 全局_分配锁);
  e.指令_移(r10, 0);
  e.指令_存基偏(r11, 0, r10);  // mov [r11], r10: a plain store
}

void 生成分配锁获取(x86编码器& e) {
  标签 重试 = e.新标号("分配锁重试");
  标签 等待 = e.新标号("分配锁等待");
  标签 抢锁 = e.新标号("分配锁抢锁");
  标签 就绪 = e.新标号("分配锁就绪");

  e.落标(重试);
  e.指令_移全局(r11, 全局_分配锁);
  // Spin on plain reads until the word is free.
  e.落标(等待);
  e.指令_取基偏(r10, r11, 0);
  e.发3(0xD2854D);  // test r10, r10
  e.指令_条件跳(条件_等, 抢锁);
  e.指令_暂停();
  e.指令_跳(等待);
  e.落标(抢锁);
  e.指令_移(r10, 1);
  e.发3(0x13874D);  // xchg [r11], r10
  e.发3(0xD2854D);  // test r10, r10
  e.指令_条件跳(条件_不等, 等待);
  // Held.  A requested collection: give the lock back and join it first.
  e.指令_取全局(rcx, 全局_GC请求);
  e.指令_比32(rcx, 0);
  e.指令_条件跳(条件_等, 就绪);
  生成分配锁释放(e);
  e.指令_压(rbx);
  e.指令_压(r12);
  e.指令_减栈(16);
  e.指令_移32(rax, 1);
  e.指令_入栈槽(0, rax);
  e.指令_调用(运行时标("原生_安全点"));
  e.指令_加栈(16);
  e.指令_弹(r12);
  e.指令_弹(rbx);
  e.指令_跳(重试);
  e.落标(就绪);
}

void win准备(x86编码器& e) {
  e.指令_寄存器(rbx, rsp);
  e.指令_减栈(0x60);
  e.发4(0xF0E48348);  // and rsp, -16
}

void win调用(x86编码器& e, int64_t 槽) {
  e.发2(0xB848);  // movabs rax, address of the import entry
  e.发待补(补类::iat64, 0, 无标签, 槽);
  e.发3(0x008B48);  // mov rax, [rax]
  e.发2(0xD0FF);    // call rax
}

void win收尾(x86编码器& e) { e.指令_寄存器(rsp, rbx); }

void win取句柄(x86编码器& e, int64_t 代码, int64_t 全局偏) {
  win准备(e);
  e.指令_移(rcx, 代码);
  win调用(e, 0);  // GetStdHandle
  e.指令_移全局(rcx, 全局偏);
  e.指令_存基偏(rcx, 0, rax);
  win收尾(e);
}
