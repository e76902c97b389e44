// The machine primitives the runtime's scheduler is written with: 原切换 (a
// call of rt切换), 原协程入口 and 原错址 (code addresses of rt协程入口 and
// rt类型错) and thread creation with 原克隆.  Generating 原切换, 原协程入口
// or 原克隆 makes the program run on the scheduler (需要调度).
#include "backend/a64/backend.h"
#include "support/abi.h"
#include "image/labels.h"
#include "middle/messages.h"

namespace a64 {

namespace {
constexpr int64_t 克隆标志 = 0xD0F00;  // VM FS FILES SIGHAND THREAD SYSVSEM SETTLS
constexpr int64_t 调用_克隆 = 220, 调用_退出 = 93;
}  // namespace

// 原切换's call: the first operand's pair pushed, the second's in x0:x1.
void 原生a64后端::发原切换() {
  移寄存器(10, 1);
  弹值();
  移寄存器(0, 1);
  移寄存器(1, 10);
  // x19-x28 are saved as zeros: no stale pointer outlives the switch as a root.
  for (int r = 19; r <= 28; ++r) 移64(r, 0);
  调用("rt切换");
  移64(0, 生成abi::标_整数);
  移64(1, 0);
}

// 原克隆(function name, argument word, stack top, thread pointer): the child
// starts on the given stack with the argument word and the function's
// address at its top, calls the function and ends its own thread.
void 原生a64后端::生成克隆(const 调用节点* n) {
  const auto& P = n->参数;
  标签 子 = 新标号("克隆子");
  标签 结 = 新标号("克隆结");
  const std::string 入口 = 克隆入口标签(n);

  for (size_t i = 1; i <= 3; ++i) {
    生成值(P[i]);
    检查整数();
    if (i < 3) 压值();
  }
  移寄存器(3, 1);  // thread pointer
  弹值();
  移寄存器(9, 1);  // stack top
  弹值();
  移寄存器(5, 1);  // argument word
  移代码绝对(10, 入口);
  入内存(5, 9, 0);
  入内存(10, 9, 8);
  移64(0, 克隆标志);
  移寄存器(1, 9);
  移64(2, 0);
  移64(4, 0);
  移64(8, 调用_克隆);
  系统调用();
  比较立即(0, 0);
  条件跳(EQ, 子);
  移寄存器(1, 0);  // the parent: the thread id or the negative error
  移64(0, 生成abi::标_整数);
  跳(结);
  落标(子);
  出内存(10, 31, 8);
  发32(0xD63F0140);  // blr x10, with no line store: x29 is the parent's
  移64(0, 0);
  移64(8, 调用_退出);
  系统调用();
  落标(结);
}

}  // namespace a64
