// Loads and stores: frame and stack slots, stack adjustment, heap words at
// any offset, the global area, and the data pool of string records.
#include "backend/a64/checks.h"
#include "backend/a64/encoder.h"
#include "backend/a64/messages.h"
#include "support/compile_error.h"

using namespace a64检查;

namespace {

// Scaled unsigned-offset base words of the eight immediate-offset accesses.
constexpr uint32_t LDR = 0xf9400000, STR = 0xf9000000;
constexpr uint32_t LDRW = 0xb9400000, STRW = 0xb9000000, LDRSW = 0xb9800000;
constexpr uint32_t LDRB = 0x39400000, STRB = 0x39000000, LDRSB = 0x39800000;
// The same accesses with the unscaled 9-bit offset.
constexpr uint32_t LDUR = 0xf8400000, STUR = 0xf8000000;

constexpr bool 是非缩放(int64_t 偏) { return 偏 >= -256 && 偏 <= 255; }
constexpr bool 是缩放(int64_t 偏, int 宽) { return 偏 >= 0 && 偏 <= 4095 * 宽 && 偏 % 宽 == 0; }
constexpr uint32_t 缩放域(int64_t 偏, int 宽) { return static_cast<uint32_t>(偏 / 宽) << 10; }
constexpr uint32_t 非缩放域(int64_t 偏) { return static_cast<uint32_t>(偏 & 0x1ff) << 12; }

constexpr uint32_t 帧基 = 29 << 5, 栈基 = 31 << 5;
constexpr uint32_t SUB_SP_16 = 0xd10043ff, ADD_SP_16 = 0x910043ff;

}  // namespace

// ---------------------------------------------------------------- frame and stack slots

void a64编码器::入槽(int64_t 偏移, int r) {
  查寄(r, "入槽");
  if (是非缩放(偏移)) return 发32(STUR | 非缩放域(偏移) | 帧基 | u(r));
  if (是缩放(偏移, 8)) return 发32(STR | 缩放域(偏移, 8) | 帧基 | u(r));
  // STR Xr, [X29, X9]; a value in x9 itself needs another offset register.
  内存大偏移(r, 29, 偏移, STR);
}

void a64编码器::出槽(int r, int64_t 偏移) {
  查寄(r, "出槽");
  if (是非缩放(偏移)) return 发32(LDUR | 非缩放域(偏移) | 帧基 | u(r));
  if (是缩放(偏移, 8)) return 发32(LDR | 缩放域(偏移, 8) | 帧基 | u(r));
  // A load may overwrite its own offset register, so x9 serves even for x9.
  移64(9, 偏移);
  发32(0xf8696ba0u | u(r));  // LDR Xr, [X29, X9]
}

void a64编码器::入栈槽(int64_t 偏移, int r) {
  查寄(r, "入栈槽");
  if (是缩放(偏移, 8)) return 发32(STR | 缩放域(偏移, 8) | 栈基 | u(r));
  if (是非缩放(偏移)) return 发32(STUR | 非缩放域(偏移) | 栈基 | u(r));
  内存大偏移(r, 31, 偏移, STR);
}

void a64编码器::出栈槽(int r, int64_t 偏移) {
  查寄(r, "出栈槽");
  if (是缩放(偏移, 8)) return 发32(LDR | 缩放域(偏移, 8) | 栈基 | u(r));
  if (是非缩放(偏移)) return 发32(LDUR | 非缩放域(偏移) | 栈基 | u(r));
  内存大偏移(r, 31, 偏移, LDR);
}

// Chunks of at most 4080, the largest multiple of 16 in an unshifted imm12.
void a64编码器::发栈调整(uint32_t 基, int64_t n) {
  while (n > 0) {
    int64_t 块 = n > 4080 ? 4080 : n;
    发32(基 | static_cast<uint32_t>(块) << 10);
    n -= 块;
  }
}

void a64编码器::减栈(int64_t n) { 发栈调整(0xd10003ff, n); }
void a64编码器::加栈(int64_t n) { 发栈调整(0x910003ff, n); }

void a64编码器::压值() {
  减栈(16);
  入栈槽(0, 0);
  入栈槽(8, 1);
}

void a64编码器::弹值() {
  出栈槽(1, 8);
  出栈槽(0, 0);
  加栈(16);
}

void a64编码器::框址(int r, int64_t 偏移) {
  查寄(r, "框址", 30);
  移64(9, 偏移);
  加(r, 29, 9);
}

// ---------------------------------------------------------------- memory

