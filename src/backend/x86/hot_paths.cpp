// Hand-coded fast paths in front of the compiled bodies of the runtime's
// string equality, key hash, slot probe, code-point count and chained append.  Each settles the common cases
// as a frameless leaf and jumps, with the stack untouched, to the fallback
// label placed directly before the compiled body for everything else.
#include "image/labels.h"
#include "support/abi.h"
#include "backend/x86/backend.h"

namespace x86 {

namespace {
constexpr int 热rax = 0, 热rcx = 1, 热rdx = 2, 热rsp = 4, 热r8 = 8, 热r9 = 9, 热r10 = 10, 热r11 = 11;
constexpr int 热等 = 4, 热不等 = 5, 热低于 = 2, 热高于 = 7;
constexpr int64_t 键乘数 = 0x100000001B3LL;
constexpr int64_t 串哈希初值 = 0x14650FB0739D0383LL;
constexpr int64_t 雪崩乘数 = 0x2545F4914F6CDD1DLL;
}  // namespace

// ---- encoding helpers: always with a REX prefix, register direct

void 原生x86后端::热路径双寄(int 操作码, int rm, int reg) {
  发字节(0x48 | (reg >= 8 ? 4 : 0) | (rm >= 8 ? 1 : 0));
  发字节(操作码);
  发字节(0xC0 | (reg & 7) << 3 | (rm & 7));
}

void 原生x86后端::热路径比立即(int r, int64_t v) {
  发字节(0x48 | (r >= 8 ? 1 : 0));
  if (v >= -128 && v <= 127) {
    发字节(0x83), 发字节(0xF8 | (r & 7)), 发字节(v & 0xFF);
  } else {
    发字节(0x81), 发字节(0xF8 | (r & 7)), 发4(v & 0xFFFFFFFF);
  }
}

void 原生x86后端::热路径移位(int r, int 扩展, int 次数) {
  发字节(0x48 | (r >= 8 ? 1 : 0));
  发字节(0xC1);
  发字节(0xC0 | (扩展 & 7) << 3 | (r & 7));
  发字节(次数 & 0xFF);
}

void 原生x86后端::热路径乘(int 目的, int 源) {
  发字节(0x48 | (目的 >= 8 ? 4 : 0) | (源 >= 8 ? 1 : 0));
  发字节(0x0F), 发字节(0xAF);
  发字节(0xC0 | (目的 & 7) << 3 | (源 & 7));
}

// The first n argument tags must be exactly 1 (int).
void 原生x86后端::热路径整参数(int n, 标签 回退) {
  for (int i = 0; i < n; ++i) {
    指令_取基偏(热rax, 热rsp, 8 + 16 * i);
    热路径比立即(热rax, 1);
    指令_条件跳(热不等, 回退);
  }
}

// ---- string equality: same record, different lengths, flat strings of at
// most 256 bytes

void 原生x86后端::热路径串相等(标签 回退) {
  标签 相等 = 新标号("短串相等");
  标签 不等 = 新标号("短串不等");
  标签 字 = 新标号("短串字");
  标签 尾 = 新标号("短串尾");
  热路径整参数(2, 回退);
  指令_取基偏(热r8, 热rsp, 16);
  指令_取基偏(热r9, 热rsp, 32);
  热路径双寄(0x39, 热r8, 热r9);
  指令_条件跳(热等, 相等);
  指令_取基偏(热r10, 热r8, 0);
  指令_取基偏(热r11, 热r9, 0);
  指令_寄存器(热rax, 热r10);
  热路径双寄(0x31, 热rax, 热r11);
  热路径移位(热rax, 4, 1);  // the rope flag drops out
  热路径比立即(热rax, 0);
  指令_条件跳(热不等, 不等);
  热路径双寄(0x09, 热r10, 热r11);
  热路径比立即(热r10, 256);  // a rope or more than 256 bytes
  指令_条件跳(热高于, 回退);
  指令_加立即(热r8, 16);
  指令_加立即(热r9, 16);
  落标(字);
  热路径比立即(热r10, 8);
  指令_条件跳(热低于, 尾);
  指令_取基偏(热rax, 热r8, 0);
  指令_取基偏(热rdx, 热r9, 0);
  热路径双寄(0x39, 热rax, 热rdx);
  指令_条件跳(热不等, 不等);
  指令_加立即(热r8, 8);
  指令_加立即(热r9, 8);
  指令_加立即(热r10, -8);
  指令_跳(字);
  落标(尾);
  热路径比立即(热r10, 0);
  指令_条件跳(热等, 相等);
  for (int b : {0x41, 0x0F, 0xB6, 0x00, 0x41, 0x0F, 0xB6, 0x11}) 发字节(b);  // movzx eax/edx, byte [r8]/[r9]
  热路径双寄(0x39, 热rax, 热rdx);
  指令_条件跳(热不等, 不等);
  指令_加立即(热r8, 1);
  指令_加立即(热r9, 1);
  指令_加立即(热r10, -1);
  指令_跳(尾);
  落标(不等);
  指令_移32(热rax, 2);
  指令_移32(热rdx, 0);
  发字节(0xC3);
  落标(相等);
  指令_移32(热rax, 2);
  指令_移32(热rdx, 1);
  发字节(0xC3);
}

// ---- key hash: int and bool keys, flat strings of at most 256 bytes

void 原生x86后端::热路径字典哈希(标签 回退) {
  标签 短串 = 新标号("短串哈希");
  标签 简单 = 新标号("简单键哈希");
  标签 字 = 新标号("哈希字");
  标签 尾 = 新标号("哈希尾");
  标签 雪崩 = 新标号("哈希雪崩");
  热路径整参数(2, 回退);
  指令_取基偏(热r8, 热rsp, 16);
  指令_取基偏(热r9, 热rsp, 32);
  热路径比立即(热r8, 3);
  指令_条件跳(热等, 短串);
  热路径比立即(热r8, 6);
  指令_条件跳(热等, 回退);
  热路径比立即(热r8, 1);
  指令_条件跳(热等, 简单);
  热路径比立即(热r8, 2);
  指令_条件跳(热不等, 回退);
  落标(简单);
  指令_移64(热rcx, 键乘数);
  热路径乘(热r9, 热rcx);
  热路径双寄(0x31, 热r9, 热r8);
  指令_寄存器(热rdx, 热r9);
  指令_移32(热rax, 1);
  发字节(0xC3);
  落标(短串);
  指令_取基偏(热r10, 热r9, 0);
  热路径比立即(热r10, 256);
  指令_条件跳(热高于, 回退);
  指令_移64(热rdx, 串哈希初值);
  指令_移64(热rcx, 键乘数);
  指令_加立即(热r9, 16);
  落标(字);
  热路径比立即(热r10, 8);
  指令_条件跳(热低于, 尾);
  指令_取基偏(热rax, 热r9, 0);
  热路径双寄(0x31, 热rdx, 热rax);
  热路径乘(热rdx, 热rcx);
  指令_寄存器(热rax, 热rdx);
  热路径移位(热rax, 5, 32);
  热路径双寄(0x31, 热rdx, 热rax);
  指令_加立即(热r9, 8);
  指令_加立即(热r10, -8);
  指令_跳(字);
  落标(尾);
  热路径比立即(热r10, 0);
  指令_条件跳(热等, 雪崩);
  for (int b : {0x41, 0x0F, 0xB6, 0x01}) 发字节(b);  // movzx eax, byte [r9]
  热路径双寄(0x31, 热rdx, 热rax);
  热路径乘(热rdx, 热rcx);
  指令_加立即(热r9, 1);
  指令_加立即(热r10, -1);
  指令_跳(尾);
  落标(雪崩);
  指令_寄存器(热rax, 热rdx);
  热路径移位(热rax, 5, 29);
  热路径双寄(0x31, 热rdx, 热rax);
  指令_移64(热rcx, 雪崩乘数);
  热路径乘(热rdx, 热rcx);
  指令_寄存器(热rax, 热rdx);
  热路径移位(热rax, 5, 32);
  热路径双寄(0x31, 热rdx, 热rax);
  指令_移32(热rax, 1);
  发字节(0xC3);
}

// ---- slot probe: empty dictionary, empty home slot, or a home slot whose
// entry holds the very same non-float key

void 原生x86后端::热路径字典找位(标签 回退) {
  标签 未命中 = 新标号("首槽未命中");
  热路径整参数(4, 回退);
  指令_取基偏(热r8, 热rsp, 16);
  指令_取基偏(热rax, 热r8, 0);
  热路径比立即(热rax, 0);
  指令_条件跳(热等, 未命中);
  指令_取基偏(热r9, 热r8, 32);
  热路径比立即(热r9, 0);
  指令_条件跳(热等, 回退);
  指令_取基偏(热r10, 热r8, 40);
  指令_加立即(热r10, -1);
  指令_取基偏(热rcx, 热rsp, 64);
  热路径双寄(0x21, 热r10, 热rcx);
  热路径移位(热r10, 4, 3);
  热路径双寄(0x01, 热r9, 热r10);
  指令_取基偏(热rdx, 热r9, 0);
  热路径比立即(热rdx, 0);
  指令_条件跳(热等, 未命中);
  指令_寄存器(热rax, 热rdx);
  热路径双寄(0x31, 热rax, 热rcx);
  热路径移位(热rax, 5, 32);
  热路径比立即(热rax, 0);
  指令_条件跳(热不等, 回退);
  发字节(0x89), 发字节(0xD2);  // mov edx, edx
  指令_加立即(热rdx, -1);
  指令_取基偏(热r11, 热r8, 16);
  指令_寄存器(热r10, 热rdx);
  热路径移位(热r10, 4, 5);
  热路径双寄(0x01, 热r11, 热r10);
  指令_取基偏(热rax, 热r11, 0);
  指令_取基偏(热rcx, 热rsp, 32);
  热路径双寄(0x39, 热rax, 热rcx);
  指令_条件跳(热不等, 回退);
  热路径比立即(热rcx, 6);
  指令_条件跳(热等, 回退);
  指令_取基偏(热rax, 热r11, 8);
  指令_取基偏(热rcx, 热rsp, 48);
  热路径双寄(0x39, 热rax, 热rcx);
  指令_条件跳(热不等, 回退);
  指令_移32(热rax, 1);
  发字节(0xC3);
  落标(未命中);
  指令_移32(热rax, 1);
  指令_移64(热rdx, -1);
  发字节(0xC3);
}

// ---- code points of n bytes at p: n minus the continuation bytes
// (10xxxxxx), counted a word at a time into byte lanes (at most 255 words
// per round, so no lane carries), then the bytes that are left one by one.
// Reads nothing at or beyond p + n; negative n goes to the compiled body.

void 原生x86后端::热路径段码点(标签 回退) {
  标签 轮 = 新标号("码点轮");
  标签 字 = 新标号("码点字");
  标签 满 = 新标号("码点满轮");
  标签 尾 = 新标号("码点尾");
  标签 非续 = 新标号("码点非续");
  标签 完 = 新标号("码点完");
  热路径整参数(2, 回退);
  指令_取基偏(热r8, 热rsp, 16);
  指令_取基偏(热r9, 热rsp, 32);
  热路径比立即(热r9, 0);
  指令_条件跳(0xC, 回退);  // jl
  指令_移32(热rdx, 0);
  落标(轮);
  热路径比立即(热r9, 8);
  指令_条件跳(热低于, 尾);
  指令_寄存器(热r11, 热r9);
  热路径移位(热r11, 5, 3);
  热路径比立即(热r11, 255);
  指令_条件跳(6, 满);  // jbe
  指令_移32(热r11, 255);
  落标(满);
  指令_寄存器(热rax, 热r11);
  热路径移位(热rax, 4, 3);
  热路径双寄(0x29, 热r9, 热rax);
  指令_移32(热r10, 0);
  落标(字);
  指令_取基偏(热rax, 热r8, 0);
  指令_寄存器(热rcx, 热rax);
  热路径移位(热rcx, 4, 1);
  发字节(0x48), 发字节(0xF7), 发字节(0xD1);  // not rcx
  热路径双寄(0x21, 热rcx, 热rax);
  指令_移64(热rax, static_cast<int64_t>(0x8080808080808080ULL));
  热路径双寄(0x21, 热rcx, 热rax);
  热路径移位(热rcx, 5, 7);
  热路径双寄(0x01, 热r10, 热rcx);
  指令_加立即(热r8, 8);
  指令_加立即(热r11, -1);
  指令_条件跳(热不等, 字);
  指令_寄存器(热rax, 热r10);
  热路径移位(热rax, 5, 8);
  指令_移64(热rcx, 0x00FF00FF00FF00FFLL);
  热路径双寄(0x21, 热r10, 热rcx);
  热路径双寄(0x21, 热rax, 热rcx);
  热路径双寄(0x01, 热r10, 热rax);
  指令_移64(热rcx, 0x0001000100010001LL);
  热路径乘(热r10, 热rcx);
  热路径移位(热r10, 5, 48);
  热路径双寄(0x01, 热rdx, 热r10);
  指令_跳(轮);
  落标(尾);
  热路径比立即(热r9, 0);
  指令_条件跳(热等, 完);
  for (int b : {0x41, 0x0F, 0xB6, 0x00}) 发字节(b);  // movzx eax, byte [r8]
  发字节(0x25), 发4(0xC0);                            // and eax, 0xC0
  热路径比立即(热rax, 0x80);
  指令_条件跳(热不等, 非续);
  指令_加立即(热rdx, 1);
  落标(非续);
  指令_加立即(热r8, 1);
  指令_加立即(热r9, -1);
  指令_跳(尾);
  落标(完);
  指令_取基偏(热rax, 热rsp, 32);
  热路径双寄(0x29, 热rax, 热rdx);
  指令_寄存器(热rdx, 热rax);
  指令_移32(热rax, 1);
  发字节(0xC3);
}

// ---- chained append: a fresh rope whose right part is an append area that
// ends where the rope does and still has room for b's bytes (a flat string
// of at most 1024 bytes) takes them in place.  The area's written count is
// claimed with one compare-and-swap, or a plain store while one worker runs
// outside a shared library; any failure, before anything is written, leaves
// the whole case to the compiled body.
void 原生x86后端::热路径串续接(标签 回退) {
  constexpr int 非负 = 9;
  标签 字 = 新标号("续接字");
  标签 尾 = 新标号("续接尾");
  标签 完 = 新标号("续接完");
  热路径整参数(2, 回退);
  指令_取基偏(热r8, 热rsp, 16);  // a
  指令_取基偏(热r9, 热rsp, 32);  // b
  指令_取基偏(热r10, 热r8, 0);
  热路径比立即(热r10, 0);
  指令_条件跳(非负, 回退);  // a is not a rope
  指令_取基偏(热r11, 热r9, 0);
  热路径比立即(热r11, 1024);
  指令_条件跳(热高于, 回退);  // b is a rope or longer than 1024 bytes
  热路径移位(热r10, 4, 1);
  热路径移位(热r10, 5, 1);  // a's bytes
  指令_取基偏(热rcx, 热r8, 16);
  指令_取基偏(热rcx, 热rcx, 0);
  热路径移位(热rcx, 4, 1);
  热路径移位(热rcx, 5, 1);  // the left part's bytes
  热路径双寄(0x29, 热r10, 热rcx);  // r10: the right part's share of the area
  指令_取基偏(热rcx, 热r8, 24);  // the right part
  指令_取基偏(热rax, 热rcx, 0);
  指令_寄存器(热rdx, 热rax);
  热路径移位(热rdx, 4, 1);
  指令_条件跳(非负, 回退);  // not an append area
  热路径移位(热rdx, 4, 1);
  热路径移位(热rdx, 5, 2);  // the area's written count
  热路径双寄(0x39, 热rdx, 热r10);
  指令_条件跳(热不等, 回退);
  指令_寄存器(热rdx, 热r10);
  热路径双寄(0x01, 热rdx, 热r11);
  指令_取基偏(热r9, 热rcx, 8);
  热路径双寄(0x39, 热rdx, 热r9);
  指令_条件跳(热高于, 回退);  // no room
  指令_寄存器(热r9, 热rax);
  热路径双寄(0x01, 热r9, 热r11);
  if (!共享库) {
    // one worker: no other thread writes strings, a plain store claims the bytes
    标签 原子 = 新标号("续接原子");
    标签 已占 = 新标号("续接已占");
    指令_移全局基(热rdx, 生成abi::全局_工作者数);
    指令_取基偏(热rdx, 热rdx, 0);
    热路径比立即(热rdx, 1);
    指令_条件跳(热高于, 原子);
    指令_存基偏(热rcx, 0, 热r9);
    指令_跳(已占);
    落标(原子);
    for (int b : {0xF0, 0x4C, 0x0F, 0xB1, 0x09}) 发字节(b);  // lock cmpxchg [rcx], r9
    指令_条件跳(热不等, 回退);
    落标(已占);
  } else {
    for (int b : {0xF0, 0x4C, 0x0F, 0xB1, 0x09}) 发字节(b);  // lock cmpxchg [rcx], r9
    指令_条件跳(热不等, 回退);
  }
  指令_寄存器(热rdx, 热rcx);
  热路径双寄(0x01, 热rdx, 热r10);
  指令_加立即(热rdx, 16);
  指令_取基偏(热r9, 热rsp, 32);
  指令_加立即(热r9, 16);
  落标(字);
  热路径比立即(热r11, 8);
  指令_条件跳(热低于, 尾);
  指令_取基偏(热rax, 热r9, 0);
  指令_存基偏(热rdx, 0, 热rax);
  指令_加立即(热r9, 8);
  指令_加立即(热rdx, 8);
  指令_加立即(热r11, -8);
  指令_跳(字);
  落标(尾);
  热路径比立即(热r11, 0);
  指令_条件跳(热等, 完);
  for (int b : {0x41, 0x0F, 0xB6, 0x01, 0x88, 0x02}) 发字节(b);  // movzx eax, byte [r9]; mov [rdx], al
  指令_加立即(热r9, 1);
  指令_加立即(热rdx, 1);
  指令_加立即(热r11, -1);
  指令_跳(尾);
  落标(完);
  // a's totals grow by b's: it keeps its rope flag
  指令_取基偏(热r9, 热rsp, 32);
  指令_取基偏(热r11, 热r9, 0);
  指令_取基偏(热r10, 热r8, 0);
  热路径双寄(0x01, 热r10, 热r11);
  指令_存基偏(热r8, 0, 热r10);
  指令_取基偏(热rax, 热r8, 8);
  指令_取基偏(热r11, 热r9, 8);
  热路径双寄(0x01, 热rax, 热r11);
  指令_存基偏(热r8, 8, 热rax);
  指令_移32(热rax, 1);
  指令_寄存器(热rdx, 热r8);
  发字节(0xC3);
}

}  // namespace x86
