// Labels and fixup records, immediate and address loads, the integer and
// floating-point data-processing forms, and control transfers.
#include "backend/a64/encoder.h"

#include "backend/a64/checks.h"
#include "backend/a64/messages.h"
#include "backend/shard_merge.h"
#include "support/abi.h"
#include "support/compile_error.h"

using namespace a64检查;

std::string_view a64::补类名(补类 k) {
  switch (k) {
    case 补类::b26: return "b26";
    case 补类::b19: return "b19";
    case 补类::abs64: return "abs64";
    case 补类::abs64code: return "abs64code";
    case 补类::globalpic: return "globalpic";
    case 补类::帧64: return "帧64";
  }
  return "";
}

// While this flag is set, 写跟踪行 emits nothing.
void a64编码器::设当前模块(std::string_view 模块名) { 运行时模块中_ = 模块名 == "#原生运行时"; }

// ---------------------------------------------------------------- labels and fixups

标签 a64编码器::新标号(std::string_view 名) {
  ++标号;
  return 标.新(标前缀, 名, 标号);
}

void a64编码器::落标(标签 L) {
  标.落(L, 码.缓长());
  已写跟踪行 = 0;  // control may arrive from elsewhere
}

void a64编码器::合并分片(a64编码器& 片) {
  int64_t 码基 = 0;
  分片::合并(*this, 片, a64消息::并行标签重复, [](const a64::待补项& F) { return F.类 == a64::补类::abs64; }, 码基);
}

// Call it right after emitting the branch: the fixup records the word just written, 4 bytes back.
void a64编码器::待补分支(标签 L) { 待补.push_back({a64::补类::b26, 码.缓长() - 4, L}); }
void a64编码器::待补条件(标签 L) { 待补.push_back({a64::补类::b19, 码.缓长() - 4, L}); }
// Looks 16 bytes back, to the first of the four words of 移64定长, so nothing may be emitted in
// between.
void a64编码器::待补数据绝对(int64_t 数据偏) {
  待补.push_back({a64::补类::abs64, 码.缓长() - 16, 无标签, 数据偏});
}
void a64编码器::待补代码绝对(标签 L) { 待补.push_back({a64::补类::abs64code, 码.缓长() - 16, L}); }

size_t a64编码器::待补帧64(int r) {
  查寄(r, "待补帧64", 30);
  size_t i = 待补.size();
  // Recorded before the load is emitted, so the position is that of its first word without
  // stepping back.
  待补.push_back({a64::补类::帧64, 码.缓长()});
  移64定长(r, 0);
  return i;
}

// ---------------------------------------------------------------- immediate and address loads

namespace {
constexpr uint32_t MOVZ[4] = {0xd2800000, 0xd2a00000, 0xd2c00000, 0xd2e00000};
// MOVK[0] stays zero because halfword 0, when it is written, comes first and takes MOVZ or MOVN.
constexpr uint32_t MOVK[4] = {0, 0xf2a00000, 0xf2c00000, 0xf2e00000};
constexpr uint32_t MOVN0 = 0x92800000, MOVN1 = 0x92a00000;
constexpr uint32_t 半字(int64_t v, int k) { return static_cast<uint32_t>((v >> (16 * k)) & 0xffff); }
}  // namespace

