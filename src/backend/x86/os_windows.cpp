// The primitives through which the runtime's operating-system layer asks
// Windows for what Linux hands the program entry: the process command line,
// one environment variable, the UTF-8/UTF-16 conversions of texts, and calls
// of function addresses under the Win64 convention.  On Linux the command
// line and the environment lookup give the integer 0, a call of an address -1.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/platform.h"
#include "backend/x86/runtime_routines.h"
#include "middle/messages.h"

namespace x86 {

namespace {
constexpr int64_t 槽_GetCommandLineW = 17;
constexpr int64_t 槽_GetEnvironmentVariableW = 18;
constexpr int64_t 环境缓冲字节 = 8192;  // 4096 UTF-16 units with the terminator
}  // namespace

void 原生x86后端::生成OS原语(const 调用节点* n, std::string_view 名, bool& 已) {
  已 = true;
  const auto& P = n->参数;
  const size_t k = P.size();
  auto 需 = [&](size_t c) {
    if (k != c) 报错(n->行, 生成消息::需要参数(名, static_cast<int>(c)));
  };
  auto 零 = [&] {
    指令_移32(rdx, 0);
    指令_移32(rax, 1);
  };
  const bool PE = 是PE();
  if (名 == "原命令行") {
    需(0);
    if (!PE) return 零();
    const int64_t S = 分配槽();
    标签 空 = 新标号("命令行空"), 结 = 新标号("命令行结");
    win准备(*this);
    win调用(*this, 槽_GetCommandLineW);
    win收尾(*this);
    发3(0xC08548);  // test rax, rax
    指令_条件跳(条件_等, 空);
    指令_入槽(S + 8, rax);
    PE宽到窄(S);
    指令_跳(结);
    落标(空);
    零();
    落标(结);
    return;
  }
  if (名 == "原环境取") {
    需(1);
    if (!PE) return 零();  // the name is not evaluated
    const int64_t N = 分配槽(), W = 分配槽(), B = 分配槽();
    标签 空 = 新标号("环境空"), 结 = 新标号("环境结");
    生成值(P[0]);
    检查整数();
    槽存值(N);
    PE宽串(N);
    指令_入槽(W + 8, rdx);
    发3(0xD28548);  // test rdx, rdx
    指令_条件跳(条件_等, 空);
    指令_移(rdi, 环境缓冲字节);
    指令_调用("rt分配");
    指令_入槽(B + 8, rdx);
    win准备(*this);
    指令_出槽(rcx, W + 8);
    指令_出槽(rdx, B + 8);
    指令_移32(r8, 环境缓冲字节 / 2);
    win调用(*this, 槽_GetEnvironmentVariableW);
    win收尾(*this);
    指令_测0();
    指令_条件跳(条件_等, 空);
    PE宽到窄(B);
    指令_跳(结);
    落标(空);
    零();
    落标(结);
    return;
  }
  if (PE && 名 == "原宽串") {
    需(1);
    // a string made a C string first: a NUL byte raises there
    const int64_t S = 分配槽();
    生成值(P[0]);
    指令_比32(rax, 3);
    指令_条件跳(条件_不等, "rt类型错");
    指令_减栈(16);
    指令_入栈槽(0, rax);
    指令_入栈槽(8, rdx);
    指令_调用(运行时标("原生_C路径"));
    指令_加栈(16);
    指令_入槽(S + 8, rdx);
    PE宽串(S);
    return;
  }
  if (PE && 名 == "原窄串") {
    需(1);
    const int64_t S = 分配槽();
    生成值(P[0]);
    检查整数();
    槽存值(S);
    PE宽到窄(S);
    return;
  }
  if (名 == "原调用指针") {
    需(2);
    if (!PE) {  // no Win64 functions to call: the arguments are not evaluated
      指令_移(rdx, -1);
      指令_移32(rax, 1);
      return;
    }
    const int64_t F = 分配槽(), A = 分配槽();
    int64_t S[8];
    for (int64_t& x : S) x = 分配槽();
    生成值(P[0]);
    检查整数();
    槽存值(F);
    生成值(P[1]);
    指令_比32(rax, 4);
    指令_条件跳(条件_不等, "rt类型错");
    槽存值(A);
    标签 够 = 新标号("调用指针参数");
    指令_出槽(rax, A + 8);
    指令_取基偏(rcx, rax, 0);
    发4(0x08F98348);  // cmp rcx, 8
    指令_条件跳(条件_不高于, 够);
    {
      auto* 文 = 池().新<字面节点>(节点种::STR, n->行);
      文->值 = 池().存("Win32 调用参数过多");
      auto* c = 池().新<调用节点>(节点种::CALL, n->行);
      c->名 = 池().存("原错误");
      节点* a[1] = {文};
      c->参数 = 池().列自(a, 1);
      生成值(c);
    }
    落标(够);
    // the payload words of the elements, 0 past the end
    for (int i = 0; i < 8; ++i) {
      标签 过 = 新标号("调用指针过");
      指令_出槽(rax, A + 8);
      指令_取基偏(rcx, rax, 0);
      指令_移32(rdx, 0);
      指令_比32(rcx, i);
      指令_条件跳(条件_不高于, 过);
      指令_取基偏(r11, rax, 16);
      指令_取基偏(rdx, r11, 16 * i + 8);
      落标(过);
      指令_入槽(S[i] + 8, rdx);
    }
    win准备(*this);
    for (int i = 4; i < 8; ++i) {
      指令_出槽(rax, S[i] + 8);
      指令_入栈槽(0x20 + 8 * (i - 4), rax);
    }
    const int 寄[4] = {rcx, rdx, r8, r9};
    for (int i = 0; i < 4; ++i) 指令_出槽(寄[i], S[i] + 8);
    指令_出槽(r11, F + 8);
    发3(0xD3FF41);  // call r11
    // the last error before anything can clear it (TlsGetValue does)
    发字节(0x65);
    发4(0x25148B44);  // mov r10d, gs:[0x68]
    发4(0x68);
    指令_存全局(生成abi::全局_Win末错, r10);
    指令_寄存器(rdx, rax);
    指令_移32(rax, 1);
    win收尾(*this);
    return;
  }
  已 = false;
}

}  // namespace x86
