// The program entry routine rt程序入口, reached by a jump from _start.
#include "backend/abi.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/runtime_routines.h"

using namespace x86;
using namespace 生成abi;

namespace {

constexpr int64_t 系统调用_退出组 = 231;  // exit_group
constexpr int64_t 导入_ExitProcess = 2;

// The top level becomes the main coroutine; the main thread becomes worker 0.
void 调度形式(x86编码器& e, std::string_view 入口标签) {
  // The coroutine start block {code address, 0 arguments} ...
  e.指令_减栈(16);
  e.指令_代码绝对(rdx, 入口标签);
  e.指令_入栈槽(0, rdx);
  e.指令_移32(rdx, 0);
  e.指令_入栈槽(8, rdx);
  // ... handed over as one integer argument: its address.
  e.指令_减栈(16);
  e.指令_移32(rax, 1);
  e.指令_入栈槽(0, rax);
  e.发4(0x244C8D48);  // lea rcx, [rsp+0x10]
  e.发字节(0x10);
  e.指令_入栈槽(8, rcx);
  e.指令_调用(运行时标("原生_协程新建"));
  e.指令_加栈(32);
  e.指令_调用(运行时标("原生_调度启动"));
  // The result that rt协程入口 kept for the main coroutine.
  e.指令_取全局(rax, 全局_主结果标);
  e.指令_取全局(rdx, 全局_主结果载);
}

// The top level runs on a fresh 256 MiB stack with a single worker record.
void 主栈形式(x86编码器& e, std::string_view 入口标签) {
  if (e.是PE()) e.指令_存全局(全局_主线程栈, rsp);
  e.指令_调用(运行时标("原生_主栈启动"));
  e.指令_寄存器(rsp, rdx);
  e.指令_移32(rbp, 0);  // ends every walk of the frame chain at the top level
  e.指令_调用(入口标签);
  if (e.是PE()) e.指令_取全局(rsp, 全局_主线程栈);
}

}  // namespace

void 生成执行入口(x86编码器& e, std::string_view 入口标签, bool 需要调度) {
  e.落标("rt程序入口");
  if (需要调度) 调度形式(e, 入口标签);
  else 主栈形式(e, 入口标签);

  // Exit code: the payload of an integer result, else 0.
  const int X = e.是PE() ? rcx : rdi;
  标签 退出 = e.新标号("退出");
  e.指令_移32(X, 0);
  e.指令_比32(rax, 标_整数);
  e.指令_条件跳(条件_不等, 退出);
  e.指令_寄存器(X, rdx);
  e.落标(退出);
  if (e.是PE()) {
    win准备(e);
    win调用(e, 导入_ExitProcess);
  } else {
    e.指令_移32(rax, 系统调用_退出组);
    e.发2(0x050F);  // syscall
  }
}
