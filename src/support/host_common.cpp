// The host layer's pieces that are the same on every host.
#include <cerrno>

#include "support/files.h"
#include "support/host.h"

std::string 错误原因(int n) {
  switch (n) {
    case ENOENT: return "文件或目录不存在";
    case EACCES: return "权限不足";
    case EEXIST: return "已存在";
    case ENOTDIR: return "不是目录";
    case EISDIR: return "是目录";
    case ENOSPC: return "磁盘空间不足";
    case EROFS: return "只读文件系统";
    default: break;
  }
  // A Win32 code that no errno stands for (windows/text.cpp).
  if (n >= 10000) {
    switch (n - 10000) {
      case 0: return "系统调用失败";
      case 32: case 33: case 1224: return "文件被占用";
      case 145: return "目录非空";
      case 123: return "文件名无效";
      case 87: return "参数错误";
      case 206: return "路径过长";
      case 995: return "操作中止";
      default: return "错误 " + std::to_string(n - 10000);
    }
  }
  return "错误 " + std::to_string(n);
}

namespace 宿主 {

std::vector<std::string> 分命令行(std::string_view s) {
  std::vector<std::string> r;
  size_t i = 0;
  for (;;) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) return r;
    size_t 起;
    if (s[i] == '"') {
      起 = ++i;
      while (i < s.size() && s[i] != '"') ++i;
      r.emplace_back(s.substr(起, i - 起));
      if (i < s.size()) ++i;
    } else {
      起 = i;
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
      r.emplace_back(s.substr(起, i - 起));
    }
  }
}

}  // namespace 宿主
