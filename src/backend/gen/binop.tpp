// Binary operators: the tree walk over an explicit work stack, the operator
// lowering on the pair and the second pair, addition, equality and && / ||.
#pragma once
#include <utility>
#include <vector>

#include "backend/gen/generator.h"
#include "middle/int_rules.h"
#include "middle/type_check.h"

namespace 生成 {

// A string that a + yields is a new record nobody else has seen yet, so the
// next + of the same expression may extend it in place (strings area).
inline bool 左为新串(const 节点* n) {
  return n->种 == 节点种::BIN && n->as<二元节点>()->op == 词种::OP_PLUS;
}

// Constant integer operands fold; statically integer operands take the fast
// integer form (with an immediate right operand when it is one); anything
// else is evaluated left then right and lowered by 发二元值.
template <class 后端>
void 生成器<后端>::生成二元(const 二元节点* 根) {
  后端& B = 后();
  if (根->op == 词种::OP_ANDAND) return 生成逻辑(根, true);
  if (根->op == 词种::OP_OROR) return 生成逻辑(根, false);
  struct 项 {
    const 节点* 节;
    int 态 = 0;
    词种 运 = 词种::EOF_;
    int64_t 立 = 0;
    bool 快 = false;
  };
  std::vector<项> 栈;
  栈.push_back({根});
  while (!栈.empty()) {
    项& E = 栈.back();
    const 节点* n = E.节;
    switch (E.态) {
      case 0: {
        const bool 展开 = n->种 == 节点种::BIN && n->template as<二元节点>()->op != 词种::OP_ANDAND &&
                          n->template as<二元节点>()->op != 词种::OP_OROR;
        if (!展开) {
          B.生成值(n);
          栈.pop_back();
          break;
        }
        auto* b = n->template as<二元节点>();
        const 词种 运 = b->op;
        if (!运行时模块中()) 类型检查::检查二元(B.检查环境(), b);
        auto l = 整规则::字面整(b->cond), r = 整规则::字面整(b->init);
        if (l && r) {
          if (auto v = 整规则::折叠整(运, *l, *r)) {
            B.发整常量(*v);
            栈.pop_back();
            break;
          }
        }
        const bool 快 = 整规则::整快运算(运) && 静整(b->cond) && 静整(b->init);
        if (快 && 整规则::立即整(b->init)) {
          E.态 = 3;
          E.运 = 运;
          E.立 = *整规则::字面整(b->init);
          栈.push_back({b->cond});
          break;
        }
        if (后端::快运算左立即换 && 快 && 整规则::立即整(b->cond) && 整规则::交换运算(运) != 词种::EOF_) {
          E.态 = 3;
          E.运 = 整规则::交换运算(运);
          E.立 = *整规则::字面整(b->cond);
          栈.push_back({b->init});
          break;
        }
        E.快 = 快;
        E.态 = 1;
        栈.push_back({b->cond});
        break;
      }
      case 1:
        B.压值();
        E.态 = 2;
        栈.push_back({n->template as<二元节点>()->init});
        break;
      case 3:
        B.发整运算立即(E.运, E.立);
        栈.pop_back();
        break;
      default: {
        B.值入副对();
        B.弹值();
        auto* b = n->template as<二元节点>();
        if (E.快) B.发整运算(b->op);
        else if (b->op == 词种::OP_PLUS) 生成加法(左为新串(b->cond));
        else 发二元值(b->op, b->行);
        栈.pop_back();
        break;
      }
    }
  }
}

// The left operand in the pair, the right one in the second pair.
template <class 后端>
void 生成器<后端>::发二元值(词种 op, int64_t 行) {
  后端& B = 后();
  if (op == 词种::OP_EQ || op == 词种::OP_NE) return 生成相等(op);
  if (op == 词种::OP_PLUS) return 生成加法();
  if (op == 词种::OP_SLASH) return B.生成浮点二元('/');
  标签 浮 = B.新标号("二元浮");
  标签 结 = B.新标号("二元结");
  B.标等跳(6, 浮);
  B.副标等跳(6, 浮);
  const bool 关系 = op == 词种::OP_LT || op == 词种::OP_LE || op == 词种::OP_GT || op == 词种::OP_GE;
  if (关系) {
    // Two strings: their order from 原生_串比 (-1, 0, 1), then compared with 0.
    标签 整 = B.新标号("比较整");
    B.标不等跳(3, 整);
    B.副标不等跳(3, 整);
    B.发串比();
    B.落标(整);
  }
  B.检查整数();
  B.副标不等跳(1, "rt类型错");
  switch (op) {
    case 词种::OP_MINUS:
    case 词种::OP_STAR: B.发整慢算(op); break;
    case 词种::OP_PERCENT: B.发整取模(); break;
    case 词种::OP_AMP:
    case 词种::OP_PIPE:
    case 词种::OP_CARET:
    case 词种::OP_LT:
    case 词种::OP_LE:
    case 词种::OP_GT:
    case 词种::OP_GE: B.发整运算(op); break;
    case 词种::OP_SHL:
    case 词种::OP_SHR: B.发整移位(op, 结); break;
    default: 报错(行, 后端::不支持运算符文本(种名(op)));
  }
  B.发跳(结);
  B.落标(浮);
  switch (op) {
    case 词种::OP_MINUS: B.生成浮点二元('-'); break;
    case 词种::OP_STAR: B.生成浮点二元('*'); break;
    case 词种::OP_LT: case 词种::OP_LE: case 词种::OP_GT: case 词种::OP_GE: B.生成浮点比较(op); break;
    default: B.发跳("rt类型错"); break;
  }
  B.落标(结);
}

template <class 后端>
void 生成器<后端>::生成逻辑(const 二元节点* n, bool 与) {
  后端& B = 后();
  标签 短 = B.新标号("逻辑短");
  标签 结 = B.新标号("逻辑结");
  生成条件跳(n, 短, !与);
  B.值置布尔(与);
  B.发跳(结);
  B.落标(短);
  B.值置布尔(!与);
  B.落标(结);
}

// Arrays concatenate, a string on either side concatenates as text, numbers add.
template <class 后端>
void 生成器<后端>::生成加法(bool 左新) {
  后端& B = 后();
  标签 非数组 = B.新标号("加非数组");
  标签 结 = B.新标号("加结");
  B.标不等跳(4, 非数组);
  B.副标不等跳(4, "rt类型错");
  B.发四字调用("原生_数组连接");
  B.值置标(4);
  B.发跳(结);
  B.落标(非数组);
  标签 串拼 = B.新标号("加串拼");
  标签 数值 = B.新标号("加数值");
  B.标等跳(3, 串拼);
  B.副标等跳(3, 串拼);
  B.发跳(数值);
  B.落标(串拼);
  标签 串转 = B.新标号("加串转");
  B.标不等跳(3, 串转);
  B.副标不等跳(3, 串转);
  B.发串串连接(左新 ? "原生_串续接" : "原生_串连接");
  B.发跳(结);
  B.落标(串转);
  B.发四字调用("原生_串加");
  B.发跳(结);
  B.落标(数值);
  标签 浮 = B.新标号("加浮");
  B.标等跳(6, 浮);
  B.副标等跳(6, 浮);
  B.检查整数();
  B.副标不等跳(1, "rt类型错");
  B.发整慢算(词种::OP_PLUS);
  B.发跳(结);
  B.落标(浮);
  B.生成浮点二元('+');
  B.落标(结);
}

// == and !=: an integer and a float compare as numbers, other mixed tags are
// unequal; strings by content, arrays and dictionaries deeply, the rest by
// payload word.
template <class 后端>
void 生成器<后端>::生成相等(词种 op) {
  后端& B = 后();
  const bool 等 = op == 词种::OP_EQ;
  标签 串 = B.新标号("等串"), 比 = B.新标号("等比"), 结 = B.新标号("等结"), 浮 = B.新标号("等浮");
  标签 同 = B.新标号("等同"), 混右 = B.新标号("等混右");
  标签 深 = B.新标号("等深");
  B.标同跳(同);
  标签 不等 = B.新标号("等不等");
  B.标等跳(1, 混右);
  B.标等跳(6, 混右);
  B.发跳(不等);
  B.落标(混右);
  B.副标等跳(1, 浮);
  B.副标等跳(6, 浮);
  B.发跳(不等);
  B.落标(同);
  const std::pair<int, 标签> 表[] = {{6, 浮}, {1, 比}, {2, 比}, {3, 串}, {4, 深},
                                     {5, 深}, {7, 比}, {8, 比}, {9, 比}, {10, 比}};
  for (auto [k, t] : 表) B.标等跳(k, t);
  B.发跳("rt类型错");
  B.落标(浮);
  B.生成浮点比较(op);
  B.发跳(结);
  B.落标(串);
  B.发串相等(等);
  B.发跳(结);
  B.落标(深);
  B.发深等(等);
  B.发跳(结);
  B.落标(比);
  B.发整运算(op);
  B.发跳(结);
  B.落标(不等);
  B.值置布尔(!等);
  B.落标(结);
}

}  // namespace 生成

#define TOVIK_GEN_BINOP(B)                                        \
  template void 生成::生成器<B>::生成二元(const 二元节点*);       \
  template void 生成::生成器<B>::发二元值(词种, int64_t);         \
  template void 生成::生成器<B>::生成逻辑(const 二元节点*, bool); \
  template void 生成::生成器<B>::生成加法(bool);                  \
  template void 生成::生成器<B>::生成相等(词种);
