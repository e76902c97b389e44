// Fast arithmetic and condition operands on AArch64: the second pair x2:x3
// loaded directly, without a round trip through the stack.
#include "backend/a64/backend.h"

namespace a64 {

void 原生a64后端::副对置立即(int64_t 值标, int64_t 载) {
  移64(2, 值标);
  移64(3, 载);
}

void 原生a64后端::副对取自槽(int64_t 偏) {
  出槽(2, 偏);
  出槽(3, 偏 + 8);
}

void 原生a64后端::副对取自全局(int64_t 全局偏) {
  取全局(2, 全局偏);
  取全局(3, 全局偏 + 8);
}

// The payloads go to d0 and d1 as they are; the operations and their
// results are those of 生成浮点二元 and 生成浮点比较.
void 原生a64后端::发浮点快算(词种 op) {
  浮点入(0, 1);
  浮点入(1, 3);
  char 运算 = 0;
  switch (op) {
    case 词种::OP_PLUS: 运算 = '+'; break;
    case 词种::OP_MINUS: 运算 = '-'; break;
    case 词种::OP_STAR: 运算 = '*'; break;
    case 词种::OP_SLASH:
      运算 = '/';
      移64(9, 0);
      浮点入(2, 9);
      浮点比较(1, 2);
      条件跳(EQ, "rt除零");
      break;
    default: break;
  }
  if (运算) {
    浮点加减乘除(std::string_view(&运算, 1), 0, 0, 1);
    浮点结值(0);
    return;
  }
  发浮点比较值(op);
}

void 原生a64后端::浮置立即(int k, int64_t 位) {
  移64(9, 位);
  浮点入(k, 9);
}

void 原生a64后端::浮取槽(int k, int64_t 偏) {
  出槽(9, 偏 + 8);
  浮点入(k, 9);
}

// The operations of 发浮点快算 on dk and dj.
void 原生a64后端::浮树算(char 运算, int k, int j) {
  if (运算 == '/') {
    移64(9, 0);
    浮点入(4, 9);
    浮点比较(j, 4);
    条件跳(EQ, "rt除零");
  }
  浮点加减乘除(std::string_view(&运算, 1), k, k, j);
}

void 原生a64后端::浮树结值() { 浮点结值(0); }

// Small frames are cleared with one STP xzr, xzr per slot from sp up; larger
// ones sixteen bytes at a time up to x29.
// The block runs inside the frame: its call-frame row is the body's (x29+16,
// x29 and x30 saved at cfa-16 and cfa-8) again after the epilogue's.
void 原生a64后端::发清帧块(const 帧补位& 补) {
  落标(补.清标);
  static constexpr uint8_t 体帧[] = {0x0C, 0x1D, 0x10, 0x9D, 0x02, 0x9E, 0x01};
  记帧行(体帧);
  if (槽 <= 16) {
    for (int64_t k = 0; k < 槽; ++k) 发32(0xa9007fff | static_cast<uint32_t>(2 * k) << 15);  // STP xzr, xzr, [sp, #16k]
  } else {
    标签 清 = 新标号("清帧");
    加立即(9, 31, 0);
    落标(清);
    发32(0xa8817d3f);  // STP xzr, xzr, [x9], #16
    发32(0xeb1d013f);  // CMP x9, x29
    条件跳(NE, 清);
  }
  跳(补.回标);
}

}  // namespace a64
