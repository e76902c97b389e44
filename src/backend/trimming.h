// Reachability trimming, shared by both back ends: which modules are
// filtered, the one-statement initialisation items of filtered modules, the
// generation queue keyed by function label, the marks made while code is
// generated, and the initialisers built from the items that were reached.
//
// A back end B supplies the fields 任务队列, 已排任务, 已记标, 挂载索引, 挂载表,
// 引用方法, 是过滤模块, 待生成, 模块序, 模块表, 载入器 and 标, and the
// methods 新函数, 池, 生成函数 and 裁剪排任务.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "backend/parallel_log.h"
#include "image/labels.h"
#include "frontend/ast.h"
#include "frontend/builtin_names.h"
#include "middle/messages.h"
#include "modules/loader.h"
#include "support/compile_error.h"

namespace 裁剪 {

// The runtime, the implicit modules and the plain standard-library modules
// are filtered: only what the program reaches of them is generated.
inline bool 模块过滤(const 载入模块& m) {
  if (m.名 == "#原生运行时") return true;
  if (m.名.starts_with("#隐式")) return true;
  if (m.是标准库() && m.结构体.empty() && m.接口.empty()) {
    for (节点* s : m.语句)
      if (s->种 == 节点种::IDXASSIGN && s->as<索引赋值节点>()->类方法赋值) return false;
    return true;
  }
  return false;
}

// Runtime functions whose code depends on whether the program runs the
// scheduler; they wait until that is settled.
inline bool 等待调度选择(std::string_view 名) {
  return 名 == "原生_安全点" || 名 == "原生_停世发起" || 名 == "原生_输出锁" || 名 == "原生_输出解锁";
}

// Where a builtin call of the program first reached a runtime function.  A
// runtime function that is missing, or fails to generate, on the target is
// reported at that call instead of inside the runtime text.
struct 内置来源 {
  const 函数记录* 函数 = nullptr;  // the program's function holding the call
  int64_t 行 = 0;
  std::string_view 名;
};

inline bool 是运行时(const 函数记录& f) { return f.模块 == "#原生运行时"; }

// Whether a generation error of a runtime function says that the target
// lacks something (a construct its generators do not handle, a builtin or
// primitive that it does not have) rather than that the text is wrong.
inline bool 目标缺失(std::string_view 文本) {
  if (文本.find("暂不支持") != std::string_view::npos) return true;
  const std::string 前 = 生成消息::未定义函数("");
  const std::string_view 头(前.data(), 前.size() - std::string_view("」").size());
  const size_t p = 文本.find(头);
  if (p == std::string_view::npos) return false;
  std::string_view 名 = 文本.substr(p + 头.size());
  名 = 名.substr(0, 名.find("」"));
  return 内置名::是内置名(名) || 内置名::是内置调用(名) || 内置名::a64是内置调用(名);
}

// The builtin call that the code being generated serves, if any: the
// builtin being generated in a program function, or the origin of the
// runtime function being generated.
template <class B>
const 内置来源* 现场来源(const B& b) {
  if (!b.生成中) return nullptr;
  if (!是运行时(*b.生成中)) return b.内置现场.函数 ? &b.内置现场 : nullptr;
  auto it = b.内置来源表.find(函数标签(b.生成中->模块, b.生成中->名));
  return it == b.内置来源表.end() ? nullptr : &it->second;
}

template <class B>
[[noreturn]] void 报不支持内置(const B& b, const 内置来源& o) {
  throw 编译错误(b.载入器.模块化编译错(*o.函数, "第 " + std::to_string(o.行) + " 行: " + b.不支持内置文本(o.名)));
}

// Marks a builtin call of a program function for the duration of its generation.
template <class B>
class 内置现场守卫 {
 public:
  内置现场守卫(B& b, int64_t 行, std::string_view 名) : b_(b), 旧_(b.内置现场) {
    if (b.生成中 && !是运行时(*b.生成中)) b.内置现场 = {b.生成中, 行, 名};
  }
  ~内置现场守卫() { b_.内置现场 = 旧_; }
  内置现场守卫(const 内置现场守卫&) = delete;
  内置现场守卫& operator=(const 内置现场守卫&) = delete;

