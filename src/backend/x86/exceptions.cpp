// Exceptions: calls of the runtime's exception-state routines, try/catch/
// finally with its handler records, the unwinding that 返回/跳出/继续 need
// to leave try statements early, the throw builtins, and the run-time checks
// of struct and interface annotations.
#include <iterator>

#include "backend/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/messages.h"

namespace x86 {

// ---------------------------------------------------------------- exception state

// rdx = the handler-chain head.
void 原生x86后端::运行异常头取() { 指令_调用(运行时标("原生_异常头取")); }

// The head becomes rdx.  32 bytes are reserved for the single argument pair.
void 原生x86后端::运行异常头设() {
  指令_减栈(0x20);
  指令_入栈槽(8, rdx);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_调用(运行时标("原生_异常头设"));
  指令_加栈(0x20);
}

// The pending exception becomes rax:rdx, passed as two integers.
void 原生x86后端::运行异常值设() {
  指令_减栈(0x20);
  指令_入栈槽(8, rax);
  指令_入栈槽(0x18, rdx);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_入栈槽(0x10, rax);
  指令_调用(运行时标("原生_异常值设"));
  指令_加栈(0x20);
}

// rdx = the tag, or the payload, of the pending exception.
void 原生x86后端::运行异常取标() { 指令_调用(运行时标("原生_异常取标")); }
void 原生x86后端::运行异常取载() { 指令_调用(运行时标("原生_异常取载")); }

// Copies the coroutine's call-stack capture area to the 1080 bytes at
// rbp+偏, or back from there when 恢复 is set.
void 原生x86后端::生成跟踪快照(int64_t 偏, bool 恢复) {
  指令_减栈(0x10);
  指令_移32(rax, 1);
  指令_lea槽(rdx, 偏);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标(恢复 ? "原生_捕获恢复" : "原生_捕获保存"));
  指令_加栈(0x10);
}

// ---------------------------------------------------------------- unwinding

// Leaves the try statements above 深度, innermost first: each one's handler
// record leaves the chain, then its finally block runs in line, generated
// with the tries, loops and scopes that enclose its statement only.
void 原生x86后端::生成退栈到(size_t 深度) {
  for (size_t i = 尝试栈.size(); i > 深度; --i) {
    const 尝试项 e = 尝试栈[i - 1];
    指令_出槽(rdx, e.槽);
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

// The handler record takes two slots at R: the previous head, rbp, rsp and
// the catch address.  A throw resumes at the catch label with rbp and rsp
// of the record; everything live there is in frame slots.
void 原生x86后端::生成尝试(const 尝试节点* n) {
  const 节点* 最终 = n->fin;
  if ((n->els == nullptr) == (最终 == nullptr)) 报错(n->行, 生成消息::尝试结构无效);
  const size_t 域层 = 作用域.size();
  const size_t 环层 = 循环栈.size();
  分配槽();
  const int64_t R = 分配槽();
  标签 捕获 = 新标号("捕获");
  标签 结 = 新标号("尝试结");

  运行异常头取();
  指令_入槽(R + 生成abi::处理_前链, rdx);
  发3(0xEA8948);  // mov rdx, rbp
  指令_入槽(R + 生成abi::处理_rbp, rdx);
  发3(0xE28948);  // mov rdx, rsp
  指令_入槽(R + 生成abi::处理_rsp, rdx);
  指令_代码绝对(rdx, 捕获);
  指令_入槽(R + 生成abi::处理_恢复, rdx);
  发3(0x958D48);  // lea rdx, [rbp+disp32]
  发4(R);
  运行异常头设();

  尝试栈.push_back({R, 最终, 域层, 环层});
  作用域入();
  生成语句们(n->then->as<块节点>()->body);
  作用域出();
  尝试栈.pop_back();

  // normal exit
  指令_出槽(rdx, R);
  运行异常头设();
  if (最终) {
    作用域入();
    生成语句们(最终->as<块节点>()->body);
    作用域出();
  }
  指令_跳(结);

  // catch entry: the record leaves the chain before anything else runs
  落标(捕获);
  指令_出槽(rdx, R);
  运行异常头设();
  if (n->els) {
    作用域入();
    const int64_t V = 分配槽();
    绑定* b = 新绑定();
    b->类 = 绑定类::槽;
    b->偏 = V;
    b->常量 = false;
    b->标注 = 0;
    b->行 = n->行;
    定义名(n->名, b);
    运行异常取标();
    指令_入槽(V, rdx);
    运行异常取载();
    指令_入槽(V + 8, rdx);
    if (需装箱(n->名)) {
      b->类 = 绑定类::引用;
      b->装箱 = true;
      槽取值(V);
      发装箱(V);
    }
    生成语句们(n->els->as<块节点>()->body);
    作用域出();
  } else {
    // The finally block runs with the exception saved in the frame and the
    // call-stack snapshot of the first throw kept across it; then the same
    // value is thrown again as a rethrow.
    const int64_t S = 分配槽();
    运行异常取标();
    指令_入槽(S, rdx);
    运行异常取载();
    指令_入槽(S + 8, rdx);
    槽 += 68;
    const int64_t P = -16 * 槽;
    生成跟踪快照(P, false);
    作用域入();
    生成语句们(最终->as<块节点>()->body);
    作用域出();
    生成跟踪快照(P, true);
    指令_调用(运行时标("原生_重抛设"));
    指令_出槽(rax, S);
    指令_出槽(rdx, S + 8);
    指令_跳("rt抛出");
  }
  落标(结);
}

// ---------------------------------------------------------------- throw builtins

// 抛出(值) and 抛出对象(值): the frame's current line becomes the call's,
// then the value goes to the throw routine, which does not return.
void 原生x86后端::生成抛出(const 调用节点* n, std::string_view 名) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::需要一个参数(名));
  生成值(n->参数[0]);
  指令_移32(r11, n->行);
  指令_入槽(生成abi::帧_当前行, r11);
  指令_跳("rt抛出");
}

