// Exceptions: try/catch/finally with its handler records, the unwinding that
// 返回/跳出/继续 need to leave try statements early, and the throw builtins.
// The calls of the runtime's exception-state routines, the handler record's
// machine words and the struct and interface checks are the back end's.
#pragma once
#include <iterator>
#include <vector>

#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/messages.h"

namespace 生成 {

// Leaves the try statements above 深度, innermost first: each one's handler
// record leaves the chain, then its finally block runs in line, generated
// with the tries, loops and scopes that enclose its statement only.
template <class 后端>
void 生成器<后端>::生成退栈到(size_t 深度) {
  后端& B = 后();
  for (size_t i = 尝试栈.size(); i > 深度; --i) {
    const 尝试项 e = 尝试栈[i - 1];
    B.载出槽(e.槽);
    B.运行异常头设();
    if (!e.最终) continue;
    std::vector<尝试项> 试尾(尝试栈.begin() + static_cast<long>(i - 1), 尝试栈.end());
    尝试栈.erase(尝试栈.begin() + static_cast<long>(i - 1), 尝试栈.end());
    std::vector<循环项> 环尾(循环栈.begin() + static_cast<long>(e.循环层数), 循环栈.end());
    循环栈.erase(循环栈.begin() + static_cast<long>(e.循环层数), 循环栈.end());
    auto 域起 = 作用域.begin() + static_cast<long>(e.作用域层数);
    std::vector<作用域表> 域尾(std::make_move_iterator(域起), std::make_move_iterator(作用域.end()));
    作用域.erase(域起, 作用域.end());

    作用域入();
    生成语句们(e.最终->as<块节点>()->body);
    作用域出();

    尝试栈.insert(尝试栈.end(), 试尾.begin(), 试尾.end());
    循环栈.insert(循环栈.end(), 环尾.begin(), 环尾.end());
    作用域.insert(作用域.end(), std::make_move_iterator(域尾.begin()), std::make_move_iterator(域尾.end()));
  }
}

// The handler record takes two slots at R: the previous head, the frame and
// stack pointers and the catch address.  A throw resumes at the catch label
// with the record's frame and stack pointers; everything live there is in
// frame slots.
template <class 后端>
void 生成器<后端>::生成尝试(const 尝试节点* n) {
  后端& B = 后();
  const 节点* 最终 = n->fin;
  if ((n->els == nullptr) == (最终 == nullptr)) 报错(n->行, 生成消息::尝试结构无效);
  const size_t 域层 = 作用域.size();
  const size_t 环层 = 循环栈.size();
  分配槽();
  const int64_t R = 分配槽();
  标签 捕获 = B.新标号("捕获");
  标签 结 = B.新标号("尝试结");

  B.运行异常头取();
  B.发处理记录(R, 捕获);
  B.运行异常头设();

  尝试栈.push_back({R, 最终, 域层, 环层});
  作用域入();
  生成语句们(n->then->as<块节点>()->body);
  作用域出();
  尝试栈.pop_back();

  // normal exit
  B.载出槽(R);
  B.运行异常头设();
  if (最终) {
    作用域入();
    生成语句们(最终->as<块节点>()->body);
    作用域出();
  }
  B.发跳(结);

  // catch entry: the record leaves the chain before anything else runs
  B.落标(捕获);
  B.载出槽(R);
  B.运行异常头设();
  if (n->els) {
    作用域入();
    const int64_t V = 分配槽();
    绑定* b = 新绑定();
    b->类 = 绑定类::槽;
    b->偏 = V;
    b->行 = n->行;
    定义名(n->名, b);
    B.运行异常取标();
    B.载入槽(V);
    B.运行异常取载();
    B.载入槽(V + 8);
    if (B.需装箱(n->名)) {
      b->类 = 绑定类::引用;
      b->装箱 = true;
      B.槽取值(V);
      B.发装箱(V);
    }
    生成语句们(n->els->as<块节点>()->body);
    作用域出();
  } else {
    // The finally block runs with the exception saved in the frame and the
    // call-stack snapshot of the first throw kept across it; then the same
    // value is thrown again as a rethrow.
    const int64_t S = 分配槽();
    B.运行异常取标();
    B.载入槽(S);
    B.运行异常取载();
    B.载入槽(S + 8);
    槽 += 68;
    const int64_t P = -16 * 槽;
    B.生成跟踪快照(P, false);
    作用域入();
    生成语句们(最终->as<块节点>()->body);
    作用域出();
    B.生成跟踪快照(P, true);
    B.发调用(运行时标("原生_重抛设"));
    B.槽取值(S);
    B.发跳("rt抛出");
  }
  B.落标(结);
}

// 抛出(值) and 抛出对象(值): the frame's current line becomes the call's,
// then the value goes to the throw routine, which does not return.
template <class 后端>
void 生成器<后端>::生成抛出(const 调用节点* n, std::string_view 名) {
  后端& B = 后();
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要一个参数(名));
  B.生成值(n->参数[0]);
  B.记当前行(n->行);
  B.发跳("rt抛出");
}

}  // namespace 生成

// The exception family's members, instantiated once per target.
#define TOVIK_GEN_EXCEPTIONS(B)                                                     \
  template void 生成::生成器<B>::生成退栈到(size_t);                               \
  template void 生成::生成器<B>::生成尝试(const 尝试节点*);                         \
  template void 生成::生成器<B>::生成抛出(const 调用节点*, std::string_view);
