// Reachability trimming, the generation queue and the initialisers of
// filtered modules.
#include "backend/x86/backend.h"
#include "backend/x86/runtime_routines.h"
#include "support/compile_error.h"

namespace x86 {

namespace {
bool 等待调度选择(std::string_view 名) {
  return 名 == "原生_安全点" || 名 == "原生_停世发起" || 名 == "原生_输出锁" || 名 == "原生_输出解锁";
}
}  // namespace

bool 原生x86后端::模块过滤(const 载入模块& m) const {
  if (m.名 == "#原生运行时") return true;
  if (m.名.starts_with("#隐式")) return true;
  if (m.是标准库() && m.结构体.empty() && m.接口.empty()) {
    for (节点* s : m.语句)
      if (s->种 == 节点种::IDXASSIGN && s->as<索引赋值节点>()->类方法赋值) return false;
    return true;
  }
  return false;
}

void 原生x86后端::裁剪准备() {
  任务队列.clear();
  已排任务.clear();
  挂载索引.clear();
  挂载表.clear();
  引用方法.clear();
  是过滤模块.clear();
  std::vector<载入模块*> 列(模块序);
  列.push_back(*模块表.找("#原生运行时"));
  int 号 = 0;
  for (载入模块* m : 列) {
    bool f = 模块过滤(*m);
    是过滤模块[m->名] = f;
    if (!f) continue;
    std::vector<函数记录*> 项们;
    for (节点* s : m->语句) {
      函数记录& 项 = 新函数("#初始化项" + std::to_string(号++), *m);
      项.行 = s->行 ? s->行 : 1;
      项.体 = 池().列自({s});
      项们.push_back(&项);
      if (s->种 == 节点种::IDXASSIGN && s->as<索引赋值节点>()->类方法赋值) {
        auto* c = s->as<索引赋值节点>()->cond;
        std::string 方法 = c->种 == 节点种::MEMBER ? std::string(c->as<成员节点>()->名) : std::string();
        挂载索引[方法].push_back(&项);
      } else {
        裁剪排任务(&项);
      }
    }
    挂载表[m->名] = std::move(项们);
  }
  for (载入模块* m : 列)
    for (const 接口记录* i : m->接口)
      for (const 接口方法记录& 方法 : i->方法) 裁剪记录方法(方法.名);
}

void 原生x86后端::裁剪排任务(函数记录* f) {
  std::string 标 = 函数标签(f->模块, f->名);
  if (已排任务.count(标)) return;
  已排任务[标] = true;
  任务队列.push_back(f);
}

void 原生x86后端::裁剪记录方法(std::string_view 名) {
  std::string k(名);
  if (引用方法.count(k)) return;
  引用方法[k] = true;
  auto it = 挂载索引.find(k);
  if (it == 挂载索引.end()) return;
  for (函数记录* f : it->second) 裁剪排任务(f);
}

void 原生x86后端::裁剪记引用(标签 L) {
  const std::string& 名 = 标.名(L);
  if (已排任务.count(名)) return;
  if (!名.starts_with("fn:")) return;
  std::string_view 余 = std::string_view(名).substr(3);
  size_t p = 余.find(':');
  if (p == std::string_view::npos) return;
  载入模块* const* m = 模块表.找(余.substr(0, p));
  if (!m) return;
  函数记录* const* f = (*m)->函数表.找(余.substr(p + 1));
  if (!f) return;
  裁剪排任务(*f);
}

// Puts the module's path in front of a line-qualified error.
void 原生x86后端::生成并包装(函数记录* f) {
  try {
    生成函数(f);
  } catch (const 编译错误& e) {
    throw 编译错误(载入器.模块化编译错(*f, e.文本()));
  }
}

void 原生x86后端::裁剪生成队列(std::string_view 入口标签) {
  size_t 队位 = 0, 匿位 = 0;
  std::vector<函数记录*> 暂缓;
  bool 完成 = false;
  for (;;) {
    if (队位 < 任务队列.size()) {
      函数记录* f = 任务队列[队位++];
      if (!完成 && f->模块 == "#原生运行时" && 等待调度选择(f->名)) {
        暂缓.push_back(f);
        continue;
      }
      生成并包装(f);
      continue;
    }
    if (匿位 < 待生成.size()) {
      生成并包装(待生成[匿位++]);
      continue;
    }
    if (!完成) {
      完成 = true;
      if (需要调度) 生成协程运行时(*this);
      if (!共享库) 生成执行入口标(入口标签);
      for (函数记录* f : 暂缓) 任务队列.push_back(f);
      continue;
    }
    return;
  }
}

void 原生x86后端::裁剪生成初始化() {
  裁剪生成单初始化(*模块表.找("#原生运行时"), "#运行时初始化");
  for (载入模块* m : 模块序) {
    auto it = 是过滤模块.find(m->名);
    if (it == 是过滤模块.end() || !it->second) continue;
    裁剪生成单初始化(m, "#模块初始化");
  }
}

void 原生x86后端::裁剪生成单初始化(载入模块* m, std::string_view 名) {
  std::vector<节点*> 体;
  auto it = 挂载表.find(m->名);
  if (it != 挂载表.end()) {
    for (函数记录* 项 : it->second) {
      if (!已排任务.count(函数标签(m->名, 项->名))) continue;
      auto* d = 池().新<直调节点>(种_直调, 1);
      d->模块 = 池().存(m->名);
      d->名 = 项->名;
      体.push_back(d);
    }
  }
  函数记录& f = 新函数(名, *m);
  f.体 = 池().列自(体);
  生成并包装(&f);
}

}  // namespace x86