 private:
  B& b_;
  内置来源 旧_;
};

// A parallel worker only records the steps; the main instance replays them
// in one-worker order (backend/gen/parallel.tpp).
template <class B>
void 排任务(B& b, 函数记录* f) {
  if (b.工作) {
    b.工作->裁剪.emplace_back(并行::裁剪项::种::排任务, f);
    return;
  }
  std::string 标 = 函数标签(f->模块, f->名);
  if (b.已排任务.count(标)) return;
  b.已排任务[标] = true;
  b.任务队列.push_back(f);
}

template <class B>
void 记录方法(B& b, std::string_view 名) {
  if (b.工作) {
    b.工作->裁剪.emplace_back(并行::裁剪项::种::记录方法, nullptr, std::string(名));
    return;
  }
  std::string k(名);
  if (b.引用方法.count(k)) return;
  b.引用方法[k] = true;
  auto it = b.挂载索引.find(k);
  if (it == b.挂载索引.end()) return;
  for (函数记录* f : it->second) b.裁剪排任务(f);
}

// A call target or code address: a function of a module's table is queued.
// True once the name needs no more work: not a function label, or queued.
// 来源() gives where the builtin call that the reference serves lies.
template <class B, class 来源F>
bool 记名引用于(B& b, std::string_view 名视, 来源F&& 来源) {
  if (!名视.starts_with("fn:")) return true;
  const std::string 名(名视);
  if (b.已排任务.count(名)) return true;
  std::string_view 余 = std::string_view(名).substr(3);
  size_t p = 余.find(':');
  if (p == std::string_view::npos) return false;
  载入模块* const* m = b.模块表.找(余.substr(0, p));
  if (!m) return false;
  const bool 运行时 = 余.substr(0, p) == "#原生运行时";
  函数记录* const* f = (*m)->函数表.找(余.substr(p + 1));
  if (!f) {
    if (const 内置来源* o = 运行时 ? 来源() : nullptr) 报不支持内置(b, *o);
    return false;
  }
  if (运行时)
    if (const 内置来源* o = 来源()) b.内置来源表.emplace(名, *o);
  b.裁剪排任务(*f);
  return b.已排任务.count(名) != 0;
}

template <class B>
bool 记名引用(B& b, std::string_view 名视) {
  return 记名引用于(b, 名视, [&b] { return 现场来源(b); });
}

// The same for a label; a label once settled is not looked at again.
template <class B>
void 记引用(B& b, 标签 L) {
  if (b.工作) {
    const std::string_view 名 = b.标.名(L);
    if (!名.starts_with("fn:")) return;
    并行::裁剪项 项(并行::裁剪项::种::名引用, nullptr, std::string(名));
    if (名.substr(3).starts_with("#原生运行时:"))
      if (const 内置来源* o = 现场来源(b)) {
        项.有来源 = true;
        项.来源函数 = o->函数;
        项.来源行 = o->行;
        项.来源名 = o->名;
      }
    // a repeat within the unit changes nothing the first did not
    auto& 记 = *b.工作;
    const uint32_t i = static_cast<uint32_t>(L);
    if (i >= 记.已引.size()) 记.已引.resize(i + 1 + i / 2);
    const uint8_t 态 = 项.有来源 ? 2 : 1;
    if (记.已引[i] >= 态) return;
    if (记.已引[i] == 0) 记.引列.push_back(i);
    记.已引[i] = 态;
    记.裁剪.push_back(std::move(项));
    return;
  }
  const size_t i = static_cast<uint32_t>(L);
  if (i < b.已记标.size() && b.已记标[i]) return;
  if (!记名引用(b, b.标.名(L))) return;
  if (i >= b.已记标.size()) b.已记标.resize(i + 1 + i / 2);
  b.已记标[i] = true;
}

template <class B>
void 准备(B& b) {
  b.任务队列.clear();
  b.已排任务.clear();
  b.已记标.clear();
  b.挂载索引.clear();
  b.挂载表.clear();
  b.引用方法.clear();
  b.是过滤模块.clear();
  std::vector<载入模块*> 列(b.模块序);
  列.push_back(*b.模块表.找("#原生运行时"));
  int 号 = 0;
  for (载入模块* m : 列) {
    const bool f = 模块过滤(*m);
    b.是过滤模块[m->名] = f;
    if (!f) continue;
    std::vector<函数记录*> 项们;
    for (节点* s : m->语句) {
      函数记录& 项 = b.新函数("#初始化项" + std::to_string(号++), *m);
      项.行 = s->行 ? s->行 : 1;
      项.体() = b.池().列自({s});
      项们.push_back(&项);
      if (s->种 == 节点种::IDXASSIGN && s->as<索引赋值节点>()->类方法赋值) {
        auto* c = s->as<索引赋值节点>()->cond;
        std::string 方法 = c->种 == 节点种::MEMBER ? std::string(c->as<成员节点>()->名) : std::string();
        b.挂载索引[方法].push_back(&项);
      } else {
        b.裁剪排任务(&项);
      }
    }
    b.挂载表[m->名] = std::move(项们);
  }
  for (载入模块* m : 列)
    for (const 接口记录* i : m->接口)
      for (const 接口方法记录& 方法 : i->方法) 记录方法(b, 方法.名);
}

// Puts the module's path in front of a line-qualified error.  A runtime
// function reached from a builtin call of the program that the target cannot
// generate fails at that call.
template <class B>
void 生成并包装(B& b, 函数记录* f) {
  函数记录* const 旧 = b.生成中;
  b.生成中 = f;
  try {
    b.生成函数(f);
  } catch (const 编译错误& e) {
    if (是运行时(*f) && 目标缺失(e.文本()))
      if (const 内置来源* o = 现场来源(b)) 报不支持内置(b, *o);
    // Already placed at a builtin call (the module prefix is in it).
    if (!e.文本().starts_with("第 ")) throw;
    throw 编译错误(b.载入器.模块化编译错(*f, e.文本()));
  }
  b.生成中 = 旧;
}

// Generates every queued function and everything it reaches.  The first
// time both lists run dry, 决策 settles what depends on the scheduler (the
// coroutine routines, the program entry) and the held-back functions follow.
template <class B, class F>
void 生成队列(B& b, F&& 决策) {
  size_t 队位 = 0, 匿位 = 0;
  std::vector<函数记录*> 暂缓;
  bool 完成 = false;
  for (;;) {
    if (队位 < b.任务队列.size()) {
      函数记录* f = b.任务队列[队位++];
      if (!完成 && f->模块 == "#原生运行时" && 等待调度选择(f->名)) {
        暂缓.push_back(f);
        continue;
      }
      生成并包装(b, f);
      continue;
    }
    if (匿位 < b.待生成.size()) {
      生成并包装(b, b.待生成[匿位++]);
      continue;
    }
    if (!完成) {
      完成 = true;
      决策();
      for (函数记录* f : 暂缓) b.任务队列.push_back(f);
      continue;
    }
    return;
  }
}

// The initialiser of a filtered module: a direct call of each of its items
// that was queued.
template <class B, class 直调T>
void 生成单初始化(B& b, 节点种 直调种, 载入模块* m, std::string_view 名) {
  std::vector<节点*> 体;
  auto it = b.挂载表.find(m->名);
  if (it != b.挂载表.end()) {
    for (函数记录* 项 : it->second) {
      if (!b.已排任务.count(函数标签(m->名, 项->名))) continue;
      auto* d = b.池().template 新<直调T>(直调种, 1);
      d->模块 = b.池().存(m->名);
      d->名 = 项->名;
      体.push_back(d);
    }
  }
  函数记录& f = b.新函数(名, *m);
  f.体() = b.池().列自(体);
  生成并包装(b, &f);
}

template <class B, class 直调T>
void 生成初始化(B& b, 节点种 直调种) {
  生成单初始化<B, 直调T>(b, 直调种, *b.模块表.找("#原生运行时"), "#运行时初始化");
  for (载入模块* m : b.模块序) {
    auto it = b.是过滤模块.find(m->名);
    if (it == b.是过滤模块.end() || !it->second) continue;
    生成单初始化<B, 直调T>(b, 直调种, m, "#模块初始化");
  }
}

// The roots of the queue, after the preparation: every function and the
// initialiser of each unfiltered imported module; the top level "#顶层",
// which calls the module initialisers in dependency order, runs the main
// file's statements and returns the entry function's result; the main
// module's functions; the TLS module's functions unless it is trimmable.
template <class B, class 直调T>
void 排程序种子(B& b, 节点种 直调种, 载入模块* 主, 载入模块& TLS) {
  auto& 池 = b.池();
  for (载入模块* m : b.模块序) {
    if (m->入口 || b.是过滤模块[m->名]) continue;
    for (函数记录* f : m->函数) b.裁剪排任务(f);
    if (!m->语句.empty()) {
      函数记录& 初 = b.新函数("#模块初始化", *m);
      初.体() = 池.列自(m->语句);
      b.裁剪排任务(&初);
    }
  }
  const 函数记录* 入口函数 = b.共享库 ? nullptr : 骨架::找入口主(*主);
  std::vector<节点*> 顶体;
  for (载入模块* m : 主->初始化顺序) {
    if (m->入口 || m->语句.empty()) continue;
    auto* d = 池.template 新<直调T>(直调种, 1);
    d->模块 = 池.存(m->名);
    d->名 = 池.存("#模块初始化");
    顶体.push_back(d);
  }
  for (节点* s : b.程序->语句) 顶体.push_back(s);
  if (入口函数) {
    auto* c = 池.template 新<调用节点>(节点种::CALL, 1);
    c->名 = 池.存(入口函数->名);
    auto* r = 池.template 新<返回节点>(节点种::RETURN, 1);
    r->value = c;
    顶体.push_back(r);
  }
  函数记录& 顶 = b.新函数("#顶层", *主);
  顶.体() = 池.列自(顶体);
  b.裁剪排任务(&顶);
  for (函数记录* f : 主->函数) b.裁剪排任务(f);
  if (TLS.语句.empty() && TLS.结构体.empty() && TLS.接口.empty()) {
    b.是过滤模块[TLS.名] = true;
  } else {
    for (函数记录* f : TLS.函数) b.裁剪排任务(f);
  }
}

}  // namespace 裁剪
