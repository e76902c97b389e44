// Coroutines, channels and select: the channel builtins, 协程数 and 堆用量 (the
// switching and clone primitives are the target's 生成协程原语), the start
// statement 启动 and the select statement 选择.
#pragma once
#include <string>
#include <vector>

#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/call_binding.h"
#include "middle/messages.h"
#include "middle/type_check.h"

namespace 生成 {

template <class 后端>
bool 生成器<后端>::生成协程内置(const 调用节点* n, std::string_view 名) {
  后端& B = 后();
  if (B.生成协程原语(n, 名)) return true;
  const auto& P = n->参数;
  const size_t k = P.size();
  auto 需 = [&](size_t c) {
    if (k != c) 报错(n->行, 生成消息::需要参数(名, static_cast<int>(c)));
  };
  auto 通道参 = [&](const 节点* a) {
    B.生成值(a);
    B.标不等跳(生成abi::标_通道, "rt类型错");
  };
  // the value pair as the one argument; with 整数标 the tag becomes 1 first
  auto 单参调用 = [&](std::string_view 函数, bool 整数标) {
    B.留参区(16);
    if (整数标) B.标置(生成abi::标_整数);
    B.入参对(0);
    B.发调用(运行时标(函数));
    B.还参区(16);
  };

  if (名 == "通道") {
    // only the first argument is read
    if (k == 0) {
      B.值置立即(生成abi::标_整数, 0);
    } else {
      B.生成值(P[0]);
      B.检查整数();
      标签 好 = B.新标号("通道容量好");
      B.载非负跳(好);
      B.值置串(B.加串(生成消息::通道容量为负));
      B.发调用("rt错误值");
      B.落标(好);
    }
    单参调用("原生_通道新建", false);
    return true;
  }
  if (名 == "发送") {
    if (k < 2) 报错(n->行, 生成消息::需要参数(名, 2));
    通道参(P[0]);
    // The channel's payload is kept on the stack while the value is computed;
    // the value goes split in two integer arguments.
    B.压载荷();
    B.留参区(48);
    B.入参整数栈字(0, 48 + 后端::载荷压偏);
    B.生成值(P[1]);
    B.入参标(24);
    B.标置(生成abi::标_整数);
    B.入参标(16);
    B.入参载(40);
    B.入参标(32);
    B.发调用(运行时标("原生_通道发送"));
    // the value sent, read back from the argument area
    B.出参标(24);
    B.出参载(40);
    B.还参区(48 + 后端::载荷压宽);
    return true;
  }
  if (名 == "接收" || 名 == "接收状态") {
    需(1);
    通道参(P[0]);
    单参调用(名 == "接收" ? "原生_通道接收" : "原生_通道接收状态", true);
    return true;
  }
  if (名 == "关闭") {
    if (k < 1) 报错(n->行, 生成消息::需要参数(名, 1));
    通道参(P[0]);
    单参调用("原生_通道关闭", true);
    B.值置立即(生成abi::标_整数, 0);
    return true;
  }
  if (名 == "协程数" || 名 == "堆用量") {
    需(0);
    B.发调用(运行时标(名 == "协程数" ? "原生_协程数" : "原生_堆用量"));
    return true;
  }
  return false;
}

template <class 后端>
void 生成器<后端>::静态检查函数参数(const 函数记录* f, const 列<节点*>& 参数, int64_t 行) {
  类型检查::检查实参(后().检查环境(), 类型检查::声明自(f), f->模块, std::span<节点* const>(参数.begin(), 参数.size()),
                     行, false);
}

// 启动 f(…): the start block {code address, n, n argument pairs} is built
// on the stack and handed to 原生_协程新建 as one integer argument; the
// arguments are evaluated by the starting coroutine, left to right.  With
// spread arguments the target's 生成展开启动 binds them at run time.
template <class 后端>
void 生成器<后端>::生成启动(const 启动节点* n) {
  后端& B = 后();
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
    if (a->种 == 节点种::SPREAD) return B.生成展开启动(f, n);

  const std::vector<const 节点*> A = 实参绑定::绑定(池(), *f, n->参数, n->行, N);
  const int64_t 个 = static_cast<int64_t>(A.size());
  const int64_t S = 16 * 个 + 16;
  B.留参区(S);
  B.载置代码址(函数标签(f->模块, f->名));
  B.入参载(0);
  B.载置短立即(个);
  B.入参载(8);
  for (int64_t i = 0; i < 个; ++i) {
    B.生成值(A[i]);
    B.入参对(16 * i + 16);
  }
  B.留参区(16);
  B.标置(生成abi::标_整数);
  B.入参标(0);
  B.入参栈址(8, 16);
  B.发调用(运行时标("原生_协程新建"));
  B.还参区(S + 16);
  B.值置立即(生成abi::标_布尔, 0);
}

// 选择: every arm's channel (and a send arm's value) is evaluated once;
// then, from a random arm on, each arm gets one non-blocking attempt.  The
// first that succeeds runs its block; when none does, the else block runs,
// or the coroutine yields and polls again with a new random start.  The
// rotations are unrolled: n sweeps of n attempts.
template <class 后端>
void 生成器<后端>::生成选择(const 选择节点* n) {
  后端& B = 后();
  const size_t 个 = n->臂.size();
  标签 结 = B.新标号("选择结");
  标签 头 = B.新标号("选择头");
  std::vector<int64_t> 道槽, 送槽, 收槽;
  std::vector<标签> 臂标;
  for (size_t i = 0; i < 个; ++i) {
    auto* a = n->臂[i]->as<臂节点>();
    const int64_t c = 分配槽();
    道槽.push_back(c);
    B.生成值(a->init);
    B.标不等跳(生成abi::标_通道, "rt类型错");
    B.槽存载(c);
    if (a->发送) {
      const int64_t v = 分配槽();
      送槽.push_back(v);
      B.生成值(a->value);
      B.槽存值(v);
    } else {
      送槽.push_back(0);
    }
    收槽.push_back(a->名.empty() ? 0 : 分配槽());
    臂标.push_back(B.新标号("选择臂" + std::to_string(i)));
  }
  const 标签 否则 = n->els ? B.新标号("选择否则") : 无标签;
  const int64_t 起 = 分配槽();
  std::vector<标签> 轮;
  for (size_t r = 0; r < 个; ++r) 轮.push_back(B.新标号("选择轮" + std::to_string(r)));

  // A sweep that finds nothing: the else block, or yield and start over.
  auto 轮尾 = [&] {
    if (否则 != 无标签) {
      B.发跳(否则);
    } else {
      B.发调用(运行时标("原生_让出"));
      B.发跳(头);
    }
  };

  B.落标(头);
  if (个 > 0) {
    auto* 数 = 池().新<字面节点>(节点种::INT, n->行);
    数->值 = 池().存(std::to_string(个));
    auto* 抽 = 池().新<调用节点>(节点种::CALL, n->行);
    抽->参数 = 池().列自({static_cast<节点*>(数)});
    B.生成运行调用(抽, "原生_随机数", 1, 1, "随机数");
    B.标置(生成abi::标_整数);
    B.槽存值(起);
    for (size_t r = 0; r < 个; ++r) {
      B.槽载等跳(起, static_cast<int64_t>(r), 轮[r]);
    }
    B.发跳(轮[0]);
  }
  for (size_t r = 0; r < 个; ++r) {
    B.落标(轮[r]);
    for (size_t j = 0; j < 个; ++j) {
      const size_t k = (r + j) % 个;
      auto* a = n->臂[k]->as<臂节点>();
      标签 下 = B.新标号("选择下");
      if (a->发送) {
        B.留参区(48);
        B.入参字(0, 道槽[k]);
        B.入参字(16, 送槽[k]);
        B.入参字(32, 送槽[k] + 8);
        B.发调用(运行时标("原生_选择试发送"));
        B.还参区(48);
      } else {
        B.留参区(16);
        B.入参字(0, 道槽[k]);
        B.发调用(运行时标(a->接收状态 ? "原生_选择试接收状态" : "原生_选择试接收"));
        B.还参区(16);
      }
      // tag 0: the arm was not ready and nothing was done
      B.标等跳(0, 下);
      if (!a->发送 && 收槽[k] != 0) B.槽存值(收槽[k]);
      B.发跳(臂标[k]);
      B.落标(下);
    }
    轮尾();
  }
  if (个 == 0) 轮尾();

  for (size_t i = 0; i < 个; ++i) {
    auto* a = n->臂[i]->as<臂节点>();
    B.落标(臂标[i]);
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
    B.发跳(结);
  }
  if (否则 != 无标签) {
    B.落标(否则);
    作用域入();
    生成语句们(n->els->as<块节点>()->body);
    作用域出();
  }
  B.落标(结);
}

}  // namespace 生成

// The coroutine family's members, instantiated once per target.
#define TOVIK_GEN_COROUTINES(B)                                                                   \
  template bool 生成::生成器<B>::生成协程内置(const 调用节点*, std::string_view);                 \
  template void 生成::生成器<B>::生成启动(const 启动节点*);                                       \
  template void 生成::生成器<B>::生成选择(const 选择节点*);                                       \
  template void 生成::生成器<B>::静态检查函数参数(const 函数记录*, const 列<节点*>&, int64_t);
