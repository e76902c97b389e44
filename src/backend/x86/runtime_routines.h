// Hand-written machine code of the x86-64 run-time frame: the core routine
// set under the fixed rt… labels, the allocation spin lock, the Win64 call
// sequences through kernel32 import slots and the program entry routine.
//
// Every function appends to the encoder's code buffer.  Calls into functions
// of the compiled runtime text go to 运行时标(name) through 指令_调用, so the
// encoder's trimming hook sees each of them.
#pragma once
#include <cstdint>
#include <string_view>

#include "backend/x86/encoder.h"

// What the routine set leaves to other parts of the back end.  The defaults
// emit nothing.
class x86运行时挂钩 {
 public:
  virtual ~x86运行时挂钩() = default;

  // Shared-library output only (called only while 共享库 is set):
  // links the fresh heap chunk in rax, of the length in register 长度寄存器,
  // into the heap chunk chain and writes its chunk header;
  virtual void 库登记映射(x86编码器&, int 长度寄存器) {}
  // moves the global word at 全局偏 past the chunk header;
  virtual void 库跳过堆头(x86编码器&, int64_t 全局偏) {}
  // the uncaught path of rt抛出: hands the report to the library's abort routine.
  virtual void 库未捕获(x86编码器&) {}
};

// The core routine set of the target, emitted once per compile after the
// start code and before the first function body.  A PE target gets the set
// of 生成运行时PE; a Linux target gets the set below in this order:
//   rt写串 rt错误写串 rt空格 rt换行 [rt输出值] rt布尔 rt整数 rt真值
//   rt打开 rt关闭 rt读 rt写 rt定位 rt删除 rt建目录 rt分配 rt换行错误 rt抛出
//   (heap growth and out of memory of rt分配) rt错误值 rt除零 rt模零 rt溢出
//   rt类型错 rt调试写
// rt输出值 exists only when 需要输出值 is set.  The encoder's 调用跟踪行 is 0
// while the set is emitted, so no statement line is stored into a routine.
void 生成运行时(x86编码器& e, bool 需要输出值, x86运行时挂钩& 挂钩);
void 生成运行时(x86编码器& e, bool 需要输出值);

// The Windows routine set, in this order:
//   rt写串 rt错误写串 rt空格 rt换行 rt布尔 rt整数 rt真值 [rt输出值] rt分配
//   (its growth and out-of-memory code) rt错误值 rt类型错 rt除零 rt模零
//   rt溢出 rt抛出
// Text goes out through kernel32 (WriteConsoleW on a console, WriteFile
// otherwise), arenas come from VirtualAlloc, and an uncaught error ends the
// process with ExitProcess(1).  The shared-library steps come from 挂钩.
void 生成运行时PE(x86编码器& e, bool 需要输出值, x86运行时挂钩& 挂钩);

// The allocation spin lock on global word 0x8050, inline.  The acquisition
// gives the lock back and calls 原生_安全点 while a collection is requested;
// it keeps rbx, r12, rbp and rsp.  The release changes r10 and r11 only.
void 生成分配锁获取(x86编码器& e);
void 生成分配锁释放(x86编码器& e);

// Win64 call sequences (PE targets).  win准备 keeps the caller's rsp in rbx
// and opens an aligned 0x60-byte call area; win调用 calls the kernel32
// function of an import slot; win收尾 restores rsp; win取句柄 stores
// GetStdHandle(代码) into the global word at 全局偏.
void win准备(x86编码器& e);
void win调用(x86编码器& e, int64_t 槽);
void win收尾(x86编码器& e);
void win取句柄(x86编码器& e, int64_t 代码, int64_t 全局偏);
// The body of a string writer (rt写串, rt错误写串) for the handle in the
// global word at 句柄偏: rdx = flat string record; rbp, rsp, r14 and r15
// come back unchanged.  It calls nothing but kernel32, so it may run under
// the output lock.
void win写串(x86编码器& e, int64_t 句柄偏);

// The coroutine switching routines rt切换, rt调用协程 and rt协程入口, in
// this order without filler, for the encoder's target and kind of output.
void 生成协程运行时(x86编码器& e);

// The program entry routine rt程序入口: runs the main module's top level
// (label 入口标签) as the main coroutine under the scheduler (需要调度) or
// on a fresh main stack, and ends the process with its integer result
// (any other result gives 0).
void 生成执行入口(x86编码器& e, std::string_view 入口标签, bool 需要调度);
