#include "support/html.h"

#include <cerrno>

#include "support/compile_error.h"
#include "support/files.h"
#include "support/host.h"

namespace 网页 {
namespace {

bool 禁用名字符(char c) {
  switch (c) {
    case ' ': case '\t': case '\n': case '\r': case '<': case '>':
    case '"': case '\'': case '/': case '=': case '&':
      return true;
    default:
      return false;
  }
}

bool 含禁用字符(std::string_view 名) {
  for (char c : 名)
    if (禁用名字符(c)) return true;
  return false;
}

void 检查标签(std::string_view 标签) {
  if (标签.empty()) throw 编译错误("网页:标签名不能为空");
  if (含禁用字符(标签)) throw 编译错误("网页:标签名「" + std::string(标签) + "」含非法字符");
}

void 检查属性名(std::string_view 名) {
  if (名.empty()) throw 编译错误("网页:属性名不能为空");
  if (含禁用字符(名)) throw 编译错误("网页:属性名「" + std::string(名) + "」含非法字符");
}

// Serialisation target: the text so far; 块已加 follows every chunk.
struct 输出 {
  std::string 缓冲;
  virtual ~输出() = default;
  virtual void 块已加() {}
};

void 写节点(const 节点& n, 输出& o) {
  switch (n.种) {
    case 节点::种类::文本:
      追加转义(o.缓冲, n.值);
      o.块已加();
      return;
    case 节点::种类::原样:
      o.缓冲 += n.值;
      o.块已加();
      return;
    case 节点::种类::片段:
      for (const 节点& c : n.子) 写节点(c, o);
      return;
    case 节点::种类::元素: {
      检查标签(n.标签);
      std::string& b = o.缓冲;
      b += '<';
      b += n.标签;
      for (const auto& [名, 值] : n.属性) {
        检查属性名(名);
        b += ' ';
        b += 名;
        b += "=\"";
        追加转义(b, 值);
        b += '"';
      }
      b += '>';
      const bool 空 = 是空标签(n.标签);
      if (空 && !n.子.empty())
        throw 编译错误("网页:空元素「" + n.标签 + "」不能有子节点");
      o.块已加();
      if (空) return;
      for (const 节点& c : n.子) 写节点(c, o);
      b += "</";
      b += n.标签;
      b += '>';
      o.块已加();
      return;
    }
  }
}

// Appends to the new file of the page whenever the buffer holds a batch.
struct 文件输出 : 输出 {
  static constexpr std::size_t 批量 = 65536;
  const std::string& 路径;
  宿主::替换文件 文件;
  std::int64_t 总数 = 0;
  explicit 文件输出(const std::string& p) : 路径(p) {}
  [[noreturn]] void 失败(const char* 前, int e) const {
    throw 编译错误(std::string(前) + 路径 + "」(" + 错误原因(e) + ")");
  }
  void 冲刷() {
    // A short append fails too: the page would be cut off silently.
    if (const int e = 文件.写({reinterpret_cast<const uint8_t*>(缓冲.data()), 缓冲.size()}))
      失败("无法追加文件「", e);
    总数 += static_cast<std::int64_t>(缓冲.size());
    缓冲.clear();
  }
  void 块已加() override {
    if (缓冲.size() >= 批量) 冲刷();
  }
};

节点 单子元素(std::string 标签, 节点 子) {
  std::vector<节点> 子们;
  子们.push_back(std::move(子));
  return 元素(std::move(标签), {}, std::move(子们));
}

}  // namespace

节点 文本(std::string 值) {
  节点 n;
  n.种 = 节点::种类::文本;
  n.值 = std::move(值);
  return n;
}

节点 原样(std::string 值) {
  节点 n;
  n.种 = 节点::种类::原样;
  n.值 = std::move(值);
  return n;
}

节点 片段(std::vector<节点> 子们) {
  节点 n;
  n.种 = 节点::种类::片段;
  n.子 = std::move(子们);
  return n;
}

节点 元素(std::string 标签, 属性表 属性, std::vector<节点> 子们) {
  检查标签(标签);
  节点 n;
  n.种 = 节点::种类::元素;
  n.标签 = std::move(标签);
  n.属性 = std::move(属性);
  n.子 = std::move(子们);
  return n;
}

节点 元素(std::string 标签, 属性表 属性, 节点 子) {
  std::vector<节点> 子们;
  子们.push_back(std::move(子));
  return 元素(std::move(标签), std::move(属性), std::move(子们));
}

节点 空元素(std::string 标签, 属性表 属性) {
  return 元素(std::move(标签), std::move(属性), std::vector<节点>{});
}

节点 表格(std::vector<节点> 头们, std::vector<std::vector<节点>> 行们) {
  std::vector<节点> 段;
  if (!头们.empty()) {
    std::vector<节点> 格;
    格.reserve(头们.size());
    for (节点& h : 头们) 格.push_back(单子元素("th", std::move(h)));
    段.push_back(单子元素("thead", 元素("tr", {}, std::move(格))));
  }
  std::vector<节点> 体;
  体.reserve(行们.size());
  for (std::vector<节点>& 行 : 行们) {
    std::vector<节点> 格;
    格.reserve(行.size());
    for (节点& c : 行) 格.push_back(单子元素("td", std::move(c)));
    体.push_back(元素("tr", {}, std::move(格)));
  }
  段.push_back(元素("tbody", {}, std::move(体)));
  return 元素("table", {}, std::move(段));
}

节点 样式块(std::string css) { return 单子元素("style", 原样(std::move(css))); }
节点 脚本(std::string js) { return 单子元素("script", 原样(std::move(js))); }

bool 是空标签(std::string_view t) {
  static constexpr std::string_view 空标签[] = {"area", "base", "br",   "col",   "embed",
                                                "hr",   "img",  "input", "link", "meta",
                                                "param", "source", "track", "wbr"};
  for (std::string_view v : 空标签)
    if (t == v) return true;
  return false;
}

void 追加转义(std::string& 出, std::string_view s) {
  std::size_t 起 = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::string_view 替;
    switch (s[i]) {
      case '&': 替 = "&amp;"; break;
      case '<': 替 = "&lt;"; break;
      case '>': 替 = "&gt;"; break;
      case '"': 替 = "&quot;"; break;
      case '\'': 替 = "&#39;"; break;
      default: continue;
    }
    出.append(s, 起, i - 起);
    出 += 替;
    起 = i + 1;
  }
  出.append(s, 起, std::string_view::npos);
}

std::string 转义(std::string_view s) {
  std::string r;
  追加转义(r, s);
  return r;
}

std::string 序列化(const 节点& 根) {
  输出 o;
  写节点(根, o);
  return std::move(o.缓冲);
}

std::int64_t 写出(const std::string& 路径, const 节点& 根) {
  文件输出 o(路径);
  if (路径.find('\0') != std::string::npos) o.失败("无法写入文件「", EIO);
  if (const int e = o.文件.开(路径, false)) o.失败("无法写入文件「", e);
  写节点(根, o);
  if (!o.缓冲.empty()) o.冲刷();
  if (const int e = o.文件.完成()) o.失败("无法写入文件「", e);
  return o.总数;
}

}  // namespace 网页
