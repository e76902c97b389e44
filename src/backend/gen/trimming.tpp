// Reachability trimming, the generation queue and the initialisers of
// filtered modules, through the steps of backend/trimming.h.
#pragma once
#include "backend/gen/generator.h"
#include "backend/trimming.h"
#include "modules/resolve.h"

namespace 生成 {

template <class 后端>
bool 生成器<后端>::模块过滤(const 载入模块& m) const {
  return 裁剪::模块过滤(m);
}

template <class 后端>
void 生成器<后端>::裁剪准备() {
  裁剪::准备(后());
}

template <class 后端>
void 生成器<后端>::裁剪排任务(函数记录* f) {
  裁剪::排任务(后(), f);
}

template <class 后端>
void 生成器<后端>::裁剪记录方法(std::string_view 名) {
  裁剪::记录方法(后(), 名);
}

template <class 后端>
void 生成器<后端>::生成并包装(函数记录* f) {
  裁剪::生成并包装(后(), f);
}

// The scheduler's coroutine runtime and the process entry come after the
// queue has drained, so they are emitted only when the program needs them.
// So do the templates of the implicit modules and of the runtime: the entry
// code jumps through their block right after the program's templates.  Such
// a struct's template is built when one of its module's mounted methods was
// queued, when the module has an interface, or when something can name the
// struct: an implicit module's struct that is public or whose name appears
// in its text more than once (the declaration).  The runtime class is named
// only by its own static calls, which bind directly, and the runtime makes no
// instance of it.  What the building reaches is generated after the block.
// An occurrence of a struct's name that needs no template: the struct named
// in a mounting decorator (@类函数(名), @类方法(名)) or in a static call
// 名.函数(…), which binds directly.
inline bool 库名直绑(std::string_view 源, size_t p, size_t n) {
  for (std::string_view 前 : {"@类函数(", "@类方法("})
    if (p >= 前.size() && 源.substr(p - 前.size(), 前.size()) == 前) return true;
  size_t q = p + n;
  if (q >= 源.size() || 源[q] != '.') return false;
  ++q;
  const size_t 起 = q;
  while (q < 源.size() && 源[q] != '(' && 源[q] != ' ' && 源[q] != '\n' && 源[q] != ')' && 源[q] != ',' &&
         源[q] != '.' && 源[q] != '[' && 源[q] != '=')
    ++q;
  return q > 起 && q < 源.size() && 源[q] == '(';
}

template <class 后端>
void 生成器<后端>::裁剪生成队列(std::string_view 入口标签) {
  后端& B = 后();
  const std::function<void()> 决策 = [&] {
    if (需要调度) B.发协程运行时();
    if (!B.共享库) B.生成执行入口标(入口标签);
  };
  if (用并行) 并行生成队列(决策);
  else 裁剪::生成队列(B, 决策);
  std::vector<载入模块*> 组;
  for (载入模块* m : 模块序)
    if (m->名.starts_with("#隐式")) 组.push_back(m);
  载入模块* rt = *模块表.找("#原生运行时");
  组.push_back(rt);
  std::vector<std::pair<载入模块*, 结构体记录*>> 要;
  for (载入模块* m : 组) {
    bool 挂载用 = !m->接口.empty();
    if (auto it = B.挂载表.find(m->名); it != B.挂载表.end())
      for (函数记录* 项 : it->second)
        if (!项->体().empty() && 项->体()[0]->种 == 节点种::IDXASSIGN && 项->体()[0]->as<索引赋值节点>()->类方法赋值 &&
            B.已排任务.count(函数标签(m->名, 项->名)))
          挂载用 = true;
    std::string 源;
    if (m != rt) 源 = 骨架::_标准库源(std::string_view(m->名).substr(std::string_view("#隐式").size()));
    for (结构体记录* s : m->结构体) {
      bool 用 = 挂载用;
      if (m != rt && !用) {
        size_t 次 = 0;
        for (size_t p = 源.find(s->名); p != std::string::npos; p = 源.find(s->名, p + 1))
          if (!库名直绑(源, p, s->名.size())) ++次;
        用 = !s->私有 || 次 != 1;
      }
      if (用) 要.emplace_back(m, s);
    }
  }
  const size_t 队起 = B.任务队列.size(), 匿起 = B.待生成.size();
  B.落标("#库模板");
  for (auto [m, s] : 要) 生成结构模板(*m, *s);
  for (auto [m, s] : 要) 生成结构父(*m, *s);
  for (载入模块* m : 组)
    for (接口记录* i : m->接口) 生成接口模板(*m, *i);
  B.发跳("#库模板回");
  for (size_t 队 = 队起, 匿 = 匿起;;) {
    if (队 < B.任务队列.size()) 生成并包装(B.任务队列[队++]);
    else if (匿 < B.待生成.size()) 生成并包装(B.待生成[匿++]);
    else break;
  }
}

template <class 后端>
void 生成器<后端>::裁剪生成初始化() {
  裁剪::生成初始化<后端, 直调节点>(后(), 种_直调);
}

template <class 后端>
void 生成器<后端>::裁剪生成单初始化(载入模块* m, std::string_view 名) {
  裁剪::生成单初始化<后端, 直调节点>(后(), 种_直调, m, 名);
}

}  // namespace 生成

// The trimming family's members, instantiated once per target.
#define TOVIK_GEN_TRIMMING(B)                                                    \
  template bool 生成::生成器<B>::模块过滤(const 载入模块&) const;                \
  template void 生成::生成器<B>::裁剪准备();                                     \
  template void 生成::生成器<B>::裁剪排任务(函数记录*);                          \
  template void 生成::生成器<B>::裁剪记录方法(std::string_view);                 \
  template void 生成::生成器<B>::生成并包装(函数记录*);                          \
  template void 生成::生成器<B>::裁剪生成队列(std::string_view);                 \
  template void 生成::生成器<B>::裁剪生成初始化();                               \
  template void 生成::生成器<B>::裁剪生成单初始化(载入模块*, std::string_view);
