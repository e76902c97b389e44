// The back-end record and its value-level emitter operations.
#include "backend/x86/backend.h"

#include "support/abi.h"
#include "backend/x86/condition_codes.h"
#include "middle/class_lowering.h"
#include "middle/messages.h"

namespace x86 {

原生x86后端::原生x86后端(模块记录 程序_, std::string 目标, std::string 源路径_)
    : x86编码器(std::move(目标)),
      生成器(后端目标::x86, std::move(源路径_), std::move(程序_), 全局槽) {
  载入器.钩子 = 类绑定::钩子();
}

原生x86后端::原生x86后端(const 原生x86后端& 主, int 序号)
    : x86编码器(主.目标()), 生成器(后端目标::x86, 主, 全局槽) {
  取主设置(主, 序号);
}

// ---------------------------------------------------------------- bindings

void 原生x86后端::值取自槽址(int64_t 偏) {
  指令_出槽(rcx, 偏 + 8);
  发3(0x018B48);    // mov rax, [rcx]
  发4(0x08518B48);  // mov rdx, [rcx+8]
}

// ---------------------------------------------------------------- argument staging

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

void 原生x86后端::入参缓存槽(int64_t 偏, int64_t 槽) {
  if (槽 < 并行::虚缓存基) return 入参立即(偏, 槽);
  // a worker's placeholder: movabs rdx, filled by the merge
  指令_移32(rax, 1);
  指令_入栈槽(偏, rax);
  发2(0xBA48);
  虚补.push_back({码.缓长(), 槽, true});
  发8(槽);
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
