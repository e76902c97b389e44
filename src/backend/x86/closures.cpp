// Closures and function values: the capture list and queued body of an
// anonymous function, the closure record it evaluates to, the function
// value of a named function, the capture copies at a closure body's entry,
// heap cells for variables that a closure shares, and calls through values.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/messages.h"
#include "middle/arg_binding.h"
#include "middle/signature.h"

namespace x86 {

bool 原生x86后端::隐式本(const 函数记录* f) const { return f->隐式本; }

bool 原生x86后端::有捕获(const 函数记录* f) const {
  auto it = 闭包表.find(f);
  return it != 闭包表.end() && !it->second->捕获.empty();
}

std::string 原生x86后端::函数签名文本(const 函数记录* f) { return 签名::函数文本(检查环境(), *f); }

// The seven header words of a function record in the slot S; rdx holds the
// record's address when this starts.
void 原生x86后端::发函数头(const 函数记录* f, int64_t S, std::string_view 显示名, int64_t 捕获数) {
  指令_代码绝对(rcx, 函数标签(f->模块, f->名));
  发3(0x0A8948);  // mov [rdx], rcx
  发4(0x0842C748);  // mov qword ptr [rdx+8], imm32
  发4(static_cast<int64_t>(f->参数.size()));
  发4(0x1042C748);  // mov qword ptr [rdx+16], imm32
  发4(捕获数);
  指令_出槽(rdx, S + 8);
  指令_绝对(rcx, 加串(显示名));
  指令_存基偏(rdx, 24, rcx);
  生成参数元数据(f, S);
  指令_出槽(rdx, S + 8);
  指令_绝对(rcx, 加串(函数签名文本(f)));
  指令_存基偏(rdx, 48, rcx);
}

void 原生x86后端::生成lambda(const 箭头节点* n) {
  if (n->参数.size() > 64) 报错(n->行, 生成消息::函数参数过多);
  捕获分析::名单 用, 赋;
  捕获分析::收集标识符(n->init, 用);
  捕获分析::收集赋值(n->init, 赋);
  闭包体& c = 闭包存.emplace_back();
  for (std::string_view 名 : 用) {
    绑定* b = 查名(名);
    if (!b) continue;
    const bool 址 = ((b->类 == 绑定类::引用 || b->类 == 绑定类::全局) && !b->装箱) || 捕获分析::含(赋, 名);
    c.捕获.push_back({名, b, 址});
  }
  ++匿名号;
  函数记录& f = c.记;
  f.名 = 池().存(标前缀 + "#lambda" + std::to_string(匿名号));
  auto 显 = 跟踪显示名.find(n);
  f.显示名 = 显 == 跟踪显示名.end() ? 文本("匿名") : 池().存(显->second);
  f.行 = n->行;
  f.参数 = n->参数;
  f.参数类型 = n->参数类型;
  f.变参 = n->变参;
  f.变参元素类型 = n->变参元素类型;
  f.返回类型 = n->返回类型.value_or(文本{});
  if (n->init->种 == 节点种::BLOCK) {
    f.体 = n->init->as<块节点>()->body;
  } else {
    auto* r = 池().新<返回节点>(节点种::RETURN, n->行);
    r->value = n->init;
    f.体 = 池().列自({static_cast<节点*>(r)});
  }
  f.模块 = 当前模块->名;
  c.隐式本 = n->隐式本.value_or(false);
  c.类 = 当前类;
  f.隐式本 = c.隐式本;
  f.类sd = 当前类;
  闭包表[&f] = &c;
  待生成.push_back(&f);

  // the closure record: header words, then one pair per capture
  const int64_t k = static_cast<int64_t>(c.捕获.size());
  const int64_t S = 分配槽();
  指令_移(rdi, 56 + 16 * k);
  指令_调用("rt分配");
  槽存值(S);
  发函数头(&f, S, "匿名(第 " + std::to_string(n->行) + " 行)", k);
  for (int64_t i = 0; i < k; ++i) {
    const 捕获项& e = c.捕获[static_cast<size_t>(i)];
    const 绑定* b = e.项;
    if (e.址) {
      switch (b->类) {
        case 绑定类::引用: 指令_出槽(rdx, b->偏 + 8); break;
        case 绑定类::全局: 指令_移全局基(rdx, b->偏); break;
        case 绑定类::槽: 指令_lea槽(rdx, b->偏); break;
        case 绑定类::参: 指令_lea槽(rdx, 16 + 16 * b->位); break;
      }
      指令_移32(rax, 1);
    } else {
      生成读名(b);
    }
    指令_出槽(rcx, S + 8);
    发3(0x818948);  // mov [rcx+disp32], rax
    发4(56 + 16 * i);
    发3(0x918948);  // mov [rcx+disp32], rdx
    发4(64 + 16 * i);
  }
  槽取值(S);
  指令_移32(rax, 7);
}

void 原生x86后端::生成函数值(const 函数记录* f) {
  const int64_t S = 分配槽();
  指令_移(rdi, 56);
  指令_调用("rt分配");
  槽存值(S);
  发函数头(f, S, f->显示名.value_or(f->名), 0);
  槽取值(S);
  指令_移32(rax, 7);
}

// At a closure body's entry r11 holds its record: each captured pair is
// copied into a slot of its own and the name bound there, by address or as
// a private copy, with the creating binding's annotation facts.
void 原生x86后端::生成捕获入口(const 函数记录* f) {
  auto it = 闭包表.find(f);
  if (it == 闭包表.end()) return;
  const auto& L = it->second->捕获;
  for (size_t i = 0; i < L.size(); ++i) {
    const 捕获项& c = L[i];
    const int64_t d = 56 + 16 * static_cast<int64_t>(i);
    发3(0x838B49);  // mov rax, [r11+disp32]
    发4(d);
    发3(0x938B49);  // mov rdx, [r11+disp32]
    发4(d + 8);
    const int64_t s = 分配槽();
    槽存值(s);
    绑定* b = 新绑定();
    b->类 = c.址 ? 绑定类::引用 : 绑定类::槽;
    b->偏 = s;
    b->常量 = c.项->常量;
    b->标注 = 0;
    b->行 = f->行;
    b->参数标注 = !c.项->参数标注.empty() ? c.项->参数标注 : c.项->标注名;
    b->逃逸类型 = c.项->逃逸类型;
    b->静态节点 = c.项->静态节点;
    b->有静型 = c.项->有静型;
    b->静型 = c.项->静型;
    定义名(c.名, b);
  }
}

// ---------------------------------------------------------------- shared cells

// A local or parameter that a lambda of this function captures by address
// lives in a heap cell of its own, so the closure can outlive the frame;
// the frame slot holds (1, cell) and the name is bound by reference.
bool 原生x86后端::需装箱(std::string_view 名) const { return 捕获分析::含(装箱名, 名); }

void 原生x86后端::发装箱(int64_t 槽) {
  槽存值(槽);
  指令_移(rdi, 16);
  指令_调用("rt分配");
  指令_出槽(rax, 槽);
  指令_存基偏(rdx, 0, rax);
  指令_出槽(rax, 槽 + 8);
  指令_存基偏(rdx, 8, rax);
  指令_移32(rax, 1);
  槽存值(槽);
}

void 原生x86后端::装箱参数(const 函数记录* f) {
  for (size_t i = 0; i < f->参数.size(); ++i) {
    if (!需装箱(f->参数[i])) continue;
    const 绑定* p = 查名(f->参数[i]);
    const int64_t s = 分配槽();
    生成读名(p);
    发装箱(s);
    绑定* b = 新绑定();
    *b = *p;
    b->类 = 绑定类::引用;
    b->偏 = s;
    b->装箱 = true;
    定义名(f->参数[i], b);
  }
}

// ---------------------------------------------------------------- indirect calls

void 原生x86后端::生成间调(const 间接调用节点* n) {
  静态检查调用(n);
  标签 非函 = 新标号("间调非函"), 绑 = 新标号("动态参数绑定"), 结 = 新标号("间调结");
  生成值(n->cond);
  指令_比32(rax, 7);
  指令_条件跳(条件_不等, 非函);
  const int64_t S = 分配槽();
  槽存值(S);
  const std::vector<节点*> A = 暂存调用实参(std::span<节点* const>(n->参数.begin(), n->参数.size()));
  const int64_t N = static_cast<int64_t>(A.size());
  指令_出槽(rcx, S + 8);
  指令_取基偏(r8, rcx, 32);
  发3(0xC0F749);  // test r8, imm32
  发4(1);
  指令_条件跳(条件_不等, 绑);
  if (参数绑定::有展开(A)) 指令_跳(绑);
  指令_出槽(rcx, S + 8);
  发4(0x08418B4C);  // mov r8, [rcx+8]
  指令_移32(rax, N);
  发3(0xC03949);  // cmp r8, rax
  指令_条件跳(条件_不等, 绑);
  if (N > 0) 指令_减栈(16 * N);
  for (int64_t i = 0; i < N; ++i) {
    生成值(A[static_cast<size_t>(i)]);
    指令_入栈槽(16 * i, rax);
    指令_入栈槽(16 * i + 8, rdx);
  }
  指令_出槽(r11, S + 8);
  指令_调用闭包();
  if (N > 0) 指令_加栈(16 * N);
  指令_跳(结);
  落标(绑);
  生成动态绑定调用(S, A, 0, 0, n->行);
  指令_跳(结);
  落标(非函);
  指令_减栈(16);
  指令_入栈槽(8, rax);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  指令_调用(运行时标("原生_非函数错"));
  指令_加栈(16);
  落标(结);
}

}  // namespace x86
