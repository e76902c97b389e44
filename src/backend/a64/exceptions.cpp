// The AArch64 side of exceptions: calls of the runtime's exception-state
// routines, the handler record's machine words, and the run-time checks of
// struct and interface annotations; try statements, unwinding and throws are
// the shared generator's (gen/exceptions.tpp).
#include "backend/a64/backend.h"
#include "support/abi.h"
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

// ---------------------------------------------------------------- handler records

// The record at R: the previous head (in x1), x29, sp and the catch
// address; x1 is left holding R's address, the chain's new head.
void 原生a64后端::发处理记录(int64_t R, 标签 捕获) {
  入槽(R + 生成abi::处理_前链, 1);
  加立即(1, 29, 0);
  入槽(R + 生成abi::处理_rbp, 1);
  加立即(1, 31, 0);
  入槽(R + 生成abi::处理_rsp, 1);
  移代码绝对(1, 捕获);
  入槽(R + 生成abi::处理_恢复, 1);
  框址(1, R);
}

void 原生a64后端::记当前行(int64_t 行) {
  移64(9, 行);
  入槽(生成abi::帧_当前行, 9);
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
