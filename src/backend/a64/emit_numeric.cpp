// Integer constants, the integer fast forms, float operands, arithmetic and
// comparison, and the compare-and-branch leaves of condition jumps.
#include "backend/a64/backend.h"

namespace a64 {

namespace {

// The signed condition of a comparison operator; any other operator is NE.
int a64条件码(词种 op) {
  switch (op) {
    case 词种::OP_LT: return LT;
    case 词种::OP_LE: return LE;
    case 词种::OP_GT: return GT;
    case 词种::OP_GE: return GE;
    case 词种::OP_EQ: return EQ;
    default: return NE;
  }
}

}  // namespace

// ---------------------------------------------------------------- integers

void 原生a64后端::发整常量(int64_t v) {
  移64(0, 1);
  移64(1, v);
}

// The payloads x1 (left) and x3 (right) of two statically integer operands.
void 原生a64后端::发整运算(词种 op) {
  const bool 查溢 = !在运行时模块();
  if (整规则::整比较(op)) {
    比较(1, 3);
    条件设(1, a64条件码(op));
    移64(0, 2);
    return;
  }
  switch (op) {
    case 词种::OP_PLUS:
      if (查溢) {
        加置标(1, 1, 3);
        条件跳(VS, "rt溢出");
      } else {
        加(1, 1, 3);
      }
      break;
    case 词种::OP_MINUS:
      if (查溢) {
        减置标(1, 1, 3);
        条件跳(VS, "rt溢出");
      } else {
        减(1, 1, 3);
      }
      break;
    case 词种::OP_STAR:
      if (查溢) {
        乘高有(10, 1, 3);
        乘(1, 1, 3);
        算术右移立即(11, 1, 63);
        比较(10, 11);
        条件跳(NE, "rt溢出");
      } else {
        乘(1, 1, 3);
      }
      break;
    case 词种::OP_AMP: 位与(1, 1, 3); break;
    case 词种::OP_PIPE: 位或(1, 1, 3); break;
    default: 位异或(1, 1, 3); break;
  }
  移64(0, 1);
}

// ---------------------------------------------------------------- floats

void 原生a64后端::数值到浮点(int n) {
  标签 F = 新标号("数浮");
  标签 E = 新标号("数结");
  比较立即(0, 6);
  条件跳(EQ, F);
  检查整数();
  整数转浮点(n, 1);
  跳(E);
  落标(F);
  浮点入(n, 1);
  落标(E);
}

void 原生a64后端::浮点结值(int n) {
  浮点出(1, n);
  移64(0, 6);
}

void 原生a64后端::生成浮点二元(char 运算) {
  数值到浮点(0);
  移寄存器(10, 2);
  移寄存器(11, 3);
  移寄存器(0, 10);
  移寄存器(1, 11);
  数值到浮点(1);
  if (运算 == '/') {
    移64(9, 0);
    浮点入(2, 9);
    浮点比较(1, 2);
    条件跳(EQ, "rt除零");
  }
  浮点加减乘除(std::string_view(&运算, 1), 0, 0, 1);
  浮点结值(0);
}

void 原生a64后端::生成浮点比较(词种 op) {
  数值到浮点(0);
  移寄存器(10, 2);
  移寄存器(11, 3);
  移寄存器(0, 10);
  移寄存器(1, 11);
  数值到浮点(1);
  发浮点比较值(op);
}

// d0 op d1 as a bool in x0:x1.
void 原生a64后端::发浮点比较值(词种 op) {
  浮点比较(0, 1);
  // MI and LS, not LT and LE: an unordered pair (a NaN) makes every ordering false.
  int c = NE;
  switch (op) {
    case 词种::OP_LT: c = MI; break;
    case 词种::OP_LE: c = LS; break;
    case 词种::OP_GT: c = GT; break;
    case 词种::OP_GE: c = GE; break;
    case 词种::OP_EQ: c = EQ; break;
    default: break;
  }
  条件设(9, c);
  移64(0, 2);
  移寄存器(1, 9);
}

// ---------------------------------------------------------------- condition leaves

std::optional<int64_t> 原生a64后端::立即比数(const 节点* 右) const {
  const int64_t v = 整规则::非负立即(右);
  if (v >= 0 && v <= 4095) return v;
  return std::nullopt;
}

void 原生a64后端::载比立即跳(词种 op, int64_t v, 标签 L, bool 真) {
  比较立即(1, v);
  int c = a64条件码(op);
  if (!真) c = 反条件(c);
  条件跳(c, L);
}

void 原生a64后端::载比副载跳(词种 op, 标签 L, bool 真) {
  比较(1, 3);
  int c = a64条件码(op);
  if (!真) c = 反条件(c);
  条件跳(c, L);
}

void 原生a64后端::真值跳(bool 静布尔, 标签 L, bool 真) {
  if (静布尔) {
    测试(1);
  } else {
    调用("rt真值");
    测试(0);
  }
  条件跳(真 ? NE : EQ, L);
}

}  // namespace a64
