// The Linux x86-64 platform of the core routine set, on raw system calls:
// text output, process exit, the allocator's mmap chunks and the routines
// only Linux output has (system call stubs, rt换行错误, rt调试写).  The
// routines both platforms share are in core_routines.cpp.  Shared-library
// output addresses strings and global words relative to rip; the encoder
// chooses those forms.
#include <utility>

#include "support/abi.h"
#include "backend/runtime_texts.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/core_routines.h"

using namespace x86;
using namespace x86核心;
using namespace 生成abi;

namespace {

enum 系统调用 : int64_t {
  调用_读 = 0,
  调用_写 = 1,
  调用_打开 = 2,
  调用_关闭 = 3,
  调用_定位 = 8,
  调用_映射 = 9,
  调用_建目录 = 83,
  调用_删除 = 87,
  调用_退出组 = 231,
};
constexpr int64_t 标准输出 = 1, 标准错误 = 2;
constexpr int64_t 读写保护 = 3;     // PROT_READ | PROT_WRITE
constexpr int64_t 私有匿名 = 0x22;  // MAP_PRIVATE | MAP_ANONYMOUS

void 系统调用指令(x86编码器& e) { e.发2(0x050F); }

// The labels that the two halves of rt分配 share.
struct 分配标签 {
  标签 过大, 堆取, 堆错, 堆扩;
};

// Writes the flat string record at rdi to descriptor 文件 with one write.
void 写到描述符(x86编码器& e, int64_t 文件) {
  e.指令_取基偏(rdx, rdi, 串_字节数);
  发(e, {0x48, 0x8D, 0x77, 串_字节});  // lea rsi, [rdi+0x10]
  e.指令_移32(rax, 调用_写);
  e.指令_移32(rdi, 文件);
  系统调用指令(e);
  返回(e);
}

class Linux平台类 final : public 平台 {
 public:
  bool 经kernel32() const override { return false; }
  bool 守卫调用到系统() const override { return false; }
  bool 建线程经运行时() const override { return false; }
  std::string_view 工作线程入口() const override { return {}; }
  bool 线程字经调用(const x86编码器&) const override { return false; }
  void 载当前协程(x86编码器& e) const override {
    e.指令_线程取到(r11);
    e.指令_取基偏(rdi, r11, 工作者_当前协程);
  }
  void 生成例程集(x86编码器& e, bool 需要输出值, x86运行时挂钩& 挂钩) const override;
  int 串寄存器() const override { return rdi; }
  void 写串体(x86编码器& e, bool 错误) const override {
    if (错误) e.指令_寄存器(rdi, rdx);
    写到描述符(e, 错误 ? 标准错误 : 标准输出);
  }
  void 写栈文本(x86编码器& e) const override {
    发(e, {0x48, 0x8D, 0x54, 0x24, 0x2F});  // lea rdx, [rsp+0x2f]
    发(e, {0x4C, 0x29, 0xC2});              // sub rdx, r8: the length
    发(e, {0x4C, 0x89, 0xC6});              // mov rsi, r8
    e.指令_移32(rax, 调用_写);
    e.发字节(0xBF);                         // mov edi, 1
    e.发4(标准输出);
    系统调用指令(e);
  }
  void 结束进程(x86编码器& e, int64_t 代码) const override {
    e.指令_移32(rdi, 代码);
    e.指令_移32(rax, 调用_退出组);
    系统调用指令(e);
  }
  bool 库未捕获即止() const override { return false; }
  std::span<const std::pair<std::string_view, std::string_view>> 固定错误() const override { return 固定; }

