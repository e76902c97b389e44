// Temporary stand-in for the core routine set until the Linux core routines
// are in the tree: just enough for programs of integers, strings and
// printing to run, with an uncaught error ending the process with 1.
#include "backend/abi.h"
#include "backend/x86/core_entry.h"

using namespace x86;

namespace {
void 系统写(x86编码器& e, int 描述符) {
  // rdi = string record: write(fd, rdi+16, [rdi])
  e.发3(0xFE8948);  // mov rsi, rdi
  e.发4(0x10C68348);  // add rsi, 16
  e.发3(0x178B48);  // mov rdx, [rdi]
  e.指令_移32(rdi, 描述符);
  e.指令_移32(rax, 1);
  e.发2(0x050F);
  e.发字节(0xC3);
}
}  // namespace

void 生成运行时(x86编码器& e, bool 需要输出值) {
  e.落标("rt写串");
  系统写(e, 1);
  e.落标("rt错误写串");
  e.指令_寄存器(rdi, rdx);
  系统写(e, 2);
  e.落标("rt空格");
  e.指令_绝对(rdi, e.加串(" "));
  e.指令_跳("rt写串");
  e.落标("rt换行");
  e.指令_绝对(rdi, e.加串("\n"));
  e.指令_跳("rt写串");
  if (需要输出值) {
    e.落标("rt输出值");
    e.指令_寄存器(rdi, rdx);
    e.指令_跳("rt写串");
  }
  // rt真值: eax = truth of rax:rdx
  e.落标("rt真值");
  标签 假 = e.新标号("假"), 真 = e.新标号("真");
  e.指令_比32(rax, 10); e.指令_条件跳(4, 假);
  e.指令_比32(rax, 3); 标签 非串 = e.新标号("非串"); e.指令_条件跳(5, 非串);
  e.发3(0x0A8B48);  // mov rcx, [rdx]
  e.发3(0xC98548);  // test rcx, rcx
  e.指令_条件跳(4, 假); e.指令_跳(真);
  e.落标(非串);
  e.发3(0xD28548);  // test rdx, rdx
  e.指令_条件跳(4, 假);
  e.落标(真); e.指令_移32(rax, 1); e.发字节(0xC3);
  e.落标(假); e.指令_移32(rax, 0); e.发字节(0xC3);
  // rt分配: rdi bytes → rdx zeroed memory (mmap)
  e.落标("rt分配");
  e.指令_寄存器(rsi, rdi); e.指令_移32(rdi, 0); e.指令_移32(rdx, 3); e.指令_移32(r10, 0x22);
  e.指令_移(r8, -1); e.指令_移32(r9, 0); e.指令_移32(rax, 9); e.发2(0x050F);
  e.指令_寄存器(rdx, rax); e.指令_移32(rax, 1); e.发字节(0xC3);
  for (auto [标, 号] : {std::pair{"rt打开", 2}, {"rt读", 0}, {"rt写", 1}, {"rt定位", 8}, {"rt关闭", 3}, {"rt删除", 87}}) {
    e.落标(标);
    e.指令_移32(rax, 号);
    e.发2(0x050F);
    e.指令_寄存器(rdx, rax);
    e.指令_移32(rax, 1);
    e.发字节(0xC3);
  }
  // errors: print the message and exit 1
  for (auto [标, 文] : {std::pair{"rt类型错", "类型不支持"}, {"rt溢出", "整数溢出"}, {"rt除零", "除以零"}, {"rt模零", "取模为零"}}) {
    e.落标(标);
    e.指令_移32(rax, 3);
    e.指令_绝对(rdx, e.加串(文));
    e.指令_跳("rt抛出");
  }
  e.落标("rt错误值");
  e.落标("rt抛出");
  e.指令_寄存器(rdi, rdx);
  e.指令_调用("rt错误写串");
  e.指令_绝对(rdx, e.加串("\n"));
  e.指令_调用("rt错误写串");
  e.指令_移32(rdi, 1); e.指令_移32(rax, 231); e.发2(0x050F);
}

void 生成执行入口(x86编码器& e, std::string_view 入口标签, bool) {
  e.落标("rt程序入口");
  e.发字节(0x55);
  e.发3(0xE58948);
  e.指令_调用(std::string(入口标签));
  e.指令_移32(rdi, 0);
  e.指令_比32(rax, 1);
  标签 非整 = e.新标号("非整");
  e.指令_条件跳(5, 非整);
  e.指令_寄存器(rdi, rdx);
  e.落标(非整);
  e.指令_移32(rax, 231); e.发2(0x050F);
}
