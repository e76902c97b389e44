/*
 * Builds the text that opens a function's frame record: a label derived from the display name,
 * then the module's source path, which is resolved on first use and afterwards read back from the
 * module record.
 */
#include "middle/frame_text.h"

#include <cerrno>
#include <optional>

#include "support/compile_error.h"
#include "support/files.h"
#include "support/fs.h"

namespace 帧文本 {

namespace {

std::string 斜杠(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

}  // namespace

std::string 模块源路径(载入模块& m) {
  if (m.规范源路径) return *m.规范源路径;
  std::string p = m.调试路径.value_or(m.路径);
  if (p.empty()) {
    p = "#内嵌/" + m.名 + ".tk";
  } else if (p[0] != '#') {
    // A path that cannot be resolved keeps its own form with "/" separators.
    p = 斜杠(std::move(p));
    if (auto r = 真实路径(p)) p = *r;
    if (const std::string 根 = 环境值("TKC_SOURCE_ROOT"); !根.empty()) {
      // An unresolvable root ends the compile with the resolution's error.
      std::string r = 斜杠(根);
      auto 实 = 真实路径(r);
      if (!实) throw 编译错误("无法解析路径「" + std::string(根) + "」(" + 错误原因(errno) + ")");
      r = *实;
      // The trailing slash makes the prefix match whole directories: root /a/b shortens /a/b/c.tk
      // to ./c.tk but leaves /a/bc.tk alone.
      if (r.back() != '/') r += '/';
      if (p.starts_with(r)) p = "./" + p.substr(r.size());
    }
  }
  m.规范源路径 = p;
  return p;
}

std::string 帧说明(载入模块& m, std::string_view 显示名, int 行) {
  std::string s;
  if (显示名 == "#顶层") {
    s = "顶层";
  } else if (显示名 == "#模块初始化" || 显示名 == "#运行时初始化" || 显示名.starts_with("#初始化项")) {
    s = "模块初始化";
  } else {
    s = std::string(显示名.starts_with("#") ? 显示名.substr(1) : 显示名);
    s += "(定义于第 " + std::to_string(行) + " 行)";
  }
  s += " [" + 模块源路径(m) + ":";
  return s;
}

}  // namespace 帧文本