// ---------------------------------------------------------------- struct and interface checks

// Passes a dictionary whose prototype chain reaches the struct's template;
// rax:rdx stay as they are, rcx and r8 are clobbered.
void 原生x86后端::检查结构值(int64_t 偏, std::string_view 名) {
  标签 错 = 新标号("标构错");
  标签 结 = 新标号("标构结");
  标签 链 = 新标号("标构父链");
  const int64_t 消息 = 加串(生成消息::要求结构体(名));
  指令_比32(rax, 生成abi::标_字典);
  指令_条件跳(条件_不等, 错);
  指令_取基偏(r8, rdx, 生成abi::字典_原型指针);
  指令_取全局(rcx, 偏);
  落标(链);
  发4(0x00F88349);  // cmp r8, 0
  指令_条件跳(条件_等, 错);
  发3(0xC1394C);  // cmp rcx, r8
  指令_条件跳(条件_等, 结);
  指令_取基偏(r8, r8, 生成abi::字典_原型指针);
  指令_跳(链);
  落标(错);
  指令_移32(rax, 生成abi::标_串);
  指令_绝对(rdx, 消息);
  指令_调用("rt错误值");
  落标(结);
}

// The runtime's structural check with the value, the interface's method
// table and its name; it gives the value back when it conforms.
void 原生x86后端::检查接口值(int64_t 偏, std::string_view 名) {
  const int64_t d = 分配槽();
  槽存值(d);
  指令_减栈(0x30);
  指令_出槽(rax, d);
  指令_入栈槽(0, rax);
  指令_出槽(rdx, d + 8);
  指令_入栈槽(8, rdx);
  指令_移32(rax, 生成abi::标_字典);
  指令_取全局(rcx, 偏);
  指令_入栈槽(0x10, rax);
  指令_入栈槽(0x18, rcx);
  指令_移32(rax, 生成abi::标_串);
  指令_绝对(rdx, 加串(名));
  指令_入栈槽(0x20, rax);
  指令_入栈槽(0x28, rdx);
  指令_调用(运行时标("原生_接口检查"));
  指令_加栈(0x30);
}

}  // namespace x86
