// The raw primitives that reach Windows: kernel32 import-slot calls, calls
// of function addresses under the Win64 convention, and the Windows forms
// of the primitives the runtime text is written with.  Arguments are
// integers, parked in frame slots before the call sequence starts, since
// evaluating an argument may change every register.
#include "support/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/messages.h"
#include "backend/x86/platform.h"
#include "backend/x86/runtime_routines.h"
#include "image/pe.h"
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
  槽_GetConsoleMode = 13,
  槽_GetTickCount64 = 14,
  槽_MultiByteToWideChar = 15,
  槽_WideCharToMultiByte = 16,
  槽_CreateFileW = 19,
  槽_DeleteFileW = 20,
  槽_CreateDirectoryW = 21,
  槽_GetFileAttributesW = 22,
  槽_GetCurrentDirectoryW = 23,
  槽_LoadLibraryA = 24,
  槽_GetProcAddress = 25,
  槽_GetSystemTimeAsFileTime = 46,
};
// The slots name these functions in the image writer's fixed import table.
constexpr bool 导入是(int64_t 槽, std::string_view 名) { return 映像::kernel32导入[槽] == 名; }
static_assert(导入是(槽_WriteFile, "WriteFile") && 导入是(槽_ReadFile, "ReadFile") &&
              导入是(槽_CloseHandle, "CloseHandle") && 导入是(槽_SetFilePointer, "SetFilePointer") &&
              导入是(槽_GetConsoleMode, "GetConsoleMode") && 导入是(槽_GetTickCount64, "GetTickCount64") &&
              导入是(槽_MultiByteToWideChar, "MultiByteToWideChar") &&
              导入是(槽_WideCharToMultiByte, "WideCharToMultiByte") && 导入是(槽_CreateFileW, "CreateFileW") &&
              导入是(槽_DeleteFileW, "DeleteFileW") && 导入是(槽_CreateDirectoryW, "CreateDirectoryW") &&
              导入是(槽_GetFileAttributesW, "GetFileAttributesW") &&
              导入是(槽_GetCurrentDirectoryW, "GetCurrentDirectoryW") && 导入是(槽_LoadLibraryA, "LoadLibraryA") &&
              导入是(槽_GetProcAddress, "GetProcAddress") &&
              导入是(槽_GetSystemTimeAsFileTime, "GetSystemTimeAsFileTime"));
constexpr int64_t 代码页_UTF8 = 65001;
constexpr int Win参数寄存器[4] = {rcx, rdx, r8, r9};
// Entries of the Winsock table that 原初始化网络 fills.
constexpr int64_t 网_gethostbyname = 9, 网_WSAGetLastError = 10;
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
  return 整参入槽(n->参数, 1, N, false);
}

