// AArch64 side of the foreign calls: the dynamic loader's PLT stubs,
// argument placement under AAPCS64 (x0-x7, d0-d7, then 8-byte stack
// words), the result conversion and the dlopen/dlsym/dlerror calls.
#include "backend/a64/backend.h"
#include "support/abi.h"

namespace a64 {

namespace {
constexpr int64_t dlopen模式 = 0x102;  // RTLD_NOW | RTLD_GLOBAL
}  // namespace

// x16 = import slot 槽; br x16.
void 原生a64后端::生成PLT桩(std::string_view 标签名, int64_t 槽) {
  落标(标签名);
  if (共享库) {
    移全局基(16, 生成abi::全局_共享库导入槽 + 8 * 槽);
    出内存(16, 16, 0);
    间接跳(16);
    return;
  }
  const int64_t T = 生成abi::ELF全局基 + 生成abi::全局_动态导入槽 + 8 * 槽;
  const int64_t P = 生成abi::ELF装载基 + 头长 + 码.缓长();
  const int64_t C = (((T >> 12) << 12) - ((P >> 12) << 12)) >> 12 & 0x1FFFFF;
  发32(0x90000010 | (C & 3) << 29 | (C >> 2) << 5);        // adrp x16, T
  发32(0xF9400210 | ((T & 0xFFF) >> 3) << 10);             // ldr x16, [x16, #T & 0xFFF]
  发32(0xD61F0200);                                        // br x16
}

std::string_view 原生a64后端::FFI约定() const { return "aapcs64"; }

void 原生a64后端::FFI浮点载荷(bool 单) {
  数值到浮点(0);
  if (单) 发32(0x1E624000);  // fcvt s0, d0
  浮点出(1, 0);
}

// sp stays 16-byte aligned on AArch64: only the argument area moves it.
void 原生a64后端::FFI前(int64_t n) {
  if (n > 0) 减栈(n);
}

void 原生a64后端::FFI后(int64_t n) {
  if (n > 0) 加栈(n);
}

void 原生a64后端::FFI置参(const C签名::参数位& p, int64_t 载偏) {
  if (p.类 == C签名::位置类::栈) {
    出槽(9, 载偏);
    入栈槽(p.位, 9);
  } else if (p.类 == C签名::位置类::浮寄) {
    出槽(9, 载偏);
    浮点入(static_cast<int>(p.位), 9);
  } else {
    出槽(static_cast<int>(p.位), 载偏);
  }
}

void 原生a64后端::FFI调用(int64_t 址载偏) {
  出槽(16, 址载偏);
  间接调用指令(16);
}

void 原生a64后端::FFI结果(std::string_view 返回) {
  if (返回 == "void") {
    移64(0, 2);
    移64(1, 0);
    return;
  }
  if (返回 == "f32" || 返回 == "f64") {
    if (返回 == "f32") 发32(0x1E22C000);  // fcvt d0, s0
    浮点结值(0);
    return;
  }
  if (返回 == "i32") 发32(0x93407C01);       // sxtw x1, w0
  else if (返回 == "u32") 发32(0x2A0003E1);  // mov w1, w0
  else 移寄存器(1, 0);
  移64(0, 1);
}

void 原生a64后端::发载入库调用() {
  移寄存器(0, 1);
  移64(1, dlopen模式);
  调用("plt:dlopen");
  移寄存器(1, 0);
  移64(0, 1);
}

void 原生a64后端::发取符号调用(int64_t H, int64_t S) {
  出槽(0, H + 8);
  出槽(1, S + 8);
  调用("plt:dlsym");
  移寄存器(1, 0);
  移64(0, 1);
}

void 原生a64后端::发库错误调用() {
  调用("plt:dlerror");
  移寄存器(1, 0);
  移64(0, 1);
}

// A value that is not a function raises 原生_非函数错 with its tag.
void 原生a64后端::函数值取码址() {
  标签 非函 = 新标号("原函数地址非函"), 结 = 新标号("原函数地址结");
  标不等跳(7, 非函);
  出内存(1, 1, 0);
  移64(0, 1);
  跳(结);
  落标(非函);
  减栈(16);
  入栈槽(8, 0);
  移64(0, 1);
  入栈槽(0, 0);
  调用(运行时标("原生_非函数错"));
  加栈(16);
  落标(结);
}

}  // namespace a64
