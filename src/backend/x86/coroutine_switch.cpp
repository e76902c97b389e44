// The coroutine switching routines: the context switch rt切换 with its
// first start, rt调用协程 (a coroutine's function on the coroutine's own
// stack) and the entry trampoline rt协程入口.  The three follow one another
// with no filler; only the worker look-up in rt调用协程 and the global-area
// addresses in rt协程入口 differ between the forms of output.
#include "support/abi.h"
#include "image/labels.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/platform.h"
#include "backend/x86/runtime_routines.h"

using namespace x86;
using 生成abi::协程_函数, 生成abi::协程_参数数, 生成abi::协程_参数;

namespace {

// Words 0-12 of a switch context, in save order; rsp is word 13, the entry
// word 14 and the die word 15.
constexpr int 存序[13] = {rax, rcx, rdx, rbx, rbp, r8, r9, r10, r11, r12, r13, r14, r15};
using 生成abi::上下文_栈, 生成abi::上下文_入口, 生成abi::上下文_死址;

void 发(x86编码器& e, std::initializer_list<int> 字节) {
  for (int b : 字节) e.发字节(b);
}

// rdi = save area, rsi = context to continue.  A context whose entry word
// is set has never run: it starts at the entry with the die word as its
// return address, and the entry word is cleared.
void 生成切换(x86编码器& e) {
  e.落标("rt切换");
  for (int i = 0; i < 13; ++i) e.指令_存基偏(rdi, 8 * i, 存序[i]);
  e.指令_存基偏(rdi, 上下文_栈, rsp);
  for (int i = 0; i < 13; ++i) e.指令_取基偏(存序[i], rsi, 8 * i);
  e.指令_取基偏(rax, rsi, 上下文_入口);
  发(e, {0x48, 0x85, 0xC0});  // test rax, rax
  标签 首启 = e.新标号("rt切换首启");
  e.指令_条件跳(条件_不等, 首启);
  e.指令_取基偏(rsp, rsi, 上下文_栈);
  e.发字节(0xC3);  // ret
  e.落标(首启);
  e.指令_取基偏(rcx, rsi, 上下文_死址);
  e.指令_取基偏(rsp, rsi, 上下文_栈);
  e.指令_减栈(8);
  发(e, {0x48, 0x89, 0x0C, 0x24});  // mov [rsp], rcx
  e.指令_移32(rdx, 0);
  e.指令_存基偏(rsi, 上下文_入口, rdx);
  发(e, {0x48, 0xFF, 0xE0});  // jmp rax
}

// rdi = coroutine record.  Copies the argument pairs onto the stack, calls
// the function, finds the record again through the current worker (the
// coroutine may have moved) and releases the arguments.
void 生成调用协程(x86编码器& e) {
  e.落标("rt调用协程");
  e.指令_取基偏(r8, rdi, 协程_函数);
  e.指令_取基偏(r9, rdi, 协程_参数数);
  e.指令_寄存器(r10, r9);
  发(e, {0x49, 0xC1, 0xE2, 0x04});  // shl r10, 4
  发(e, {0x4C, 0x29, 0xD4});        // sub rsp, r10
  e.指令_寄存器(rsi, rsp);
  e.指令_取基偏(rdi, rdi, 协程_参数);
  标签 拷 = e.新标号("rt调用拷");
  标签 结 = e.新标号("rt调用结");
  e.落标(拷);
  发(e, {0x4D, 0x85, 0xC9});  // test r9, r9
  e.指令_条件跳(条件_等, 结);
  e.指令_取基偏(rax, rdi, 0);
  e.指令_存基偏(rsi, 0, rax);
  e.指令_取基偏(rax, rdi, 8);
  e.指令_存基偏(rsi, 8, rax);
  发(e, {0x48, 0x83, 0xC7, 0x10});  // add rdi, 16
  发(e, {0x48, 0x83, 0xC6, 0x10});  // add rsi, 16
  发(e, {0x49, 0xFF, 0xC9});        // dec r9
  e.指令_跳(拷);
  e.落标(结);
  发(e, {0x49, 0xFF, 0xD0});  // call r8

  平台之(e).载当前协程(e);

  e.指令_取基偏(r9, rdi, 协程_参数数);
  e.指令_寄存器(r10, r9);
  发(e, {0x49, 0xC1, 0xE2, 0x04});  // shl r10, 4
  发(e, {0x4C, 0x01, 0xD4});        // add rsp, r10
  e.发字节(0xC3);
}

// Entered by the first start of a context (rsi): runs the coroutine's
// function, keeps the main coroutine's result and hands the record to
// 原生_协程结束, which does not come back.
void 生成协程入口(x86编码器& e) {
  e.落标("rt协程入口");
  发(e, {0x48, 0x89, 0xF7});  // mov rdi, rsi
  发(e, {0x48, 0x81, 0xEF});  // sub rdi, imm32
  e.发4(生成abi::协程_上下文);
  e.指令_压(rdi);
  e.指令_调用("rt调用协程");
  e.指令_弹(rdi);
  e.指令_取全局(r13, 生成abi::全局_主协程);
  发(e, {0x4C, 0x39, 0xEF});  // cmp rdi, r13
  标签 跳存 = e.新标号("rt协程跳存");
  e.指令_条件跳(条件_不等, 跳存);
  e.指令_存全局(生成abi::全局_主结果标, rax);
  e.指令_存全局(生成abi::全局_主结果载, rdx);
  e.落标(跳存);
  e.指令_减栈(16);
  发(e, {0x48, 0xC7, 0x04, 0x24});  // mov qword [rsp], imm32
  e.发4(生成abi::标_整数);
  发(e, {0x48, 0x89, 0x7C, 0x24, 0x08});  // mov [rsp+8], rdi
  e.指令_调用(运行时标("原生_协程结束"));
  e.指令_加栈(16);
  e.指令_移32(rax, 1);
  e.指令_移32(rdx, 0);
  e.发字节(0xC3);
}

}  // namespace

void 生成协程运行时(x86编码器& e) {
  // No statement line belongs to these routines.
  const int64_t 旧行 = e.调用跟踪行;
  e.调用跟踪行 = 0;
  生成切换(e);
  生成调用协程(e);
  生成协程入口(e);
  e.调用跟踪行 = 旧行;
}