// Emits one to four words depending on the value, so a load that is patched later must use 移64定长
// instead.
void a64编码器::移64(int d, int64_t v) {
  查寄(d, "移64", 30);
  const uint32_t rd = static_cast<uint32_t>(d);
  if (v >= 0 && v <= 0xffff) return 发32(MOVZ[0] | 半字(v, 0) << 5 | rd);
  if (v >= -4294967296LL && v <= -1) {
    // The upper 32 bits are all ones: one MOVN, and a MOVK for halfword 1.
    uint32_t lo = 半字(v, 0), hi = 半字(v, 1);
    // MOVN writes the inverse of its shifted operand. For -65537, lo is 0xffff and hi is 0xfffe,
    // so a single MOVN of 1 shifted by 16 gives the value.
    if (lo == 0xffff) return 发32(MOVN1 | (~hi & 0xffff) << 5 | rd);
    发32(MOVN0 | (~lo & 0xffff) << 5 | rd);
    if (hi != 0xffff) 发32(MOVK[1] | hi << 5 | rd);
    return;
  }
  bool 首 = true;
  for (int k = 0; k < 4; ++k) {
    uint32_t h = 半字(v, k);
    // MOVZ clears the other halfwords, so zero ones need no instruction: 0x10005 becomes MOVZ 5
    // and MOVK 1 at halfword 1. Zero itself was handled above, so at least one word is emitted.
    if (h == 0) continue;
    发32((首 ? MOVZ[k] : MOVK[k]) | h << 5 | rd);
    首 = false;
  }
}

void a64编码器::移64定长(int d, int64_t v) {
  查寄(d, "移64定长", 30);
  const uint32_t rd = static_cast<uint32_t>(d);
  发32(MOVZ[0] | 半字(v, 0) << 5 | rd);
  for (int k = 1; k < 4; ++k) 发32(MOVK[k] | 半字(v, k) << 5 | rd);
}

// 位 must be the first word of a 移64定长 sequence. Only the 16-bit immediate field, bits 5 to 20, is
// replaced; opcode, halfword position and register stay.
void a64编码器::改定长(int64_t 位, int64_t v) {
  for (int k = 0; k < 4; ++k) {
    const int64_t p = 位 + 4 * k;
    码.补32(p, (码.读32(p) & ~(uint32_t(0xffff) << 5)) | 半字(v, k) << 5);
  }
}

void a64编码器::填局部跳转(并行::单元& u, size_t 落起, std::vector<uint32_t>& 留标) {
  std::vector<uint32_t> 仍引;
  分片::填局部(*this, 待补, u.补起, u.码起, 仍引, [this](const a64::待补项& f, int64_t p) {
    if (f.类 != a64::补类::b26 && f.类 != a64::补类::b19) return false;
    const bool 长 = f.类 == a64::补类::b26;
    // Branches count in words, so a distance of 64 bytes is 16. The signed field holds 26 or 19
    // bits, which reaches 128 MB or 1 MB either way.
    const int64_t 距 = p - f.位, 字距 = 距 >> 2, 界 = int64_t(1) << (长 ? 25 : 18);
    if ((距 & 3) || 字距 < -界 || 字距 >= 界) return false;
    const uint32_t w = 码.读32(f.位);
    // The b26 form keeps the six opcode bits. The b19 form also keeps the low five bits, which
    // hold the condition or the CBZ register.
    if (长) 码.补32(f.位, (w & 0xfc000000u) | (static_cast<uint32_t>(字距) & 0x3ffffffu));
    else 码.补32(f.位, (w & 0xfff0001fu) | (static_cast<uint32_t>(字距) & 0x7ffffu) << 5);
    return true;
  });
  分片::留标签(*this, u, 落起, 仍引, 留标);
}

void a64编码器::清工作缓冲() {
  分片::清缓冲(*this);
  字符表_ = 串池();
}

// 31 means SP here, on either side. The ORR form would read it as the zero register, so this
// method cannot be used to copy XZR.
void a64编码器::移寄存器(int d, int s) {
  查寄(d, "移寄存器");
  查寄(s, "移寄存器");
  if (d == 31 || s == 31) return 发32(0x91000000u | u(s) << 5 | u(d));  // ADD Xd, Xs, #0: 31 is SP
  发32(0xaa0003e0u | u(s) << 16 | u(d));                                 // ORR Xd, XZR, Xs
}

void a64编码器::移数据绝对(int d, int64_t 数据偏) {
  查寄(d, "移数据绝对", 30);
  移64定长(d, 0);
  待补数据绝对(数据偏);
}

