// Binary operators: the tree walk over an explicit work stack, the operator
// lowering on the pair and the second pair, addition, equality and && / ||.
#pragma once
#include <bit>
#include <utility>
#include <vector>

#include "support/abi.h"
#include "backend/gen/generator.h"
#include "backend/trimming.h"
#include "middle/arg_binding.h"
#include "frontend/builtin_names.h"
#include "middle/int_infer.h"
#include "middle/int_rules.h"
#include "middle/type_check.h"

namespace 生成 {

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
    bool 浮 = false;  // two floats: the float operation without tag tests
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
        // An integer shifted by a constant count in 0..63 cannot fail: no tag tests, no count check.
        if ((运 == 词种::OP_SHL || 运 == 词种::OP_SHR) && r && *r >= 0 && *r <= 63 && 静整(b->cond)) {
          E.态 = 5;
          E.运 = 运;
          E.立 = *r;
          栈.push_back({b->cond});
          break;
        }
        if (!快 && 整规则::浮快运算(运) && !浮名.empty()) {
          const bool 算 = !整规则::整比较(运);
          if (算 ? 浮树需(n) > 0 : 浮树需(b->cond) > 0 && 浮树需(b->init) > 0 && 浮树需(b->init) < 浮树寄存器数) {
            if (算) {
              发浮树(n, 0);
              B.浮树结值();
            } else {
              发浮树(b->cond, 0);
              发浮树(b->init, 1);
              B.发浮点比较值(运);
            }
            栈.pop_back();
            break;
          }
        }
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
        E.浮 = !快 && 整规则::浮快运算(运) && 静浮(b->cond) && 静浮(b->init);
        E.态 = 简单操作数(b->init) ? 4 : 1;
        栈.push_back({b->cond});
        break;
      }
      case 4: {
        // a constant or plain variable on the right goes straight into the second pair
        auto* b = n->template as<二元节点>();
        生成副对(b->init);
        if (E.快) B.发整运算(b->op);
        else if (E.浮) B.发浮点快算(b->op);
        else 发二元值试(b->op, b->行, b->init, false, 左为新串(b->cond));
        栈.pop_back();
        break;
      }
      case 1:
        if (右为转字符串(n->template as<二元节点>())) {
          生成加整文(n->template as<二元节点>());
          栈.pop_back();
          break;
        }
        B.压值();
        E.态 = 2;
        栈.push_back({n->template as<二元节点>()->init});
        break;
      case 3:
        B.发整运算立即(E.运, E.立);
        栈.pop_back();
        break;
      case 5:
        B.发整移位立即(E.运, E.立);
        栈.pop_back();
        break;
      default: {
        B.值入副对();
        B.弹值();
        auto* b = n->template as<二元节点>();
        if (E.快) B.发整运算(b->op);
        else if (E.浮) B.发浮点快算(b->op);
        else 发二元值试(b->op, b->行, nullptr, false, 左为新串(b->cond));
        栈.pop_back();
        break;
      }
    }
  }
}

// s + 转字符串(x), not after another +: the builtin (under an alias too)
// with one plain argument.
template <class 后端>
bool 生成器<后端>::右为转字符串(const 二元节点* b) {
  if (b->op != 词种::OP_PLUS || 左为新串(b->cond) || b->init->种 != 节点种::CALL) return false;
  auto* c = b->init->template as<调用节点>();
  if (c->原始构造 || c->接收 || c->模块 || c->类 || c->有命名参数 || c->参数.size() != 1) return false;
  std::string_view 名 = c->名;
  if (const std::string_view a = 内置名::调用别名(名); !a.empty()) 名 = a;
  return 名 == "转字符串" && 后().是本端内置调用(名);
}

// The left operand is in the pair.  x is evaluated once; a string on the
// left and an integer x make the text in one record (原生_串接整数), with
// no integer text of its own; any other pair takes 转字符串 and + as usual.
template <class 后端>
void 生成器<后端>::生成加整文(const 二元节点* b) {
  后端& B = 后();
  auto* c = b->init->template as<调用节点>();
  const int64_t L = 分配槽(), X = 分配槽();
  B.槽存值(L);
  B.静态检查调用(c);
  参数绑定::检查内置展开("转字符串", 参数绑定::实参自(c->参数), c->行);
  {
    裁剪::内置现场守卫<后端> 守卫(B, c->行, "转字符串");
    B.生成值(c->参数[0]);
  }
  B.槽存值(X);
  标签 通 = B.新标号("加整文通"), 结 = B.新标号("加整文结");
  B.标不等跳(生成abi::标_整数, 通);
  B.槽取值(L);
  B.标不等跳(生成abi::标_串, 通);
  B.留参区(32);
  B.入参整数(0, L);
  B.入参整数(16, X);
  B.发调用(运行时标("原生_串接整数"));
  B.还参区(32);
  B.值置标(生成abi::标_串);
  B.发跳(结);
  B.落标(通);
  B.槽取值(X);
  转字符串尾(c->参数[0]);
  B.值入副对();
  B.槽取值(L);
  发二元值试(b->op, b->行, nullptr);
  B.落标(结);
}

