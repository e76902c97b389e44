// The operating-system axis of x86-64 output: Linux (raw system calls,
// ELF) and Windows (kernel32 through import slots, PE).  Code that differs
// by operating system asks the platform object of its encoder for the
// step or the answer instead of testing the target itself.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "backend/x86/encoder.h"

class x86运行时挂钩;

namespace x86 {

class x86平台 {
 public:
  virtual ~x86平台() = default;

  // ---- predicates ----
  // Whether system services are reached through the kernel32 import slots
  // (the OS-only primitives of the runtime text exist only there).
  virtual bool 经kernel32() const = 0;
  // Whether the runtime calls of a function's stack guard reach the
  // operating system, which may change r11.
  virtual bool 守卫调用到系统() const = 0;
  // Whether a thread starts through the runtime's 原生_建线程PE (else the
  // generated code issues clone itself).
  virtual bool 建线程经运行时() const = 0;
  // The worker-thread entry that keeps its argument in rcx across the
  // frame clearing; empty where there is none.
  virtual std::string_view 工作线程入口() const = 0;

  // ---- thread-local access ----
  // Whether the stack guard reaches the thread's worker record by calling
  // 原生_线程取PE (the record in rdx) rather than 指令_线程取到.
  virtual bool 线程字经调用(const x86编码器& e) const = 0;
  // rdi = the current coroutine of this thread's worker; rax and rdx are
  // kept.
  virtual void 载当前协程(x86编码器& e) const = 0;

  // ---- core routines (core_routines.h) ----
  // The whole core routine set, in the platform's order.
  virtual void 生成例程集(x86编码器& e, bool 需要输出值, x86运行时挂钩& 挂钩) const = 0;
  // The register in which rt写串 takes its flat string record.
  virtual int 串寄存器() const = 0;
  // The body of rt写串 (错误 false: the record in 串寄存器) or of
  // rt错误写串 (错误 true: the record in rdx), ending with its ret.
  virtual void 写串体(x86编码器& e, bool 错误) const = 0;
  // Writes the bytes from r8 up to rsp+0x2f to standard output; rsp stays.
  virtual void 写栈文本(x86编码器& e) const = 0;
  // Ends the process with exit status 代码.
  virtual void 结束进程(x86编码器& e, int64_t 代码) const = 0;
  // Whether the uncaught path of a shared library's rt抛出 ends with the
  // hook's step (no report, no exit of its own).
  virtual bool 库未捕获即止() const = 0;
  // The fixed-text raising routines, in the platform's order.
  virtual std::span<const std::pair<std::string_view, std::string_view>> 固定错误() const = 0;
};

// The two platforms (core_linux.cpp, core_windows.cpp) and the one of an
// encoder's target.
const x86平台& Linux平台();
const x86平台& Windows平台();
const x86平台& 平台之(const x86编码器& e);

}  // namespace x86
