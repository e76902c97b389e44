/*
 * Cuts, joins and classifies path texts, and builds function labels. The work is on the text
 * alone, except in 找运行时, which probes the disk for the runtime source. The functions that return
 * views point into the caller's text, so that text must outlive the result.
 */
#include "modules/paths.h"

#include "support/fs.h"
#include "support/utf8.h"

namespace 骨架 {

namespace {
bool 是分隔(char c) { return c == '/' || c == '\\'; }
// Testing before the decrement lets the unsigned index stop at 0, so an empty path falls through
// to npos.
size_t 末分隔(std::string_view p) {
  for (size_t i = p.size(); i-- > 0;)
    if (是分隔(p[i])) return i;
  return std::string_view::npos;
}
}  // namespace

std::string_view 路径目录(std::string_view 路径) {
  size_t i = 末分隔(路径);
  // The separator stays in the result, so a name can be appended directly: "a\b/c" gives "a\b/".
  return i == std::string_view::npos ? std::string_view() : 路径.substr(0, i + 1);
}

std::string_view 目录部分(std::string_view 路径) {
  size_t i = 路径.rfind('/');
  return i == std::string_view::npos ? std::string_view() : 路径.substr(0, i + 1);
}

std::string_view 模块名自(std::string_view 路径) {
  size_t i = 末分隔(路径);
  std::string_view 名 = i == std::string_view::npos ? 路径 : 路径.substr(i + 1);
  // Byte and character counts agree here: a name that ends in ".tk" and is
  // longer than it in bytes is longer in characters too.
  if (名.size() > 3 && 名.ends_with(".tk")) 名.remove_suffix(3);
  return 名;
}

bool 是绝对路径(std::string_view 路径) {
  if (路径.empty()) return false;
  if (是分隔(路径[0])) return true;
  // The second character, not the second byte.
  size_t 次 = 码点偏移(路径, 1);
  return 次 < 路径.size() && 路径[次] == ':';
}

std::string 拼接路径(std::string_view 目录, std::string_view 路径) {
  if (是绝对路径(路径) || 目录.empty()) return std::string(路径);
  std::string r(目录);
  if (!是分隔(目录.back())) r += '/';
  r += 路径;
  return r;
}

bool 是模块名(std::string_view 名) {
  if (名.empty() || (名[0] >= '0' && 名[0] <= '9')) return false;
  for (char c : 名)
    if (c == '/' || c == '\\' || c == '.' || c == ':') return false;
  return true;
}

std::string 正斜杠(std::string_view 路径) {
  std::string r(路径);
  for (char& c : r)
    if (c == '\\') c = '/';
  return r;
}

bool 是包模块(std::string_view 路径) {
  std::string p = 正斜杠(路径);
  // The slash before 包 matters: "x/包/y" matches, "x包/y" does not.
  return p.starts_with("包/") || p.find("/包/") != std::string::npos;
}

std::string 找运行时(后端目标 目标) {
  const std::string& 程序 = 程序路径();
  std::string d(目标 == 后端目标::x86 ? 目录部分(程序) : 路径目录(程序));
  // Probed in this order. The middle candidate is relative to the working directory, and so are
  // the other two when the program path has no directory part.
  const std::string 候选[] = {d + "原生运行时.tk", "自举/原生运行时.tk", d + "../自举/原生运行时.tk"};
  for (const std::string& c : 候选)
    if (文件存在(c)) return c;
  return {};
}

std::string 函数标签(std::string_view 模块, std::string_view 函数) {
  std::string r = "fn:";
  r += 模块;
  r += ':';
  r += 函数;
  return r;
}

std::string 运行时标(std::string_view 函数) { return 函数标签("#原生运行时", 函数); }

}  // namespace 骨架
