// x86-64 side of the foreign calls: the dynamic loader's PLT stubs, the
// run-time stack alignment around a C call (kept in r12, callee-saved in
// both conventions), argument placement under System V or Win64, the
// result conversion, and the loader calls (dlopen/dlsym/dlerror on Linux,
// LoadLibraryW/GetProcAddress on Windows).
#include "support/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/runtime_routines.h"

namespace x86 {

namespace {
constexpr int64_t 槽_GetProcAddress = 25;
constexpr int64_t 槽_LoadLibraryW = 54;
constexpr int64_t dlopen模式 = 0x102;  // RTLD_NOW | RTLD_GLOBAL
}  // namespace

// jmp qword [rip+disp32] through import slot 槽.
void 原生x86后端::生成PLT桩(std::string_view 标签名, int64_t 槽) {
  落标(标签名);
  发字节(0xFF);
  发字节(0x25);
  if (共享库) {
    待补.push_back({补类::globalrel32, 码.缓长(), 生成abi::全局_共享库导入槽 + 8 * 槽});
    发4(0);
    return;
  }
  const int64_t 目标 = 生成abi::ELF全局基 + 生成abi::全局_动态导入槽 + 8 * 槽;
  发4((目标 - (生成abi::ELF装载基 + 头长 + 码.缓长() + 4)) & 0xFFFFFFFF);
}

std::string_view 原生x86后端::FFI约定() const { return 是PE() ? "win64" : "sysv"; }

void 原生x86后端::FFI浮点载荷(bool 单) {
  数值到xmm(0);
  if (单) 发4(0xC05A0FF2);  // cvtsd2ss xmm0, xmm0
  浮点结值();
}

void 原生x86后端::FFI前(int64_t n) {
  for (int b : {0x49, 0x89, 0xE4, 0x49, 0x83, 0xE4, 0x0F, 0x4C, 0x29, 0xE4}) 发字节(b);  // r12 = rsp & 15; rsp -= r12
  if (n > 0) 指令_减栈(n);
}

void 原生x86后端::FFI后(int64_t n) {
  if (n > 0) 指令_加栈(n);
  for (int b : {0x4C, 0x01, 0xE4}) 发字节(b);  // add rsp, r12
}

void 原生x86后端::FFI置参(const C签名::参数位& p, int64_t 载偏) {
  if (p.类 == C签名::位置类::栈) {
    指令_出槽(r10, 载偏);
    指令_入栈槽(p.位, r10);
  } else if (p.类 == C签名::位置类::浮寄) {
    for (int b : {0xF3, 0x0F, 0x7E}) 发字节(b);  // movq xmm位, [rbp+disp32]
    发字节(static_cast<int>((p.位 << 3) | 0x85));
    发4(载偏 & 0xFFFFFFFF);
  } else {
    指令_出槽(static_cast<int>(p.位), 载偏);
  }
}

void 原生x86后端::FFI调用(int64_t 址载偏) {
  指令_出槽(r11, 址载偏);
  for (int b : {0x41, 0xFF, 0xD3}) 发字节(b);  // call r11
}

void 原生x86后端::FFI结果(std::string_view 返回) {
  if (返回 == "void") {
    指令_移32(rax, 2);
    指令_移32(rdx, 0);
    return;
  }
  if (返回 == "f32" || 返回 == "f64") {
    if (返回 == "f32") 发4(0xC05A0FF3);  // cvtss2sd xmm0, xmm0
    浮点结值();
    return;
  }
  if (返回 == "i32") {
    for (int b : {0x48, 0x63, 0xD0}) 发字节(b);  // movsxd rdx, eax
  } else if (返回 == "u32") {
    发字节(0x89);  // mov edx, eax
    发字节(0xC2);
  } else {
    指令_寄存器(rdx, rax);
  }
  指令_移32(rax, 1);
}

// The C string's address is the payload (rdx).
void 原生x86后端::发载入库调用() {
  if (是PE()) {
    const int64_t S = 分配槽();
    槽存值(S);
    PE宽串(S);
    指令_寄存器(rcx, rdx);
    win准备(*this);
    win调用(*this, 槽_LoadLibraryW);
    win收尾(*this);
  } else {
    指令_寄存器(rdi, rdx);
    指令_移32(rsi, dlopen模式);
    return 发C库调用("plt:dlopen");
  }
  指令_寄存器(rdx, rax);
  指令_移32(rax, 1);
}

void 原生x86后端::发取符号调用(int64_t H, int64_t S) {
  if (是PE()) {
    win准备(*this);
    指令_出槽(rcx, H + 8);
    指令_出槽(rdx, S + 8);
    win调用(*this, 槽_GetProcAddress);
    win收尾(*this);
  } else {
    指令_出槽(rdi, H + 8);
    指令_出槽(rsi, S + 8);
    return 发C库调用("plt:dlsym");
  }
  指令_寄存器(rdx, rax);
  指令_移32(rax, 1);
}

void 原生x86后端::发库错误调用() {
  if (是PE()) {
    指令_移32(rax, 1);
    指令_移32(rdx, 0);
    return;
  }
  发C库调用("plt:dlerror");
}

void 原生x86后端::发C库调用(std::string_view 桩) {
  FFI前(0);
  指令_调用(桩);
  FFI后(0);
  指令_寄存器(rdx, rax);
  指令_移32(rax, 1);
}

void 原生x86后端::函数值取码址() {
  指令_比32(rax, 7);
  指令_条件跳(条件_不等, "rt类型错");
  for (int b : {0x48, 0x8B, 0x12}) 发字节(b);  // mov rdx, [rdx]
  指令_移32(rax, 1);
}

}  // namespace x86
