// Parallel generation of function bodies.  The queue is worked in waves:
// every function queued when a wave begins is generated, the program's on
// worker instances (one thread each), the runtime's on the main instance.
// Each worker records, per function it generated (a unit), its code, labels,
// fixups, the inline-cache words and reachability steps it asked for, and the
// lambdas it brought up, which it generates too.  The main instance then
// takes the units in one-worker order (the wave's list, then the lambdas
// breadth first), appends each one's code, gives its string records and
// inline-cache words their main offsets and replays its reachability steps,
// so the image does not depend on the number of workers.  A unit that could
// not be generated on a worker (an error, a shared routine placed on first
// need, a word of the global area) is generated on the main instance at its
// place in that order, with every lambda below it.
#pragma once
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "backend/gen/generator.h"
#include "backend/shard_merge.h"
#include "backend/trimming.h"
#include "middle/frame_text.h"
#include "support/background.h"

namespace 生成 {

// Whether this compile generates on workers: never for shared libraries,
// debug records or stage timing; TKC_PAR_GEN "1" always, "0" never;
// otherwise a program with at least 并行门限 functions and statements of its own.
template <class 后端>
bool 生成器<后端>::选用并行(size_t 用户量) const {
  const 后端& B = 后();
  if (B.共享库 || 调试 || B.调试符号 || B.调试信息 || 剖开) return false;
  if (const char* v = std::getenv("TKC_PAR_GEN"); v && *v) return std::string_view(v) == "1";
  return 用户量 >= 并行门限;
}

template <class 后端>
int 生成器<后端>::并行数() const {
  return 编译可并行() ? 编译并行数() : 1;
}

template <class 后端>
std::unique_ptr<后端> 生成器<后端>::新工作实例(int 序号) {
  return std::make_unique<后端>(后(), 序号);
}

// Runtime functions stay on the main instance: their hand-written routines,
// hot paths and origins of builtin calls are its own.  So do the functions
// the back end makes of module-level statements ("#顶层", "#模块初始化",
// "#初始化项…"): a module global's declaration completes the global's
// binding (its annotation, class and static type), which every function
// reads; they are generated first in their wave (并行生成).
template <class 后端>
bool 生成器<后端>::可派(const 函数记录* f) const {
  return !裁剪::是运行时(*f) && !是声明函数(f);
}

template <class 后端>
bool 生成器<后端>::是声明函数(const 函数记录* f) const {
  const std::string_view 名 = f->名;
  return !裁剪::是运行时(*f) && (名 == "#顶层" || 名 == "#模块初始化" || 名.starts_with("#初始化项"));
}

// What generation would change in the shared tree happens here first: the
// body decoded, the lambda blocks of its module decoded, the module's source
// path settled.  (The body is folded as the workers go, 并行生成.)
template <class 后端>
void 生成器<后端>::准备派发(函数记录* f) {
  载入模块* m = *模块表.找(f->模块);
  f->体();
  解全部延迟块(m->源.get());
  try {
    (void)帧文本::模块源路径(*m);
  } catch (const 编译错误&) {
    // reported when the function is generated on the main instance
  }
}

// The worker body: its share in order, then every lambda they bring up.
template <class 后端>
void 生成器<后端>::工作生成(const std::vector<函数记录*>& 列, const std::atomic<size_t>* 已备, size_t 序, size_t n) {
  后端& B = 后();
  并行::工作记录& 记 = *工作;
  // the last wave's code and tables were merged: start empty
  B.清工作缓冲();
  记.单元们.clear();
  记.裁剪.clear();
  记.留标.clear();
  记.待起 = 待生成.size();
  auto 生成单元 = [&](函数记录* f) {
    并行::单元 u;
    u.函数 = f;
    u.码起 = B.码.缓长();
    const size_t 落起 = B.标.落序().size();
    u.补起 = B.待补.size();
    if constexpr (requires { B.相对回填; }) u.相起 = B.相对回填.size();
    u.虚起 = B.虚补.size();
    u.缓起 = B.虚缓存.size();
    u.裁起 = 记.裁剪.size();
    u.子起 = 待生成.size();
    const bool 调 = 需要调度, 出 = 需要输出值;
    bool 系 = false;
    if constexpr (requires { B.要原系统例程; }) 系 = B.要原系统例程;
    try {
      B.生成中 = f;
      生成函数(f);
    } catch (...) {
      u.失败 = true;
    }
    B.生成中 = nullptr;
    for (uint32_t i : 记.引列) 记.已引[i] = 0;
    记.引列.clear();
    u.码止 = B.码.缓长();
    B.填局部跳转(u, 落起, 记.留标);
    u.补止 = B.待补.size();
    if constexpr (requires { B.相对回填; }) u.相止 = B.相对回填.size();
    u.虚止 = B.虚补.size();
    u.缓止 = B.虚缓存.size();
    u.裁止 = 记.裁剪.size();
    u.子止 = 待生成.size();
    // each unit starts from the wave's flags; the merge raises the main ones
    u.需要调度 = 需要调度 && !调;
    u.需要输出值 = 需要输出值 && !出;
    需要调度 = 调;
    需要输出值 = 出;
    if constexpr (requires { B.要原系统例程; }) {
      u.要原系统例程 = B.要原系统例程 && !系;
      B.要原系统例程 = 系;
    }
    记.单元们.push_back(u);
  };
  for (size_t j = 0; j < 列.size(); ++j) {
    if (已备)
      for (int 次 = 0; 已备->load(std::memory_order_acquire) <= 序 + j * n; ++次) {
        // a short wait spins; a long one (a loaded machine) sleeps
        if (次 < 64) std::this_thread::yield();
        else std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    生成单元(列[j]);
  }
  for (size_t i = 记.待起; i < 待生成.size(); ++i) 生成单元(待生成[i]);
  // a failure anywhere below a function sends the whole tree to the main
  // instance; lambdas come after the unit that made them
  std::vector<size_t> 父(记.单元们.size(), SIZE_MAX);
  for (size_t k = 0; k < 记.单元们.size(); ++k)
    for (size_t i = 记.单元们[k].子起; i < 记.单元们[k].子止; ++i) 父[列.size() + i - 记.待起] = k;
  for (size_t k = 记.单元们.size(); k-- > 0;)
    if (记.单元们[k].失败 && 父[k] != SIZE_MAX) 记.单元们[父[k]].失败 = true;
}

template <class 后端>
void 生成器<后端>::并行生成(const std::vector<函数记录*>& 列, int N) {
  后端& B = 后();
  if (N < 0) throw 编译错误("通道容量需要是非负整数(收到 负数)");
  // the declarations' functions first, on this instance; the lambdas they
  // bring up follow the wave's list
  const size_t 先起 = 待生成.size();
  for (函数记录* f : 列)
    if (是声明函数(f)) 生成并包装(f);
  const size_t 先止 = 待生成.size();
  std::vector<函数记录*> 派;
  std::vector<size_t> 位(列.size(), SIZE_MAX);
  for (size_t i = 0; i < 列.size(); ++i)
    if (可派(列[i])) {
      位[i] = 派.size();
      派.push_back(列[i]);
    }
  // no worker for N = 0: the main instance generates the whole list
  const size_t n = N > 0 ? std::min(static_cast<size_t>(N), 派.size()) : 0;
  if (n == 0) 位.assign(列.size(), SIZE_MAX);
  const auto 组 = 分片::分组<函数记录*>(派, n);
  if (n > 0) {
    for (函数记录* f : 派) 准备派发(f);
    while (工作者们.size() < n) 工作者们.push_back(新工作实例(static_cast<int>(工作者们.size())));
    for (size_t w = 0; w < n; ++w) {
      后端& W = *工作者们[w];
      W.取主标志(*this);
      W.主桥已落 = B.标.位置(绑定桥标).has_value();
      if constexpr (requires { B.要原系统例程; }) W.要原系统例程 = B.要原系统例程;
    }
    折叠声明();
    if (N <= 1) {
      for (函数记录* f : 派) 折叠函数体(f);
      工作者们[0]->工作生成(组[0]);
    } else {
      // the workers start at once; this thread folds the bodies in wave
      // order, and each worker waits for the next body of its share
      std::atomic<size_t> 已备{0};
      std::vector<std::unique_ptr<后台任务>> 任务;
      for (size_t w = 0; w < n; ++w) {
        后端* W = 工作者们[w].get();
        const std::vector<函数记录*>* 份 = &组[w];
        任务.push_back(std::make_unique<后台任务>([W, 份, &已备, w, n] { W->工作生成(*份, &已备, w, n); }, true, true));
      }
      try {
        for (size_t i = 0; i < 派.size(); ++i) {
          折叠函数体(派[i]);
          已备.store(i + 1, std::memory_order_release);
        }
      } catch (...) {
        已备.store(SIZE_MAX, std::memory_order_release);
        for (auto& t : 任务) t->等待();
        throw;
      }
      for (auto& t : 任务) t->等待();
    }
  }

  struct 项 {
    size_t 工;  // the worker, or SIZE_MAX: the main instance generates 函数
    size_t 单;
    函数记录* 函数;
  };
  std::deque<项> 队;
  {  // room for every unit's code at once
    int64_t 长 = B.码.缓长();
    for (size_t w = 0; w < n; ++w) 长 += 工作者们[w]->码.缓长();
    B.码.保留(长);
  }
  for (size_t i = 0; i < 列.size(); ++i) {
    if (是声明函数(列[i])) continue;
    if (位[i] == SIZE_MAX) 队.push_back({SIZE_MAX, 0, 列[i]});
    else 队.push_back({位[i] % n, 位[i] / n, nullptr});
  }
  for (size_t i = 先起; i < 先止; ++i) 队.push_back({SIZE_MAX, 0, 待生成[i]});
  std::vector<std::unordered_map<int64_t, int64_t>> 缓映(n);
  std::vector<std::unique_ptr<分片::标映射>> 映(n);
  while (!队.empty()) {
    项 e = 队.front();
    队.pop_front();
    if (e.工 != SIZE_MAX) {
      后端& W = *工作者们[e.工];
      const 并行::工作记录& 记 = *W.工作;
      const 并行::单元& u = 记.单元们[e.单];
      if (!u.失败) {
        if (!映[e.工]) 映[e.工] = std::make_unique<分片::标映射>(B.标, W.标, W.标前缀);
        auto& 缓 = 缓映[e.工];
        for (size_t k = u.缓起; k < u.缓止; ++k) 缓[W.虚缓存[k]] = B.新缓存槽();
        B.合并单元(W, u, 记.留标, *映[e.工], [&缓](int64_t v) {
          auto it = 缓.find(v & ~int64_t(15));
          if (it == 缓.end()) throw 编译错误("原生后端内部错误:并行编译缓存槽 " + std::to_string(v));
          return it->second + (v & 15);
        });
        for (size_t k = u.裁起; k < u.裁止; ++k) {
          const 并行::裁剪项& t = 记.裁剪[k];
          switch (t.类) {
            case 并行::裁剪项::种::排任务: 裁剪排任务(t.函数); break;
            case 并行::裁剪项::种::记录方法: 裁剪记录方法(t.名); break;
            case 并行::裁剪项::种::名引用: {
              const 裁剪::内置来源 o{t.来源函数, t.来源行, t.来源名};
              裁剪::记名引用于(B, t.名, [&]() -> const 裁剪::内置来源* { return t.有来源 ? &o : nullptr; });
              break;
            }
          }
        }
        需要调度 = 需要调度 || u.需要调度;
        需要输出值 = 需要输出值 || u.需要输出值;
        if constexpr (requires { B.要原系统例程; }) B.要原系统例程 = B.要原系统例程 || u.要原系统例程;
        for (size_t i = u.子起; i < u.子止; ++i) 队.push_back({e.工, 组[e.工].size() + i - 记.待起, nullptr});
        continue;
      }
      e = {SIZE_MAX, 0, u.函数};
    }
    const size_t 起 = 待生成.size();
    生成并包装(e.函数);
    for (size_t i = 起; i < 待生成.size(); ++i) 队.push_back({SIZE_MAX, 0, 待生成[i]});
  }
}

// The generation queue worked in waves; the held-back runtime functions and
// 决策 as in the one-after-another loop (backend/trimming.h 生成队列).
template <class 后端>
void 生成器<后端>::并行生成队列(const std::function<void()>& 决策) {
  const int N = 并行数();
  size_t 队位 = 0, 匿位 = 待生成.size();
  std::vector<函数记录*> 暂缓;
  bool 完成 = false;
  for (;;) {
    std::vector<函数记录*> 波;
    while (队位 < 任务队列.size()) {
      函数记录* f = 任务队列[队位++];
      if (!完成 && 裁剪::是运行时(*f) && 裁剪::等待调度选择(f->名)) 暂缓.push_back(f);
      else 波.push_back(f);
    }
    if (!波.empty()) {
      并行生成(波, N);
      匿位 = 待生成.size();
      continue;
    }
    if (匿位 < 待生成.size()) {
      生成并包装(待生成[匿位++]);
      continue;
    }
    if (!完成) {
      完成 = true;
      决策();
      for (函数记录* f : 暂缓) 任务队列.push_back(f);
      continue;
    }
    return;
  }
}

}  // namespace 生成

// The parallel family's members, instantiated once per target.
#define TOVIK_GEN_PARALLEL(B)                                                           \
  template bool 生成::生成器<B>::选用并行(size_t) const;                                 \
  template int 生成::生成器<B>::并行数() const;                                          \
  template std::unique_ptr<B> 生成::生成器<B>::新工作实例(int);                          \
  template bool 生成::生成器<B>::可派(const 函数记录*) const;                            \
  template bool 生成::生成器<B>::是声明函数(const 函数记录*) const;                      \
  template void 生成::生成器<B>::准备派发(函数记录*);                                    \
  template void 生成::生成器<B>::工作生成(const std::vector<函数记录*>&, const std::atomic<size_t>*, size_t, size_t); \
  template void 生成::生成器<B>::并行生成(const std::vector<函数记录*>&, int);           \
  template void 生成::生成器<B>::并行生成队列(const std::function<void()>&);