void a64编码器::移全局基(int d, int64_t 全局偏) {
  查寄(d, "移全局基", 30);
  if (!共享库 && 全局偏 >= 并行::虚缓存基) {
    // The position is taken before the load, and the load has fixed length, so another offset can
    // be written over it without moving code.
    虚补.push_back({码.缓长(), 全局偏});
    return 移64定长(d, 生成abi::ELF全局基 + 全局偏);
  }
  if (!共享库) return 移64(d, 生成abi::ELF全局基 + 全局偏);
  // In a shared library the load holds zero for now; the offset travels in the fixup, whose
  // position is the first of the four words.
  待补.push_back({a64::补类::globalpic, 码.缓长(), 无标签, 全局偏});
  移64定长(d, 0);
}

void a64编码器::移代码绝对(int d, 标签 L) {
  查寄(d, "移代码绝对", 30);
  裁剪记引用(L);
  移64定长(d, 0);
  待补代码绝对(L);
}

// ---------------------------------------------------------------- integer data processing

void a64编码器::发三寄(uint32_t 基, int d, int n, int m, std::string_view 指令) {
  查寄(d, 指令);
  查寄(n, 指令);
  查寄(m, 指令);
  发32(基 | u(m) << 16 | u(n) << 5 | u(d));
}

void a64编码器::发二寄(uint32_t 基, int d, int n, std::string_view 指令) {
  查寄(d, 指令);
  查寄(n, 指令);
  发32(基 | u(n) << 5 | u(d));
}

// The immediate is unsigned and unshifted: 4095 is accepted, 4096 is rejected. As n, register 31
// is SP in this form, not the zero register.
void a64编码器::发立即12(uint32_t 基, int d, int n, int64_t imm, std::string_view 指令) {
  查寄(d, 指令);
  查寄(n, 指令);
  查范围(imm, 0, 4095, 指令);
  发32(基 | static_cast<uint32_t>(imm) << 10 | u(n) << 5 | u(d));
}

void a64编码器::加立即(int d, int n, int64_t imm) { 发立即12(0x91000000, d, n, imm, "加立即"); }
void a64编码器::减立即(int d, int n, int64_t imm) { 发立即12(0xd1000000, d, n, imm, "减立即"); }
void a64编码器::加(int d, int n, int m) { 发三寄(0x8b000000, d, n, m, "加"); }
void a64编码器::加置标(int d, int n, int m) { 发三寄(0xab000000, d, n, m, "加置标"); }
void a64编码器::减(int d, int n, int m) { 发三寄(0xcb000000, d, n, m, "减"); }
void a64编码器::减置标(int d, int n, int m) { 发三寄(0xeb000000, d, n, m, "减置标"); }
void a64编码器::乘(int d, int n, int m) { 发三寄(0x9b007c00, d, n, m, "乘"); }
// The high half of the signed product. The product fits in 64 bits exactly when this equals the
// low half's sign bit repeated, which is what the overflow checks compare.
void a64编码器::乘高有(int d, int n, int m) { 发三寄(0x9b407c00, d, n, m, "乘高有"); }
void a64编码器::乘高无(int d, int n, int m) { 发三寄(0x9bc07c00, d, n, m, "乘高无"); }

void a64编码器::乘加(int d, int n, int m, int a) {
  查寄(a, "乘加");
  发三寄(0x9b000000 | u(a) << 10, d, n, m, "乘加");
}

void a64编码器::除(int d, int n, int m) { 发三寄(0x9ac00c00, d, n, m, "除"); }
void a64编码器::除无(int d, int n, int m) { 发三寄(0x9ac00800, d, n, m, "除无"); }

// Unsigned remainder n - (n / m) * m, with the quotient in t: 17 and 5 give t = 3, then 17 - 15 =
// 2. d may be the same register as n or m, since it is written last.
void a64编码器::余(int d, int n, int m, int t) {
  查寄(d, "余");
  查寄(t, "余");
  // The UDIV writes Xt before the MSUB reads Xn and Xm.
  if (t == n || t == m) throw 编译错误(a64消息::余寄存器冲突(t));
  除无(t, n, m);
  发32(0x9b008000u | u(m) << 16 | u(n) << 10 | u(t) << 5 | u(d));  // MSUB Xd, Xt, Xm, Xn
}

