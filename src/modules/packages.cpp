/*
 * Turns an import such as 图/线 into a package name and a file name, and lists the paths where that
 * file may lie. _包引用 returns an empty vector for a text that is no package reference; otherwise
 * its two pieces serve as the last two arguments of _包模块候选, which orders the candidates without
 * testing whether they exist.
 */
#include "modules/install_layout.h"
#include "modules/paths.h"
#include "modules/resolve.h"

namespace 骨架 {

std::vector<std::string> _包引用(std::string_view 文本) {
  size_t i = 文本.find('/');
  if (i == std::string_view::npos || i == 0 || 是绝对路径(文本)) return {};
  std::string_view 包名 = 文本.substr(0, i);
  if (包名 == "包" || 包名 == "标准库") return {};
  // Every piece between separators must be a plain name.
  size_t 起 = 0;
  for (;;) {
    size_t 止 = 文本.find('/', 起);
    std::string_view 片 = 文本.substr(起, 止 == std::string_view::npos ? std::string_view::npos : 止 - 起);
    if (片.empty() || 片 == "." || 片 == ".." || 片.find(':') != std::string_view::npos) return {};
    if (止 == std::string_view::npos) break;
    起 = 止 + 1;
  }
  std::string 模块文件(文本.substr(i + 1));
  // 图/线 gives 图 and 线.tk, while 图/子/线.tk keeps 子/线.tk as the file.
  if (!模块文件.ends_with(".tk")) 模块文件 += ".tk";
  return {std::string(包名), 模块文件};
}

std::vector<std::string> _包模块候选(std::string_view 导入方路径, std::string_view 包名,
                                    std::string_view 模块文件) {
  const std::string_view d = 路径目录(导入方路径);
  const std::string 平 = "包/" + std::string(包名) + "/" + std::string(模块文件);
  const std::string 源 = "包/" + std::string(包名) + "/src/" + std::string(模块文件);
  // Nearest first: the importer's directory, one and two levels up, then the bare relative paths.
  std::vector<std::string> r = {拼接路径(d, 平),           拼接路径(d, 源),
                                拼接路径(d, "../" + 平),    拼接路径(d, "../" + 源),
                                拼接路径(d, "../../" + 平), 拼接路径(d, "../../" + 源),
                                平,                         源};
  const std::string 根 = 安装布局::根();
  if (!根.empty()) {
    r.push_back(根 + "/" + 平);
    r.push_back(根 + "/" + 源);
  }
  return r;
}

std::vector<std::string> _包候选(std::string_view 导入方路径, std::string_view 包名) {
  return _包模块候选(导入方路径, 包名, std::string(包名) + ".tk");
}

}  // namespace 骨架
