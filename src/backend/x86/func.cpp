// The x86-64 side of function generation: the prologue with its frame-size
// fixup, the stack guard, frame zeroing, the frame record's words and the
// epilogue, with the debug records of each function; the rest is the shared
// generator's (gen/func.tpp).
#include "support/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/platform.h"
#include "middle/frame_text.h"

namespace x86 {

std::string 原生x86后端::模块源路径(载入模块* m) { return 帧文本::模块源路径(*m); }

std::string 原生x86后端::帧说明(载入模块* m, std::string_view 显示名, int 行) {
  return 帧文本::帧说明(*m, 显示名, 行);
}

void 原生x86后端::开函数记录(const 函数记录* f) {
  if (调试符号 || 调试信息) ELF调试::开函数(调试记, f->名, f->模块, f->行, *当前模块);
}

// push rbp; mov rbp, rsp; sub rsp, imm32 (the frame size, patched by 发尾声).
原生x86后端::帧补位 原生x86后端::发序言() {
  帧补位 补;
  发字节(0x55);     // push rbp
  if (调试信息) ELF调试::记展开(调试记, ELF调试::帧行::x86压帧);
  发3(0xE58948);   // mov rbp, rsp
  if (调试信息) ELF调试::记展开(调试记, ELF调试::帧行::x86立帧);
  发3(0xEC8148);   // sub rsp, imm32
  补.帧位 = 码.缓长();
  发4(0);
  return 补;
}

// rsp against the worker's stack-limit word (the current coroutine's guard
// line), once the thread word is set; the runtime's stack and thread
// entries run without it.
void 原生x86后端::发栈检查(const 函数记录* f) {
  const std::string_view n = f->名;
  if (n == "原生_栈溢出" || n == "原生_栈增长" || n == "原生_线程取PE" || n == "原生_工作线程入口" ||
      n == "原生_工作线程入口Win")
    return;
  标签 好 = 新标号("栈好");
  // A closure body still needs r11 (its record) after the guard, which the
  // guard's calls may change where they reach the operating system.
  const x86平台& 平台 = 平台之(*this);
  const bool 留r11 = 平台.守卫调用到系统() && 有捕获(f);
  auto 守调用 = [&](std::string_view 例程) {
    if (留r11) 指令_压(r11), 指令_压(r11);
    指令_调用(运行时标(例程));
    if (留r11) 指令_弹(r11), 指令_弹(r11);
  };
  指令_全局绝对(r10, 生成abi::全局_线程字就绪);
  指令_取基偏(r10, r10, 0);
  发3(0xD2854D);  // test r10, r10
  指令_条件跳(条件_等, 好);
  if (平台.线程字经调用(*this)) {
    守调用("原生_线程取PE");
    指令_寄存器(r10, rdx);
  } else {
    指令_线程取到(r10);
  }
  发3(0xD2854D);
  指令_条件跳(条件_等, 好);
  // The worker's stack-limit word is 0 where nothing is checked (on the hub,
  // no current coroutine), so one unsigned compare covers every case.
  static_assert(生成abi::工作者_栈限 < 0x80);
  发3(0x623B49);  // cmp rsp, [r10 + disp8]
  发字节(static_cast<uint8_t>(生成abi::工作者_栈限));
  指令_条件跳(条件_不低于, 好);
  守调用("原生_栈增长");
  落标(好);
}

// The frame is zeroed after the epilogue (发清帧块), where its size is
// known: the prologue jumps there and the zeroing jumps back.
void 原生x86后端::发清帧(帧补位& 补, const 函数记录* f) {
  const std::string_view 入口 = 平台之(*this).工作线程入口();
  补.线程入口 = !入口.empty() && f->名 == 入口;
  补.清标 = 新标号("清帧");
  补.回标 = 新标号("清帧回");
  指令_跳(补.清标);
  落标(补.回标);
}

void 原生x86后端::发帧记录(int 魔数, int64_t 说明, int64_t 名串, int64_t 行) {
  指令_移32(rax, 魔数);
  指令_入槽(生成abi::帧_魔数, rax);
  if (魔数 != 0) {
    指令_绝对(rdx, 说明);
    指令_入槽(生成abi::帧_说明, rdx);
  }
  if (魔数 == 1) {
    指令_绝对(rdx, 名串);
    指令_入槽(-0x20, rdx);
    指令_移32(rdx, 行);
    指令_入槽(-0x30, rdx);
    指令_入槽(生成abi::帧_当前行, rdx);
  } else if (魔数 == 2) {
    指令_移32(rdx, 行);
    指令_入槽(生成abi::帧_当前行, rdx);
  }
}

// leave; ret; then the frame size and the zeroing count of the prologue.
void 原生x86后端::发尾声(const 帧补位& 补) {
  if (调试信息) ELF调试::记尾声(调试记);
  发字节(0xC9);  // leave
  if (调试信息) ELF调试::记展开(调试记, ELF调试::帧行::x86离帧);
  发字节(0xC3);  // ret
  发清帧块(补);
  if (调试符号 || 调试信息) ELF调试::完函数(调试记);
  码.补32(补.帧位, 16 * 槽);
}

}  // namespace x86
