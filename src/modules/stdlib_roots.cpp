#include "modules/paths.h"
#include "modules/resolve.h"
#include "modules/stdlib_index.h"
#include "support/files.h"
#include "support/fs.h"

namespace 骨架 {

namespace {
bool 关闭磁盘() {
  std::string v = 环境值("TKC_STDLIB");
  return v == "内嵌" || v == "0";
}
}  // namespace

std::string _标准库根() {
  std::string v = 环境值("TKC_STDLIB");
  if (v.empty() || v == "内嵌" || v == "0") return {};
  while (v.size() > 1 && (v.back() == '/' || v.back() == '\\')) v.pop_back();
  return v;
}

std::vector<std::string> _标准库候选(std::string_view 导入路径) {
  std::vector<std::string> r;
  if (关闭磁盘()) return r;
  const std::string p = 正斜杠(导入路径);
  const std::string 名(标准库名(p));
  const std::string 类别(标准库路径(名));
  const std::string 根 = _标准库根();
  if (!根.empty()) {
    if (!名.empty()) r.push_back(根 + "/" + 名 + ".tk");
    r.push_back(根 + "/" + (类别.empty() ? p : 类别));
  }
  const std::string d(路径目录(程序路径()));
  const std::string 默认根[] = {"标准库/", 拼接路径(d, "标准库/"), 拼接路径(d, "../标准库/"),
                                拼接路径(d, "../share/tovik/标准库/"), "/usr/local/share/tovik/标准库/"};
  for (const std::string& 根目录 : 默认根) {
    if (!类别.empty()) {
      r.push_back(根目录 + 类别);
      r.push_back(根目录 + 名 + ".tk");
    } else {
      r.push_back(根目录 + p);
    }
  }
  return r;
}

std::string _标准库源(std::string_view 模块名) {
  for (const std::string& c : _标准库候选(std::string(模块名) + ".tk"))
    if (文件存在(c)) return 读文件(c);
  return std::string(标准库文本(模块名));
}

}  // namespace 骨架
