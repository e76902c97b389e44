// The machine primitives the runtime's scheduler is written with: the
// switching primitives 原切换, 原协程入口 and 原错址 and thread creation
// with 原克隆.  Generating 原切换, 原协程入口 or 原克隆 makes the program run
// on the scheduler (需要调度).
#include "support/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/platform.h"
#include "middle/messages.h"

namespace x86 {

namespace {
constexpr int64_t 克隆标志 = 0xD0F00;  // VM FS FILES SIGHAND THREAD SYSVSEM SETTLS
constexpr int64_t 系统调用_克隆 = 56;
constexpr int64_t 系统调用_退出 = 60;
constexpr int64_t 系统调用_arch_prctl = 158;
constexpr int64_t ARCH_SET_GS = 0x1001;
}  // namespace

// 原切换's call: the first operand's payload pushed, the second's in rdx.
void 原生x86后端::发原切换() {
  发3(0xD68948);  // mov rsi, rdx
  指令_弹(rdi);
  // Nothing but rbp and rsp survives in the saved image.
  for (int r : {rax, rcx, rdx, rbx, r8, r9, r10, r11, r12, r13, r14, r15}) 指令_移32(r, 0);
  指令_调用("rt切换");
  指令_移32(rax, 1);
  指令_移32(rdx, 0);
}

// 原克隆(entry, parameter, stack top, thread block).  Windows hands the entry
// and the parameter to 原生_建线程PE; Linux issues clone itself, the child
// calling the entry on the given stack and ending its thread when it returns.
void 原生x86后端::生成克隆(const 调用节点* n) {
  const auto& P = n->参数;
  标签 子 = 无标签, 结 = 无标签;
  const bool 经运行时 = 平台之(*this).建线程经运行时();
  if (!经运行时) {
    子 = 新标号("克隆子");
    结 = 新标号("克隆结");
  }
  const std::string 入口 = 克隆入口标签(n);

  if (经运行时) {
    生成值(P[1]);
    检查整数();
    指令_压(rdx);
    指令_代码绝对(rcx, 入口);
    指令_弹(rdx);
    指令_减栈(32);
    指令_移32(rax, 1);
    指令_入栈槽(0, rax);
    指令_入栈槽(8, rcx);
    指令_移32(rax, 1);
    指令_入栈槽(16, rax);
    指令_入栈槽(24, rdx);
    指令_调用(运行时标("原生_建线程PE"));
    指令_加栈(32);
    指令_移32(rax, 2);
    指令_移32(rdx, 0);
    return;
  }
  for (size_t i = 1; i <= 3; ++i) {
    生成值(P[i]);
    检查整数();
    指令_压(rdx);
  }
  指令_弹(r8);   // thread block
  指令_弹(rsi);  // stack top
  指令_弹(rdi);  // parameter
  指令_代码绝对(rax, 入口);
  指令_存基偏(rsi, 0, rdi);
  指令_存基偏(rsi, 8, rax);
  指令_移(rdi, 克隆标志);
  指令_移32(rax, 系统调用_克隆);
  指令_移32(rdx, 0);
  发3(0xD23145);  // xor r10d, r10d
  发2(0x050F);    // syscall
  发3(0xC08548);  // test rax, rax
  指令_条件跳(条件_等, 子);
  发3(0xC28948);  // mov rdx, rax
  指令_移32(rax, 1);
  指令_跳(结);
  落标(子);
  if (动态链接) {
    发3(0xC6894C);  // mov rsi, r8
    指令_移32(rax, 系统调用_arch_prctl);
    指令_移32(rdi, ARCH_SET_GS);
    发2(0x050F);
  }
  指令_出栈槽(rdi, 0);
  指令_出栈槽(rax, 8);
  发2(0xD0FF);  // call rax
  指令_移32(rax, 系统调用_退出);
  指令_移32(rdi, 0);
  发2(0x050F);
  落标(结);
}

}  // namespace x86
