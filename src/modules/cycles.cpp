// Import cycles and the order of the module initialisers (strongly
// connected components by Tarjan's method, without recursion), the
// top-level checks they rest on, and the entry function of a main module.
#include <unordered_map>

#include "modules/loader.h"
#include "modules/messages.h"
#include "modules/paths.h"
#include "support/fs.h"

namespace 消息 = 载入消息;

namespace 骨架 {

// The folder name must start the path or follow a slash: "a/标准库/b" matches, "我的标准库/b" does not.
bool _是库路径(std::string_view 路径) {
  if (路径.empty()) return false;
  const std::string p = 正斜杠(路径);
  return p.starts_with("自举/") || p.find("/自举/") != std::string::npos || p.starts_with("标准库/") ||
         p.find("/标准库/") != std::string::npos || p.starts_with("#");
}

// Gives the line of the first top-level statement that is not a declaration. Zero means none, or
// the entry module; a statement without a line gives 1, so it is not mistaken for zero.
int _初始化执行行(const 载入模块& 模块) {
  if (模块.入口) return 0;
  for (const 节点* s : 模块.语句)
    if (!是声明语句(s)) return s->行 > 0 ? s->行 : 1;
  return 0;
}

// With returns in the second and fifth statements, the one in the fifth is reported.
void _检查初始化返回(const 载入模块& 模块) {
  // Last pushed, first examined; lambda bodies may return.
  std::vector<const 节点*> 栈;
  for (const 节点* s : 模块.语句) 栈.push_back(s);
  while (!栈.empty()) {
    const 节点* x = 栈.back();
    栈.pop_back();
    if (x->种 == 节点种::LAMBDA) continue;
    if (x->种 == 节点种::RETURN) 模块报错(模块.路径, x->行 > 0 ? x->行 : 1, 消息::顶层返回);
    遍历子节点(x, [&](节点* c) { 栈.push_back(c); });
  }
}

void _检测循环导入(模块载入器& 载, 载入模块& 入口) {
  std::unordered_map<std::string, std::vector<std::string>> 图;
  for (载入模块* m : 载.模块序) {
    std::vector<std::string>& 出 = 图[m->名];
    for (const 导入项& 项 : m->导入)
      if (!项.目标模块.empty()) 出.push_back(项.目标模块);
    // Filled in for each module before the search starts, because 报告 reads it for the members of a
    // cycle.
    m->初始化执行行 = _初始化执行行(*m);
    if (!m->入口) _检查初始化返回(*m);
  }

  // 序 is the discovery number, -1 until visited. 低 is the smallest number known to be reachable
  // within the open component; when the two are equal at the end, the node is the root of its
  // component.
  struct 态 {
    int 序 = -1;
    int 低 = 0;
    bool 在栈 = false;
  };
  // One suspended visit: 位 is the next import to follow, 父 the importer, empty for a root.
  struct 帧 {
    std::string 名;
    size_t 位 = 0;
    std::string 父;
  };
  std::unordered_map<std::string, 态> 状;
  std::vector<std::string> 分量栈;
  std::vector<帧> 工作栈;
  std::vector<载入模块*> 顺序;
  int 计数 = 0;
  static const std::vector<std::string> 无;

  auto 发现 = [&](const std::string& n, const std::string& 父) {
    态& t = 状[n];
    t.序 = t.低 = 计数++;
    t.在栈 = true;
    分量栈.push_back(n);
    工作栈.push_back({n, 0, 父});
  };
  auto 出边 = [&](const std::string& n) -> const std::vector<std::string>& {
    auto it = 图.find(n);
    return it == 图.end() ? 无 : it->second;
  };

  // Reports a cycle whose members are given in pop order.
  auto 报告 = [&](const std::vector<std::string>& 成员) {
    std::string 列;
    for (size_t i = 0; i < 成员.size(); ++i) {
      if (i) 列 += "、";
      列 += 成员[i];
    }
    const std::string 文 = 消息::循环文本(列);
    bool 全库 = true;
    for (const std::string& n : 成员) {
      载入模块* const* m = 载.模块表.找(n);
      if (!m) continue;
      // One member with top-level code makes the cycle an error, even when all members are library
      // modules.
      if ((*m)->初始化执行行 > 0)
        模块报错((*m)->路径, (*m)->初始化执行行, 文 + std::string(消息::循环含初始化));
      if (!_是库路径((*m)->路径)) 全库 = false;
    }
    if (全库) return;
    if (环境值("TKC_STRICT_IMPORT_CYCLE") == "1") 模块报错(入口.路径, 1, 文 + std::string(消息::循环严格));
    载.写警告(消息::循环警告(文));
  };

  // The implicit standard-library modules are searched first, so their
  // initialisers run before any program module's top-level code, which may
  // call them; every module still comes after the modules it imports.
  std::vector<载入模块*> 根序;
  for (const std::string& k : 载.隐式模块)
    if (载入模块* const* m = 载.模块表.找(k)) 根序.push_back(*m);
  根序.insert(根序.end(), 载.模块序.begin(), 载.模块序.end());
  for (载入模块* 根 : 根序) {
    if (状[根->名].序 >= 0) continue;
    发现(根->名, "");
    while (!工作栈.empty()) {
      // An index and a copied name are used because 发现 may grow 工作栈 and move its frames.
      const size_t 顶 = 工作栈.size() - 1;
      const std::string N = 工作栈[顶].名;
      const std::vector<std::string>& T = 出边(N);
      if (工作栈[顶].位 < T.size()) {
        const std::string& W = T[工作栈[顶].位++];
        态& w = 状[W];
        // 位 has already advanced, so the visit resumes at the next import once W is finished.
        if (w.序 < 0) 发现(W, N);
        else if (w.在栈 && w.序 < 状[N].低) 状[N].低 = w.序;
        continue;
      }
      const std::string 父 = 工作栈[顶].父;
      工作栈.pop_back();
      const 态 n = 状[N];
      if (!父.empty() && n.低 < 状[父].低) 状[父].低 = n.低;
      // Not a root: N stays on 分量栈 until the root of its component pops it.
      if (n.低 != n.序) continue;
      std::vector<std::string> 成员;
      for (;;) {
        std::string x = std::move(分量栈.back());
        分量栈.pop_back();
        状[x].在栈 = false;
        const bool 完 = x == N;
        成员.push_back(std::move(x));
        if (完) break;
      }
      // A component of one module is a cycle only if the module imports itself.
      bool 自引 = false;
      for (const std::string& t : T) 自引 = 自引 || t == N;
      if (成员.size() > 1 || 自引) 报告(成员);
      // Components finish after those they import, so plain A importing B gives B, A. Inside a
      // cycle the pop order is reversed, which restores discovery order: popped C, B, A becomes A,
      // B, C.
      for (size_t i = 成员.size(); i-- > 0;)
        if (载入模块* const* m = 载.模块表.找(成员[i])) 顺序.push_back(*m);
    }
  }
  入口.初始化顺序 = std::move(顺序);
}

函数记录* 找入口主(const 载入模块& 模块) {
  函数记录* 英 = nullptr;
  函数记录* 中 = nullptr;
  for (函数记录* f : 模块.函数) {
    if (f->名 == "main") 英 = f;
    else if (f->名 == "主函数") 中 = f;
  }
  if (英 && 中) 报错(中->行, 消息::入口重复);
  函数记录* 入口 = 英 ? 英 : 中;
  if (!入口) return nullptr;
  // This test comes before the parameter check, so a module with other top-level code may have a
  // main that takes parameters; it is then not an entry function.
  for (const 节点* s : 模块.语句)
    if (!是声明语句(s) && s->种 != 节点种::DECORATE && s->种 != 节点种::VAR) return nullptr;
  if (!入口->参数.empty()) 报错(入口->行, 消息::入口有参数(入口->名));
  return 入口;
}

}  // namespace 骨架