void a64编码器::负(int d, int m) { 发三寄(0xcb000000, d, 31, m, "负"); }
// Sets the overflow flag only for the smallest 64-bit integer, whose negation does not fit.
void a64编码器::负置标(int d, int m) { 发三寄(0xeb000000, d, 31, m, "负置标"); }
void a64编码器::比较(int n, int m) { 发三寄(0xeb000000, 31, n, m, "比较"); }
void a64编码器::比较立即(int n, int64_t imm) { 发立即12(0xf1000000, 31, n, imm, "比较立即"); }
void a64编码器::测试(int n) { 发立即12(0xf1000000, 31, n, 0, "测试"); }

// Copies 数 pairs of 16 bytes upward through 临. The test is at the top, so a count of zero copies
// nothing. 数, 源 and 目 are all changed, and the four registers must differ.
void a64编码器::值对拷贝(int 数, int 源, int 目, int 临) {
  标签 拷 = 新标号("值对拷"), 结 = 新标号("值对拷结");
  落标(拷);
  比较(数, a64::XZR);
  条件跳(a64::EQ, 结);
  出内存(临, 源, 0);
  入内存(临, 目, 0);
  出内存(临, 源, 8);
  入内存(临, 目, 8);
  加立即(源, 源, 16);
  加立即(目, 目, 16);
  减立即(数, 数, 1);
  跳(拷);
  落标(结);
}

// Needs the extended-register form, because the plain register compare reads 31 as zero rather
// than SP.
void a64编码器::比较栈(int m) {
  查寄(m, "比较栈");
  发32(0xeb2063ffu | u(m) << 16);  // SUBS XZR, SP, Xm, UXTX
}

void a64编码器::条件设(int d, int 条件码) {
  查寄(d, "条件设");
  查范围(条件码, 0, 13, "条件设");
  // CSINC yields XZR + 1 when its own condition fails, so the inverted condition gives 1 exactly
  // when the requested one holds.
  发32(0x9a9f07e0u | u(a64::反条件(条件码)) << 12 | u(d));  // CSINC Xd, XZR, XZR, !cond
}

void a64编码器::条件选(int d, int n, int m, int 条件码) {
  查范围(条件码, 0, 15, "条件选");
  发三寄(0x9a800000 | u(条件码) << 12, d, n, m, "条件选");
}

void a64编码器::位与(int d, int n, int m) { 发三寄(0x8a000000, d, n, m, "位与"); }
void a64编码器::位或(int d, int n, int m) { 发三寄(0xaa000000, d, n, m, "位或"); }
void a64编码器::位异或(int d, int n, int m) { 发三寄(0xca000000, d, n, m, "位异或"); }
void a64编码器::位与反(int d, int n, int m) { 发三寄(0x8a200000, d, n, m, "位与反"); }
// The hardware takes a register shift count modulo 64, so callers must test for larger counts
// themselves.
void a64编码器::逻辑左移(int d, int n, int m) { 发三寄(0x9ac02000, d, n, m, "逻辑左移"); }
void a64编码器::逻辑右移(int d, int n, int m) { 发三寄(0x9ac02400, d, n, m, "逻辑右移"); }
void a64编码器::算术右移(int d, int n, int m) { 发三寄(0x9ac02800, d, n, m, "算术右移"); }

void a64编码器::算术右移立即(int d, int n, int64_t 位数) {
  查范围(位数, 0, 63, "算术右移立即");
  发二寄(0x9340fc00 | static_cast<uint32_t>(位数) << 16, d, n, "算术右移立即");  // SBFM Xd, Xn, #s, #63
}

