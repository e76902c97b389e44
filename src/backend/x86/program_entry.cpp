// The program entry routine rt程序入口 on x86-64 (its shape is
// gen/program_entry.tpp).
#include "support/abi.h"
#include "backend/gen/program_entry.tpp"
#include "backend/x86/condition_codes.h"
#include "backend/x86/runtime_routines.h"

using namespace x86;
using namespace 生成abi;

namespace {

constexpr int64_t 系统调用_退出组 = 231;  // exit_group
constexpr int64_t 导入_ExitProcess = 2;

}  // namespace

void x86编码器::入口作主协程(std::string_view 入口标签) {
  // The coroutine start block {code address, 0 arguments} ...
  指令_减栈(16);
  指令_代码绝对(rdx, 入口标签);
  指令_入栈槽(0, rdx);
  指令_移32(rdx, 0);
  指令_入栈槽(8, rdx);
  // ... handed over as one integer argument: its address.
  指令_减栈(16);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  发4(0x244C8D48);  // lea rcx, [rsp+0x10]
  发字节(0x10);
  指令_入栈槽(8, rcx);
  指令_调用(运行时标("原生_协程新建"));
  指令_加栈(32);
  指令_调用(运行时标("原生_调度启动"));
  // The result that rt协程入口 kept for the main coroutine.
  指令_取全局(rax, 全局_主结果标);
  指令_取全局(rdx, 全局_主结果载);
}

void x86编码器::入口用主栈(std::string_view 入口标签) {
  if (是PE()) 指令_存全局(全局_主线程栈, rsp);
  指令_调用(运行时标("原生_主栈启动"));
  指令_寄存器(rsp, rdx);
  指令_移32(rbp, 0);  // ends every walk of the frame chain at the top level
  指令_调用(入口标签);
  if (是PE()) 指令_取全局(rsp, 全局_主线程栈);
}

void x86编码器::发退出结果() {
  const int X = 是PE() ? rcx : rdi;
  标签 退出 = 新标号("退出");
  指令_移32(X, 0);
  指令_比32(rax, 标_整数);
  指令_条件跳(条件_不等, 退出);
  指令_寄存器(X, rdx);
  落标(退出);
  if (是PE()) {
    win准备(*this);
    win调用(*this, 导入_ExitProcess);
  } else {
    指令_移32(rax, 系统调用_退出组);
    发2(0x050F);  // syscall
  }
}

void 生成执行入口(x86编码器& e, std::string_view 入口标签, bool 需要调度) {
  生成::发程序入口(e, 入口标签, 需要调度);
}
