// What carries arguments across calls that are not bound at compile time:
// the parameter metadata of function values, argument arrays with spreads,
// staged arguments, calls through the bound-call bridge and the bridge
// routine itself.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/arg_binding.h"

namespace x86 {

void 原生x86后端::生成参数元数据(const 函数记录& f, int64_t S) {
  指令_出槽(rdx, S + 8);
  指令_移32(rcx, 参数绑定::标志(f));
  指令_存基偏(rdx, 0x20, rcx);
  指令_移32(rcx, 0);
  指令_存基偏(rdx, 0x28, rcx);
  if (参数绑定::最少(f) >= 参数绑定::固定数(f)) return;
  std::vector<节点*> 项;
  for (节点* d : f.参数默认) 项.push_back(参数绑定::默认值节点(池(), f, d));
  auto* 组 = 池().新<列表节点>(节点种::ARRAY, f.行);
  组->参数 = 池().列自(项);
  生成值(组);
  指令_出槽(rcx, S + 8);
  指令_存基偏(rcx, 0x28, rdx);
}

void 原生x86后端::生成实参数组(std::span<节点* const> 实参, int64_t 行) {
  const int32_t L = static_cast<int32_t>(行);
  if (!参数绑定::有展开(实参)) {
    auto* a = 池().新<列表节点>(节点种::ARRAY, L);
    a->参数 = 池().列自(实参.data(), 实参.size());
    return 生成值(a);
  }
  std::vector<节点*> 段, 串;
  auto 收 = [&] {
    if (串.empty()) return;
    auto* a = 池().新<列表节点>(节点种::ARRAY, L);
    a->参数 = 池().列自(串);
    段.push_back(a);
    串.clear();
  };
  for (节点* a : 实参) {
    if (a->种 != 节点种::SPREAD) {
      串.push_back(a);
      continue;
    }
    收();
    段.push_back(a->as<一元节点>()->init);
  }
  收();
  生成值(池().新<列表节点>(节点种::ARRAY, L));
  const int64_t A = 分配槽();
  槽存值(A);
  auto* 累 = 池().新<槽值节点>(种_槽值, L);
  累->槽 = A;
  for (节点* s : 段) {
    调用节点 c(节点种::CALL, L);
    c.参数 = 池().列自<节点*>({累, s});
    生成运行调用(&c, "原生_拼接实参", 2, 2, "展开参数");
  }
  槽取值(A);
}

std::vector<节点*> 原生x86后端::暂存调用实参(std::span<节点* const> 实参) {
  if (参数绑定::有展开(实参)) return std::vector<节点*>(实参.begin(), 实参.end());
  std::vector<节点*> r;
  r.reserve(实参.size());
  for (节点* a : 实参) {
    生成值(a);
    const int64_t s = 分配槽();
    槽存值(s);
    auto* v = 池().新<槽值节点>(种_槽值, a->行 ? a->行 : 1);
    v->槽 = s;
    r.push_back(v);
  }
  return r;
}

void 原生x86后端::生成动态绑定调用(int64_t F, std::span<节点* const> 实参, int64_t R, int 模式, int64_t 行) {
  const bool 展 = 参数绑定::有展开(实参);
  const int64_t n = static_cast<int64_t>(实参.size());
  if (展) {
    生成实参数组(实参, 行);
    const int64_t A = 分配槽();
    槽存值(A);
    指令_取基偏(rsi, rdx, 16);
    指令_取基偏(rcx, rdx, 0);
  } else {
    指令_减栈(16 * n);
    for (int64_t i = 0; i < n; ++i) {
      生成值(实参[i]);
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
  指令_调用("rt绑定调用");
  if (!展) 指令_加栈(16 * n);
  if (!标.位置("rt绑定调用")) {
    标签 后 = 新标号("绑定调用后");
    指令_跳(后);
    生成绑定调用桥();
    落标(后);
  }
}

void 原生x86后端::生成绑定调用桥() {
  落标("rt绑定调用");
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
  发字节(0x49);  // cmp r10, rbp
  发字节(0x39);
  发字节(0xEA);
  指令_条件跳(条件_不等, 清);
  指令_移32(rax, 7);
  指令_入槽(-80, rax);
  指令_入槽(-72, rdi);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdi);
  指令_入槽(-112, rcx);
  指令_入槽(-104, rcx);
  指令_入槽(-96, rsi);
  指令_移32(rax, 4);
  指令_入栈槽(16, rax);
  指令_lea槽(rdx, -112);
  指令_入栈槽(24, rdx);
  指令_移32(rax, 2);
  标签 无收 = 新标号("绑定调用无收");
  发字节(0x4D);  // test r9, r9
  发字节(0x85);
  发字节(0xC9);
  指令_条件跳(条件_等, 无收);
  指令_移32(rax, 5);
  落标(无收);
  指令_入栈槽(32, rax);
  指令_入栈槽(40, r9);
  指令_移32(rax, 1);
  指令_入栈槽(48, rax);
  指令_入栈槽(56, r8);
  指令_调用(运行时标("原生_绑定实参"));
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
  发字节(0xC3);  // ret
}

}  // namespace x86