void a64编码器::无符号扩展8(int d, int n) { 发二寄(0x53001c00, d, n, "无符号扩展8"); }
void a64编码器::有符号扩展8(int d, int n) { 发二寄(0x93401c00, d, n, "有符号扩展8"); }

// ---------------------------------------------------------------- control transfers

void a64编码器::跳(标签 L) {
  发32(0x14000000);
  待补分支(L);
}

// Two words: for EQ, a B.NE that skips 8 bytes, then a plain B to L. This gives the conditional
// jump the 26-bit reach, and the fixup belongs to the second word.
void a64编码器::条件跳(int 条件码, 标签 L) {
  查范围(条件码, 0, 13, "条件跳");
  发32(0x54000040u | u(a64::反条件(条件码)));  // B.!cond over the next word
  跳(L);
}

// A single word with only the 19-bit reach, so L must lie within 1 MB.
void a64编码器::条件近跳(int 条件码, 标签 L) {
  查范围(条件码, 0, 13, "条件近跳");
  发32(0x54000000u | u(条件码));
  待补条件(L);
}

// Tests the register without changing the flags.
void a64编码器::零近跳(int r, 标签 L) {
  查寄(r, "零近跳", 30);
  发32(0xb4000000u | u(r));  // CBZ Xr
  待补条件(L);
}

void a64编码器::调用(标签 L) {
  裁剪记引用(L);
  // Must come before the BL: it may emit code, and the fixup expects the BL to be the last word.
  写跟踪行(调用跟踪行);
  发32(0x94000000);
  待补分支(L);
}

void a64编码器::间接跳(int r) {
  查寄(r, "间接跳", 30);
  发32(0xd61f0000u | u(r) << 5);
}

// r must not be x17, which 写跟踪行 may overwrite before the branch reads it.
void a64编码器::间接调用指令(int r) {
  查寄(r, "间接调用指令", 30);
  写跟踪行(调用跟踪行);
  发32(0xd63f0000u | u(r) << 5);
}

void a64编码器::返回指令() { 发32(0xd65f03c0); }
void a64编码器::系统调用() { 发32(0xd4000001); }

void a64编码器::写跟踪行(int64_t 行) {
  if (行 <= 0 || 行 == 已写跟踪行 || 运行时模块中_) return;
  移64(17, 行);
  入槽(生成abi::帧_当前行, 17);
  已写跟踪行 = 行;
}

// ---------------------------------------------------------------- floating point

void a64编码器::浮点零(int d) { 发二寄(0x9e670000, d, 31, "浮点零"); }
// Moves the raw 64 bits without conversion; 整数转浮点 converts the value.
void a64编码器::浮点入(int d, int n) { 发二寄(0x9e670000, d, n, "浮点入"); }
void a64编码器::浮点出(int d, int n) { 发二寄(0x9e660000, d, n, "浮点出"); }

void a64编码器::浮点加减乘除(std::string_view 运算, int d, int n, int m) {
  uint32_t 基 = 运算 == "+"   ? 0x1e602800  // FADD
                : 运算 == "-" ? 0x1e603800  // FSUB
                : 运算 == "*" ? 0x1e600800  // FMUL
                : 运算 == "/" ? 0x1e601800  // FDIV
                              : 0;
  // Any other operator throws before a word is emitted.
  if (!基) throw 编译错误(a64消息::浮点运算无效(运算));
  发三寄(基, d, n, m, "浮点加减乘除");
}

void a64编码器::浮点比较(int n, int m) { 发三寄(0x1e602000, 0, n, m, "浮点比较"); }
void a64编码器::整数转浮点(int d, int n) { 发二寄(0x9e620000, d, n, "整数转浮点"); }
// Rounds toward zero, so 2.9 gives 2 and -2.9 gives -2.
void a64编码器::浮点转整数(int d, int n) { 发二寄(0x9e780000, d, n, "浮点转整数"); }
void a64编码器::浮点平方根(int d, int n) { 发二寄(0x1e61c000, d, n, "浮点平方根"); }