 private:
  static constexpr std::pair<std::string_view, std::string_view> 固定[] = {
      {"rt除零", 运行时文本::除以零},
      {"rt模零", 运行时文本::取模为零},
      {"rt溢出", 运行时文本::整数溢出},
      {"rt类型错", 运行时文本::类型不支持},
  };
};

// ---------------------------------------------------------------- system calls

// One system call on rdi, rsi, rdx; the raw result as an integer pair.
void 生成系统调用桩(x86编码器& e) {
  const std::pair<std::string_view, int64_t> 桩[] = {
      {"rt打开", 调用_打开}, {"rt关闭", 调用_关闭}, {"rt读", 调用_读},         {"rt写", 调用_写},
      {"rt定位", 调用_定位}, {"rt删除", 调用_删除}, {"rt建目录", 调用_建目录},
  };
  for (auto [名, 号] : 桩) {
    e.落标(名);
    e.指令_移32(rax, 号);
    系统调用指令(e);
    e.指令_寄存器(rdx, rax);
    e.指令_移32(rax, 标_整数);
    返回(e);
  }
}

void 生成换行错误(x86编码器& e) {
  e.落标("rt换行错误");
  载串(e, rsi, 运行时文本::换行);
  e.指令_加立即(rsi, 串_字节);
  e.指令_移32(rdx, 1);
  e.指令_移32(rax, 调用_写);
  e.指令_移32(rdi, 标准错误);
  系统调用指令(e);
  返回(e);
}

// Writes the low byte of r11 to standard error; keeps every register but rax
// and rdx, which get the integer 0.
void 生成调试写(x86编码器& e) {
  e.落标("rt调试写");
  e.指令_压(r11);
  e.指令_压(rdi);
  e.指令_压(rsi);
  e.指令_压(rcx);
  e.指令_移32(rax, 调用_写);
  e.指令_移32(rdi, 标准错误);
  e.指令_移全局(rsi, 全局_调试字节);
  e.指令_移32(rdx, 1);
  e.指令_存基偏(rsi, 0, r11);
  系统调用指令(e);
  e.指令_弹(rcx);
  e.指令_弹(rsi);
  e.指令_弹(rdi);
  e.指令_弹(r11);
  e.指令_移32(rax, 标_整数);
  e.指令_移32(rdx, 0);
  返回(e);
}

// ---------------------------------------------------------------- allocation

// mmap(0, rsi, read and write, private anonymous, -1, 0); rsi survives.
void 映射(x86编码器& e) {
  e.指令_移32(rdx, 读写保护);
  e.指令_移32(r10, 私有匿名);
  e.指令_移(r8, -1);
  发(e, {0x45, 0x31, 0xC9});  // xor r9d, r9d
  系统调用指令(e);
}

// rt分配: rdi bytes, rounded up to 16, under the allocation lock; from the
// collector's free lists, else from the bump heap; registered after the
// release; result eax = 1, rdx = the zero-filled block.  Its growth and
// out-of-memory blocks follow rt抛出 (生成分配尾).
分配标签 生成分配(x86编码器& e, x86运行时挂钩& 挂钩) {
  分配标签 标;
  标.过大 = 生成分配入口(e, rbx);  // rbx = S, the rounded size
  e.指令_移全局基(rdx, 0);
  发(e, {0x48, 0x01, 0x9A});  // add [rdx+0x160], rbx
  e.发4(全局_累计分配字节);

  标签 空闲跳 = e.新标号("空闲跳");
  标签 登记 = e.新标号("分配登记");
  生成取空闲块(e, rbx, 空闲跳, 登记);

  // The bump heap: map the first chunk on first use, then cut blocks.
  e.落标(空闲跳);
  e.指令_移全局基(rdx, 全局_堆顶);
  e.指令_取基偏(rax, rdx, 0);
  发(e, {0x48, 0x85, 0xC0});  // test rax, rax
  标签 堆有 = e.新标号("堆有");
  标.堆取 = e.新标号("堆取");
  标.堆错 = e.新标号("堆错");
  标.堆扩 = e.新标号("堆扩");
  e.指令_条件跳(条件_不等, 堆有);
  e.指令_移32(rax, 调用_映射);
  发(e, {0x31, 0xFF});  // xor edi, edi
  e.指令_移32(rsi, 堆_首块长);
  映射(e);
  发(e, {0x48, 0x85, 0xC0});  // test rax, rax
  e.指令_条件跳(条件_负, 标.堆错);
  if (e.共享库) 挂钩.库登记映射(e, rsi);
  e.指令_移全局基(rdx, 全局_堆顶);
  e.指令_存基偏(rdx, 0, rax);
  发(e, {0x48, 0x8D, 0x88});  // lea rcx, [rax+0x4000000]
  e.发4(堆_首块长);
  e.指令_存基偏(rdx, 8, rcx);
  if (e.共享库) 挂钩.库跳过堆头(e, 全局_堆顶);

  // Fit test: 堆顶 + S at most 映射末端, unsigned.
  e.落标(堆有);
  e.落标(标.堆取);
  e.指令_移全局基(rdx, 全局_堆顶);
  e.指令_取基偏(rax, rdx, 0);
  e.指令_寄存器(rcx, rax);
  发(e, {0x48, 0x01, 0xD9});  // add rcx, rbx
  e.指令_取基偏(rdx, rdx, 8);
  发(e, {0x48, 0x39, 0xD1});  // cmp rcx, rdx
  e.指令_条件跳(条件_高于, 标.堆扩);
  e.指令_移全局基(rdx, 全局_堆顶);
  e.指令_存基偏(rdx, 0, rcx);
  e.指令_寄存器(rdx, rax);
  生成分配锁释放(e);

  e.落标(登记);
  生成登记块(e, rbx);
  return 标;
}

// Heap growth: a chunk of max(S, 256 MiB), then back to the fit test with
// the lock still held.  Out of memory: release the lock, throw "内存不足".
void 生成分配尾(x86编码器& e, x86运行时挂钩& 挂钩, const 分配标签& 标) {
  e.落标(标.堆扩);
  标签 大小 = e.新标号("堆扩大小");
  e.指令_移32(rax, 调用_映射);
  发(e, {0x31, 0xFF});  // xor edi, edi
  e.指令_移32(rsi, 堆_扩块长);
  发(e, {0x48, 0x39, 0xF3});  // cmp rbx, rsi
  e.指令_条件跳(条件_不高于, 大小);
  e.指令_寄存器(rsi, rbx);
  e.落标(大小);
  if (e.共享库) e.指令_加立即(rsi, 堆_块头长);
  映射(e);
  发(e, {0x48, 0x85, 0xC0});  // test rax, rax
  e.指令_条件跳(条件_负, 标.堆错);
  if (e.共享库) 挂钩.库登记映射(e, rsi);
  e.指令_移全局基(rdx, 全局_堆顶);
  e.指令_存基偏(rdx, 0, rax);
  发(e, {0x48, 0x8D, 0x0C, 0x30});  // lea rcx, [rax+rsi]
  e.指令_存基偏(rdx, 8, rcx);
  if (e.共享库) 挂钩.库跳过堆头(e, 全局_堆顶);
  e.指令_跳(标.堆取);

  生成内存不足(e, 标.堆错, 标.过大);
}

void Linux平台类::生成例程集(x86编码器& e, bool 需要输出值, x86运行时挂钩& 挂钩) const {
  生成写串(e, *this);
  if (需要输出值) 生成输出值(e, *this);
  生成布尔(e, *this);
  生成整数(e, *this);
  生成真值(e);
  生成系统调用桩(e);
  分配标签 分配 = 生成分配(e, 挂钩);
  生成换行错误(e);
  生成抛出(e, *this, 挂钩);
  生成分配尾(e, 挂钩, 分配);
  生成错误例程(e, *this);
  生成调试写(e);
}

}  // namespace

const x86::x86平台& x86::Linux平台() {
  static const Linux平台类 p;
  return p;
}
