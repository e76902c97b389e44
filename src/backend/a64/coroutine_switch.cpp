// The coroutine switching routines of AArch64 programs that run on the
// scheduler: the context switch rt切换 with its first start, rt调用协程 (a
// coroutine's function on the coroutine's own stack) and the entry
// trampoline rt协程入口.  The three follow one another with no filler; only
// the worker look-up in rt调用协程 and the global-area addressing differ
// between static, dynamically linked and shared-library output.
#include "backend/a64/backend.h"
#include "support/abi.h"
#include "image/labels.h"

namespace a64 {

using namespace 生成abi;

namespace {

constexpr int 首存寄存器 = 19;  // x19-x28 in context words 0-9
constexpr int 存寄存器数 = 10;

// x0 = context to save into, x1 = context to continue.  A context whose
// entry word is set has never run: it starts at the entry on its armed
// stack, with the die word as its return address both in x30 and in the
// 16-byte slot below the armed sp, and the entry word is cleared.
void 生成切换(a64编码器& e) {
  e.落标("rt切换");
  e.移寄存器(9, 0);
  e.移寄存器(10, 1);
  for (int i = 0; i < 存寄存器数; ++i) e.入内存(首存寄存器 + i, 9, 8 * i);
  e.入内存(29, 9, 上下文_a64帧指针);
  e.入内存(30, 9, 上下文_a64返回);
  e.发32(0x910003EB);  // mov x11, sp
  e.入内存(11, 9, 上下文_栈);
  for (int i = 0; i < 存寄存器数; ++i) e.出内存(首存寄存器 + i, 10, 8 * i);
  e.出内存(29, 10, 上下文_a64帧指针);
  e.出内存(12, 10, 上下文_入口);
  e.比较立即(12, 0);
  标签 首启 = e.新标号("rt切换首启");
  e.条件跳(NE, 首启);
  e.出内存(30, 10, 上下文_a64返回);
  e.出内存(11, 10, 上下文_栈);
  e.发32(0x9100017F);  // mov sp, x11
  e.返回指令();

  e.落标(首启);
  e.出内存(13, 10, 上下文_死址);
  e.出内存(11, 10, 上下文_栈);
  e.发32(0x9100017F);  // mov sp, x11
  e.减立即(31, 31, 16);
  e.入内存(13, 31, 0);
  e.移64(14, 0);
  e.入内存(14, 10, 上下文_入口);
  e.移寄存器(30, 13);
  e.间接跳(12);
}

// x0 = coroutine record.  Copies the argument pairs below a 16-byte frame
// holding x30, calls the function, finds the running coroutine again through
// the thread it now runs on (it may have moved) and releases the arguments.
void 生成调用协程(a64编码器& e, bool 动态链接) {
  e.落标("rt调用协程");
  e.减栈(16);
  e.入栈槽(0, 30);
  e.移寄存器(9, 0);
  e.出内存(10, 9, 协程_函数);
  e.出内存(11, 9, 协程_参数数);
  e.移64(14, 4);
  e.逻辑左移(12, 11, 14);
  e.发32(0xCB2C63FF);  // sub sp, sp, x12
  e.移寄存器(14, 31);
  e.出内存(15, 9, 协程_参数);
  e.值对拷贝(11, 15, 14, 0);
  e.间接调用指令(10);

  // x9 = the worker of the running thread
  if (e.共享库) {
    e.取全局(9, 全局_主工作者);
  } else {
    if (动态链接) e.取全局(9, 全局_动态线程基);
    else e.发32(0xD53BD049);  // mrs x9, tpidr_el0
    e.发32(0xF9400129);        // ldr x9, [x9]
  }
  e.发32(0xF9400529);  // ldr x9, [x9, #8]: the worker's current coroutine
  static_assert(工作者_当前协程 == 8);
  e.出内存(11, 9, 协程_参数数);
  e.移64(14, 4);
  e.逻辑左移(12, 11, 14);
  e.发32(0x8B2C63FF);  // add sp, sp, x12
  e.出栈槽(30, 0);
  e.加栈(16);
  e.返回指令();
}

// Entered from the first start with x10 = the context: runs the coroutine's
// function, keeps the main coroutine's result and hands the record to
// 原生_协程结束, which does not come back.
void 生成协程入口(a64编码器& e) {
  e.落标("rt协程入口");
  e.减立即(9, 10, 协程_上下文);
  e.减栈(16);
  e.入栈槽(0, 9);
  e.移寄存器(0, 9);
  e.调用("rt调用协程");
  e.出栈槽(9, 0);
  e.加栈(16);
  e.取全局(10, 全局_主协程);
  e.比较(9, 10);
  标签 跳存 = e.新标号("rt协程跳存");
  e.条件跳(NE, 跳存);
  e.存全局(全局_主结果标, 0);
  e.存全局(全局_主结果载, 1);
  e.落标(跳存);
  e.减栈(16);
  e.移64(11, 标_整数);
  e.入栈槽(0, 11);
  e.入栈槽(8, 9);
  e.调用(运行时标("原生_协程结束"));
  // not reached
  e.加栈(16);
  e.移64(0, 1);
  e.移64(1, 0);
  e.返回指令();
}

}  // namespace

void 生成协程运行时(a64编码器& e, bool 动态链接) {
  // No statement line belongs to these routines.
  const int64_t 旧行 = e.调用跟踪行;
  e.调用跟踪行 = 0;
  生成切换(e);
  生成调用协程(e, 动态链接);
  生成协程入口(e);
  e.调用跟踪行 = 旧行;
}

void 原生a64后端::生成协程运行时() { a64::生成协程运行时(*this, 动态链接); }

}  // namespace a64
