// The core routine set of Windows x86-64 output, on kernel32 through the
// fixed import slots.
//
// Conventions of every routine: a value arrives as tag in rax (only eax is
// compared) and payload in rdx, a machine word in rdi, text as the address
// of a flat string record in rdx.  No routine builds a frame or writes rbp
// (only rt抛出 loads a handler's).  Around each kernel32 call rsp is kept in
// rbx, so rbx is changed by every routine that calls Windows.  All jumps are
// rel32 and all addresses 64-bit absolute fields, so each routine has one
// size per output form.
#include <initializer_list>
#include <utility>

#include "backend/abi.h"
#include "backend/runtime_texts.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/runtime_routines.h"

using namespace x86;
using namespace 生成abi;

namespace {

// Slots of the fixed kernel32 import table.
enum 导入槽 : int64_t {
  槽_WriteFile = 1,
  槽_ExitProcess = 2,
  槽_VirtualAlloc = 3,
};
constexpr int64_t 提交保留 = 0x3000;  // MEM_COMMIT | MEM_RESERVE
constexpr int64_t 页读写 = 4;         // PAGE_READWRITE

void 发(x86编码器& e, std::initializer_list<uint8_t> 字节) { e.码.添数组({字节.begin(), 字节.size()}); }
void 返回(x86编码器& e) { e.发字节(0xC3); }
void 调用运行时(x86编码器& e, std::string_view 函数) { e.指令_调用(运行时标(函数)); }
void 载串(x86编码器& e, std::string_view 文本) { e.指令_绝对(rdx, e.加串(文本)); }
void 测rax(x86编码器& e) { 发(e, {0x48, 0x85, 0xC0}); }  // test rax, rax

// ---------------------------------------------------------------- text output

void 生成写串(x86编码器& e) {
  e.落标("rt写串");
  win写串(e, 全局_标准输出);
  e.落标("rt错误写串");
  win写串(e, 全局_标准错误);
  e.落标("rt空格");
  载串(e, 运行时文本::空格);
  e.指令_跳("rt写串");
  e.落标("rt换行");
  载串(e, 运行时文本::换行);
  e.指令_跳("rt写串");
}

void 生成布尔(x86编码器& e) {
  e.落标("rt布尔");
  发(e, {0x48, 0x85, 0xFF});  // test rdi, rdi: all 64 bits
  标签 假 = e.新标号("布尔假");
  e.指令_条件跳(条件_等, 假);
  载串(e, 运行时文本::真);
  e.指令_跳("rt写串");
  e.落标(假);
  载串(e, 运行时文本::假);
  e.指令_跳("rt写串");
}

// Signed decimal, built downwards from +0x2f of a 0x30-byte stack area and
// written with one WriteFile.  INT64_MIN needs no special case: its
// negation is itself, which unsigned division reads as the magnitude.
void 生成整数(x86编码器& e) {
  e.落标("rt整数");
  e.指令_减栈(0x30);
  发(e, {0x4C, 0x8D, 0x44, 0x24, 0x2F});  // lea r8, [rsp+0x2f]
  发(e, {0x48, 0x89, 0xF8});              // mov rax, rdi
  发(e, {0x45, 0x31, 0xC9});              // xor r9d, r9d: the sign flag
  测rax(e);
  标签 正 = e.新标号("整数正");
  标签 环 = e.新标号("整数环");
  标签 无号 = e.新标号("整数无号");
  e.指令_条件跳(条件_非负, 正);
  发(e, {0x41, 0xB9});                    // mov r9d, 1
  e.发4(1);
  发(e, {0x48, 0xF7, 0xD8});              // neg rax
  e.落标(正);
  发(e, {0x48, 0xC7, 0xC1});              // mov rcx, 10
  e.发4(10);
  e.落标(环);
  发(e, {0x48, 0x31, 0xD2});              // xor rdx, rdx
  发(e, {0x48, 0xF7, 0xF1});              // div rcx
  发(e, {0x80, 0xC2, 0x30});              // add dl, '0'
  发(e, {0x49, 0xFF, 0xC8});              // dec r8
  发(e, {0x41, 0x88, 0x10});              // mov [r8], dl
  测rax(e);
  e.指令_条件跳(条件_不等, 环);
  发(e, {0x45, 0x85, 0xC9});              // test r9d, r9d
  e.指令_条件跳(条件_等, 无号);
  发(e, {0x49, 0xFF, 0xC8});              // dec r8
  发(e, {0x41, 0xC6, 0x00, 0x2D});        // mov byte [r8], '-'
  e.落标(无号);
  e.指令_寄存器(rdx, r8);                 // the first text byte
  发(e, {0x48, 0x8D, 0x4C, 0x24, 0x2F});  // lea rcx, [rsp+0x2f]
  发(e, {0x48, 0x29, 0xD1});              // sub rcx, rdx: the length
  e.指令_寄存器(r8, rcx);
  win准备(e);
  e.指令_移全局(r9, 全局_已写字);
  发(e, {0x48, 0xC7, 0x44, 0x24, 0x20});  // mov qword [rsp+0x20], 0
  e.发4(0);
  e.指令_移全局(rcx, 全局_标准输出);
  发(e, {0x48, 0x8B, 0x09});              // mov rcx, [rcx]
  win调用(e, 槽_WriteFile);
  win收尾(e);
  e.指令_加栈(0x30);
  返回(e);
}

// ---------------------------------------------------------------- truthiness

// 0 or 1 in rax; rdx is kept.  nil, 0, false, "", an empty array, a
// dictionary without entries and prototype, ±0.0 and NaN are false.
void 生成真值(x86编码器& e) {
  e.落标("rt真值");
  标签 空 = e.新标号("真值空");
  标签 数 = e.新标号("真值数");
  标签 串 = e.新标号("真值串");
  标签 组 = e.新标号("真值组");
  标签 典 = e.新标号("真值典");
  标签 一 = e.新标号("真值一");
  标签 浮 = e.新标号("真值浮");
  const std::pair<int64_t, 标签> 分派[] = {{标_空, 空},   {标_整数, 数}, {标_布尔, 数}, {标_串, 串},
                                           {标_数组, 组}, {标_字典, 典}, {标_浮点, 浮}};
  for (auto [t, L] : 分派) {
    e.指令_比32(rax, t);
    e.指令_条件跳(条件_等, L);
  }
  e.指令_移32(rax, 1);  // every other tag
  返回(e);
  e.落标(空);
  e.指令_移32(rax, 0);
  返回(e);

  auto 置真 = [&] {  // setne al; movzx eax, al; ret
    发(e, {0x0F, 0x95, 0xC0, 0x0F, 0xB6, 0xC0});
    返回(e);
  };
  auto 首字 = [&] {  // mov rcx, [rdx]; test rcx, rcx: a rope's word 0 is non-zero too
    发(e, {0x48, 0x8B, 0x0A, 0x48, 0x85, 0xC9});
  };
  e.落标(数);
  发(e, {0x48, 0x85, 0xD2});  // test rdx, rdx
  置真();
  e.落标(串);
  首字();
  置真();
  e.落标(组);
  首字();
  置真();
  e.落标(典);
  首字();
  e.指令_条件跳(条件_不等, 一);
  发(e, {0x48, 0x8B, 0x4A, 0x18});  // mov rcx, [rdx+0x18]: the prototype
  e.落标(一);
  发(e, {0x48, 0x85, 0xC9});  // test rcx, rcx
  置真();
  e.落标(浮);
  发(e, {0x66, 0x48, 0x0F, 0x6E, 0xC2});  // movq xmm0, rdx
  发(e, {0x66, 0x0F, 0xEF, 0xC9});        // pxor xmm1, xmm1
  发(e, {0x66, 0x0F, 0x2E, 0xC1});        // ucomisd xmm0, xmm1: NaN sets ZF
  置真();
}

// ---------------------------------------------------------------- printing values

void 生成输出值(x86编码器& e) {
  e.落标("rt输出值");
  标签 整 = e.新标号("输出整");
  标签 布 = e.新标号("输出布");
  标签 串 = e.新标号("输出串");
  e.指令_比32(rax, 标_整数);
  e.指令_条件跳(条件_等, 整);
  e.指令_比32(rax, 标_布尔);
  e.指令_条件跳(条件_等, 布);
  e.指令_比32(rax, 标_串);
  e.指令_条件跳(条件_等, 串);
  标签 通用 = e.新标号("输出通用");
  for (int64_t t = 标_数组; t <= 标_空; ++t) {
    e.指令_比32(rax, t);
    e.指令_条件跳(条件_等, 通用);
  }
  e.指令_跳("rt类型错");

  e.落标(整);
  e.指令_寄存器(rdi, rdx);
  e.指令_跳("rt整数");
  e.落标(布);
  e.指令_寄存器(rdi, rdx);
  e.指令_跳("rt布尔");
  e.落标(串);
  e.指令_跳("rt写串");

  // Any other kind: its text from 原生_值转串(value, 0).
  e.落标(通用);
  e.指令_减栈(0x20);
  e.指令_入栈槽(0, rax);
  e.指令_入栈槽(8, rdx);
  e.指令_移32(rax, 标_整数);
  e.指令_入栈槽(0x10, rax);
  e.指令_移32(rdx, 0);
  e.指令_入栈槽(0x18, rdx);
  调用运行时(e, "原生_值转串");
  e.指令_加栈(0x20);
  e.指令_移32(rax, 标_串);
  e.指令_跳("rt写串");
}

// ---------------------------------------------------------------- allocation

struct 分配标签 {
  标签 堆有, 堆取, 堆扩, 堆错, 空闲跳, 登记, 过大;
};

// VirtualAlloc(0, rdx bytes, commit and reserve, read and write).
void 映射(x86编码器& e, bool 大小在r13) {
  win准备(e);
  e.指令_移(rcx, 0);
  if (大小在r13) e.指令_寄存器(rdx, r13);
  else e.指令_移(rdx, 堆_首块长);
  e.指令_移(r8, 提交保留);
  e.指令_移(r9, 页读写);
  win调用(e, 槽_VirtualAlloc);
  win收尾(e);
}

// The new arena at rax of the size r13 (first arena: the constant)
// becomes current: cursor = base, limit = base + size.
void 设当前块(x86编码器& e, x86运行时挂钩& 挂钩, bool 大小在r13) {
  if (e.共享库) 挂钩.库登记映射(e, r13);
  e.指令_存全局(全局_PE堆顶, rax);
  e.指令_寄存器(rcx, rax);
  if (大小在r13) {
    发(e, {0x4C, 0x01, 0xE9});  // add rcx, r13
  } else {
    发(e, {0x48, 0x81, 0xC1});  // add rcx, imm32
    e.发4(堆_首块长);
  }
  e.指令_寄存器(rdx, rcx);
  e.指令_存全局(全局_PE堆末, rdx);
  if (e.共享库) 挂钩.库跳过堆头(e, 全局_PE堆顶);
}

// rt分配: rdi bytes, rounded up to 16 and kept in r12, under the
// allocation lock; from the collector's free lists, else from the current
// arena; registered after the release.  Result eax = 1, rdx = the zeroed
// block, r13 = 0.  The growth and out-of-memory code follows the
// registration tail (生成分配尾).
分配标签 生成分配(x86编码器& e, x86运行时挂钩& 挂钩) {
  分配标签 标;
  e.落标("rt分配");
  // A count with bit 63 set (a negative integer) can be neither served nor
  // mapped, and would wrap the rounding and the fit test below.
  标.过大 = e.新标号("PE分配过大");
  发(e, {0x48, 0x85, 0xFF});  // test rdi, rdi
  e.指令_条件跳(条件_负, 标.过大);
  发(e, {0x48, 0x83, 0xC7, 0x0F});  // add rdi, 15
  发(e, {0x48, 0x83, 0xE7, 0xF0});  // and rdi, -16
  e.指令_寄存器(r12, rdi);          // rdi does not survive a safepoint in the lock
  生成分配锁获取(e);
  标.堆有 = e.新标号("PE堆有");
  标.堆取 = e.新标号("PE堆取");
  标.堆扩 = e.新标号("PE堆扩");
  标.堆错 = e.新标号("PE堆错");
  标.空闲跳 = e.新标号("PE空闲跳");
  标.登记 = e.新标号("PE登记");

  // The free lists, once the collector's table exists and holds a block.
  e.指令_取全局(rax, 全局_表基);
  测rax(e);
  e.指令_条件跳(条件_等, 标.空闲跳);
  发(e, {0x48, 0x8B, 0x50, 表_空闲块数});  // mov rdx, [rax+0x28]
  发(e, {0x48, 0x85, 0xD2});              // test rdx, rdx
  e.指令_条件跳(条件_等, 标.空闲跳);
  e.指令_减栈(0x20);
  发(e, {0x48, 0xC7, 0x04, 0x24});  // mov qword [rsp], 1
  e.发4(1);
  发(e, {0x4C, 0x89, 0x64, 0x24, 0x08});  // mov [rsp+8], r12
  发(e, {0x4C, 0x89, 0x64, 0x24, 0x10});  // mov [rsp+0x10], r12: survives the call
  调用运行时(e, "原生_取空闲");
  发(e, {0x4C, 0x8B, 0x64, 0x24, 0x10});  // mov r12, [rsp+0x10]
  e.指令_加栈(0x20);
  发(e, {0x48, 0x85, 0xD2});  // test rdx, rdx
  e.指令_条件跳(条件_等, 标.空闲跳);
  e.指令_取全局(rcx, 全局_复用块大小);  // a large block may exceed the request
  e.指令_寄存器(r12, rcx);
  生成分配锁释放(e);
  e.指令_跳(标.登记);

  // The arenas: map the first one on first use, then cut blocks.
  e.落标(标.空闲跳);
  e.指令_取全局(rax, 全局_PE堆顶);
  测rax(e);
  e.指令_条件跳(条件_不等, 标.堆有);
  映射(e, false);
  测rax(e);
  e.指令_条件跳(条件_等, 标.堆错);
  if (e.共享库) e.指令_移32(r13, 堆_首块长);
  设当前块(e, 挂钩, false);

  // Fit test: cursor + size at most the limit, unsigned.
  e.落标(标.堆有);
  e.落标(标.堆取);
  e.指令_取全局(rax, 全局_PE堆顶);
  e.指令_寄存器(r13, rax);
  发(e, {0x4D, 0x01, 0xE5});  // add r13, r12
  e.指令_取全局(rdx, 全局_PE堆末);
  发(e, {0x49, 0x39, 0xD5});  // cmp r13, rdx
  e.指令_条件跳(条件_高于, 标.堆扩);
  e.指令_存全局(全局_PE堆顶, r13);
  e.指令_寄存器(rdx, rax);
  生成分配锁释放(e);

  // Registration after the release: it may join or start a collection.
  // r13 held the next cursor; a stopped coroutine's saved registers are
  // roots, so it is cleared first.
  e.落标(标.登记);
  e.指令_移32(r13, 0);
  e.指令_减栈(0x20);
  发(e, {0x48, 0xC7, 0x04, 0x24});  // mov qword [rsp], 1
  e.发4(1);
  发(e, {0x48, 0x89, 0x54, 0x24, 0x08});  // mov [rsp+8], rdx
  发(e, {0x48, 0xC7, 0x44, 0x24, 0x10});  // mov qword [rsp+0x10], 1
  e.发4(1);
  发(e, {0x4C, 0x89, 0x64, 0x24, 0x18});  // mov [rsp+0x18], r12
  调用运行时(e, "原生_登记");
  发(e, {0x48, 0x8B, 0x54, 0x24, 0x08});  // mov rdx, [rsp+8]: the callee keeps its parameter words
  e.指令_加栈(0x20);
  e.指令_移32(rax, 标_整数);
  返回(e);
  return 标;
}

// Growth: an arena of max(size, 256 MiB), then back to the fit test with
// the lock still held.  Out of memory: release the lock, throw "内存不足".
void 生成分配尾(x86编码器& e, x86运行时挂钩& 挂钩, const 分配标签& 标) {
  e.落标(标.堆扩);
  e.指令_移(r13, 堆_扩块长);
  发(e, {0x4D, 0x39, 0xEC});  // cmp r12, r13
  标签 大小 = e.新标号("PE堆扩大小");
  e.指令_条件跳(条件_不高于, 大小);
  e.指令_寄存器(r13, r12);
  e.落标(大小);
  if (e.共享库) e.指令_加立即(r13, 堆_块头长);
  映射(e, true);
  测rax(e);
  e.指令_条件跳(条件_等, 标.堆错);
  设当前块(e, 挂钩, true);
  e.指令_跳(标.堆取);

  e.落标(标.堆错);
  生成分配锁释放(e);
  e.落标(标.过大);  // reached without the lock
  e.指令_移32(rax, 标_串);
  载串(e, 运行时文本::内存不足);
  e.指令_跳("rt抛出");
}

// ---------------------------------------------------------------- raising

void 生成错误例程(x86编码器& e) {
  // rt错误值: a string value, also kept in the global fallback words.
  e.落标("rt错误值");
  e.指令_比32(rax, 标_串);
  e.指令_条件跳(条件_不等, "rt类型错");
  e.指令_移全局(rcx, 全局_异常标);
  发(e, {0x48, 0x89, 0x01});  // mov [rcx], rax
  e.指令_移全局(rcx, 全局_异常载);
  发(e, {0x48, 0x89, 0x11});  // mov [rcx], rdx
  e.指令_跳("rt抛出");

  const std::pair<std::string_view, std::string_view> 固定[] = {
      {"rt类型错", 运行时文本::类型不支持},
      {"rt除零", 运行时文本::除以零},
      {"rt模零", 运行时文本::取模为零},
      {"rt溢出", 运行时文本::整数溢出},
  };
  for (auto [名, 文本] : 固定) {
    e.落标(名);
    e.指令_移32(rax, 标_串);
    载串(e, 文本);
    e.指令_跳("rt抛出");
  }
}

// rt抛出: the value in rax:rdx becomes the pending exception; control goes
// to the innermost handler with its rsp and rbp, or the value is reported
// as uncaught and the process ends with exit code 1.
void 生成抛出(x86编码器& e, x86运行时挂钩& 挂钩) {
  e.落标("rt抛出");
  e.指令_减栈(0x20);
  e.指令_入栈槽(8, rax);  // both halves as integer arguments
  e.指令_入栈槽(0x18, rdx);
  e.指令_移32(rax, 标_整数);
  e.指令_入栈槽(0, rax);
  e.指令_入栈槽(0x10, rax);
  调用运行时(e, "原生_异常值设");
  e.指令_加栈(0x20);
  调用运行时(e, "原生_异常头取");
  e.指令_寄存器(rax, rdx);
  测rax(e);
  标签 无处理 = e.新标号("无处理");
  e.指令_条件跳(条件_等, 无处理);
  e.指令_减栈(0x10);
  e.指令_入栈槽(0, rax);
  调用运行时(e, "原生_捕获记");  // while rbp is still the raiser's
  e.指令_出栈槽(rax, 0);
  e.指令_加栈(0x10);
  发(e, {0x48, 0x8B, 0x60, 处理_rsp});   // mov rsp, [rax+0x10]
  发(e, {0x48, 0x8B, 0x68, 处理_rbp});   // mov rbp, [rax+8]
  发(e, {0x48, 0x8B, 0x40, 处理_恢复});  // mov rax, [rax+0x18]
  发(e, {0xFF, 0xE0});                   // jmp rax

  e.落标(无处理);
  if (e.共享库) return 挂钩.库未捕获(e);
  调用运行时(e, "原生_未捕获打印");
  win准备(e);
  e.指令_移(rcx, 1);
  win调用(e, 槽_ExitProcess);
}

}  // namespace

void 生成运行时PE(x86编码器& e, bool 需要输出值, x86运行时挂钩& 挂钩) {
  生成写串(e);
  生成布尔(e);
  生成整数(e);
  生成真值(e);
  if (需要输出值) 生成输出值(e);
  分配标签 分配 = 生成分配(e, 挂钩);
  生成分配尾(e, 挂钩, 分配);
  生成错误例程(e);
  生成抛出(e, 挂钩);
}