// A constant or a variable read from a frame slot, a parameter or a global:
// loaded into the second pair without a round trip through the stack.
template <class 后端>
bool 生成器<后端>::简单操作数(const 节点* n) {
  switch (n->种) {
    case 节点种::INT: case 节点种::BOOL: return true;
    case 节点种::FLT: {
      auto* f = n->template as<字面节点>();
      return 整推::浮点字面值(f->原文 ? *f->原文 : f->值).has_value();
    }
    case 节点种::IDENT: {
      const 绑定* b = 查名(n->template as<字面节点>()->值);
      return b && b->类 != 绑定类::引用;
    }
    default: return false;
  }
}

template <class 后端>
void 生成器<后端>::生成副对(const 节点* n) {
  后端& B = 后();
  switch (n->种) {
    case 节点种::INT: return B.副对置立即(生成abi::标_整数, 整规则::整值(n->template as<字面节点>()->值));
    case 节点种::BOOL: return B.副对置立即(生成abi::标_布尔, n->template as<布尔节点>()->值 ? 1 : 0);
    case 节点种::FLT: {
      auto* f = n->template as<字面节点>();
      const double v = *整推::浮点字面值(f->原文 ? *f->原文 : f->值);
      return B.副对置立即(生成abi::标_浮点, std::bit_cast<int64_t>(v));
    }
    default: {
      const 绑定* b = 查名(n->template as<字面节点>()->值);
      switch (b->类) {
        case 绑定类::全局: return B.副对取自全局(b->偏);
        case 绑定类::参: return B.副对取自槽(16 + 16 * b->位);
        default: return B.副对取自槽(b->偏);
      }
    }
  }
}

// At most 浮树寄存器数 registers; trees of more than 32 nodes are left to the
// general path (the walk recurses).
template <class 后端>
int 生成器<后端>::浮树需(const 节点* n) {
  int 预算 = 32;
  auto 需 = [&](auto& 自, const 节点* x) -> int {
    if (预算-- <= 0) return 0;
    switch (x->种) {
      case 节点种::FLT: {
        auto* f = x->template as<字面节点>();
        return 整推::浮点字面值(f->原文 ? *f->原文 : f->值) ? 1 : 0;
      }
      case 节点种::IDENT: {
        std::string_view 名 = x->template as<字面节点>()->值;
        if (!浮名.count(std::string(名))) return 0;
        const 绑定* b = 查名(名);
        return b && b->类 == 绑定类::槽 ? 1 : 0;
      }
      case 节点种::BIN: {
        auto* b = x->template as<二元节点>();
        if (!整规则::同整运算(b->op) && b->op != 词种::OP_SLASH) return 0;
        const int l = 自(自, b->cond);
        const int r = l ? 自(自, b->init) : 0;
        if (!l || !r) return 0;
        const int k = std::max(l, r + 1);
        return k <= 浮树寄存器数 ? k : 0;
      }
      default: return 0;
    }
  };
  return 需(需, n);
}

template <class 后端>
void 生成器<后端>::发浮树(const 节点* n, int k) {
  后端& B = 后();
  switch (n->种) {
    case 节点种::FLT: {
      auto* f = n->template as<字面节点>();
      return B.浮置立即(k, std::bit_cast<int64_t>(*整推::浮点字面值(f->原文 ? *f->原文 : f->值)));
    }
    case 节点种::IDENT: return B.浮取槽(k, 查名(n->template as<字面节点>()->值)->偏);
    default: {
      auto* b = n->template as<二元节点>();
      if (!运行时模块中()) 类型检查::检查二元(B.检查环境(), b);
      发浮树(b->cond, k);
      发浮树(b->init, k + 1);
      char 运算 = '+';
      if (b->op == 词种::OP_MINUS) 运算 = '-';
      else if (b->op == 词种::OP_STAR) 运算 = '*';
      else if (b->op == 词种::OP_SLASH) 运算 = '/';
      B.浮树算(运算, k, k + 1);
    }
  }
}

