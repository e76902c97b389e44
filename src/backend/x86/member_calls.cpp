// Calls of functions looked up at run time: static calls on a class C.f(...)
// through its template, and method calls obj.m(...) through the receiver's
// prototype chain, with their run-time choice between a direct call and the
// argument binder and their failure blocks.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/arg_binding.h"
#include "middle/class_messages.h"

namespace x86 {

// After a lookup (rdx = the found value pair's address or 0): no entry goes
// to 缺, a value that is no function to 非函; the function value is kept in
// slot F, the arguments are staged, and a variadic callee or a spread goes
// to 动.  The staged arguments are returned.
std::vector<节点*> 原生x86后端::发查函暂存(int64_t F, 标签 缺, 标签 非函, 标签 动, std::span<节点* const> 实参) {
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_等, 缺);
  发3(0x028B48);    // mov rax, [rdx]
  发4(0x08528B48);  // mov rdx, [rdx+8]
  指令_比32(rax, 7);
  指令_条件跳(条件_不等, 非函);
  槽存值(F);
  return 发变参展开检查(F, 动, 实参);
}

// The arguments staged, then the jumps to 动 for a variadic callee (flag
// bit 0 of the function value in slot F) and for a spread.
std::vector<节点*> 原生x86后端::发变参展开检查(int64_t F, 标签 动, std::span<节点* const> 实参) {
  std::vector<节点*> 暂 = 暂存调用实参(实参);
  指令_出槽(rcx, F + 8);
  指令_取基偏(r8, rcx, 0x20);
  发3(0xC0F749);  // test r8, imm32
  发4(1);
  指令_条件跳(条件_不等, 动);
  if (参数绑定::有展开(暂)) 指令_跳(动);
  return 暂;
}

// r8 = the declared parameter count of the function value in slot F,
// compared with 数: jumps to 到 on condition 条件.
void 原生x86后端::发形参数比(int64_t F, int64_t 数, int 条件, 标签 到) {
  指令_出槽(rcx, F + 8);
  发4(0x08418B4C);  // mov r8, [rcx+8]
  指令_移32(rax, 数);
  发3(0xC03949);  // cmp r8, rax
  指令_条件跳(条件, 到);
}

// The direct call through the function value in slot F with the staged
// arguments, the receiver in slot R first when R is not 0.
void 原生x86后端::发值直调(int64_t F, const std::vector<节点*>& 暂, int64_t R) {
  const int64_t N = static_cast<int64_t>(暂.size());
  const int64_t 偏 = R ? 1 : 0;
  if (N + 偏 > 0) 指令_减栈(16 * (N + 偏));
  if (R) {
    槽取值(R);
    指令_入栈槽(0, rax);
    指令_入栈槽(8, rdx);
  }
  for (int64_t i = 0; i < N; ++i) {
    生成值(暂[i]);
    指令_入栈槽(16 * (i + 偏), rax);
    指令_入栈槽(16 * (i + 偏) + 8, rdx);
  }
  指令_出槽(r11, F + 8);
  指令_调用闭包();
  if (N + 偏 > 0) 指令_加栈(16 * (N + 偏));
}

// Raises "字典键不存在:" + 名.
void 原生x86后端::发缺名块(std::string_view 名) {
  指令_移32(rax, 3);
  指令_绝对(rdx, 加串(类消息::字典键不存在(名)));
  指令_调用("rt错误值");
}

// Raises the not-a-function error with the tag in eax.
void 原生x86后端::发非函数块() {
  指令_减栈(16);
  指令_入栈槽(8, rax);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_调用(运行时标("原生_非函数错"));
  指令_加栈(16);
}

void 原生x86后端::生成方法调用(const 调用节点* n, std::string_view 变量, std::string_view 方法) {
  auto* id = 池().新<字面节点>(节点种::IDENT, n->行);
  id->值 = 池().存(变量);
  生成方法调用值(n, id, 方法);
}

void 原生x86后端::生成方法调用值(const 调用节点* n, const 节点* 接收, std::string_view 方法) {
  if (方法 == "初始化") 报错(n->行, 类消息::显式初始化);
  裁剪记录方法(方法);
  const int64_t R = 分配槽(), K = 分配槽(), F = 分配槽();
  生成值(接收);
  指令_比32(rax, 5);
  标签 型 = 新标号("方法类型");
  指令_条件跳(条件_不等, 型);
  槽存值(R);
  指令_移32(rax, 3);
  指令_绝对(rdx, 加串(方法));
  槽存值(K);
  调字典取值(R, K, 方法);
  标签 缺 = 新标号("方法缺"), 无收 = 新标号("方法无收"), 有收 = 新标号("方法有收"), 非 = 新标号("方法非函"),
       动 = 新标号("动态参数绑定"), 结 = 新标号("方法结");
  std::vector<节点*> 暂 = 发查函暂存(F, 缺, 非, 动, 参数绑定::实参自(n->参数));
  const int64_t N = static_cast<int64_t>(暂.size());
  发形参数比(F, N, 条件_等, 无收);
  指令_移32(rax, N + 1);
  发3(0xC03949);  // cmp r8, rax
  指令_条件跳(条件_等, 有收);
  指令_跳(动);
  落标(无收);
  发值直调(F, 暂, 0);
  指令_跳(结);
  落标(有收);
  发值直调(F, 暂, R);
  指令_跳(结);
  落标(动);
  生成动态绑定调用(F, 暂, R, 1, n->行);
  指令_跳(结);
  落标(缺);
  发缺名块(方法);
  落标(非);
  发非函数块();
  落标(型);
  指令_减栈(32);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_移32(rax, 3);
  指令_绝对(rdx, 加串(方法));
  指令_入栈槽(16, rax);
  指令_入栈槽(24, rdx);
  指令_调用(运行时标("原生_方法错"));
  指令_加栈(32);
  指令_跳("rt类型错");
  落标(结);
}

}  // namespace x86
