// Conditional jumps over condition trees: && || and ! are walked on an
// explicit work stack, a leaf is an integer compare-and-branch or a truth test.
#pragma once
#include <utility>
#include <vector>

#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/int_rules.h"
#include "middle/type_check.h"

namespace 生成 {

// A comparison of two statically integer operands jumps on the payloads; the
// right operand is an immediate when the target's compare takes it (a target
// with 比较左立即换 also swaps an immediate left operand to the right).
template <class 后端>
void 生成器<后端>::发条件叶(const 节点* n, 标签 L, bool 真) {
  后端& B = 后();
  if (n->种 == 节点种::BIN) {
    auto* b = n->as<二元节点>();
    if (整规则::整比较(b->op) && 静整(b->cond) && 静整(b->init)) {
      const 节点* 左 = b->cond;
      const 节点* 右 = b->init;
      词种 op = b->op;
      if (后端::比较左立即换 && 整规则::立即整(左) && !整规则::立即整(右)) {
        std::swap(左, 右);
        op = 整规则::交换运算(b->op);
      }
      B.生成值(左);
      if (const auto v = B.立即比数(右)) {
        B.载比立即跳(op, *v, L, 真);
        return;
      }
      B.压值();
      B.生成值(右);
      B.载入副载();
      B.弹值();
      B.载比副载跳(op, L, 真);
      return;
    }
    if (整规则::整比较(b->op) && 静浮(b->cond) && 静浮(b->init)) {
      // two floats: the comparison's bool without tag tests
      if (!运行时模块中()) 类型检查::检查二元(B.检查环境(), b);
      if (浮树需(b->cond) > 0 && 浮树需(b->init) > 0 && 浮树需(b->init) < 浮树寄存器数) {
        发浮树(b->cond, 0);
        发浮树(b->init, 1);
        B.发浮点比较值(b->op);
        return B.真值跳(true, L, 真);
      }
      B.生成值(b->cond);
      if (简单操作数(b->init)) {
        生成副对(b->init);
      } else {
        B.压值();
        B.生成值(b->init);
        B.值入副对();
        B.弹值();
      }
      B.发浮点快算(b->op);
      return B.真值跳(true, L, 真);
    }
    if (整规则::整比较(b->op)) return 发比较叶(b, L, 真);
  }
  B.生成值(n);
  B.真值跳(整规则::静布尔(n), L, 真);
}

// A comparison whose operands are not known to be integers: two integers
// compare and branch on their payloads; any other pair makes the bool of
// the full comparison and branches on it.
template <class 后端>
void 生成器<后端>::发比较叶(const 二元节点* b, 标签 L, bool 真) {
  后端& B = 后();
  if (!运行时模块中()) 类型检查::检查二元(B.检查环境(), b);
  B.生成值(b->cond);
  if (简单操作数(b->init)) {
    生成副对(b->init);
  } else {
    B.压值();
    B.生成值(b->init);
    B.值入副对();
    B.弹值();
  }
  // a float literal on the right: no integer pair to test for
  if (b->init->种 == 节点种::FLT) {
    发二元值试(b->op, b->行, b->init, true);
    return B.真值跳(true, L, 真);
  }
  标签 慢 = B.新标号("比慢"), 过 = B.新标号("比过");
  B.标不等跳(生成abi::标_整数, 慢);
  if (b->init->种 != 节点种::INT) B.副标不等跳(生成abi::标_整数, 慢);
  B.载比副载跳(b->op, L, 真);
  auto 慢路 = [this, b, L, 真, 慢, 过] {
    后端& B = 后();
    B.落标(慢);
    发二元值试(b->op, b->行, b->init, true);
    B.真值跳(true, L, 真);
  };
  if (冷开) {
    // inside a body the slow path goes after it and comes back here
    B.落标(过);
    延后([this, 慢路, 过] {
      慢路();
      后().发跳(过);
    });
    return;
  }
  B.发跳(过);
  慢路();
  B.落标(过);
}

template <class 后端>
void 生成器<后端>::生成条件跳(const 节点* n, 标签 L, bool 真) {
  auto 是树 = [](const 节点* x) {
    if (x->种 == 节点种::NOT) return true;
    if (x->种 != 节点种::BIN) return false;
    词种 op = x->as<二元节点>()->op;
    return op == 词种::OP_ANDAND || op == 词种::OP_OROR;
  };
  if (!是树(n)) return 发条件叶(n, L, 真);
  struct 项 {
    const 节点* 节;  // null: place 标
    标签 标;
    bool 真;
  };
  std::vector<项> 栈{{n, L, 真}};
  while (!栈.empty()) {
    项 e = 栈.back();
    栈.pop_back();
    if (!e.节) {
      后().落标(e.标);
      continue;
    }
    if (e.节->种 == 节点种::NOT) {
      栈.push_back({e.节->template as<一元节点>()->init, e.标, !e.真});
      continue;
    }
    if (是树(e.节)) {
      auto* b = e.节->template as<二元节点>();
      const bool 与 = b->op == 词种::OP_ANDAND;
      if (与 == e.真) {
        标签 K = 后().新标号("条过");
        栈.push_back({nullptr, K, false});
        栈.push_back({b->init, e.标, e.真});
        栈.push_back({b->cond, K, !e.真});
      } else {
        栈.push_back({b->init, e.标, e.真});
        栈.push_back({b->cond, e.标, e.真});
      }
      continue;
    }
    发条件叶(e.节, e.标, e.真);
  }
}

}  // namespace 生成

#define TOVIK_GEN_NUMERIC(B)                                          \
  template void 生成::生成器<B>::发条件叶(const 节点*, 标签, bool); \
  template void 生成::生成器<B>::生成条件跳(const 节点*, 标签, bool); \
  template void 生成::生成器<B>::发比较叶(const 二元节点*, 标签, bool);
