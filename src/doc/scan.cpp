// Source file scan: one file's lines walked once, doc blocks paired with
// the declarations after them, classes followed by indentation.
#include "doc/doc.h"
#include "support/files.h"
#include "support/utf8.h"

namespace 文档生成 {
namespace {
bool 是方法种(std::string_view 种类) { return 种类 == "方法" || 种类 == "初始化"; }

std::vector<std::string> 分行(std::string_view 文本) {
  std::vector<std::string> 行们;
  std::size_t 起 = 0;
  for (;;) {
    const std::size_t p = 文本.find('\n', 起);
    if (p == std::string_view::npos) {
      行们.emplace_back(文本.substr(起));
      return 行们;
    }
    行们.emplace_back(文本.substr(起, p - 起));
    起 = p + 1;
  }
}
}  // namespace

符号记录 造符号(std::string_view 声明行, long long 行号, std::optional<文档记录> 文档, bool 私有,
                std::string_view 当前类, std::string_view 种类) {
  std::string 签名 = 右去空白(声明行);
  if (!签名.empty() && 签名.back() == ':') {
    签名.pop_back();
    签名 = 右去空白(签名);
  }
  符号记录 s;
  s.种类 = std::string(种类);
  s.名 = 声明名(声明行, 种类);
  s.签名 = std::move(签名);
  s.行 = 行号;
  s.私有 = 私有;
  s.类名 = 是方法种(种类) ? std::string(当前类) : std::string();
  s.有文档 = 文档非空(文档);
  s.文档 = std::move(文档);
  return s;
}

文件记录 扫描文本(const std::string& 路径, std::string_view 文本) {
  std::vector<std::string> 行们 = 分行(文本);
  const std::size_t 行数 = 行们.size();
  文件记录 f;
  f.路径 = 路径;
  f.名 = 文件名(路径);
  std::string 当前类;
  bool 类私有 = false, 待私有 = false, 首块 = true;

  // After a recorded declaration: a class opens its context, any other
  // declaration at indentation 0 closes it.
  auto 更新类 = [&](const 符号记录& s, long long 缩进) {
    if (s.种类 == "类") {
      当前类 = s.名;
      类私有 = s.私有;
    } else if (缩进 == 0) {
      当前类.clear();
      类私有 = false;
    }
  };

  std::size_t i = 0;
  while (i < 行数) {
    const std::string_view t = 去空白(行们[i]);
    if (t.empty()) {
      ++i;
    } else if (是文档头(行们[i])) {
      块记录 块 = 收集文档(行们, i);
      const std::size_t 尾 = 块.尾;
      if (首块 && (尾 + 1 >= 行数 || 去空白(行们[尾 + 1]).empty())) {
        f.模块文档 = 解析文档(块.行们);
        首块 = false;
        i = 尾 + 1;
        continue;
      }
      const 声明结果 r = 找声明(行们, 尾 + 1);
      if (r.行 >= 0) {
        const std::size_t k = static_cast<std::size_t>(r.行);
        const std::string_view 声明 = 去空白(行们[k]);
        const long long 缩进 = 缩进宽(行们[k]);
        const std::string 种类 = 声明种类(声明, 缩进, 当前类);
        if (!种类.empty()) {
          bool 私有 = r.私有 || 待私有;
          待私有 = false;
          if (是方法种(种类) && 类私有) 私有 = true;
          f.符号们.push_back(造符号(声明, static_cast<long long>(k) + 1, 解析文档(块.行们), 私有,
                                    当前类, 种类));
          更新类(f.符号们.back(), 缩进);
          首块 = false;
          i = k + 1;
          continue;
        }
      }
      if (首块) f.模块文档 = 解析文档(块.行们);
      首块 = false;
      i = 尾 + 1;
    } else if (t == "@私有" || t == "@private") {
      待私有 = true;
      ++i;
    } else if (t.starts_with("@类方法") || t.starts_with("@类函数")) {
      ++i;
    } else {
      const long long 缩进 = 缩进宽(行们[i]);
      const std::string 种类 = 声明种类(t, 缩进, 当前类);
      if (!种类.empty()) {
        bool 私有 = 待私有;
        待私有 = false;
        if (是方法种(种类) && 类私有) 私有 = true;
        f.符号们.push_back(造符号(t, static_cast<long long>(i) + 1, std::nullopt, 私有, 当前类, 种类));
        更新类(f.符号们.back(), 缩进);
      } else if (缩进 == 0) {
        当前类.clear();
        类私有 = false;
      }
      首块 = false;
      ++i;
    }
  }
  return f;
}

文件记录 解析文件(const std::string& 路径) { return 扫描文本(路径, 读文件(路径)); }

}  // namespace 文档生成
