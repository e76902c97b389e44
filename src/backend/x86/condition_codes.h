// x86 condition numbers: the low four bits of Jcc (0F 80+cc) and SETcc
// (0F 90+cc).  cc ^ 1 is the opposite condition.
#pragma once
#include <string_view>

namespace x86 {

enum 条件 : int {
  条件_溢出 = 0x0,
  条件_无溢出 = 0x1,
  条件_低于 = 0x2,
  条件_不低于 = 0x3,
  条件_等 = 0x4,
  条件_不等 = 0x5,
  条件_不高于 = 0x6,
  条件_高于 = 0x7,
  条件_负 = 0x8,
  条件_非负 = 0x9,
  条件_偶校验 = 0xA,
  条件_奇校验 = 0xB,
  条件_小于 = 0xC,
  条件_不小于 = 0xD,
  条件_不大于 = 0xE,
  条件_大于 = 0xF,
};

// The negated condition.
constexpr int 反条件(int cc) { return cc ^ 1; }

}  // namespace x86

// The signed condition of an integer comparison operator ("OP_LT" ...);
// every other operator gives "not equal".
constexpr int 整条件码(std::string_view 运算符) {
  if (运算符 == "OP_LT") return x86::条件_小于;
  if (运算符 == "OP_LE") return x86::条件_不大于;
  if (运算符 == "OP_GT") return x86::条件_大于;
  if (运算符 == "OP_GE") return x86::条件_不小于;
  if (运算符 == "OP_EQ") return x86::条件_等;
  return x86::条件_不等;
}
