// The pieces of a call that do not fit the direct stack convention: the
// parameter metadata of function values, argument arrays with spreads,
// printing with spreads, staged arguments, calls through the run-time
// argument binder and the shared bridge routine "rt绑定调用".
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/arg_binding.h"

namespace x86 {

namespace {
constexpr std::string_view 桥标 = "rt绑定调用";
}  // namespace

槽值节点* 原生x86后端::新槽值(int64_t 槽, int64_t 行) {
  auto* s = 池().新<槽值节点>(种_槽值, static_cast<int32_t>(行));
  s->槽 = 槽;
  return s;
}

void 原生x86后端::生成参数元数据(const 函数记录* f, int64_t S) {
  指令_出槽(rdx, S + 8);
  指令_移32(rcx, 参数绑定::标志(*f));
  指令_存基偏(rdx, 0x20, rcx);
  指令_移32(rcx, 0);
  指令_存基偏(rdx, 0x28, rcx);
  if (参数绑定::最少(*f) >= 参数绑定::固定数(*f)) return;
  std::vector<节点*> 默认;
  for (节点* d : f->参数默认) 默认.push_back(参数绑定::默认值节点(池(), *f, d));
  列表节点 数组(节点种::ARRAY, f->行);
  数组.参数 = 池().列自(默认);
  生成值(&数组);
  指令_出槽(rcx, S + 8);
  指令_存基偏(rcx, 0x28, rdx);
}

void 原生x86后端::生成实参数组(std::span<节点* const> 实参, int64_t 行) {
  const auto L = static_cast<int32_t>(行);
  if (!参数绑定::有展开(实参)) {
    列表节点 数组(节点种::ARRAY, L);
    数组.参数 = 池().列自(实参.data(), 实参.size());
    return 生成值(&数组);
  }
  // runs of ordinary arguments become one array literal each; a spread
  // is a segment of its own
  std::vector<节点*> 段们, 串;
  auto 收串 = [&] {
    if (串.empty()) return;
    auto* a = 池().新<列表节点>(节点种::ARRAY, L);
    a->参数 = 池().列自(串);
    段们.push_back(a);
    串.clear();
  };
  for (节点* a : 实参) {
    if (a->种 != 节点种::SPREAD) {
      串.push_back(a);
      continue;
    }
    收串();
    段们.push_back(a->as<一元节点>()->init);
  }
  收串();
  列表节点 空(节点种::ARRAY, L);
  生成值(&空);
  const int64_t A = 分配槽();
  槽存值(A);
  for (节点* 段 : 段们) {
    调用节点 拼(节点种::CALL, L);
    拼.参数 = 池().列自({static_cast<节点*>(新槽值(A, 行)), 段});
    生成运行调用(&拼, "原生_拼接实参", 2, 2, "展开参数");
  }
  槽取值(A);
}

void 原生x86后端::生成展开打印(const 调用节点* n, bool 错误) {
  生成实参数组(std::span<节点* const>(n->参数.begin(), n->参数.size()), n->行);
  const int64_t P = 分配槽();
  槽存值(P);
  auto* 标志 = 池().新<布尔节点>(节点种::BOOL, n->行);
  标志->值 = 错误;
  调用节点 打(节点种::CALL, n->行);
  打.参数 = 池().列自({static_cast<节点*>(新槽值(P, n->行)), static_cast<节点*>(标志)});
  生成运行调用(&打, "原生_打印展开", 2, 2, "打印展开");
}

std::vector<节点*> 原生x86后端::暂存调用实参(std::span<节点* const> 实参) {
  std::vector<节点*> r(实参.begin(), 实参.end());
  if (参数绑定::有展开(实参)) return r;
  for (节点*& a : r) {
    生成值(a);
    const int64_t s = 分配槽();
    槽存值(s);
    a = 新槽值(s, a->行 ? a->行 : 1);
  }
  return r;
}

void 原生x86后端::生成动态绑定调用(int64_t F, std::span<节点* const> 实参, int64_t R, int64_t 模式, int64_t 行) {
  const bool 展开 = 参数绑定::有展开(实参);
  const int64_t n = static_cast<int64_t>(实参.size());
  if (展开) {
    生成实参数组(实参, 行);
    槽存值(分配槽());
    指令_取基偏(rsi, rdx, 16);
    指令_取基偏(rcx, rdx, 0);
  } else {
    指令_减栈(16 * n);
    for (int64_t i = 0; i < n; ++i) {
      生成值(实参[static_cast<size_t>(i)]);
      指令_入栈槽(16 * i, rax);
      指令_入栈槽(16 * i + 8, rdx);
    }
    指令_寄存器(rsi, rsp);
    指令_移32(rcx, n);
  }
  指令_出槽(rdi, F + 8);
  指令_移32(r9, 0);
  if (R < 0) 指令_出槽(r9, R + 8);
  指令_移32(r8, 模式);
  指令_调用(桥标);
  if (!展开) 指令_加栈(16 * n);
  if (标.位置(桥标)) return;
  标签 后 = 新标号("绑定调用后");
  指令_跳(后);
  生成绑定调用桥();
  落标(后);
}

// Entry: rdi the function record, rsi the first given pair, rcx the pair
// count, r8 the mode, r9 the receiver object or 0.  The binder's result is
// copied to the stack as the callee's arguments and the callee is called
// through its record, whose address it finds in r11.
void 原生x86后端::生成绑定调用桥() {
  落标(桥标);
  指令_压(rbp);
  指令_寄存器(rbp, rsp);
  指令_减栈(192);
  指令_移32(rax, 0);
  指令_寄存器(r10, rsp);
  标签 清 = 新标号("绑定调用清帧");
  落标(清);
  指令_存基偏(r10, 0, rax);
  指令_存基偏(r10, 8, rax);
  指令_加立即(r10, 16);
  发3(0xEA3949);  // cmp r10, rbp
  指令_条件跳(条件_不等, 清);
  // the function value, also as the binder's first argument
  指令_移32(rax, 7);
  指令_入槽(-80, rax);
  指令_入槽(-72, rdi);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdi);
  // a temporary array header over the caller's pairs
  指令_入槽(-112, rcx);
  指令_入槽(-104, rcx);
  指令_入槽(-96, rsi);
  指令_移32(rax, 4);
  指令_入栈槽(16, rax);
  指令_lea槽(rdx, -112);
  指令_入栈槽(24, rdx);
  // the receiver, or false
  指令_移32(rax, 2);
  标签 无收 = 新标号("绑定调用无收");
  发3(0xC9854D);  // test r9, r9
  指令_条件跳(条件_等, 无收);
  指令_移32(rax, 5);
  落标(无收);
  指令_入栈槽(32, rax);
  指令_入栈槽(40, r9);
  指令_移32(rax, 1);
  指令_入栈槽(48, rax);
  指令_入栈槽(56, r8);
  指令_调用(运行时标("原生_绑定实参"));
  // copy the bound pairs below the frame
  指令_取基偏(r8, rdx, 16);
  指令_取基偏(r9, rdx, 0);
  指令_减栈(1024);
  指令_寄存器(rcx, rsp);
  标签 复 = 新标号("绑定参数复制"), 完 = 新标号("绑定参数完");
  落标(复);
  指令_比32(r9, 0);
  指令_条件跳(条件_等, 完);
  指令_取基偏(rax, r8, 0);
  指令_存基偏(rcx, 0, rax);
  指令_取基偏(rax, r8, 8);
  指令_存基偏(rcx, 8, rax);
  指令_加立即(r8, 16);
  指令_加立即(rcx, 16);
  指令_加立即(r9, -1);
  指令_跳(复);
  落标(完);
  指令_出槽(r11, -72);
  指令_调用闭包();
  指令_寄存器(rsp, rbp);
  指令_弹(rbp);
  发字节(0xC3);
}

}  // namespace x86
