// The core routine set of Linux x86-64 output, on raw system calls.
//
// Conventions of every routine: a value arrives as tag in rax (only eax is
// compared) and payload in rdx, a machine word in rdi; no routine builds a
// frame or changes rbp (only rt抛出 loads a handler's); rsp is back at its
// entry value before every ret and tail jump.  All jumps are the rel32 forms
// and all constants the imm32 forms, so each routine has a fixed size per
// output mode.  Shared-library output addresses strings and global words
// relative to rip; the encoder chooses those forms.
#include <initializer_list>
#include <utility>

#include "backend/abi.h"
#include "backend/runtime_texts.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/runtime_routines.h"

using namespace x86;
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

void 发(x86编码器& e, std::initializer_list<uint8_t> 字节) { e.码.添数组({字节.begin(), 字节.size()}); }
void 系统调用指令(x86编码器& e) { e.发2(0x050F); }
void 返回(x86编码器& e) { e.发字节(0xC3); }
void 调用运行时(x86编码器& e, std::string_view 函数) { e.指令_调用(运行时标(函数)); }
void 载串(x86编码器& e, int r, std::string_view 文本) { e.指令_绝对(r, e.加串(文本)); }

// The labels that the two halves of rt分配 share.
struct 分配标签 {
  标签 过大, 堆取, 堆错, 堆扩;
};

// ---------------------------------------------------------------- console strings

// Writes the flat string record at rdi to descriptor 文件 with one write.
void 写串体(x86编码器& e, int64_t 文件) {
  e.指令_取基偏(rdx, rdi, 串_字节数);
  发(e, {0x48, 0x8D, 0x77, 串_字节});  // lea rsi, [rdi+0x10]
  e.指令_移32(rax, 调用_写);
  e.指令_移32(rdi, 文件);
  系统调用指令(e);
  返回(e);
}

void 生成写串(x86编码器& e) {
  e.落标("rt写串");
  写串体(e, 标准输出);
  e.落标("rt错误写串");
  e.指令_寄存器(rdi, rdx);
  写串体(e, 标准错误);
  e.落标("rt空格");
  载串(e, rdi, 运行时文本::空格);
  e.指令_跳("rt写串");
  e.落标("rt换行");
  载串(e, rdi, 运行时文本::换行);
  e.指令_跳("rt写串");
}

// ---------------------------------------------------------------- printing values

void 生成输出值(x86编码器& e) {
  e.落标("rt输出值");
  标签 串 = e.新标号("输出串");
  标签 布 = e.新标号("输出布");
  标签 整 = e.新标号("输出整");
  标签 通用 = e.新标号("输出通用");
  e.指令_比32(rax, 标_整数);
  e.指令_条件跳(条件_等, 整);
  e.指令_比32(rax, 标_布尔);
  e.指令_条件跳(条件_等, 布);
  e.指令_比32(rax, 标_串);
  e.指令_条件跳(条件_等, 串);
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
  e.指令_寄存器(rdi, rdx);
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
  e.指令_寄存器(rdi, rdx);
  e.指令_跳("rt写串");
}

void 生成布尔(x86编码器& e) {
  e.落标("rt布尔");
  发(e, {0x48, 0x85, 0xFF});  // test rdi, rdi: all 64 bits
  标签 假 = e.新标号("布尔假");
  e.指令_条件跳(条件_等, 假);
  载串(e, rdi, 运行时文本::真);
  e.指令_跳("rt写串");
  e.落标(假);
  载串(e, rdi, 运行时文本::假);
  e.指令_跳("rt写串");
}