void 原生x86后端::生成Win原语(const 调用节点* n, std::string_view 名, bool& 已) {
  已 = true;
  if (是PE() && 名 == "原系统") return 生成PE系统(n);
  if (是PE() && 名 == "原初始化网络") {
    if (!n->参数.empty()) 报错(n->行, 生成消息::需要参数(名, 0));
    生成网络初始化();
    指令_移32(rax, 1);  // the integer 0, as on Linux
    指令_移32(rdx, 0);
    return;
  }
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
    const std::vector<int64_t> s = 整参入槽(P, 0, 3, true);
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
      // A failed CloseHandle (BOOL 0) gives -1, as a failed close does on Linux.
      标签 失 = 新标号("关闭失"), 结 = 新标号("关闭结");
      PE标准句柄(s);
      win调用(*this, 槽_CloseHandle);
      指令_测0();
      指令_条件跳(条件_等, 失);
      指令_移32(rdx, 0);
      return 失败结尾(失, 结);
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
    const std::vector<int64_t> s = 整参入槽(P, 0, 2, true);
    const int64_t s1 = s[0], s2 = s[1];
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
  if (经kernel32 && 名 == "原网系统解析") {
    // gethostbyname of a C-string name: the hostent address, or 0.  Before
    // 原初始化网络 there is no table, and no host either.
    需(1);
    生成值(P[0]);
    检查整数();
    标签 无 = 新标号("系统解析无"), 结 = 新标号("系统解析结");
    有表否则跳(无);
    指令_取基偏(r11, r10, 8 * 网_gethostbyname);
    指令_寄存器(rcx, rdx);
    win准备(*this);
    调r11();
    win收尾(*this);
    整数结果();
    指令_跳(结);
    落标(无);
    指令_移32(rdx, 0);
    指令_移32(rax, 1);
    落标(结);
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

// ---------------------------------------------------------------- 原系统 on Windows

namespace {
// The Linux socket numbers 原系统 carries out with Winsock: table entry and
// how many arguments after the number are evaluated and passed.
struct 网络调用 {
  int64_t 号, 项;
  size_t 个;
};
constexpr 网络调用 网络调用表[] = {
    {41, 1, 3},   // socket
    {42, 2, 3},   // connect
    {43, 5, 3},   // accept
    {49, 3, 3},   // bind
    {50, 4, 2},   // listen
    {54, 7, 5},   // setsockopt
    {55, 8, 5},   // getsockopt
    {44, 13, 6},  // sendto
    {45, 14, 6},  // recvfrom
    {51, 15, 3},  // getsockname
    {52, 16, 3},  // getpeername
    {48, 17, 2},  // shutdown
    {3, 6, 1},    // close: sockets only
    {9002, 18, 3},  // no Linux call: ioctlsocket (socket, command, argument cell)
};
constexpr int64_t 错_WSANOTINITIALISED = 10093;
constexpr int64_t 号_主机查找 = 9001;  // no Linux call: the system resolver
// The entries of the Winsock table, in table order.
constexpr int64_t Winsock函数数 = 19;
constexpr std::string_view Winsock函数[Winsock函数数] = {
    "WSAStartup", "socket",          "connect", "bind",   "listen",   "accept",
    "closesocket", "setsockopt",     "getsockopt", "gethostbyname", "WSAGetLastError", "send",
    "recv",        "sendto",         "recvfrom", "getsockname", "getpeername", "shutdown",
    "ioctlsocket",
};
// The literal value of a node of kind INT, else -1.
int64_t 字面号(const 节点* a) { return a->种 == 节点种::INT ? 整规则::字面整(a).value_or(-1) : -1; }
}  // namespace

// Jumps to 无 while 原初始化网络 has not built the Winsock table.
void 原生x86后端::有表否则跳(标签 无) {
  指令_取全局(r10, 生成abi::全局_网络表);
  发3(0xD2854D);  // test r10, r10
  指令_条件跳(条件_等, 无);
}

// The number must be an integer literal: only the arguments its form uses
// are evaluated, and an unknown number evaluates none and gives -1.  A
// socket number before 原初始化网络 gives what Winsock gives before
// WSAStartup: WSANOTINITIALISED, or no host.
void 原生x86后端::生成PE系统(const 调用节点* n) {
  if (n->参数.size() != 7) 报错(n->行, 生成消息::需要参数("原系统", 7));
  const int64_t 号 = 字面号(n->参数[0]);
  if (号 == 21 || 号 == 79 || 号 == 96 || 号 == 201 || 号 == 16) return PE系统文件时间(号, n);
  for (const 网络调用& c : 网络调用表) {
    if (c.号 != 号) continue;
    const std::vector<int64_t> s = PE求参(n, c.个);
    if (号 == 54 || 号 == 55) {
      const int64_t 名号 = 字面号(n->参数[3]);
      PE映射套接字选项(n, s, 名号);
      if (号 == 54 && (名号 == 20 || 名号 == 21)) {
        // Winsock takes the timeout as 32-bit milliseconds, Linux as a
        // timeval: a fresh word of the milliseconds stands in for it.  The
        // microseconds round up, so that a timeout below a millisecond
        // does not become 0, which Winsock reads as none at all.
        指令_移(rdi, 8);
        指令_调用("rt分配");
        发3(0xD08949);  // mov r8, rdx: the block
        指令_出槽(r11, s[3] + 8);
        指令_取基偏(r10, r11, 0);
        指令_移(r9, 1000);
        发4(0xD1AF0F4D);  // imul r10, r9: the seconds
        指令_取基偏(rax, r11, 8);
        指令_加立即(rax, 999);
        发2(0xD231);  // xor edx, edx
        指令_移32(rcx, 1000);
        发3(0xF1F748);  // div rcx
        发3(0xC20149);  // add r10, rax
        指令_存基偏(r8, 0, r10);
        指令_入槽(s[3] + 8, r8);
        指令_移(rdx, 4);
        指令_入槽(s[4] + 8, rdx);
      }
    }
    标签 无表 = 新标号("网无表"), 结 = 新标号("网调结");
    有表否则跳(无表);
    PE调表(c.项, s);
    PE网络结果();
    指令_跳(结);
    落标(无表);
    指令_移(rdx, -错_WSANOTINITIALISED);
    指令_移32(rax, 1);
    落标(结);
    return;
  }
  if (号 == 号_主机查找) {
    const std::vector<int64_t> s = PE求参(n, 1);
    标签 无表 = 新标号("网无表");
    指令_移32(rdx, 0);
    有表否则跳(无表);
    PE调表(网_gethostbyname, s);
    指令_寄存器(rdx, rax);  // the host record, or 0
    落标(无表);
    指令_移32(rax, 1);
    return;
  }
  指令_移(rdx, -1);
  指令_移32(rax, 1);
}

// 21 access, 79 getcwd, 96 gettimeofday, 201 time and 16 ioctl, in the
// shape of the Linux results the runtime tests.
void 原生x86后端::PE系统文件时间(int64_t 号, const 调用节点* n) {
  auto 求入 = [&](size_t i, int64_t 槽) {
    生成值(n->参数[i]);
    检查整数();
    槽存值(槽);
  };
  auto 结尾 = [&](标签 失, 标签 结) {  // 失: rdx = -1; 结: back from the call area, an integer
    落标(失);
    指令_移(rdx, -1);
    落标(结);
    win收尾(*this);
    指令_移32(rax, 1);
  };
  if (号 == 21) {  // 0 when the path exists, whatever the mode
    const int64_t P = 分配槽(), W = 分配槽();
    标签 失 = 新标号("access失"), 结 = 新标号("access结");
    求入(1, P);
    win准备(*this);
    PE宽串(P);
    指令_入槽(W + 8, rdx);
    发3(0xD28548);  // test rdx, rdx
    指令_条件跳(条件_等, 失);
    指令_出槽(rcx, W + 8);
    win调用(*this, 槽_GetFileAttributesW);
    指令_比32(rax, -1);  // INVALID_FILE_ATTRIBUTES
    指令_条件跳(条件_等, 失);
    指令_移32(rdx, 0);
    指令_跳(结);
    return 结尾(失, 结);
  }
  if (号 == 79) {  // the bytes written with the terminating zero
    const int64_t B = 分配槽(), N = 分配槽(), W = 分配槽();
    标签 失 = 新标号("cwd失"), 结 = 新标号("cwd结");
    求入(1, B);
    求入(2, N);
    指令_出槽(rax, N + 8);
    发3(0xC00148);  // add rax, rax: a UTF-16 unit per byte of the buffer
    指令_寄存器(rdi, rax);
    指令_调用("rt分配");
    指令_入槽(W + 8, rdx);
    win准备(*this);
    指令_出槽(rcx, N + 8);
    指令_出槽(rdx, W + 8);
    win调用(*this, 槽_GetCurrentDirectoryW);
    指令_测0();
    指令_条件跳(条件_等, 失);
    // A directory that does not fit gives the size it needs, at least the
    // buffer's, and writes nothing: a failure, as ERANGE is on Linux.
    发2(0xC089);  // mov eax, eax
    指令_出槽(rcx, N + 8);
    发3(0xC83948);  // cmp rax, rcx
    指令_条件跳(条件_不低于, 失);
    指令_移32(rcx, 代码页_UTF8);
    指令_移32(rdx, 0);
    指令_出槽(r8, W + 8);
    指令_移(r9, -1);
    指令_出槽(rax, B + 8);
    指令_入栈槽(0x20, rax);
    指令_出槽(rax, N + 8);
    指令_入栈槽(0x28, rax);
    指令_移32(rax, 0);
    指令_入栈槽(0x30, rax);
    指令_入栈槽(0x38, rax);
    win调用(*this, 槽_WideCharToMultiByte);
    指令_测0();
    指令_条件跳(条件_等, 失);
    发2(0xC289);  // mov edx, eax
    指令_跳(结);
    return 结尾(失, 结);
  }
  if (号 == 96) {  // the timeval of now; the zone argument is not evaluated
    const int64_t T = 分配槽();
    求入(1, T);
    win准备(*this);
    发4(0x244C8D48);  // lea rcx, [rsp+0x20]
    发字节(0x20);
    win调用(*this, 槽_GetSystemTimeAsFileTime);
    发4(0x24448B48);  // mov rax, [rsp+0x20]: 100 ns since 1601
    发字节(0x20);
    发2(0xB948);  // movabs rcx, the 100 ns from 1601 to 1970
    发8(116444736000000000LL);
    发3(0xC82948);  // sub rax, rcx
    发2(0xD231);    // xor edx, edx
    发字节(0xB9);   // mov ecx, 10000000
    发4(10000000);
    发3(0xF1F748);  // div rcx: seconds, and the rest in 100 ns
    发3(0xC08949);  // mov r8, rax
    发3(0xD08948);  // mov rax, rdx
    发2(0xD231);    // xor edx, edx
    发字节(0xB9);   // mov ecx, 10
    发4(10);
    发3(0xF1F748);  // div rcx: microseconds
    指令_出槽(rdi, T + 8);
    发3(0x07894C);    // mov [rdi], r8
    发4(0x08478948);  // mov [rdi+8], rax
    win收尾(*this);
    指令_移32(rax, 1);
    指令_移32(rdx, 0);
    return;
  }
  if (号 == 201) {  // milliseconds since the system started
    win准备(*this);
    win调用(*this, 槽_GetTickCount64);
    win收尾(*this);
    指令_寄存器(rdx, rax);
    指令_移32(rax, 1);
    return;
  }
  // 16: whether standard output is a console, whatever the descriptor and request
  win准备(*this);
  指令_取全局(rcx, 生成abi::全局_标准输出);
  发4(0x24548D48);  // lea rdx, [rsp+0x30]: the mode, not kept
  发字节(0x30);
  win调用(*this, 槽_GetConsoleMode);
  指令_测0();
  标签 失 = 新标号("终端失"), 结 = 新标号("终端结");
  指令_条件跳(条件_等, 失);
  指令_移32(rdx, 0);
  指令_跳(结);
  结尾(失, 结);
}

void 原生x86后端::PE调表(int64_t k, const std::vector<int64_t>& 槽们) {
  指令_取全局(r10, 生成abi::全局_网络表);
  指令_取基偏(r11, r10, 8 * k);
  for (size_t i = 0; i < 4; ++i) {
    if (i < 槽们.size()) 指令_出槽(Win参数寄存器[i], 槽们[i] + 8);
    else 指令_移(Win参数寄存器[i], 0);
  }
  win准备(*this);
  for (size_t i = 4; i < 槽们.size() && i < 6; ++i) {
    指令_出槽(rax, 槽们[i] + 8);
    指令_入栈槽(0x20 + 8 * static_cast<int64_t>(i - 4), rax);
  }
  发3(0xD3FF41);  // call r11
  win收尾(*this);
}

void 原生x86后端::PE网络结果() {
  标签 好 = 新标号("网结果好"), 结 = 新标号("网结果结");
  指令_比32(rax, -1);
  指令_条件跳(条件_不等, 好);
  指令_取全局(r10, 生成abi::全局_网络表);
  指令_取基偏(r11, r10, 8 * 网_WSAGetLastError);
  win准备(*this);
  发3(0xD3FF41);  // call r11
  win收尾(*this);
  指令_寄存器(rdx, rax);
  指令_移32(rax, 0);
  发3(0xD02948);  // sub rax, rdx
  指令_寄存器(rdx, rax);
  指令_移32(rax, 1);
  指令_跳(结);
  落标(好);
  指令_寄存器(rdx, rax);
  指令_移32(rax, 1);
  落标(结);
}

void 原生x86后端::PE映射套接字选项(const 调用节点* n, const std::vector<int64_t>& 槽们, int64_t 名号) {
  if (n->参数.size() >= 3 && 字面号(n->参数[2]) == 1) {  // SOL_SOCKET
    指令_移32(rdx, 0xFFFF);
    指令_入槽(槽们[1] + 8, rdx);
  }
  int64_t W = -1;
  if (名号 == 2) W = 4;            // SO_REUSEADDR
  else if (名号 == 4) W = 0x1007;   // SO_ERROR
  else if (名号 == 20) W = 0x1006;  // SO_RCVTIMEO
  else if (名号 == 21) W = 0x1005;  // SO_SNDTIMEO
  if (W < 0) return;
  指令_移32(rdx, W);
  指令_入槽(槽们[2] + 8, rdx);
}

// Once per process: LoadLibraryA, the Winsock addresses into a fresh table
// published at the global word, WSAStartup(2.2) through it, then the flag.
// The flag stays 0 after any failure, so a later call starts over.
void 原生x86后端::生成网络初始化() {
  const int64_t M = 分配槽(), T = 分配槽(), D = 分配槽();
  标签 已 = 新标号("网已初始化"), 查失 = 新标号("网初始化失败");
  标签 载失 = 新标号("网载入失败"), WSA失 = 新标号("网WSA失败");
  auto C串址 = [&](int r, std::string_view 文本) {  // r = the bytes of an interned string
    指令_绝对(r, 加串(文本));
    指令_加立即(r, 生成abi::串_字节);
  };
  指令_取全局(rax, 生成abi::全局_网络就绪);
  指令_测0();
  指令_条件跳(条件_不等, 已);
  C串址(rcx, "ws2_32.dll");
  win准备(*this);
  win调用(*this, 槽_LoadLibraryA);
  win收尾(*this);
  发3(0xC08548);  // test rax, rax
  指令_条件跳(条件_等, 载失);
  指令_入槽(M + 8, rax);
  指令_移(rdi, 8 * Winsock函数数);
  指令_调用("rt分配");
  指令_入槽(T + 8, rdx);
  for (int64_t k = 0; k < Winsock函数数; ++k) {
    指令_出槽(rcx, M + 8);
    C串址(rdx, Winsock函数[k]);
    win准备(*this);
    win调用(*this, 槽_GetProcAddress);
    win收尾(*this);
    发3(0xC08548);  // test rax, rax
    指令_条件跳(条件_等, 查失);
    指令_出槽(rcx, T + 8);
    指令_存基偏(rcx, 8 * k, rax);
  }
  指令_出槽(rdx, T + 8);
  指令_存全局(生成abi::全局_网络表, rdx);
  指令_移(rdi, 512);  // WSADATA
  指令_调用("rt分配");
  指令_入槽(D + 8, rdx);
  指令_取全局(r10, 生成abi::全局_网络表);
  指令_取基偏(r11, r10, 0);
  指令_移(rcx, 0x202);
  指令_出槽(rdx, D + 8);
  win准备(*this);
  发3(0xD3FF41);  // call r11: WSAStartup
  win收尾(*this);
  指令_比32(rax, 0);
  指令_条件跳(条件_不等, WSA失);
  指令_移(rdx, 1);
  指令_存全局(生成abi::全局_网络就绪, rdx);
  指令_跳(已);
  const std::pair<标签, std::string_view> 失败[3] = {
      {载失, x86消息::网络初始化失败载入},
      {查失, x86消息::网络初始化失败查找},
      {WSA失, x86消息::网络初始化失败启动},
  };
  for (const auto& [L, 文本] : 失败) {
    落标(L);
    指令_移32(rax, 生成abi::标_串);
    指令_绝对(rdx, 加串(文本));
    指令_调用("rt错误值");
  }
  落标(已);
}

}  // namespace x86