void a64编码器::发访存(uint32_t 缩放字, uint32_t 非缩放字, int 宽, int t, int n, int64_t 偏移,
                       std::string_view 指令) {
  查寄(t, 指令);
  查寄(n, 指令);
  const uint32_t 寄 = u(n) << 5 | u(t);
  if (是缩放(偏移, 宽)) return 发32(缩放字 | 缩放域(偏移, 宽) | 寄);
  if (是非缩放(偏移)) return 发32(非缩放字 | 非缩放域(偏移) | 寄);
  内存大偏移(t, n, 偏移, 缩放字);
}

void a64编码器::出内存(int t, int n, int64_t 偏移) { 发访存(LDR, LDUR, 8, t, n, 偏移, "出内存"); }
void a64编码器::入内存(int t, int n, int64_t 偏移) { 发访存(STR, STUR, 8, t, n, 偏移, "入内存"); }
void a64编码器::出内存32(int t, int n, int64_t 偏移) { 发访存(LDRW, 0xb8400000, 4, t, n, 偏移, "出内存32"); }
void a64编码器::入内存32(int t, int n, int64_t 偏移) { 发访存(STRW, 0xb8000000, 4, t, n, 偏移, "入内存32"); }
void a64编码器::出内存有号32(int t, int n, int64_t 偏移) {
  发访存(LDRSW, 0xb8800000, 4, t, n, 偏移, "出内存有号32");
}
void a64编码器::出内存8(int t, int n, int64_t 偏移) { 发访存(LDRB, 0x38400000, 1, t, n, 偏移, "出内存8"); }
void a64编码器::入内存8(int t, int n, int64_t 偏移) { 发访存(STRB, 0x38000000, 1, t, n, 偏移, "入内存8"); }
void a64编码器::出内存有号8(int t, int n, int64_t 偏移) {
  发访存(LDRSB, 0x38800000, 1, t, n, 偏移, "出内存有号8");
}

void a64编码器::内存大偏移(int t, int n, int64_t 偏移, uint32_t 操作字) {
  查寄(t, "内存大偏移");
  查寄(n, "内存大偏移");
  switch (操作字) {
    case LDR: case STR: case LDRW: case STRW: case LDRSW: case LDRB: case STRB: case LDRSB: break;
    default: throw 编译错误(a64消息::访存字无效(操作字));
  }
  // The offset register: the first of x9, x10, x11 that is neither t nor n.
  int s = 9;
  while (s == t || s == n) ++s;
  const bool 保存 = s != 9;
  if (保存) {
    发32(SUB_SP_16);
    发32(0xf90003e0u | u(s));  // STR Xs, [SP]
    // The base moved down by the 16 bytes just reserved.
    if (n == 31) 偏移 = static_cast<int64_t>(static_cast<uint64_t>(偏移) + 16);
  }
  移64(s, 偏移);
  // Register-offset class: bit 24 clear, bit 21 set, option LSL, bits 10-11 = 10.
  发32((操作字 & ~0x01000000u) | 0x206800u | u(s) << 16 | u(n) << 5 | u(t));
  if (保存) {
    发32(0xf94003e0u | u(s));  // LDR Xs, [SP]
    发32(ADD_SP_16);
  }
}

void a64编码器::出内存寄存(int t, int n, int m) { 发三寄(0xf8606800, t, n, m, "出内存寄存"); }
void a64编码器::入内存寄存(int t, int n, int m) { 发三寄(0xf8206800, t, n, m, "入内存寄存"); }
void a64编码器::出内存8寄存(int t, int n, int m) { 发三寄(0x38606800, t, n, m, "出内存8寄存"); }
void a64编码器::入内存8寄存(int t, int n, int m) { 发三寄(0x38206800, t, n, m, "入内存8寄存"); }
void a64编码器::出内存有号8寄存(int t, int n, int m) { 发三寄(0x38a06800, t, n, m, "出内存有号8寄存"); }
void a64编码器::出内存有号32寄存(int t, int n, int m) { 发三寄(0xb8a06800, t, n, m, "出内存有号32寄存"); }
void a64编码器::出内存有号16倍寄存(int t, int n, int m) { 发三寄(0x78a07800, t, n, m, "出内存有号16倍寄存"); }

void a64编码器::取全局(int t, int64_t 偏移) {
  查寄(t, "取全局");
  移全局基(10, 0);
  出内存(t, 10, 偏移);
}

void a64编码器::存全局(int64_t 偏移, int t) {
  查寄(t, "存全局");
  if (t == 10) throw 编译错误(std::string(a64消息::不能存x10));
  移全局基(10, 0);
  入内存(t, 10, 偏移);
}
