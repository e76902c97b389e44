// The allocation spin lock and the Win64 call sequences.
#include <initializer_list>

#include "support/abi.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/runtime_routines.h"

using namespace x86;
using namespace 生成abi;

void 生成分配锁释放(x86编码器& e) {
  e.指令_移全局(r11, 全局_分配锁);
  e.指令_移(r10, 0);
  e.指令_存基偏(r11, 0, r10);  // mov [r11], r10: a plain store
}

void 生成分配锁获取(x86编码器& e) {
  标签 重试 = e.新标号("分配锁重试");
  标签 等待 = e.新标号("分配锁等待");
  标签 抢锁 = e.新标号("分配锁抢锁");
  标签 就绪 = e.新标号("分配锁就绪");

  e.落标(重试);
  e.指令_移全局(r11, 全局_分配锁);
  // Spin on plain reads until the word is free.
  e.落标(等待);
  e.指令_取基偏(r10, r11, 0);
  e.发3(0xD2854D);  // test r10, r10
  e.指令_条件跳(条件_等, 抢锁);
  e.指令_暂停();
  e.指令_跳(等待);
  e.落标(抢锁);
  e.指令_移(r10, 1);
  e.发3(0x13874D);  // xchg [r11], r10
  e.发3(0xD2854D);  // test r10, r10
  e.指令_条件跳(条件_不等, 等待);
  // Held.  A requested collection: give the lock back and join it first.
  e.指令_取全局(rcx, 全局_GC请求);
  e.指令_比32(rcx, 0);
  e.指令_条件跳(条件_等, 就绪);
  生成分配锁释放(e);
  e.指令_压(rbx);
  e.指令_压(r12);
  e.指令_减栈(16);
  e.指令_移32(rax, 1);
  e.指令_入栈槽(0, rax);
  e.指令_调用(运行时标("原生_安全点"));
  e.指令_加栈(16);
  e.指令_弹(r12);
  e.指令_弹(rbx);
  e.指令_跳(重试);
  e.落标(就绪);
}

void win准备(x86编码器& e) {
  e.指令_寄存器(rbx, rsp);
  e.指令_减栈(0x60);
  e.发4(0xF0E48348);  // and rsp, -16
}

void win调用(x86编码器& e, int64_t 槽) {
  e.发2(0xB848);  // movabs rax, address of the import entry
  e.发待补(补类::iat64, 0, 无标签, 槽);
  e.发3(0x008B48);  // mov rax, [rax]
  e.发2(0xD0FF);    // call rax
}

void win收尾(x86编码器& e) { e.指令_寄存器(rsp, rbx); }

void win取句柄(x86编码器& e, int64_t 代码, int64_t 全局偏) {
  win准备(e);
  e.指令_移(rcx, 代码);
  win调用(e, 0);  // GetStdHandle
  e.指令_移全局(rcx, 全局偏);
  e.指令_存基偏(rcx, 0, rax);
  win收尾(e);
}

