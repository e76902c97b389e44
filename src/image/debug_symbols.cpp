// The module grouping of the function records, the routine list and the
// ELF symbol table.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "image/debug_info.h"
#include "image/debug_texts.h"
#include "support/compile_error.h"

namespace ELF调试 {

std::vector<模块项> 源模块们(const 记录器& 记) {
  std::vector<模块项> 组;
  std::unordered_map<std::string_view, size_t> 号;
  for (const 调试函数记录& f : 记.调试函数) {
    if (f.止 <= f.起) continue;
    auto [it, 新] = 号.try_emplace(f.模块, 组.size());
    if (新) 组.push_back({f.模块, f.路径 ? std::string_view(*f.路径) : std::string_view(), {}});
    组[it->second].函数.push_back(&f);
  }
  return 组;
}

void 符号项(字节缓冲& b, int64_t 名偏, int64_t 信息, int64_t 节号, int64_t 值, int64_t 大小) {
  b.添32(名偏);
  b.添字节(信息);
  b.添字节(0);
  添16(b, 节号);
  b.添64(值);
  b.添64(大小);
}

std::vector<原语项> 原语们(const 调试输入& 入) {
  struct 项 {
    原语项 值;
    bool 有止;
  };
  std::vector<项> 表;
  std::unordered_set<std::string_view> 已见;
  for (const 调试原语记录& r : 入.记.调试原语) {
    表.push_back({{r.标, r.起, r.止}, true});
    已见.insert(r.标);
  }
  for (标签 L : 入.标.落序()) {
    const std::string_view n = 入.标.名(L);
    if (已见.count(n) || (入.共享库 && n.starts_with("lib:"))) continue;
    const bool 取 = n == "_start" || ((n.starts_with("rt") || n.starts_with("lib:")) && n.find('#') == n.npos);
    if (取) 表.push_back({{n, 入.标.位置(L), 0}, false});
  }
  for (const 调试函数记录& f : 入.记.调试函数) 表.push_back({{std::string_view(), f.起, 0}, false});
  std::stable_sort(表.begin(), 表.end(), [](const 项& a, const 项& b) { return a.值.起 < b.值.起; });

  std::vector<原语项> r;
  r.reserve(表.size());
  for (size_t i = 0; i < 表.size(); ++i) {
    原语项 e = 表[i].值;
    if (!表[i].有止) e.止 = i + 1 < 表.size() ? 表[i + 1].值.起 : 入.码长;
    r.push_back(e);
  }
  return r;
}

void 写符号(const 调试输入& 入, 字节缓冲& 像, std::vector<节记录>& 表, int64_t 代码址, std::span<const 原语项> 原语) {
  constexpr int64_t 局部函数 = 2, 全局函数 = 0x12, 代码节 = 1;
  字节缓冲 名(65536);
  名.添字节(0);
  字节缓冲 符(65536);
  符.补零到(24);
  std::string 全名;
  for (const 调试函数记录& f : 入.记.调试函数) {
    全名.assign(f.模块).append(".").append(f.名);
    符号项(符, C串(名, 全名), 局部函数, 代码节, 代码址 + f.起, f.止 - f.起);
  }
  for (const 原语项& p : 原语)
    if (!p.标.empty() && p.标 != "_start") 符号项(符, C串(名, p.标), 局部函数, 代码节, 代码址 + p.起, p.止 - p.起);
  const int64_t 局部数 = 符.缓长() / 24;
  if (auto 入口 = 入.标.位置("_start")) 符号项(符, C串(名, "_start"), 全局函数, 代码节, 代码址 + *入口, 0);
  for (const 导出符号& x : 入.导出) {
    auto 位 = 入.标.位置(x.标);
    if (!位) throw 编译错误(std::string(文案::缺键) + std::string(x.标));
    符号项(符, C串(名, x.名), 全局函数, 代码节, 代码址 + *位, 0);
  }
  const int64_t 符号表 = 添内容(像, 表, ".symtab", 2, 符, 8, 24);
  const int64_t 串表 = 添内容(像, 表, ".strtab", 3, 名, 1, 0);
  表[static_cast<size_t>(符号表)].链 = 串表;
  表[static_cast<size_t>(符号表)].信息 = 局部数;
}

}  // namespace ELF调试
