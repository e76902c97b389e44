// Hand-coded fast paths in front of the compiled bodies of the runtime's
// string equality, key hash, slot probe, code-point count and chained append.  Arguments lie at [sp + 16i];
// each path settles the common cases as a frameless leaf (RET through x30)
// and branches to the fallback label before the compiled body for the rest,
// leaving sp, x29, x30 and the stack untouched.
#include "backend/a64/backend.h"
#include "image/labels.h"
#include "support/abi.h"

namespace a64 {

namespace {
constexpr int 等 = 0, 不等 = 1, 低于 = 3, 高于 = 8;
constexpr uint32_t 返回字 = 0xD65F03C0;
constexpr int64_t 键乘数 = 0x100000001B3LL;
constexpr int64_t 串哈希初值 = 0x14650FB0739D0383LL;
constexpr int64_t 雪崩乘数 = 0x2545F4914F6CDD1DLL;
}  // namespace

// ---- encoding helpers

void 原生a64后端::热路径右移(int rd, int rn, int s) {
  发32(0xD340FC00u | static_cast<uint32_t>(s) << 16 | static_cast<uint32_t>(rn) << 5 | static_cast<uint32_t>(rd));
}

void 原生a64后端::热路径左移(int rd, int rn, int s) {
  const uint32_t immr = static_cast<uint32_t>((64 - s) % 64), imms = static_cast<uint32_t>(63 - s);
  发32(0xD3400000u | immr << 16 | imms << 10 | static_cast<uint32_t>(rn) << 5 | static_cast<uint32_t>(rd));
}

// The first n argument tags must be exactly 1 (int).
void 原生a64后端::热路径整参数(int n, 标签 回退) {
  for (int i = 0; i < n; ++i) {
    出内存(0, SP, 16 * i);
    比较立即(0, 1);
    条件跳(不等, 回退);
  }
}

// ---- string equality: same record, different lengths, flat strings of at
// most 256 bytes

void 原生a64后端::热路径串相等(标签 回退) {
  标签 相等 = 新标号("短串相等");
  标签 不等标 = 新标号("短串不等");
  标签 字 = 新标号("短串字");
  标签 尾 = 新标号("短串尾");
  热路径整参数(2, 回退);
  出内存(9, SP, 8);
  出内存(10, SP, 24);
  比较(9, 10);
  条件跳(等, 相等);
  出内存(12, 9, 0);
  出内存(13, 10, 0);
  位异或(14, 12, 13);
  加(14, 14, 14);  // the rope flag drops out
  比较立即(14, 0);
  条件跳(不等, 不等标);
  位或(12, 12, 13);
  比较立即(12, 256);  // a rope or more than 256 bytes
  条件跳(高于, 回退);
  加立即(9, 9, 16);
  加立即(10, 10, 16);
  落标(字);
  比较立即(12, 8);
  条件跳(低于, 尾);
  出内存(0, 9, 0);
  出内存(1, 10, 0);
  比较(0, 1);
  条件跳(不等, 不等标);
  加立即(9, 9, 8);
  加立即(10, 10, 8);
  减立即(12, 12, 8);
  跳(字);
  落标(尾);
  比较立即(12, 0);
  条件跳(等, 相等);
  出内存8(0, 9, 0);
  出内存8(1, 10, 0);
  比较(0, 1);
  条件跳(不等, 不等标);
  加立即(9, 9, 1);
  加立即(10, 10, 1);
  减立即(12, 12, 1);
  跳(尾);
  落标(不等标);
  移64(0, 2);
  移64(1, 0);
  发32(返回字);
  落标(相等);
  移64(0, 2);
  移64(1, 1);
  发32(返回字);
}

// ---- key hash: int and bool keys, flat strings of at most 256 bytes

void 原生a64后端::热路径字典哈希(标签 回退) {
  标签 短串 = 新标号("短串哈希");
  标签 简单 = 新标号("简单键哈希");
  标签 字 = 新标号("哈希字");
  标签 尾 = 新标号("哈希尾");
  标签 雪崩 = 新标号("哈希雪崩");
  热路径整参数(2, 回退);
  出内存(9, SP, 8);
  出内存(10, SP, 24);
  比较立即(9, 3);
  条件跳(等, 短串);
  比较立即(9, 6);
  条件跳(等, 回退);
  比较立即(9, 1);
  条件跳(等, 简单);
  比较立即(9, 2);
  条件跳(不等, 回退);
  跳(简单);
  落标(简单);
  移64(15, 键乘数);
  乘(1, 10, 15);
  位异或(1, 1, 9);
  移64(0, 1);
  发32(返回字);
  落标(短串);
  出内存(12, 10, 0);
  比较立即(12, 256);
  条件跳(高于, 回退);
  移64(1, 串哈希初值);
  移64(15, 键乘数);
  加立即(10, 10, 16);
  落标(字);
  比较立即(12, 8);
  条件跳(低于, 尾);
  出内存(0, 10, 0);
  位异或(1, 1, 0);
  乘(1, 1, 15);
  热路径右移(0, 1, 32);
  位异或(1, 1, 0);
  加立即(10, 10, 8);
  减立即(12, 12, 8);
  跳(字);
  落标(尾);
  比较立即(12, 0);
  条件跳(等, 雪崩);
  出内存8(0, 10, 0);
  位异或(1, 1, 0);
  乘(1, 1, 15);
  加立即(10, 10, 1);
  减立即(12, 12, 1);
  跳(尾);
  落标(雪崩);
  热路径右移(0, 1, 29);
  位异或(1, 1, 0);
  移64(15, 雪崩乘数);
  乘(1, 1, 15);
  热路径右移(0, 1, 32);
  位异或(1, 1, 0);
  移64(0, 1);
  发32(返回字);
}

// ---- slot probe: empty dictionary, empty home slot, or a home slot whose
// entry holds the very same non-float key

void 原生a64后端::热路径字典找位(标签 回退) {
  标签 未命中 = 新标号("首槽未命中");
  热路径整参数(4, 回退);
  出内存(9, SP, 8);
  出内存(0, 9, 0);
  比较立即(0, 0);
  条件跳(等, 未命中);
  出内存(10, SP, 56);
  出内存(11, 9, 40);
  减立即(11, 11, 1);
  位与(11, 11, 10);
  热路径左移(11, 11, 3);
  出内存(12, 9, 32);
  比较立即(12, 0);
  条件跳(等, 回退);
  出内存寄存(12, 12, 11);
  比较立即(12, 0);
  条件跳(等, 未命中);
  位异或(13, 12, 10);
  热路径右移(13, 13, 32);
  比较立即(13, 0);
  条件跳(不等, 回退);
  移64(13, 0xFFFFFFFFLL);
  位与(1, 12, 13);
  减立即(1, 1, 1);
  热路径左移(14, 1, 5);
  出内存(15, 9, 16);
  加(15, 15, 14);
  出内存(0, 15, 0);
  出内存(13, SP, 24);
  比较(0, 13);
  条件跳(不等, 回退);
  比较立即(13, 6);
  条件跳(等, 回退);
  出内存(0, 15, 8);
  出内存(13, SP, 40);
  比较(0, 13);
  条件跳(不等, 回退);
  移64(0, 1);
  发32(返回字);
  落标(未命中);
  移64(0, 1);
  移64(1, -1);
  发32(返回字);
}

// ---- code points of n bytes at p: n minus the continuation bytes
// (10xxxxxx), counted a word at a time into byte lanes (at most 255 words
// per round, so no lane carries), then the bytes that are left one by one.
// Reads nothing at or beyond p + n; negative n goes to the compiled body.

void 原生a64后端::热路径段码点(标签 回退) {
  constexpr int 小于 = 0xB, 不高于 = 9;
  标签 轮 = 新标号("码点轮");
  标签 字 = 新标号("码点字");
  标签 满 = 新标号("码点满轮");
  标签 尾 = 新标号("码点尾");
  标签 非续 = 新标号("码点非续");
  标签 完 = 新标号("码点完");
  热路径整参数(2, 回退);
  出内存(9, SP, 8);
  出内存(10, SP, 24);
  比较立即(10, 0);
  条件跳(小于, 回退);
  移64(1, 0);
  移64(13, static_cast<int64_t>(0x8080808080808080ULL));
  落标(轮);
  比较立即(10, 8);
  条件跳(低于, 尾);
  热路径右移(11, 10, 3);
  比较立即(11, 255);
  条件跳(不高于, 满);
  移64(11, 255);
  落标(满);
  热路径左移(0, 11, 3);
  减(10, 10, 0);
  移64(12, 0);
  落标(字);
  出内存(0, 9, 0);
  热路径左移(2, 0, 1);
  位与反(2, 0, 2);
  位与(2, 2, 13);
  热路径右移(2, 2, 7);
  加(12, 12, 2);
  加立即(9, 9, 8);
  减立即(11, 11, 1);
  比较立即(11, 0);
  条件跳(不等, 字);
  热路径右移(0, 12, 8);
  移64(2, 0x00FF00FF00FF00FFLL);
  位与(12, 12, 2);
  位与(0, 0, 2);
  加(12, 12, 0);
  移64(2, 0x0001000100010001LL);
  乘(12, 12, 2);
  热路径右移(12, 12, 48);
  加(1, 1, 12);
  跳(轮);
  落标(尾);
  比较立即(10, 0);
  条件跳(等, 完);
  出内存8(0, 9, 0);
  移64(2, 0xC0);
  位与(0, 0, 2);
  比较立即(0, 0x80);
  条件跳(不等, 非续);
  加立即(1, 1, 1);
  落标(非续);
  加立即(9, 9, 1);
  减立即(10, 10, 1);
  跳(尾);
  落标(完);
  出内存(0, SP, 24);
  减(1, 0, 1);
  移64(0, 1);
  发32(返回字);
}

// ---- chained append: a fresh rope whose right part is an append area that
// ends where the rope does and still has room for b's bytes (a flat string
// of at most 1024 bytes) takes them in place.  The area's written count is
// claimed with an exclusive load and store, or a plain store while one
// worker runs outside a shared library; any failure, before anything is
// written, leaves the whole case to the compiled body.
void 原生a64后端::热路径串续接(标签 回退) {
  constexpr int 不小于 = 0xA;
  标签 换 = 新标号("续接换");
  标签 字 = 新标号("续接字");
  标签 尾 = 新标号("续接尾");
  标签 完 = 新标号("续接完");
  热路径整参数(2, 回退);
  出内存(9, SP, 8);    // a
  出内存(10, SP, 24);  // b
  出内存(11, 9, 0);
  比较立即(11, 0);
  条件跳(不小于, 回退);  // a is not a rope
  出内存(12, 10, 0);
  比较立即(12, 1024);
  条件跳(高于, 回退);  // b is a rope or longer than 1024 bytes
  加(11, 11, 11);
  热路径右移(11, 11, 1);  // a's bytes
  出内存(13, 9, 16);
  出内存(13, 13, 0);
  加(13, 13, 13);
  热路径右移(13, 13, 1);  // the left part's bytes
  减(11, 11, 13);  // x11: the right part's share of the area
  出内存(1, 9, 24);  // the right part
  出内存(14, 1, 0);
  热路径左移(13, 14, 1);
  比较立即(13, 0);
  条件跳(不小于, 回退);  // not an append area
  热路径左移(13, 14, 2);
  热路径右移(13, 13, 2);  // the area's written count
  比较(13, 11);
  条件跳(不等, 回退);
  加(13, 11, 12);
  出内存(15, 1, 8);
  比较(13, 15);
  条件跳(高于, 回退);  // no room
  加(15, 14, 12);
  标签 已占 = 新标号("续接已占");
  if (!共享库) {
    // one worker: no other thread writes strings, a plain store claims the bytes
    移全局基(13, 生成abi::全局_工作者数);
    出内存(13, 13, 0);
    比较立即(13, 1);
    条件跳(高于, 换);
    入内存(15, 1, 0);
    跳(已占);
  }
  落标(换);
  发32(0xC85FFC22);  // LDAXR x2, [x1]
  比较(2, 14);
  条件跳(不等, 回退);
  发32(0xC80DFC2F);  // STLXR w13, x15, [x1]
  比较立即(13, 0);
  条件跳(不等, 换);
  发32(0xD5033BBF);  // DMB ISH
  落标(已占);
  加(13, 1, 11);
  加立即(13, 13, 16);
  加立即(14, 10, 16);
  移寄存器(15, 12);
  落标(字);
  比较立即(15, 8);
  条件跳(低于, 尾);
  出内存(0, 14, 0);
  入内存(0, 13, 0);
  加立即(14, 14, 8);
  加立即(13, 13, 8);
  减立即(15, 15, 8);
  跳(字);
  落标(尾);
  比较立即(15, 0);
  条件跳(等, 完);
  出内存8(0, 14, 0);
  入内存8(0, 13, 0);
  加立即(14, 14, 1);
  加立即(13, 13, 1);
  减立即(15, 15, 1);
  跳(尾);
  落标(完);
  // a's totals grow by b's: it keeps its rope flag
  出内存(0, 9, 0);
  加(0, 0, 12);
  入内存(0, 9, 0);
  出内存(0, 9, 8);
  出内存(2, 10, 8);
  加(0, 0, 2);
  入内存(0, 9, 8);
  移64(0, 1);
  移寄存器(1, 9);
  发32(返回字);
}

}  // namespace a64
