// The back-end record, name resolution, module globals and named bindings.
#include "backend/x86/backend.h"

#include "backend/abi.h"
#include "backend/globals.h"
#include "backend/x86/condition_codes.h"
#include "middle/class_lowering.h"
#include "middle/messages.h"
#include "middle/name_hints.h"
#include "support/compile_error.h"

namespace x86 {

原生x86后端::原生x86后端(模块记录 程序_, std::string 目标, std::string 源路径_)
    : x86编码器(std::move(目标)),
      生成器(后端目标::x86, std::move(源路径_), std::move(程序_), 全局槽) {
  载入器.钩子 = 类绑定::钩子();
}

// ---------------------------------------------------------------- globals

void 原生x86后端::预分配全局() { 模块全局区::预分配<原生x86后端, 作用域表, 绑定类>(*this); }

// ---------------------------------------------------------------- names

std::string 原生x86后端::建议名(std::string_view 名) { return 名提示::建议名(名, 模块表); }

std::string 原生x86后端::建议变量名(std::string_view 名) { return 名提示::建议变量名(名, 作用域, 模块表); }

// ---------------------------------------------------------------- bindings

void 原生x86后端::生成读名(const 绑定* b) {
  if (!b) throw 编译错误(std::string(生成消息::读未定义变量));
  switch (b->类) {
    case 绑定类::全局:
      指令_取全局(rax, b->偏);
      指令_取全局(rdx, b->偏 + 8);
      return;
    case 绑定类::槽:
      指令_出槽(rax, b->偏);
      指令_出槽(rdx, b->偏 + 8);
      return;
    case 绑定类::引用:
      指令_出槽(rcx, b->偏 + 8);
      发3(0x018B48);    // mov rax, [rcx]
      发4(0x08518B48);  // mov rdx, [rcx+8]
      return;
    case 绑定类::参:
      指令_出槽(rax, 16 + 16 * b->位);
      指令_出槽(rdx, 16 + 16 * b->位 + 8);
      return;
  }
}

void 原生x86后端::生成写名(const 绑定* b) {
  switch (b->类) {
    case 绑定类::全局:
      指令_存全局(b->偏, rax);
      指令_存全局(b->偏 + 8, rdx);
      return;
    case 绑定类::槽:
      指令_入槽(b->偏, rax);
      指令_入槽(b->偏 + 8, rdx);
      return;
    case 绑定类::引用:
      指令_出槽(rcx, b->偏 + 8);
      发3(0x018948);    // mov [rcx], rax
      发4(0x08518948);  // mov [rcx+8], rdx
      return;
    case 绑定类::参:
      指令_入槽(16 + 16 * b->位, rax);
      指令_入槽(16 + 16 * b->位 + 8, rdx);
      return;
  }
}

void 原生x86后端::入参字(int64_t a, int64_t w) {
  指令_移32(rax, 1);
  指令_入栈槽(a, rax);
  指令_出槽(rdx, w);
  指令_入栈槽(a + 8, rdx);
}

void 原生x86后端::入参整数(int64_t a, int64_t s) {
  指令_移32(rax, 1);
  指令_入栈槽(a, rax);
  指令_出槽(rdx, s + 8);
  指令_入栈槽(a + 8, rdx);
}

void 原生x86后端::入参立即(int64_t 偏, int64_t 值) {
  指令_移32(rax, 1);
  指令_入栈槽(偏, rax);
  指令_移64(rdx, 值);
  指令_入栈槽(偏 + 8, rdx);
}

// ---------------------------------------------------------------- emitter

void 原生x86后端::入参串(int64_t a, int64_t 串偏) {
  指令_移32(rax, 生成abi::标_串);
  指令_绝对(rdx, 串偏);
  指令_入栈槽(a, rax);
  指令_入栈槽(a + 8, rdx);
}

void 原生x86后端::标等跳(int64_t 值标, 标签 L) {
  指令_比32(rax, 值标);
  指令_条件跳(条件_等, L);
}

void 原生x86后端::标不等跳(int64_t 值标, 标签 L) {
  指令_比32(rax, 值标);
  指令_条件跳(条件_不等, L);
}

void 原生x86后端::全局字零跳(int64_t 全局偏, 标签 L) {
  指令_取全局(rcx, 全局偏);
  指令_比32(rcx, 0);
  指令_条件跳(条件_等, L);
}

void 原生x86后端::报不支持语句(const 节点* n) { 报错(n->行, 生成消息::不支持语句(种文本(n))); }

}  // namespace x86
