// Binary operators: the tree walk over an explicit stack, the operator code
// on operands in rax:rdx and rcx:r8, addition, equality and && / ||.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/messages.h"

namespace x86 {

namespace {
// Modules for which this holds skip the type check and the overflow jumps below, so their +, - and
// * wrap. A null module counts as ordinary code.
bool 在运行时模块(const 载入模块* m) { return m && m->名 == "#原生运行时"; }
}  // namespace

// Each stack entry moves through 态: 0 on first visit, 1 once the left value is ready, 2 once the
// right one is; 3 replaces 1 and 2 when one side is an immediate. A long chain such as a + b + c +
// ... therefore grows 栈 and not the native call stack.
void 原生x86后端::生成二元(const 二元节点* 根) {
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
    // E points into 栈, and push_back may move the elements. Every write to E must therefore come
    // before the push.
    项& E = 栈.back();
    const 节点* n = E.节;
    switch (E.态) {
      case 0: {
        // Nested && and || are treated as leaves, because their right side may only run depending
        // on the left one.
        bool 展开 = n->种 == 节点种::BIN && n->as<二元节点>()->op != 词种::OP_ANDAND &&
                    n->as<二元节点>()->op != 词种::OP_OROR;
        if (!展开) {
          生成值(n);
          栈.pop_back();
          break;
        }
        auto* b = n->as<二元节点>();
        词种 运 = b->op;
        if (!在运行时模块(当前模块)) 类型检查::检查二元(检查环境(), b);
        auto l = 整规则::字面整(b->cond), r = 整规则::字面整(b->init);
        if (l && r) {
          // An empty result means the operation could not be folded, and ordinary code is emitted
          // instead.
          if (auto v = 整规则::折叠整(运, *l, *r)) {
            发整常量(*v);
            栈.pop_back();
            break;
          }
        }
        bool 快 = 整规则::整快运算(运) && 静整(b->cond) && 静整(b->init);
        if (快 && 整规则::立即整(b->init)) {
          E.态 = 3;
          E.运 = 运;
          E.立 = *整规则::字面整(b->init);
          栈.push_back({b->cond});
          break;
        }
        // With the literal on the left, only the right side is evaluated and the operator is
        // replaced by its mirrored form, as 5 + x can be computed as x + 5. EOF_ means there is no
        // such form.
        if (快 && 整规则::立即整(b->cond) && 整规则::交换运算(运) != 词种::EOF_) {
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
      case 1: {
        // Evaluating the right side may overwrite rax and rdx, so the left pair waits on the
        // machine stack.
        压值();
        E.态 = 2;
        const 节点* 右 = n->as<二元节点>()->init;
        栈.push_back({右});
        break;
      }
      case 3:
        发整运算(E.运, true, E.立);
        栈.pop_back();
        break;
      case 2: {
        // The right pair must leave rax:rdx before 弹值 loads the left pair there.
        指令_寄存器(rcx, rax);
        指令_寄存器(r8, rdx);
        弹值();
        auto* b = n->as<二元节点>();
        if (E.快) 发整运算(b->op, false, 0);
        else 发二元值(b->op, b->行);
        栈.pop_back();
        break;
      }
    }
  }
}

// Takes tag and payload pairs in rax:rdx and rcx:r8. If either tag is 6 the code goes to the float
// branch; otherwise both must be integers (tag 1), except that two strings (tag 3) can be ordered.
void 原生x86后端::发二元值(词种 op, int64_t 行) {
  if (op == 词种::OP_EQ || op == 词种::OP_NE) return 生成相等(op);
  if (op == 词种::OP_PLUS) return 生成加法();
  if (op == 词种::OP_SLASH) return 生成浮点二元('/');
  标签 F = 新标号("二元浮");
  标签 E = 新标号("二元结");
  指令_比32(rax, 6);
  指令_条件跳(条件_等, F);
  指令_比32(rcx, 6);
  指令_条件跳(条件_等, F);
  const bool 关系 = op == 词种::OP_LT || op == 词种::OP_LE || op == 词种::OP_GT || op == 词种::OP_GE;
  if (关系) {
    标签 K = 新标号("比较整");
    指令_比32(rax, 3);
    指令_条件跳(条件_不等, K);
    指令_比32(rcx, 3);
    指令_条件跳(条件_不等, K);
    指令_减栈(32);
    指令_入栈槽(0, rax);
    指令_入栈槽(8, rdx);
    指令_寄存器(rax, rcx);
    指令_入栈槽(16, rax);
    指令_寄存器(rdx, r8);
    指令_入栈槽(24, rdx);
    指令_调用(运行时标("原生_串比"));
    指令_加栈(32);
    // The helper's result is now compared with the integer 0 by the shared integer code, so <
    // holds when it returned a negative number.
    指令_移32(rcx, 1);
    指令_移32(r8, 0);
    落标(K);
  }
  检查整数();
  指令_比32(rcx, 1);
  指令_条件跳(条件_不等, "rt类型错");
  switch (op) {
    case 词种::OP_MINUS:
    case 词种::OP_STAR:
      if (op == 词种::OP_MINUS) 发3(0xC2294C);  // sub rdx, r8
      else 发4(0xD0AF0F49);                     // imul rdx, r8
      if (!在运行时模块(当前模块)) 指令_条件跳(条件_溢出, "rt溢出");
      指令_移32(rax, 1);
      break;
    case 词种::OP_PERCENT: {
      发3(0xC0854D);  // test r8, r8
      指令_条件跳(条件_等, "rt模零");
      标签 常 = 新标号("模常");
      标签 结 = 新标号("模结");
      // idiv faults on the smallest 64-bit integer divided by -1. Any remainder by -1 is 0, so
      // that divisor skips the division.
      发4(0xFFF88349);  // cmp r8, -1
      指令_条件跳(条件_不等, 常);
      发2(0xD231);  // xor edx, edx
      指令_跳(结);
      落标(常);
      // cqo overwrites rdx with the sign of rax, so the dividend moves first. The remainder lands
      // in rdx with the dividend's sign: -7 % 3 gives -1.
      发3(0xD08948);  // mov rax, rdx
      发2(0x9948);    // cqo
      发3(0xF8F749);  // idiv r8
      落标(结);
      指令_移32(rax, 1);
      break;
    }
    case 词种::OP_AMP: 发3(0xC2214C); 指令_移32(rax, 1); break;
    case 词种::OP_PIPE: 发3(0xC2094C); 指令_移32(rax, 1); break;
    case 词种::OP_CARET: 发3(0xC2314C); 指令_移32(rax, 1); break;
    case 词种::OP_SHL:
    case 词种::OP_SHR: {
      标签 L = 新标号("移位越界");
      // The unsigned comparison rejects negative counts too, since -1 reads as the largest value.
      // Only 0 to 63 pass.
      发4(0x3FF88349);  // cmp r8, 63
      指令_条件跳(条件_高于, L);
      发3(0xC1894C);  // mov rcx, r8
      // The choice is shl or sar by cl; the right shift keeps the sign, so -8 >> 1 is -4.
      发3(op == 词种::OP_SHL ? 0xE2D348 : 0xFAD348);
      指令_移32(rax, 1);
      指令_跳(E);
      落标(L);
      指令_减栈(16);
      指令_移32(rax, 1);
      指令_入栈槽(0, rax);
      指令_入栈槽(8, r8);
      指令_调用(运行时标("原生_移位次数错"));
      指令_加栈(16);
      break;
    }
    case 词种::OP_LT:
    case 词种::OP_LE:
    case 词种::OP_GT:
    case 词种::OP_GE:
      发3(0xC2394C);  // cmp rdx, r8
      // Builds setcc al from the condition code: code 12, signed less, gives the bytes 0F 9C C0.
      // The next instruction widens al into edx.
      发3(0xC0000F | (0x90 + 整条件码(种名(op))) << 8);
      发3(0xD0B60F);
      指令_移32(rax, 2);
      break;
    default:
      报错(行, 生成消息::不支持运算符(种名(op)));
  }
  指令_跳(E);
  落标(F);
  switch (op) {
    case 词种::OP_MINUS: 生成浮点二元('-'); break;
    case 词种::OP_STAR: 生成浮点二元('*'); break;
    case 词种::OP_LT: case 词种::OP_LE: case 词种::OP_GT: case 词种::OP_GE: 生成浮点比较(op); break;
    default: 指令_跳("rt类型错"); break;
  }
  落标(E);
}

// Control reaches 短 as soon as the result is settled: false for &&, true for ||. Falling through
// gives the opposite value, and both paths produce a boolean (tag 2).
void 原生x86后端::生成逻辑(const 二元节点* n, bool 与) {
  标签 短 = 新标号("逻辑短");
  标签 结 = 新标号("逻辑结");
  生成条件跳(n, 短, !与);
  指令_移32(rax, 2);
  指令_移32(rdx, 与 ? 1 : 0);
  指令_跳(结);
  落标(短);
  指令_移32(rax, 2);
  指令_移32(rdx, 与 ? 0 : 1);
  落标(结);
}

void 原生x86后端::生成加法() {
  标签 非数组 = 新标号("加非数组");
  标签 结 = 新标号("加结");
  // Passes both tags and both payloads as four separate integers, each with tag 1 in front. rax is
  // reused for that tag, so the left tag has to be stored first.
  auto 四整参调用 = [&](std::string_view 函数) {
    指令_减栈(64);
    指令_入栈槽(8, rax);
    指令_入栈槽(24, rdx);
    指令_入栈槽(40, rcx);
    指令_入栈槽(56, r8);
    指令_移32(rax, 1);
    指令_入栈槽(0, rax);
    指令_入栈槽(16, rax);
    指令_入栈槽(32, rax);
    指令_入栈槽(48, rax);
    指令_调用(运行时标(函数));
    指令_加栈(64);
  };
  指令_比32(rax, 4);
  指令_条件跳(条件_不等, 非数组);
  指令_比32(rcx, 4);
  指令_条件跳(条件_不等, "rt类型错");
  四整参调用("原生_数组连接");
  指令_移32(rax, 4);
  指令_跳(结);
  落标(非数组);
  标签 串拼 = 新标号("加串拼");
  标签 数值 = 新标号("加数值");
  // One string operand is enough to choose concatenation; the helper receives the other side's tag
  // and can tell what it is.
  指令_比32(rax, 3);
  指令_条件跳(条件_等, 串拼);
  指令_比32(rcx, 3);
  指令_条件跳(条件_等, 串拼);
  指令_跳(数值);
  落标(串拼);
  四整参调用("原生_串加");
  指令_跳(结);
  落标(数值);
  标签 浮 = 新标号("加浮");
  指令_比32(rax, 6);
  指令_条件跳(条件_等, 浮);
  指令_比32(rcx, 6);
  指令_条件跳(条件_等, 浮);
  检查整数();
  指令_比32(rcx, 1);
  指令_条件跳(条件_不等, "rt类型错");
  发3(0xC2014C);  // add rdx, r8
  if (!在运行时模块(当前模块)) 指令_条件跳(条件_溢出, "rt溢出");
  指令_移32(rax, 1);
  指令_跳(结);
  落标(浮);
  生成浮点二元('+');
  落标(结);
}

// Different tags compare as unequal without an error, so 1 == "1" is false. The exception is an
// integer against a float, which is compared numerically.
void 原生x86后端::生成相等(词种 op) {
  const bool 等 = op == 词种::OP_EQ;
  标签 串 = 新标号("等串"), 比 = 新标号("等比"), 结 = 新标号("等结"), 浮 = 新标号("等浮");
  标签 同 = 新标号("等同"), 混右 = 新标号("等混右"), 深 = 新标号("等深");
  发2(0xC839);  // cmp eax, ecx
  指令_条件跳(条件_等, 同);
  标签 不等 = 新标号("等不等");
  指令_比32(rax, 1);
  指令_条件跳(条件_等, 混右);
  指令_比32(rax, 6);
  指令_条件跳(条件_等, 混右);
  指令_跳(不等);
  落标(混右);
  指令_比32(rcx, 1);
  指令_条件跳(条件_等, 浮);
  指令_比32(rcx, 6);
  指令_条件跳(条件_等, 浮);
  指令_跳(不等);
  落标(同);
  // Strings compare by content, tags 4 and 5 through 原生_深等, and floats numerically; the other
  // listed tags compare the payload word alone. Two function values (tag 7) are thus equal only if
  // they share one record.
  const std::pair<int, 标签> 表[] = {{6, 浮}, {1, 比}, {2, 比}, {3, 串}, {4, 深},
                                     {5, 深}, {7, 比}, {8, 比}, {9, 比}, {10, 比}};
  for (auto [k, t] : 表) {
    指令_比32(rax, k);
    指令_条件跳(条件_等, t);
  }
  指令_跳("rt类型错");
  落标(浮);
  生成浮点比较(op);
  指令_跳(结);
  落标(串);
  指令_减栈(32);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_移32(rax, 1);
  指令_入栈槽(16, rax);
  指令_入栈槽(24, r8);
  指令_调用(运行时标("原生_串相等"));
  指令_加栈(32);
  if (!等) 发3(0x01F283);  // xor edx, 1
  指令_跳(结);
  落标(深);
  指令_减栈(80);
  // rax is stored before it is reused to carry the right tag and then the integer tag of all five
  // arguments.
  指令_入栈槽(8, rax);
  指令_入栈槽(24, rdx);
  指令_寄存器(rax, rcx);
  指令_入栈槽(40, rax);
  指令_入栈槽(56, r8);
  指令_移32(rax, 1);
  for (int o : {0, 16, 32, 48, 64}) 指令_入栈槽(o, rax);
  指令_移32(rdx, 0);
  指令_入栈槽(72, rdx);
  指令_调用(运行时标("原生_深等"));
  指令_加栈(80);
  if (!等) 发3(0x01F283);
  指令_跳(结);
  落标(比);
  发3(0xC2394C);  // cmp rdx, r8
  发3(等 ? 0xC0940F : 0xC0950F);
  发3(0xD0B60F);
  指令_移32(rax, 2);
  指令_跳(结);
  落标(不等);
  指令_移32(rax, 2);
  指令_移32(rdx, 等 ? 0 : 1);
  落标(结);
}

}  // namespace x86
