// The coroutine start statement 启动 and the select statement 选择.
#include <string>

#include "backend/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/call_binding.h"
#include "middle/messages.h"

namespace x86 {

// 启动 f(…): the start block {code address, n, n argument pairs} is built
// on the stack and handed to 原生_协程新建 as one integer argument; the
// arguments are evaluated by the starting coroutine, left to right.
void 原生x86后端::生成启动(const 启动节点* n) {
  const std::string_view M = n->模块 ? std::string_view(*n->模块) : std::string_view();
  const std::string_view N = n->名;
  函数记录* f = nullptr;
  if (!M.empty()) {
    f = 载入器.找限定函数(M, N, n->行);
  } else if (函数记录* const* p = 当前模块->函数表.找(N)) {
    f = *p;
  } else if (const std::string* 源 = 当前模块->只.找(N); 源 && !源->empty()) {
    if (载入模块* const* m = 模块表.找(*源))
      if (函数记录* const* q = (*m)->函数表.找(N)) f = *q;
  }
  if (!f) 报错(n->行, 生成消息::启动非命名函数(N));
  静态检查函数参数(f, n->参数, n->行);
  for (节点* a : n->参数)
    if (a->种 == 节点种::SPREAD) return 生成展开启动(f, n);

  const std::vector<const 节点*> A = 实参绑定::绑定(池(), *f, n->参数, n->行, N);
  const int64_t 个 = static_cast<int64_t>(A.size());
  const int64_t S = 16 * 个 + 16;
  指令_减栈(S);
  指令_代码绝对(rdx, 函数标签(f->模块, f->名));
  指令_入栈槽(0, rdx);
  指令_移32(rdx, 个);
  指令_入栈槽(8, rdx);
  for (int64_t i = 0; i < 个; ++i) {
    生成值(A[i]);
    指令_入栈槽(16 * i + 16, rax);
    指令_入栈槽(16 * i + 24, rdx);
  }
  指令_减栈(16);
  指令_移32(rax, 1);
  指令_入栈槽(0, rax);
  // lea rcx, [rsp+16], in the form with a 32-bit displacement
  发字节(0x48);
  发字节(0x8D);
  发字节(0x8C);
  发字节(0x24);
  发4(16);
  指令_入栈槽(8, rcx);
  指令_调用(运行时标("原生_协程新建"));
  指令_加栈(S + 16);
  指令_移32(rax, 2);
  指令_移32(rdx, 0);
}

// With spread arguments nothing is bound at compile time: the function's
// value and the argument array go to 原生_启动绑定, which binds them and
// creates the coroutine.
void 原生x86后端::生成展开启动(函数记录* f, const 启动节点* n) {
  生成函数值(f);
  const int64_t F = 分配槽();
  槽存值(F);
  生成实参数组(std::span<节点* const>(n->参数.begin(), n->参数.size()), n->行);
  const int64_t R = 分配槽();
  槽存值(R);
  auto* c = 池().新<调用节点>(节点种::CALL, n->行);
  c->参数 = 池().列自({static_cast<节点*>(新槽值(F, n->行)), static_cast<节点*>(新槽值(R, n->行))});
  生成运行调用(c, "原生_启动绑定", 2, 2, "启动");
}

// 选择: every arm's channel (and a send arm's value) is evaluated once;
// then, from a random arm on, each arm gets one non-blocking attempt.  The
// first that succeeds runs its block; when none does, the else block runs,
// or the coroutine yields and polls again with a new random start.  The
// rotations are unrolled: n sweeps of n attempts.
void 原生x86后端::生成选择(const 选择节点* n) {
  const size_t 个 = n->臂.size();
  标签 结 = 新标号("选择结");
  标签 头 = 新标号("选择头");
  std::vector<int64_t> 道槽, 送槽, 收槽;
  std::vector<标签> 臂标;
  for (size_t i = 0; i < 个; ++i) {
    auto* a = n->臂[i]->as<臂节点>();
    const int64_t c = 分配槽();
    道槽.push_back(c);
    生成值(a->init);
    指令_比32(rax, 生成abi::标_通道);
    指令_条件跳(条件_不等, "rt类型错");
    指令_入槽(c, rdx);
    if (a->发送) {
      const int64_t v = 分配槽();
      送槽.push_back(v);
      生成值(a->value);
      指令_入槽(v, rax);
      指令_入槽(v + 8, rdx);
    } else {
      送槽.push_back(0);
    }
    收槽.push_back(a->名.empty() ? 0 : 分配槽());
    臂标.push_back(新标号("选择臂" + std::to_string(i)));
  }
  const 标签 否则 = n->els ? 新标号("选择否则") : 无标签;
  const int64_t 起 = 分配槽();
  std::vector<标签> 轮;
  for (size_t r = 0; r < 个; ++r) 轮.push_back(新标号("选择轮" + std::to_string(r)));

  // A sweep that finds nothing: the else block, or yield and start over.
  auto 轮尾 = [&] {
    if (否则 != 无标签) {
      指令_跳(否则);
    } else {
      指令_调用(运行时标("原生_让出"));
      指令_跳(头);
    }
  };

  落标(头);
  if (个 > 0) {
    auto* 数 = 池().新<字面节点>(节点种::INT, n->行);
    数->值 = 池().存(std::to_string(个));
    auto* 抽 = 池().新<调用节点>(节点种::CALL, n->行);
    抽->参数 = 池().列自({static_cast<节点*>(数)});
    生成运行调用(抽, "原生_随机数", 1, 1, "随机数");
    指令_移32(rax, 1);
    槽存值(起);
    for (size_t r = 0; r < 个; ++r) {
      槽取值(起);
      指令_比32(rdx, static_cast<int64_t>(r));
      指令_条件跳(条件_等, 轮[r]);
    }
    指令_跳(轮[0]);
  }
  for (size_t r = 0; r < 个; ++r) {
    落标(轮[r]);
    for (size_t j = 0; j < 个; ++j) {
      const size_t k = (r + j) % 个;
      auto* a = n->臂[k]->as<臂节点>();
      标签 下 = 新标号("选择下");
      if (a->发送) {
        指令_减栈(48);
        指令_移32(rax, 1);
        指令_入栈槽(0, rax);
        指令_出槽(rdx, 道槽[k]);
        指令_入栈槽(8, rdx);
        指令_移32(rax, 1);
        指令_入栈槽(16, rax);
        指令_出槽(rdx, 送槽[k]);
        指令_入栈槽(24, rdx);
        指令_移32(rax, 1);
        指令_入栈槽(32, rax);
        指令_出槽(rdx, 送槽[k] + 8);
        指令_入栈槽(40, rdx);
        指令_调用(运行时标("原生_选择试发送"));
        指令_加栈(48);
      } else {
        指令_减栈(16);
        指令_移32(rax, 1);
        指令_入栈槽(0, rax);
        指令_出槽(rdx, 道槽[k]);
        指令_入栈槽(8, rdx);
        指令_调用(运行时标(a->接收状态 ? "原生_选择试接收状态" : "原生_选择试接收"));
        指令_加栈(16);
      }
      指令_比32(rax, 0);
      指令_条件跳(条件_等, 下);
      if (!a->发送 && 收槽[k] != 0) {
        指令_入槽(收槽[k], rax);
        指令_入槽(收槽[k] + 8, rdx);
      }
      指令_跳(臂标[k]);
      落标(下);
    }
    轮尾();
  }
  if (个 == 0) 轮尾();

  for (size_t i = 0; i < 个; ++i) {
    auto* a = n->臂[i]->as<臂节点>();
    落标(臂标[i]);
    作用域入();
    if (收槽[i] != 0) {
      绑定* b = 新绑定();
      b->类 = 绑定类::槽;
      b->偏 = 收槽[i];
      b->常量 = false;
      b->标注 = 0;
      b->行 = a->行 ? a->行 : n->行;
      定义名(a->名, b);
    }
    生成语句们(a->then->as<块节点>()->body);
    作用域出();
    指令_跳(结);
  }
  if (否则 != 无标签) {
    落标(否则);
    作用域入();
    生成语句们(n->els->as<块节点>()->body);
    作用域出();
  }
  落标(结);
}

}  // namespace x86