// Signed decimal on a 0x30-byte stack area, digits built downwards from the
// end mark at +0x2f; one write.  INT64_MIN needs no special case: its
// negation is itself, which unsigned division reads as the magnitude.
void 生成整数(x86编码器& e) {
  e.落标("rt整数");
  发(e, {0x48, 0x83, 0xEC, 0x30});        // sub rsp, 0x30
  发(e, {0x4C, 0x8D, 0x44, 0x24, 0x2F});  // lea r8, [rsp+0x2f]
  发(e, {0x48, 0x89, 0xF8});              // mov rax, rdi
  发(e, {0x45, 0x31, 0xC9});              // xor r9d, r9d: the sign flag
  发(e, {0x48, 0x85, 0xC0});              // test rax, rax
  标签 正 = e.新标号("整数正");
  e.指令_条件跳(条件_非负, 正);
  发(e, {0x41, 0xB9});                    // mov r9d, 1
  e.发4(1);
  发(e, {0x48, 0xF7, 0xD8});              // neg rax
  e.落标(正);
  发(e, {0x48, 0xC7, 0xC1});              // mov rcx, 10
  e.发4(10);
  标签 环 = e.新标号("整数环");
  e.落标(环);
  发(e, {0x48, 0x31, 0xD2});              // xor rdx, rdx
  发(e, {0x48, 0xF7, 0xF1});              // div rcx
  发(e, {0x80, 0xC2, 0x30});              // add dl, '0'
  发(e, {0x49, 0xFF, 0xC8});              // dec r8
  发(e, {0x41, 0x88, 0x10});              // mov [r8], dl
  发(e, {0x48, 0x85, 0xC0});              // test rax, rax
  e.指令_条件跳(条件_不等, 环);
  发(e, {0x45, 0x85, 0xC9});              // test r9d, r9d
  标签 无号 = e.新标号("整数无号");
  e.指令_条件跳(条件_等, 无号);
  发(e, {0x49, 0xFF, 0xC8});              // dec r8
  发(e, {0x41, 0xC6, 0x00, 0x2D});        // mov byte [r8], '-'
  e.落标(无号);
  发(e, {0x48, 0x8D, 0x54, 0x24, 0x2F});  // lea rdx, [rsp+0x2f]
  发(e, {0x4C, 0x29, 0xC2});              // sub rdx, r8: the length
  发(e, {0x4C, 0x89, 0xC6});              // mov rsi, r8
  e.指令_移32(rax, 调用_写);
  e.发字节(0xBF);                         // mov edi, 1
  e.发4(标准输出);
  系统调用指令(e);
  发(e, {0x48, 0x83, 0xC4, 0x30});        // add rsp, 0x30
  返回(e);
}

// ---------------------------------------------------------------- truthiness

// 0 or 1 in eax; rdx is kept.  nil, 0, false, "", an empty array, a
// dictionary without entries and prototype, ±0.0 and NaN are false.
void 生成真值(x86编码器& e) {
  e.落标("rt真值");
  标签 空 = e.新标号("真值空");
  标签 数 = e.新标号("真数");
  标签 串 = e.新标号("真串");
  标签 组 = e.新标号("真组");
  标签 典 = e.新标号("真典");
  标签 一 = e.新标号("真一");
  标签 浮 = e.新标号("真浮");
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

  auto 非零 = [&](int r) {  // test r, r; setne al; movzx eax, al; ret
    发(e, {0x48, 0x85, uint8_t(0xC0 | r << 3 | r), 0x0F, 0x95, 0xC0, 0x0F, 0xB6, 0xC0});
    返回(e);
  };
  e.落标(数);
  非零(rdx);
  e.落标(串);
  e.指令_取基偏(rcx, rdx, 串_字节数);  // a rope's word 0 is non-zero too
  非零(rcx);
  e.落标(组);
  e.指令_取基偏(rcx, rdx, 数组_长度);
  非零(rcx);
  e.落标(典);
  e.指令_取基偏(rcx, rdx, 字典_条目数);
  发(e, {0x48, 0x85, 0xC9});  // test rcx, rcx
  e.指令_条件跳(条件_不等, 一);
  e.指令_取基偏(rcx, rdx, 字典_原型指针);
  e.落标(一);
  非零(rcx);
  e.落标(浮);
  发(e, {0x66, 0x48, 0x0F, 0x6E, 0xC2});  // movq xmm0, rdx
  发(e, {0x66, 0x0F, 0xEF, 0xC9});        // pxor xmm1, xmm1
  发(e, {0x66, 0x0F, 0x2E, 0xC1});        // ucomisd xmm0, xmm1: NaN sets ZF
  发(e, {0x0F, 0x95, 0xC0, 0x0F, 0xB6, 0xC0});
  返回(e);
}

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
  e.落标("rt分配");
  // A count with bit 63 set (a negative integer) can be neither served
  // nor mapped, and would wrap the rounding and the fit test below.
  标.过大 = e.新标号("分配过大");
  发(e, {0x48, 0x85, 0xFF});  // test rdi, rdi
  e.指令_条件跳(条件_负, 标.过大);
  发(e, {0x48, 0x83, 0xC7, 0x0F});  // add rdi, 15
  发(e, {0x48, 0x83, 0xE7, 0xF0});  // and rdi, -16
  e.指令_寄存器(rbx, rdi);          // rbx = S, the rounded size
  生成分配锁获取(e);
  e.指令_移全局基(rdx, 0);
  发(e, {0x48, 0x01, 0x9A});  // add [rdx+0x160], rbx
  e.发4(全局_累计分配字节);

  // The free lists, once the collector's table exists and holds a block.
  标签 空闲跳 = e.新标号("空闲跳");
  标签 登记 = e.新标号("分配登记");
  e.指令_取全局(rax, 全局_表基);
  发(e, {0x48, 0x85, 0xC0});  // test rax, rax
  e.指令_条件跳(条件_等, 空闲跳);
  e.指令_取基偏(rdx, rax, 表_空闲块数);
  发(e, {0x48, 0x85, 0xD2});  // test rdx, rdx
  e.指令_条件跳(条件_等, 空闲跳);
  e.指令_减栈(0x20);
  发(e, {0x48, 0xC7, 0x04, 0x24, 0x01, 0x00, 0x00, 0x00});  // mov qword [rsp], 1
  e.指令_入栈槽(8, rbx);
  e.指令_入栈槽(0x10, rbx);  // S survives the call in the third word
  调用运行时(e, "原生_取空闲");
  e.指令_出栈槽(rbx, 0x10);
  e.指令_加栈(0x20);
  发(e, {0x48, 0x85, 0xD2});  // test rdx, rdx
  e.指令_条件跳(条件_等, 空闲跳);
  e.指令_取全局(rcx, 全局_复用块大小);  // a large block may exceed S
  e.指令_寄存器(rbx, rcx);
  生成分配锁释放(e);
  e.指令_跳(登记);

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

  // Registration after the release: it may join or start a collection.
  e.落标(登记);
  e.指令_减栈(0x20);
  发(e, {0x48, 0xC7, 0x04, 0x24, 0x01, 0x00, 0x00, 0x00});  // mov qword [rsp], 1
  e.指令_入栈槽(8, rdx);
  发(e, {0x48, 0xC7, 0x44, 0x24, 0x10, 0x01, 0x00, 0x00, 0x00});  // mov qword [rsp+0x10], 1
  e.指令_入栈槽(0x18, rbx);
  调用运行时(e, "原生_登记");
  e.指令_出栈槽(rdx, 8);  // the callee keeps its parameter words
  e.指令_加栈(0x20);
  e.指令_移32(rax, 标_整数);
  返回(e);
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

  e.落标(标.堆错);
  生成分配锁释放(e);
  e.落标(标.过大);  // reached without the lock
  e.指令_移32(rax, 标_串);
  载串(e, rdx, 运行时文本::内存不足);
  e.指令_跳("rt抛出");
}

