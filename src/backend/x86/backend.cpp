// The back-end record, name resolution, module globals and named bindings.
#include "backend/x86/backend.h"

#include "backend/abi.h"
#include "backend/globals.h"
#include "middle/class_lowering.h"
#include "middle/messages.h"
#include "middle/name_hints.h"
#include "support/compile_error.h"

namespace x86 {

std::string_view 种文本(const 节点* n) {
  if (n->种 == 种_直调) return "DIRECTCALL";
  if (n->种 == 种_槽值) return "SLOTVAL";
  return 种名(n->种);
}

原生x86后端::原生x86后端(模块记录 程序_, std::string 目标, std::string 源路径_)
    : x86编码器(std::move(目标)),
      载入器(后端目标::x86, std::move(源路径_), std::make_shared<模块记录>(std::move(程序_)), 全局槽) {
  载入器.钩子 = 类绑定::钩子();
}

void 原生x86后端::报错(int64_t 行, std::string_view 消息) {
  throw 编译错误("第 " + std::to_string(行) + " 行: " + std::string(消息));
}

节点池& 原生x86后端::池() { return *程序->池; }

// ---------------------------------------------------------------- globals

void 原生x86后端::预分配全局() { 模块全局区::预分配<原生x86后端, 作用域表, 绑定类>(*this); }

// ---------------------------------------------------------------- names

绑定* 原生x86后端::查名(std::string_view 名) {
  for (size_t i = 作用域.size(); i-- > 0;)
    if (绑定** b = 作用域[i].找(名)) return *b;
  return nullptr;
}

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

}  // namespace x86
