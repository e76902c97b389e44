// Exceptions: calls of the runtime's exception-state routines, try/catch/
// finally with its handler records, the unwinding that 返回/跳出/继续 need
// to leave try statements early, the throw builtins, and the run-time checks
// of struct and interface annotations.
#include <iterator>

#include "backend/a64/backend.h"
#include "backend/abi.h"
#include "middle/messages.h"

namespace a64 {

// ---------------------------------------------------------------- exception state

// x1 = the handler-chain head.
void 原生a64后端::运行异常头取() { 调用(运行时标("原生_异常头取")); }

// The head becomes x1.
void 原生a64后端::运行异常头设() {
  减栈(16);
  移64(0, 1);
  入栈槽(0, 0);
  入栈槽(8, 1);
  调用(运行时标("原生_异常头设"));
  加栈(16);
}

// The pending exception becomes x0:x1, passed as two integers.
void 原生a64后端::运行异常值设() {
  减栈(32);
  移寄存器(9, 0);
  入栈槽(8, 9);
  入栈槽(24, 1);
  移64(0, 1);
  入栈槽(0, 0);
  入栈槽(16, 0);
  调用(运行时标("原生_异常值设"));
  加栈(32);
}

// x1 = the tag, or the payload, of the pending exception.
void 原生a64后端::运行异常取标() { 调用(运行时标("原生_异常取标")); }
void 原生a64后端::运行异常取载() { 调用(运行时标("原生_异常取载")); }

// Copies the coroutine's call-stack capture area to the 1080 bytes at
// x29+偏, or back from there when 恢复 is set.
void 原生a64后端::生成跟踪快照(int64_t 偏, bool 恢复) {
  减栈(16);
  移64(0, 1);
  框址(1, 偏);
  入栈槽(0, 0);
  入栈槽(8, 1);
  调用(运行时标(恢复 ? "原生_捕获恢复" : "原生_捕获保存"));
  加栈(16);
}

// ---------------------------------------------------------------- unwinding

// Leaves the try statements above 深度, innermost first: each one's handler
// record leaves the chain, then its finally block runs in line, generated
// with the tries, loops and scopes that enclose its statement only.
void 原生a64后端::生成退栈到(size_t 深度) {
  for (size_t i = 尝试栈.size(); i > 深度; --i) {
    const 尝试项 e = 尝试栈[i - 1];
    出槽(1, e.槽);
    运行异常头设();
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

// ---------------------------------------------------------------- try statements

// The handler record takes two slots at R: the previous head, x29, sp and
// the catch address.  A throw resumes at the catch label with x29 and sp of
// the record; everything live there is in frame slots.
void 原生a64后端::生成尝试(const 尝试节点* n) {
  const 节点* 最终 = n->fin;
  if ((n->els == nullptr) == (最终 == nullptr)) 报错(n->行, 生成消息::尝试结构无效);
  const size_t 域层 = 作用域.size();
  const size_t 环层 = 循环栈.size();
  分配槽();
  const int64_t R = 分配槽();
  标签 捕获 = 新标号("捕获");
  标签 结 = 新标号("尝试结");

  运行异常头取();
  入槽(R + 生成abi::处理_前链, 1);
  加立即(1, 29, 0);
  入槽(R + 生成abi::处理_rbp, 1);
  加立即(1, 31, 0);
  入槽(R + 生成abi::处理_rsp, 1);
  移代码绝对(1, 捕获);
  入槽(R + 生成abi::处理_恢复, 1);
  框址(1, R);
  运行异常头设();

  尝试栈.push_back({R, 最终, 域层, 环层});
  作用域入();
  生成语句们(n->then->as<块节点>()->body);
  作用域出();
  尝试栈.pop_back();

  // normal exit
  出槽(1, R);
  运行异常头设();
  if (最终) {
    作用域入();
    生成语句们(最终->as<块节点>()->body);
    作用域出();
  }
  跳(结);

  // catch entry: the record leaves the chain before anything else runs
  落标(捕获);
  出槽(1, R);
  运行异常头设();
  if (n->els) {
    作用域入();
    const int64_t V = 分配槽();
    绑定* b = 新绑定();
    b->类 = 绑定类::槽;
    b->偏 = V;
    b->行 = n->行;
    定义名(n->名, b);
    运行异常取标();
    入槽(V, 1);
    运行异常取载();
    入槽(V + 8, 1);
    生成语句们(n->els->as<块节点>()->body);
    作用域出();
  } else {
    // The finally block runs with the exception saved in the frame and the
    // call-stack snapshot of the first throw kept across it; then the same
    // value is thrown again as a rethrow.
    const int64_t S = 分配槽();
    运行异常取标();
    入槽(S, 1);
    运行异常取载();
    入槽(S + 8, 1);
    槽 += 68;
    const int64_t A = -16 * 槽;
    生成跟踪快照(A, false);
    作用域入();
    生成语句们(最终->as<块节点>()->body);
    作用域出();
    生成跟踪快照(A, true);
    调用(运行时标("原生_重抛设"));
    出槽(0, S);
    出槽(1, S + 8);
    跳("rt抛出");
  }
  落标(结);
}

// ---------------------------------------------------------------- throw builtins

// 抛出(值) and 抛出对象(值): the frame's current line becomes the call's,
// then the value goes to the throw routine, which does not return.
void 原生a64后端::生成抛出(const 调用节点* n, std::string_view 名) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要一个参数(名));
  生成值(n->参数[0]);
  移64(9, n->行);
  入槽(生成abi::帧_当前行, 9);
  跳("rt抛出");
}

// ---------------------------------------------------------------- struct and interface checks

// A struct value: the template held in the struct's global word must lie on
// the value's prototype chain.
void 原生a64后端::检查结构值(int64_t 模板偏, std::string_view 名) {
  标签 错 = 新标号("标构错");
  标签 结 = 新标号("标构结");
  标签 父链 = 新标号("标构父链");
  比较立即(0, 生成abi::标_字典);
  条件跳(NE, 错);
  出内存(2, 1, 生成abi::字典_原型指针);
  取全局(3, 模板偏);
  落标(父链);
  测试(2);
  条件跳(EQ, 错);
  比较(2, 3);
  条件跳(EQ, 结);
  出内存(2, 2, 生成abi::字典_原型指针);
  跳(父链);
  落标(错);
  移64(0, 生成abi::标_串);
  移数据绝对(1, 加串("类型标注不符:要求结构体「" + std::string(名) + "」"));
  调用("rt错误值");
  落标(结);
}

// An interface value: the runtime's structural check against the interface
// template gives the value back or throws.
void 原生a64后端::检查接口值(int64_t 模板偏, std::string_view 名) {
  const int64_t s = 分配槽();
  槽存值(s);
  减栈(48);
  出槽(0, s);
  入栈槽(0, 0);
  出槽(1, s + 8);
  入栈槽(8, 1);
  移64(9, 生成abi::标_字典);
  入栈槽(16, 9);
  取全局(1, 模板偏);
  入栈槽(24, 1);
  移64(9, 生成abi::标_串);
  入栈槽(32, 9);
  移数据绝对(1, 加串(名));
  入栈槽(40, 1);
  调用(运行时标("原生_接口检查"));
  加栈(48);
}

}  // namespace a64
