// How a source path is shown on the page.
#include "doc/doc.h"
#include "support/fs.h"
#include "support/utf8.h"

namespace 文档生成 {

std::string 文件名(std::string_view 路径) {
  const std::size_t i = 路径.find_last_of("/\\");
  return std::string(i == std::string_view::npos ? 路径 : 路径.substr(i + 1));
}

std::string 显示路径(std::string_view 路径, const std::optional<std::string>& 工作目录) {
  const bool 绝对 = (!路径.empty() && (路径[0] == '/' || 路径[0] == '\\')) ||
                    (码点数(路径) > 2 && 路径.substr(码点偏移(路径, 1)).starts_with(':'));
  if (!绝对) return std::string(路径);
  if (工作目录 && !工作目录->empty() && *工作目录 != "/") {
    const std::string 前缀 = *工作目录 + "/";
    if (路径.starts_with(前缀) && 码点数(路径) > 码点数(前缀)) return std::string(路径.substr(前缀.size()));
  }
  return 文件名(路径);
}

std::string 显示路径(std::string_view 路径) { return 显示路径(路径, 环境变量("PWD")); }

}  // namespace 文档生成
