/*
 * Answers compile-time questions about expressions: what class an operator belongs to, what a
 * constant operation yields, and whether a node must give an integer or a bool. The static tests
 * build on the operator classes and the builtin list, and 静整 also depends on the set of integer
 * names its caller passes in. Folding and condition evaluation have an explicit undecided result,
 * which tells the caller nothing about the value. Apart from the constant builtin list nothing is
 * kept between calls.
 */
#include "middle/int_rules.h"

#include <charconv>
#include <limits>
#include <vector>

namespace 整规则 {

namespace {
constexpr int64_t 最小 = std::numeric_limits<int64_t>::min();
constexpr int64_t 最大 = std::numeric_limits<int64_t>::max();
}  // namespace

int64_t 整值(std::string_view s) {
  int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // Text that is not a number to its last character, or that does not fit 64 bits, gives 0, the
  // same as a literal 0.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return 0;
  return v;
}

std::optional<int64_t> 字面整(const 节点* n) {
  if (!n || n->种 != 节点种::INT) return std::nullopt;
  return 整值(n->as<字面节点>()->值);
}

int64_t 非负立即(const 节点* n) {
  auto v = 字面整(n);
  // -1 cannot be confused with a value, since accepted values start at 0.
  return v && *v >= 0 && *v <= 0x7FFFFFFF ? *v : -1;
}

bool 立即整(const 节点* n) {
  auto v = 字面整(n);
  return v && *v >= -2147483648LL && *v <= 2147483647LL;
}

bool 整比较(词种 op) {
  return op == 词种::OP_LT || op == 词种::OP_LE || op == 词种::OP_GT || op == 词种::OP_GE || op == 词种::OP_EQ ||
         op == 词种::OP_NE;
}

bool 整快运算(词种 op) {
  return op == 词种::OP_PLUS || op == 词种::OP_MINUS || op == 词种::OP_STAR || op == 词种::OP_AMP ||
         op == 词种::OP_PIPE || op == 词种::OP_CARET || 整比较(op);
}

bool 恒整运算(词种 op) {
  return op == 词种::OP_AMP || op == 词种::OP_PIPE || op == 词种::OP_CARET || op == 词种::OP_SHL ||
         op == 词种::OP_SHR || op == 词种::OP_PERCENT;
}

bool 同整运算(词种 op) { return op == 词种::OP_PLUS || op == 词种::OP_MINUS || op == 词种::OP_STAR; }

bool 浮快运算(词种 op) { return 同整运算(op) || op == 词种::OP_SLASH || 整比较(op); }

// Mirrors a comparison so that 3 < x can be treated as x > 3; operators such as - and << depend on
// operand order and give EOF_.
词种 交换运算(词种 op) {
  switch (op) {
    case 词种::OP_PLUS: case 词种::OP_STAR: case 词种::OP_AMP: case 词种::OP_PIPE: case 词种::OP_CARET:
    case 词种::OP_EQ: case 词种::OP_NE:
      return op;
    case 词种::OP_LT: return 词种::OP_GT;
    case 词种::OP_GT: return 词种::OP_LT;
    case 词种::OP_LE: return 词种::OP_GE;
    case 词种::OP_GE: return 词种::OP_LE;
    default: return 词种::EOF_;
  }
}

词种 复合运算(词种 op) {
  switch (op) {
    case 词种::OP_PLUSEQ: return 词种::OP_PLUS;
    case 词种::OP_MINUSEQ: return 词种::OP_MINUS;
    case 词种::OP_STAREQ: return 词种::OP_STAR;
    case 词种::OP_SLASHEQ: return 词种::OP_SLASH;
    case 词种::OP_PERCENTEQ: return 词种::OP_PERCENT;
    case 词种::OP_ANDEQ: return 词种::OP_AMP;
    case 词种::OP_OREQ: return 词种::OP_PIPE;
    case 词种::OP_XOREQ: return 词种::OP_CARET;
    case 词种::OP_SHLEQ: return 词种::OP_SHL;
    case 词种::OP_SHREQ: return 词种::OP_SHR;
    default: return 词种::EOF_;
  }
}

bool 整数内置(std::string_view 名) {
  static const std::unordered_set<std::string_view> s = {
      "原读64", "原读8", "原无符号右移", "原无符号除", "原无符号余", "原乘低64", "原乘高64", "原加", "原减",
      "原乘", "原载荷", "原原子读64", "长度", "转整数", "原全局基", "原分配", "原线程取", "原栈指针",
      "原帧指针", "原原子交换64", "原比较交换64", "原函数地址", "原原子加64", "原系统", "原Win"};
  return s.count(名) != 0;
}

std::optional<int64_t> 折叠整(词种 op, int64_t a, int64_t b) {
  switch (op) {
    case 词种::OP_AMP: return a & b;
    case 词种::OP_PIPE: return a | b;
    case 词种::OP_CARET: return a ^ b;
    case 词种::OP_PLUS:
      // Tested before adding because signed overflow is undefined in C++: with b = 1, only a = 最大
      // exceeds 最大 - 1 and is refused.
      if ((b > 0 && a > 最大 - b) || (b < 0 && a < 最小 - b)) return std::nullopt;
      return a + b;
    case 词种::OP_MINUS:
      if ((b > 0 && a < 最小 + b) || (b < 0 && a > 最大 + b)) return std::nullopt;
      return a - b;
    case 词种::OP_STAR: {
      if (a == 0 || b == 0) return 0;
      // The magnitude of 最小 does not fit int64_t, so both operands are checked for it before the
      // negations below.
      if (a == 最小) return b == 1 ? std::optional<int64_t>(a) : std::nullopt;
      if (b == 最小) return a == 1 ? std::optional<int64_t>(b) : std::nullopt;
      uint64_t x = static_cast<uint64_t>(a < 0 ? -a : a), y = static_cast<uint64_t>(b < 0 ? -b : b);
      // L is the largest magnitude the product may have: 2^63 - 1 for equal signs, 2^63 for
      // different ones.
      uint64_t L = (a < 0) == (b < 0) ? static_cast<uint64_t>(最大) : (uint64_t(1) << 63);
      uint64_t q = L / y;
      // The product fits when x <= L / y. For -2^62 * 2 the quotient is 2^62, x equals it, and the
      // result is 最小. The sign test skips y = 1 with L = 2^63, where any x fits.
      if (static_cast<int64_t>(q) >= 0 && x > q) return std::nullopt;
      return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    }
    case 词种::OP_PERCENT:
      if (b == 0) return std::nullopt;
      // The remainder is 0 for every a, but 最小 % -1 overflows in C++, so it is never computed.
      if (b == -1) return 0;
      return a % b;
    case 词种::OP_SHL:
      // Shifting a 64-bit value by a count outside 0..63 is undefined in C++, so such shifts are
      // not folded.
      if (b < 0 || b > 63) return std::nullopt;
      return static_cast<int64_t>(static_cast<uint64_t>(a) << b);
    case 词种::OP_SHR:
      if (b < 0 || b > 63) return std::nullopt;
      return a >> b;
    default: return std::nullopt;
  }
}

bool 静整(const 节点* n, const 整名表& 整名) {
  std::vector<const 节点*> 栈{n};
  // Running out of budget answers false, meaning not proven, so a very long chain is merely
  // treated as a general value.
  int 预算 = 64;
  while (!栈.empty()) {
    const 节点* x = 栈.back();
    栈.pop_back();
    if (预算-- <= 0 || !x) return false;
    switch (x->种) {
      case 节点种::INT: break;
      case 节点种::IDENT:
        if (!整名.count(std::string(x->as<字面节点>()->值))) return false;
        break;
      case 节点种::BIN: {
        auto* b = x->as<二元节点>();
        // The operands are not examined, because these operators give an integer whenever they
        // give a value.
        if (恒整运算(b->op)) break;
        if (!同整运算(b->op)) return false;
        栈.push_back(b->init);
        栈.push_back(b->cond);
        break;
      }
      case 节点种::NEG: 栈.push_back(x->as<一元节点>()->init); break;
      case 节点种::BNOT: break;
      case 节点种::CALL: {
        auto* c = x->as<调用节点>();
        // A module or a receiver means the call is not the plain builtin, even if the name
        // matches.
        if ((c->模块 && !c->模块->empty()) || c->接收 || !整数内置(c->名)) return false;
        break;
      }
      default: return false;
    }
  }
  return true;
}

bool 静布尔(const 节点* n) {
  if (!n) return false;
  if (n->种 == 节点种::BOOL || n->种 == 节点种::NOT) return true;
  if (n->种 != 节点种::BIN) return false;
  词种 op = n->as<二元节点>()->op;
  return 整比较(op) || op == 词种::OP_ANDAND || op == 词种::OP_OROR;
}

int 运行时条件真值(const 节点* n, bool Windows, bool ARM64, bool 共享库, bool 需调度) {
  if (!n) return -1;
  switch (n->种) {
    case 节点种::BOOL: return n->as<布尔节点>()->值 ? 1 : 0;
    case 节点种::CALL: {
      auto* c = n->as<调用节点>();
      if (!c->参数.empty() || (c->模块 && !c->模块->empty()) || c->接收) return -1;
      if (c->名 == "原是Windows") return Windows;
      if (c->名 == "原是ARM64") return ARM64;
      if (c->名 == "原是共享库") return 共享库;
      if (c->名 == "原需调度") return 需调度;
      return -1;
    }
    case 节点种::NOT: {
      int t = 运行时条件真值(n->as<一元节点>()->init, Windows, ARM64, 共享库, 需调度);
      return t < 0 ? -1 : 1 - t;
    }
    case 节点种::BIN: {
      auto* b = n->as<二元节点>();
      if (b->op != 词种::OP_ANDAND && b->op != 词种::OP_OROR && b->op != 词种::OP_EQ && b->op != 词种::OP_NE)
        return -1;
      int l = 运行时条件真值(b->cond, Windows, ARM64, 共享库, 需调度);
      // The left side must be decided first: an unknown left side with a false right side under &&
      // still gives -1.
      if (l < 0) return -1;
      if (b->op == 词种::OP_ANDAND && l == 0) return 0;
      if (b->op == 词种::OP_OROR && l == 1) return 1;
      int r = 运行时条件真值(b->init, Windows, ARM64, 共享库, 需调度);
      if (r < 0) return -1;
      // The left side did not settle the result, so it was true for && or false for || and the
      // right side is the answer.
      if (b->op == 词种::OP_ANDAND || b->op == 词种::OP_OROR) return r;
      // For != with 1 and 0, the sides differ and the operator is not ==, so both tests are false,
      // they agree, and the result is 1.
      return (l == r) == (b->op == 词种::OP_EQ) ? 1 : 0;
    }
    default: return -1;
  }
}

}  // namespace 整规则
