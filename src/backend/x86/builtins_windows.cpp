// The raw primitives that reach Windows: kernel32 import-slot calls, calls
// of function addresses under the Win64 convention, and the Windows forms
// of the primitives the runtime text is written with.  Arguments are
// integers, parked in frame slots before the call sequence starts, since
// evaluating an argument may change every register.
#include "backend/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/messages.h"
#include "backend/x86/platform.h"
#include "backend/x86/runtime_routines.h"
#include "middle/int_rules.h"
#include "middle/messages.h"
#include "support/compile_error.h"

namespace x86 {

namespace {
enum 导入槽 : int64_t {
  槽_WriteFile = 1,
  槽_ReadFile = 5,
  槽_CloseHandle = 6,
  槽_SetFilePointer = 7,
  槽_MultiByteToWideChar = 15,
  槽_WideCharToMultiByte = 16,
  槽_CreateFileW = 19,
  槽_DeleteFileW = 20,
  槽_CreateDirectoryW = 21,
  槽_LoadLibraryA = 24,
  槽_GetProcAddress = 25,
};
constexpr int64_t 代码页_UTF8 = 65001;
constexpr int Win参数寄存器[4] = {rcx, rdx, r8, r9};
}  // namespace

// ---------------------------------------------------------------- wide strings

// The text at the payload of slot s, UTF-8 to UTF-16 (宽) or back: a length
// query, a fresh block from rt分配 of exactly that size, the conversion.
// rax:rdx = the integer address of the block, or 0 when the query fails.
// rbx is pushed around the sequence, so it may stand inside a caller's own
// Win64 call sequence.
void 原生x86后端::发宽窄转换(int64_t s, bool 宽) {
  const int64_t 槽号 = 宽 ? 槽_MultiByteToWideChar : 槽_WideCharToMultiByte;
  发字节(0x53);  // push rbx
  const int64_t C = 分配槽(), B = 分配槽();
  标签 失 = 新标号(宽 ? "宽串失" : "窄串失");
  标签 结 = 新标号(宽 ? "宽串结" : "窄串结");
  auto 寄存器参数 = [&] {
    指令_移32(rcx, 代码页_UTF8);
    指令_移32(rdx, 0);
    指令_出槽(r8, s + 8);
    指令_移(r9, -1);  // the text ends at its NUL, which is counted
  };
  win准备(*this);
  寄存器参数();
  指令_移32(rax, 0);
  指令_入栈槽(0x20, rax);  // no output: only the length
  指令_入栈槽(0x28, rax);
  if (!宽) {
    指令_入栈槽(0x30, rax);  // no default character
    指令_入栈槽(0x38, rax);
  }
  win调用(*this, 槽号);
  win收尾(*this);
  指令_测0();
  指令_条件跳(条件_等, 失);
  指令_入槽(C + 8, rax);
  指令_出槽(rax, C + 8);
  if (宽) 发3(0xC00148);  // add rax, rax: two bytes a unit
  指令_寄存器(rdi, rax);
  指令_调用("rt分配");
  指令_入槽(B + 8, rdx);
  win准备(*this);
  寄存器参数();
  指令_出槽(rax, B + 8);
  指令_入栈槽(0x20, rax);
  指令_出槽(rax, C + 8);
  指令_入栈槽(0x28, rax);
  if (!宽) {
    指令_移32(rax, 0);
    指令_入栈槽(0x30, rax);
    指令_入栈槽(0x38, rax);
  }
  win调用(*this, 槽号);
  win收尾(*this);
  指令_出槽(rdx, B + 8);
  指令_移32(rax, 1);
  指令_跳(结);
  落标(失);
  指令_移32(rdx, 0);
  指令_移32(rax, 1);
  落标(结);
  发字节(0x5B);  // pop rbx
}

void 原生x86后端::PE宽串(int64_t s) { 发宽窄转换(s, true); }
void 原生x86后端::PE宽到窄(int64_t s) { 发宽窄转换(s, false); }

// rcx = the Win32 handle for the descriptor at the payload of slot s: 0, 1
// and 2 are the standard handles the entry code stored, any other value is
// the handle itself.  Changes rcx and the flags only.
void 原生x86后端::PE标准句柄(int64_t s) {
  标签 L[3] = {新标号("句柄0"), 新标号("句柄1"), 新标号("句柄2")};
  标签 结 = 新标号("句柄结");
  指令_出槽(rcx, s + 8);
  for (int i = 0; i < 3; ++i) {
    指令_比32(rcx, i);
    指令_条件跳(条件_等, L[i]);
  }
  指令_跳(结);
  const int64_t 句柄[3] = {生成abi::全局_标准输入, 生成abi::全局_标准输出, 生成abi::全局_标准错误};
  for (int i = 0; i < 3; ++i) {
    落标(L[i]);
    指令_取全局(rcx, 句柄[i]);
    if (i < 2) 指令_跳(结);
  }
  落标(结);
}

std::vector<int64_t> 原生x86后端::PE求参(const 调用节点* n, size_t N) {
  if (n->参数.size() <= N) throw 编译错误(std::string(x86消息::求参不足));
  std::vector<int64_t> 槽们;
  for (size_t i = 1; i <= N; ++i) {
    生成值(n->参数[i]);
    检查整数();
    槽们.push_back(分配槽());
    槽存值(槽们.back());
  }
  return 槽们;
}

void 原生x86后端::生成Win原语(const 调用节点* n, std::string_view 名, bool& 已) {
  已 = true;
  const auto& P = n->参数;
  const size_t k = P.size();
  const bool 经kernel32 = 平台之(*this).经kernel32();
  auto 需 = [&](size_t c) {
    if (k != c) 报错(n->行, 生成消息::需要参数(名, static_cast<int>(c)));
  };
  auto 整数结果 = [&] {  // mov rdx, rax; mov eax, 1
    指令_寄存器(rdx, rax);
    指令_移32(rax, 1);
  };
  auto 求槽 = [&](size_t 个) {
    std::vector<int64_t> s;
    for (size_t i = 0; i < 个; ++i) {
      生成值(P[i]);
      检查整数();
      s.push_back(分配槽());
      槽存值(s.back());
    }
    return s;
  };
  auto 调r11 = [&] { 发3(0xD3FF41); };  // call r11

  auto 失败结尾 = [&](标签 失, 标签 结) {  // 失: rdx = -1; 结: back from the call area, an integer
    指令_跳(结);
    落标(失);
    指令_移(rdx, -1);
    落标(结);
    win收尾(*this);
    指令_移32(rax, 1);
  };

  if (经kernel32 && (名 == "原打开" || 名 == "原读" || 名 == "原写" || 名 == "原定位")) {
    需(3);
    int64_t s[3];
    for (int64_t& x : s) x = 分配槽();
    for (int i = 0; i < 3; ++i) {
      生成值(P[i]);
      检查整数();
      槽存值(s[i]);
    }
    if (名 == "原打开") {
      // The Linux open flags, as far as a literal gives them, choose the
      // access and the creation disposition.
      const int64_t F = 整规则::字面整(P[1]).value_or(0);
      const bool 追加 = F != 0 && (F & 0x400);
      const int64_t 访问 = F == 0 ? 0x80000000LL : (F & 3) == 2 ? 0xC0000000LL : 0x40000000LL;
      const int64_t 处置 = F == 0 ? 3 : 追加 ? 4 : 2;
      const int64_t h = 分配槽(), w = 分配槽();
      标签 失 = 新标号("打开失"), 结 = 新标号("打开结");
      win准备(*this);
      PE宽串(s[0]);
      指令_入槽(w + 8, rdx);
      发3(0xD28548);  // test rdx, rdx
      指令_条件跳(条件_等, 失);
      指令_出槽(rcx, w + 8);
      指令_移(rdx, static_cast<int32_t>(访问));  // sign-extended, as the DWORD reads it
      指令_移(r8, 7);  // share read, write and delete
      指令_移(r9, 0);
      指令_移32(rax, 处置);
      指令_入栈槽(0x20, rax);
      指令_移32(rax, 128);  // FILE_ATTRIBUTE_NORMAL
      指令_入栈槽(0x28, rax);
      指令_移32(rax, 0);
      指令_入栈槽(0x30, rax);
      win调用(*this, 槽_CreateFileW);
      指令_比32(rax, -1);
      指令_条件跳(条件_等, 失);
      if (追加) {
        指令_入槽(h + 8, rax);
        指令_出槽(rcx, h + 8);
        指令_移32(rdx, 0);
        指令_移(r8, 0);
        指令_移(r9, 2);  // FILE_END
        win调用(*this, 槽_SetFilePointer);
        指令_出槽(rax, h + 8);
      }
      指令_寄存器(rdx, rax);
      return 失败结尾(失, 结);
    }
    win准备(*this);
    PE标准句柄(s[0]);
    if (名 == "原定位") {
      标签 失 = 新标号("定位失"), 结 = 新标号("定位结");
      指令_出槽(rdx, s[1] + 8);
      指令_移(r8, 0);
      指令_出槽(r9, s[2] + 8);
      win调用(*this, 槽_SetFilePointer);
      指令_比32(rax, -1);
      指令_条件跳(条件_等, 失);
      发2(0xC289);  // mov edx, eax
      return 失败结尾(失, 结);
    }
    标签 失 = 新标号("读写失"), 结 = 新标号("读写结");
    指令_出槽(rdx, s[1] + 8);
    指令_出槽(r8, s[2] + 8);
    发4(0x244C8D4C);  // lea r9, [rsp+0x30]: the count transferred
    发字节(0x30);
    指令_移32(rax, 0);
    指令_入栈槽(0x20, rax);
    win调用(*this, 名 == "原读" ? 槽_ReadFile : 槽_WriteFile);
    指令_测0();
    指令_条件跳(条件_等, 失);
    发4(0x3024548B);  // mov edx, [rsp+0x30]
    return 失败结尾(失, 结);
  }
  if (经kernel32 && (名 == "原关闭" || 名 == "原删除")) {
    需(1);
    生成值(P[0]);
    检查整数();
    const int64_t s = 分配槽();
    槽存值(s);
    win准备(*this);
    if (名 == "原关闭") {
      PE标准句柄(s);
      win调用(*this, 槽_CloseHandle);
      指令_移32(rdx, 0);
      win收尾(*this);
      指令_移32(rax, 1);
      return;
    }
    const int64_t w = 分配槽();
    标签 失 = 新标号("删除失"), 结 = 新标号("删除结");
    PE宽串(s);
    指令_入槽(w + 8, rdx);
    发3(0xD28548);  // test rdx, rdx
    指令_条件跳(条件_等, 失);
    指令_出槽(rcx, w + 8);
    win调用(*this, 槽_DeleteFileW);
    指令_测0();
    指令_条件跳(条件_等, 失);
    指令_移32(rdx, 0);
    return 失败结尾(失, 结);
  }
  if (名 == "原建目录") {
    需(2);
    const int64_t s1 = 分配槽(), s2 = 分配槽();
    生成值(P[0]);
    检查整数();
    槽存值(s1);
    生成值(P[1]);
    检查整数();
    槽存值(s2);
    if (!经kernel32) {
      指令_出槽(rdi, s1 + 8);
      指令_出槽(rsi, s2 + 8);
      指令_调用("rt建目录");
      return;
    }
    const int64_t w = 分配槽();
    标签 失 = 新标号("建目录失"), 结 = 新标号("建目录结");
    win准备(*this);
    PE宽串(s1);
    指令_入槽(w + 8, rdx);
    发3(0xD28548);  // test rdx, rdx
    指令_条件跳(条件_等, 失);
    指令_出槽(rcx, w + 8);
    指令_移32(rdx, 0);  // default security
    win调用(*this, 槽_CreateDirectoryW);
    指令_测0();
    指令_条件跳(条件_等, 失);
    指令_移32(rdx, 0);
    return 失败结尾(失, 结);
  }

  if (名 == "原Win") {
    if (k < 1 || k > 11) 报错(n->行, 生成消息::Win参数数);
    if (P[0]->种 != 节点种::INT) 报错(n->行, 生成消息::Win导入号非字面);
    const auto 号 = 整规则::字面整(P[0]);
    if (!号 || *号 < 0 || *号 > 63) 报错(n->行, 生成消息::Win导入号越界);
    if (!经kernel32) {
      指令_移32(rax, 1);
      指令_移32(rdx, 0);
      return;
    }
    const std::vector<int64_t> s = PE求参(n, k - 1);
    win准备(*this);
    for (int i = 0; i < 6; ++i) {  // mov qword [rsp+0x20+8i], 0
      发4(0x2444C748);
      发字节(0x20 + 8 * i);
      发4(0);
    }
    for (size_t i = 0; i < s.size() && i < 4; ++i) 指令_出槽(Win参数寄存器[i], s[i] + 8);
    for (size_t i = 4; i < s.size(); ++i) {
      指令_出槽(rax, s[i] + 8);
      指令_入栈槽(0x20 + 8 * static_cast<int64_t>(i - 4), rax);
    }
    win调用(*this, *号);
    整数结果();
    win收尾(*this);
    return;
  }
  if (名 == "原DLL函数") {
    需(2);
    const std::vector<int64_t> s = 求槽(2);
    if (经kernel32) {
      指令_出槽(rcx, s[0] + 8);
      win准备(*this);
      win调用(*this, 槽_LoadLibraryA);
      win收尾(*this);
      指令_寄存器(rcx, rax);
      指令_出槽(rdx, s[1] + 8);
      win准备(*this);
      win调用(*this, 槽_GetProcAddress);
      win收尾(*this);
    } else {
      指令_移32(rax, 0);
    }
    整数结果();
    return;
  }
  if (名 == "原Win调用1" || 名 == "原Win调用4") {
    const size_t 个 = 名 == "原Win调用1" ? 2 : 5;
    需(个);
    if (!经kernel32) {
      指令_移32(rax, 2);
      指令_移32(rdx, 0);
      return;
    }
    const std::vector<int64_t> s = 求槽(个);
    win准备(*this);
    for (size_t i = 1; i < 个; ++i) 指令_出槽(Win参数寄存器[i - 1], s[i] + 8);
    指令_出槽(r11, s[0] + 8);
    调r11();
    win收尾(*this);
    整数结果();
    return;
  }
  已 = false;
}

}  // namespace x86
