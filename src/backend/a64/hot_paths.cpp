// Hand-coded fast paths in front of the compiled bodies of the runtime's
// string equality, key hash and slot probe.  Arguments lie at [sp + 16i];
// each path settles the common cases as a frameless leaf (RET through x30)
// and branches to the fallback label before the compiled body for the rest,
// leaving sp, x29, x30 and the stack untouched.
#include "backend/a64/backend.h"
#include "backend/labels.h"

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

}  // namespace a64