// 发二元值 with the common cases first: two integers take the same integer
// operation the full path would reach after its tag tests, two floats the
// same float operation; every other pair goes the full way.  A literal on
// the right (右) has its tag known; 已试整: the integer case is tested already.
// Inside a function body the paths after the first case are emitted after
// the body (冷块), so the first case falls straight through.
template <class 后端>
void 生成器<后端>::发二元值试(词种 op, int64_t 行, const 节点* 右, bool 已试整, bool 左新) {
  后端& B = 后();
  const bool 右整 = 右 && 右->种 == 节点种::INT, 右浮 = 右 && 右->种 == 节点种::FLT;
  const bool 整形 = !已试整 && !右浮 && (整规则::整快运算(op) || op == 词种::OP_PERCENT || op == 词种::OP_SHL ||
                              op == 词种::OP_SHR);
  const bool 浮形 = !右整 && (op == 词种::OP_PLUS || op == 词种::OP_MINUS || op == 词种::OP_STAR ||
                              op == 词种::OP_SLASH || 整规则::整比较(op));
  if (!整形 && !浮形) return 发二元值(op, 行, 左新);
  标签 结 = B.新标号("二元快结");
  auto 浮与全 = [this, op, 行, 右浮, 浮形, 结, 左新] {
    后端& B = 后();
    if (浮形) {
      标签 慢 = B.新标号("二元慢");
      B.标不等跳(生成abi::标_浮点, 慢);
      if (!右浮) B.副标不等跳(生成abi::标_浮点, 慢);
      B.发浮点快算(op);
      B.发跳(结);
      B.落标(慢);
    }
    发二元值(op, 行, 左新);
  };
  const bool 移位 = op == 词种::OP_SHL || op == 词种::OP_SHR;
  if (整形 && 冷开 && !移位) {
    标签 冷 = B.新标号("二元冷");
    B.标不等跳(生成abi::标_整数, 冷);
    if (!右整) B.副标不等跳(生成abi::标_整数, 冷);
    switch (op) {
      case 词种::OP_PLUS: case 词种::OP_MINUS: case 词种::OP_STAR: B.发整慢算(op); break;
      case 词种::OP_PERCENT: B.发整取模(); break;
      default: B.发整运算(op); break;
    }
    B.落标(结);
    延后([this, 冷, 结, 浮与全] {
      后().落标(冷);
      浮与全();
      后().发跳(结);
    });
    return;
  }
  if (整形) {
    标签 慢 = B.新标号("二元慢");
    B.标不等跳(生成abi::标_整数, 慢);
    if (!右整) B.副标不等跳(生成abi::标_整数, 慢);
    switch (op) {
      case 词种::OP_PLUS: case 词种::OP_MINUS: case 词种::OP_STAR: B.发整慢算(op); break;
      case 词种::OP_PERCENT: B.发整取模(); break;
      case 词种::OP_SHL: case 词种::OP_SHR: B.发整移位(op, 结); break;
      default: B.发整运算(op); break;
    }
    B.发跳(结);
    B.落标(慢);
  }
  浮与全();
  B.落标(结);
}

// Code for after the body; it runs with the call-trace line of this point.
template <class 后端>
void 生成器<后端>::延后(std::function<void()> 码) {
  const int64_t 行 = 后().调用跟踪行;
  冷块.push_back([this, 行, 码 = std::move(码)] {
    后端& B = 后();
    const int64_t 旧 = B.调用跟踪行;
    B.调用跟踪行 = 行;
    码();
    B.调用跟踪行 = 旧;
  });
}

// The left operand in the pair, the right one in the second pair.
template <class 后端>
void 生成器<后端>::发二元值(词种 op, int64_t 行, bool 左新) {
  后端& B = 后();
  if (op == 词种::OP_EQ || op == 词种::OP_NE) return 生成相等(op);
  if (op == 词种::OP_PLUS) return 生成加法(左新);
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
  template void 生成::生成器<B>::发二元值(词种, int64_t, bool);         \
  template void 生成::生成器<B>::生成逻辑(const 二元节点*, bool); \
  template void 生成::生成器<B>::生成加法(bool);                      \
  template void 生成::生成器<B>::生成相等(词种);                  \
  template bool 生成::生成器<B>::简单操作数(const 节点*);        \
  template int 生成::生成器<B>::浮树需(const 节点*);             \
  template void 生成::生成器<B>::发浮树(const 节点*, int);       \
  template bool 生成::生成器<B>::右为转字符串(const 二元节点*);  \
  template void 生成::生成器<B>::生成加整文(const 二元节点*);        \
  template void 生成::生成器<B>::生成副对(const 节点*);          \
  template void 生成::生成器<B>::发二元值试(词种, int64_t, const 节点*, bool, bool); \
  template void 生成::生成器<B>::延后(std::function<void()>);