// The body of rt写串 / rt错误写串: UTF-16 through WriteConsoleW on a console,
// the UTF-8 bytes through WriteFile on any other handle and as the fallback.
// r15 holds the byte count and r14 the first byte throughout.  The console
// path converts into a block of its own from VirtualAlloc, kept at
// [rsp+0x48] of the call area and given back after the write: print
// statements call the writer under the output lock, where no collector
// allocation may be made, and a collection could not keep r14 and r15.
void win写串(x86编码器& e, int64_t 句柄偏) {
  constexpr int64_t 槽_WriteFile = 1, 槽_VirtualAlloc = 3, 槽_GetConsoleMode = 13, 槽_MultiByteToWideChar = 15,
                    槽_WriteConsoleW = 35, 槽_VirtualFree = 52;
  constexpr int64_t 代码页_UTF8 = 65001;
  auto 发 = [&](std::initializer_list<uint8_t> b) { e.码.添数组({b.begin(), b.size()}); };
  auto 取句柄 = [&] {
    e.指令_移全局(rcx, 句柄偏);
    发({0x48, 0x8B, 0x09});  // mov rcx, [rcx]
  };
  auto 写字节 = [&] {  // WriteFile(handle, bytes, count, &written, 0)
    取句柄();
    发({0x4C, 0x89, 0xF2});  // mov rdx, r14
    发({0x4D, 0x89, 0xF8});  // mov r8, r15
    e.指令_移全局(r9, 全局_已写字);
    发({0x48, 0xC7, 0x44, 0x24, 0x20});  // mov qword [rsp+0x20], 0
    e.发4(0);
    win调用(e, 槽_WriteFile);
  };
  auto 出 = [&] {  // pop r15; pop r14; ret
    发({0x41, 0x5F, 0x41, 0x5E, 0xC3});
  };

  发({0x41, 0x56, 0x41, 0x57});  // push r14; push r15
  发({0x4C, 0x8B, 0x3A});        // mov r15, [rdx]: the byte count
  发({0x4C, 0x8D, 0x72, 0x10});  // lea r14, [rdx+0x10]: the bytes
  标签 非控 = e.新标号("写串非控");
  标签 回退 = e.新标号("写串回退");
  标签 完成 = e.新标号("写串完成");
  win准备(e);
  取句柄();
  e.指令_移全局(rdx, 全局_控制台模式字);
  win调用(e, 槽_GetConsoleMode);
  e.指令_测0();
  win收尾(e);
  e.指令_条件跳(条件_等, 非控);

  // Console: a block of 2 × (n + 1) bytes; without one, the bytes as they are.
  win准备(e);
  e.指令_移(rcx, 0);
  发({0x4C, 0x89, 0xFA});        // mov rdx, r15
  发({0x48, 0x83, 0xC2, 0x01});  // add rdx, 1
  发({0x48, 0xD1, 0xE2});        // shl rdx, 1
  e.指令_移(r8, 0x3000);         // MEM_COMMIT | MEM_RESERVE
  e.指令_移(r9, 4);              // PAGE_READWRITE
  win调用(e, 槽_VirtualAlloc);
  win收尾(e);
  发({0x48, 0x85, 0xC0});        // test rax, rax
  e.指令_条件跳(条件_等, 非控);
  e.指令_寄存器(rdx, rax);
  win准备(e);
  发({0x48, 0x89, 0x54, 0x24, 0x48});  // mov [rsp+0x48], rdx
  e.指令_移(rcx, 代码页_UTF8);
  e.指令_移32(rdx, 0);
  发({0x4D, 0x89, 0xF0});              // mov r8, r14
  发({0x4D, 0x89, 0xF9});              // mov r9, r15
  发({0x48, 0x8B, 0x44, 0x24, 0x48});  // mov rax, [rsp+0x48]
  发({0x48, 0x89, 0x44, 0x24, 0x20});  // mov [rsp+0x20], rax: the buffer
  发({0x4C, 0x89, 0xF8});              // mov rax, r15
  发({0x48, 0x83, 0xC0, 0x01});        // add rax, 1
  发({0x48, 0x89, 0x44, 0x24, 0x28});  // mov [rsp+0x28], rax: its capacity in units
  win调用(e, 槽_MultiByteToWideChar);
  e.指令_测0();
  e.指令_条件跳(条件_等, 回退);
  发({0x89, 0xC0});                    // mov eax, eax
  发({0x49, 0x89, 0xC0});              // mov r8, rax: the units produced
  取句柄();
  发({0x48, 0x8B, 0x54, 0x24, 0x48});  // mov rdx, [rsp+0x48]
  e.指令_移全局(r9, 全局_已写字);
  发({0x48, 0xC7, 0x44, 0x24, 0x20});  // mov qword [rsp+0x20], 0
  e.发4(0);
  win调用(e, 槽_WriteConsoleW);
  e.指令_测0();
  e.指令_条件跳(条件_不等, 完成);
  e.落标(回退);  // still inside the call area of the conversion
  写字节();
  e.落标(完成);
  发({0x48, 0x8B, 0x4C, 0x24, 0x48});  // mov rcx, [rsp+0x48]: the block goes back
  e.指令_移32(rdx, 0);
  e.指令_移(r8, 0x8000);               // MEM_RELEASE
  win调用(e, 槽_VirtualFree);
  win收尾(e);
  出();

  e.落标(非控);
  win准备(e);
  写字节();
  win收尾(e);
  出();
}