// ---------------------------------------------------------------- throwing

// rt抛出: the value in rax:rdx becomes the pending exception; control goes
// to the innermost handler with its rsp and rbp, or the value is reported
// as uncaught and the process ends with status 1.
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
  发(e, {0x48, 0x85, 0xC0});  // test rax, rax
  标签 无处理 = e.新标号("无处理");
  e.指令_条件跳(条件_等, 无处理);
  e.指令_减栈(0x10);
  e.指令_入栈槽(0, rax);
  调用运行时(e, "原生_捕获记");  // while rbp is still the raiser's
  e.指令_出栈槽(rax, 0);
  e.指令_加栈(0x10);
  e.指令_取基偏(rsp, rax, 处理_rsp);
  e.指令_取基偏(rbp, rax, 处理_rbp);
  e.指令_取基偏(rax, rax, 处理_恢复);
  e.发2(0xE0FF);  // jmp rax

  e.落标(无处理);
  if (e.共享库) 挂钩.库未捕获(e);
  调用运行时(e, "原生_未捕获打印");
  e.指令_移32(rdi, 1);
  e.指令_移32(rax, 调用_退出组);
  系统调用指令(e);
}

void 生成错误例程(x86编码器& e) {
  // rt错误值: a string value, also kept in the global fallback words.
  e.落标("rt错误值");
  e.指令_比32(rax, 标_串);
  e.指令_条件跳(条件_不等, "rt类型错");
  e.指令_移全局(rcx, 全局_异常标);
  e.指令_存基偏(rcx, 0, rax);
  e.指令_移全局(rcx, 全局_异常载);
  e.指令_存基偏(rcx, 0, rdx);
  e.指令_跳("rt抛出");

  const std::pair<std::string_view, std::string_view> 固定[] = {
      {"rt除零", 运行时文本::除以零},
      {"rt模零", 运行时文本::取模为零},
      {"rt溢出", 运行时文本::整数溢出},
      {"rt类型错", 运行时文本::类型不支持},
  };
  for (auto [名, 文本] : 固定) {
    e.落标(名);
    e.指令_移32(rax, 标_串);
    载串(e, rdx, 文本);
    e.指令_跳("rt抛出");
  }
}

}  // namespace

void 生成运行时(x86编码器& e, bool 需要输出值, x86运行时挂钩& 挂钩) {
  if (e.是PE()) return 生成运行时PE(e, 需要输出值, 挂钩);
  生成写串(e);
  if (需要输出值) 生成输出值(e);
  生成布尔(e);
  生成整数(e);
  生成真值(e);
  生成系统调用桩(e);
  分配标签 分配 = 生成分配(e, 挂钩);
  生成换行错误(e);
  生成抛出(e, 挂钩);
  生成分配尾(e, 挂钩, 分配);
  生成错误例程(e);
  生成调试写(e);
}

void 生成运行时(x86编码器& e, bool 需要输出值) {
  x86运行时挂钩 无;
  生成运行时(e, 需要输出值, 无);
}
