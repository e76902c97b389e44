// The x86-64 side of exceptions: calls of the runtime's exception-state
// routines, the handler record's machine words, and the run-time checks of
// struct and interface annotations; try statements, unwinding and throws are
// the shared generator's (gen/exceptions.tpp).
#include "support/abi.h"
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

// ---------------------------------------------------------------- handler records

// The record at R: the previous head (in rdx), rbp, rsp and the catch
// address; rdx is left holding R's address, the chain's new head.
void 原生x86后端::发处理记录(int64_t R, 标签 捕获) {
  指令_入槽(R + 生成abi::处理_前链, rdx);
  发3(0xEA8948);  // mov rdx, rbp
  指令_入槽(R + 生成abi::处理_rbp, rdx);
  发3(0xE28948);  // mov rdx, rsp
  指令_入槽(R + 生成abi::处理_rsp, rdx);
  指令_代码绝对(rdx, 捕获);
  指令_入槽(R + 生成abi::处理_恢复, rdx);
  发3(0x958D48);  // lea rdx, [rbp+disp32]
  发4(R);
}

void 原生x86后端::记当前行(int64_t 行) {
  指令_移32(r11, 行);
  指令_入槽(生成abi::帧_当前行, r11);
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
