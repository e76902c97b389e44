// The core routines that Linux and Windows x86-64 output share.
//
// Conventions of every routine: a value arrives as tag in rax (only eax is
// compared) and payload in rdx, a machine word in rdi; no routine builds a
// frame or changes rbp (only rt抛出 loads a handler's); rsp is back at its
// entry value before every ret and tail jump.  All jumps are the rel32 forms
// and all constants the imm32 forms, so each routine has a fixed size per
// output mode.  What differs by operating system comes from the platform.
#include "backend/x86/core_routines.h"

#include "support/abi.h"
#include "backend/runtime_texts.h"
#include "backend/x86/condition_codes.h"

using namespace x86;
using namespace 生成abi;

namespace x86核心 {

void 发(x86编码器& e, std::initializer_list<uint8_t> 字节) { e.码.添数组({字节.begin(), 字节.size()}); }

namespace {

// A string record in rdx handed to rt写串.
void 串交写串(x86编码器& e, const 平台& p) {
  if (p.串寄存器() != rdx) e.指令_寄存器(p.串寄存器(), rdx);
}

}  // namespace

// ---------------------------------------------------------------- console strings

void 生成写串(x86编码器& e, const 平台& p) {
  e.落标("rt写串");
  p.写串体(e, false);
  e.落标("rt错误写串");
  p.写串体(e, true);
  e.落标("rt空格");
  载串(e, p.串寄存器(), 运行时文本::空格);
  e.指令_跳("rt写串");
  e.落标("rt换行");
  载串(e, p.串寄存器(), 运行时文本::换行);
  e.指令_跳("rt写串");
}

// ---------------------------------------------------------------- printing values

void 生成输出值(x86编码器& e, const 平台& p) {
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
  串交写串(e, p);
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
  串交写串(e, p);
  e.指令_跳("rt写串");
}

void 生成布尔(x86编码器& e, const 平台& p) {
  e.落标("rt布尔");
  发(e, {0x48, 0x85, 0xFF});  // test rdi, rdi: all 64 bits
  标签 假 = e.新标号("布尔假");
  e.指令_条件跳(条件_等, 假);
  载串(e, p.串寄存器(), 运行时文本::真);
  e.指令_跳("rt写串");
  e.落标(假);
  载串(e, p.串寄存器(), 运行时文本::假);
  e.指令_跳("rt写串");
}

// Signed decimal on a 0x30-byte stack area, digits built downwards from the
// end mark at +0x2f; one write.  INT64_MIN needs no special case: its
// negation is itself, which unsigned division reads as the magnitude.
void 生成整数(x86编码器& e, const 平台& p) {
  e.落标("rt整数");
  e.指令_减栈(0x30);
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
  p.写栈文本(e);
  e.指令_加栈(0x30);
  返回(e);
}

// ---------------------------------------------------------------- truthiness

// 0 or 1 in eax; rdx is kept.  nil, 0, false, "", an empty array, a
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

// ---------------------------------------------------------------- allocation

标签 生成分配入口(x86编码器& e, int 尺寸) {
  e.落标("rt分配");
  // A count with bit 63 set (a negative integer) can be neither served
  // nor mapped, and would wrap the rounding and the fit test.
  标签 过大 = e.新标号("分配过大");
  发(e, {0x48, 0x85, 0xFF});  // test rdi, rdi
  e.指令_条件跳(条件_负, 过大);
  发(e, {0x48, 0x83, 0xC7, 0x0F});  // add rdi, 15
  发(e, {0x48, 0x83, 0xE7, 0xF0});  // and rdi, -16
  e.指令_寄存器(尺寸, rdi);         // rdi does not survive a safepoint in the lock
  生成分配锁获取(e);
  return 过大;
}

void 生成取空闲块(x86编码器& e, int 尺寸, 标签 空闲跳, 标签 登记) {
  e.指令_取全局(rax, 全局_表基);
  发(e, {0x48, 0x85, 0xC0});  // test rax, rax
  e.指令_条件跳(条件_等, 空闲跳);
  e.指令_取基偏(rdx, rax, 表_空闲块数);
  发(e, {0x48, 0x85, 0xD2});  // test rdx, rdx
  e.指令_条件跳(条件_等, 空闲跳);
  e.指令_减栈(0x20);
  发(e, {0x48, 0xC7, 0x04, 0x24, 0x01, 0x00, 0x00, 0x00});  // mov qword [rsp], 1
  e.指令_入栈槽(8, 尺寸);
  e.指令_入栈槽(0x10, 尺寸);  // the size survives the call in the third word
  调用运行时(e, "原生_取空闲");
  e.指令_出栈槽(尺寸, 0x10);
  e.指令_加栈(0x20);
  发(e, {0x48, 0x85, 0xD2});  // test rdx, rdx
  e.指令_条件跳(条件_等, 空闲跳);
  e.指令_取全局(rcx, 全局_复用块大小);  // a large block may exceed the request
  e.指令_寄存器(尺寸, rcx);
  生成分配锁释放(e);
  e.指令_跳(登记);
}

void 生成登记块(x86编码器& e, int 尺寸) {
  e.指令_减栈(0x20);
  发(e, {0x48, 0xC7, 0x04, 0x24, 0x01, 0x00, 0x00, 0x00});  // mov qword [rsp], 1
  e.指令_入栈槽(8, rdx);
  发(e, {0x48, 0xC7, 0x44, 0x24, 0x10, 0x01, 0x00, 0x00, 0x00});  // mov qword [rsp+0x10], 1
  e.指令_入栈槽(0x18, 尺寸);
  调用运行时(e, "原生_登记");
  e.指令_出栈槽(rdx, 8);  // the callee keeps its parameter words
  e.指令_加栈(0x20);
  e.指令_移32(rax, 标_整数);
  返回(e);
}

void 生成内存不足(x86编码器& e, 标签 堆错, 标签 过大) {
  e.落标(堆错);
  生成分配锁释放(e);
  e.落标(过大);  // reached without the lock
  e.指令_移32(rax, 标_串);
  载串(e, rdx, 运行时文本::内存不足);
  e.指令_跳("rt抛出");
}

// ---------------------------------------------------------------- throwing

// rt抛出: the value in rax:rdx becomes the pending exception; control goes
// to the innermost handler with its rsp and rbp, or the value is reported
// as uncaught and the process ends with status 1.
void 生成抛出(x86编码器& e, const 平台& p, x86运行时挂钩& 挂钩) {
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
  if (e.共享库) {
    挂钩.库未捕获(e);
    if (p.库未捕获即止()) return;
  }
  调用运行时(e, "原生_未捕获打印");
  p.结束进程(e, 1);
}

void 生成错误例程(x86编码器& e, const 平台& p) {
  // rt错误值: a string value, also kept in the global fallback words.
  e.落标("rt错误值");
  e.指令_比32(rax, 标_串);
  e.指令_条件跳(条件_不等, "rt类型错");
  e.指令_移全局(rcx, 全局_异常标);
  e.指令_存基偏(rcx, 0, rax);
  e.指令_移全局(rcx, 全局_异常载);
  e.指令_存基偏(rcx, 0, rdx);
  e.指令_跳("rt抛出");

  for (auto [名, 文本] : p.固定错误()) {
    e.落标(名);
    e.指令_移32(rax, 标_串);
    载串(e, rdx, 文本);
    e.指令_跳("rt抛出");
  }
}

}  // namespace x86核心

const x86::x86平台& x86::平台之(const x86编码器& e) { return e.是PE() ? Windows平台() : Linux平台(); }

void 生成运行时(x86编码器& e, bool 需要输出值, x86运行时挂钩& 挂钩) {
  x86::平台之(e).生成例程集(e, 需要输出值, 挂钩);
}

void 生成运行时(x86编码器& e, bool 需要输出值) {
  x86运行时挂钩 无;
  生成运行时(e, 需要输出值, 无);
}
