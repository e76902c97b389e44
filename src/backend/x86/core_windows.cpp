// The Windows x86-64 platform of the core routine set, on kernel32 through
// the fixed import slots: text output, process exit and the allocator's
// VirtualAlloc arenas.  The routines both platforms share are in
// core_routines.cpp.
//
// Text reaches rt写串 as the address of a flat string record in rdx.
// Around each kernel32 call rsp is kept in rbx, so rbx is changed by every
// routine that calls Windows.  All addresses are 64-bit absolute fields.
#include <utility>

#include "support/abi.h"
#include "backend/runtime_texts.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/core_routines.h"

using namespace x86;
using namespace x86核心;
using namespace 生成abi;

namespace {

// Slots of the fixed kernel32 import table.
enum 导入槽 : int64_t {
  槽_WriteFile = 1,
  槽_ExitProcess = 2,
  槽_VirtualAlloc = 3,
  槽_TlsGetValue = 42,
};
constexpr int64_t 提交保留 = 0x3000;  // MEM_COMMIT | MEM_RESERVE
constexpr int64_t 页读写 = 4;         // PAGE_READWRITE

void 测rax(x86编码器& e) { 发(e, {0x48, 0x85, 0xC0}); }  // test rax, rax

class Windows平台类 final : public 平台 {
 public:
  bool 经kernel32() const override { return true; }
  bool 守卫调用到系统() const override { return true; }
  bool 建线程经运行时() const override { return true; }
  std::string_view 工作线程入口() const override { return "原生_工作线程入口Win"; }
  // A shared library keeps its worker in a global word (指令_线程取到).
  bool 线程字经调用(const x86编码器& e) const override { return !e.共享库; }
  void 载当前协程(x86编码器& e) const override {
    e.指令_压(rax);
    e.指令_压(rdx);
    if (e.共享库) {
      e.指令_取全局(rdi, 全局_主工作者);
      e.指令_取基偏(rdi, rdi, 工作者_当前协程);
    } else {
      win准备(e);
      e.指令_取全局(rcx, 全局_线程槽PE);
      win调用(e, 槽_TlsGetValue);
      e.指令_取基偏(rdi, rax, 工作者_当前协程);
      win收尾(e);
    }
    e.指令_弹(rdx);
    e.指令_弹(rax);
  }
  void 生成例程集(x86编码器& e, bool 需要输出值, x86运行时挂钩& 挂钩) const override {
    生成运行时PE(e, 需要输出值, 挂钩);
  }
  int 串寄存器() const override { return rdx; }
  void 写串体(x86编码器& e, bool 错误) const override { win写串(e, 错误 ? 全局_标准错误 : 全局_标准输出); }
  // One WriteFile to the standard output handle.
  void 写栈文本(x86编码器& e) const override {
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
  }
  void 结束进程(x86编码器& e, int64_t 代码) const override {
    win准备(e);
    e.指令_移(rcx, 代码);
    win调用(e, 槽_ExitProcess);
  }
  bool 库未捕获即止() const override { return true; }
  std::span<const std::pair<std::string_view, std::string_view>> 固定错误() const override { return 固定; }

 private:
  static constexpr std::pair<std::string_view, std::string_view> 固定[] = {
      {"rt类型错", 运行时文本::类型不支持},
      {"rt除零", 运行时文本::除以零},
      {"rt模零", 运行时文本::取模为零},
      {"rt溢出", 运行时文本::整数溢出},
  };
};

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
  标.过大 = 生成分配入口(e, r12);
  e.指令_移全局基(rdx, 0);
  发(e, {0x4C, 0x01, 0xA2});  // add [rdx+0x160], r12
  e.发4(全局_累计分配字节);
  标.堆有 = e.新标号("PE堆有");
  标.堆取 = e.新标号("PE堆取");
  标.堆扩 = e.新标号("PE堆扩");
  标.堆错 = e.新标号("PE堆错");
  标.空闲跳 = e.新标号("PE空闲跳");
  标.登记 = e.新标号("PE登记");
  生成取空闲块(e, r12, 标.空闲跳, 标.登记);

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

  // r13 held the next cursor; a stopped coroutine's saved registers are
  // roots, so it is cleared before the registration.
  e.落标(标.登记);
  e.指令_移32(r13, 0);
  生成登记块(e, r12);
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

  生成内存不足(e, 标.堆错, 标.过大);
}

}  // namespace

void 生成运行时PE(x86编码器& e, bool 需要输出值, x86运行时挂钩& 挂钩) {
  const x86平台& p = Windows平台();
  生成写串(e, p);
  生成布尔(e, p);
  生成整数(e, p);
  生成真值(e);
  if (需要输出值) 生成输出值(e, p);
  分配标签 分配 = 生成分配(e, 挂钩);
  生成分配尾(e, 挂钩, 分配);
  生成错误例程(e, p);
  生成抛出(e, p, 挂钩);
}

const x86::x86平台& x86::Windows平台() {
  static const Windows平台类 p;
  return p;
}
