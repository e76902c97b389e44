#include "modules/stdlib_index.h"

#include <algorithm>
#include <array>

#include "support/embedded.h"

namespace {

struct 模块项 {
  std::string_view 名;
  std::string_view 类别;
  bool 隐式;
};

// Text order.
constexpr 模块项 模块表[] = {
    {"字符串", "文本处理", true},   {"编码", "文本处理", true},       {"容器", "数据结构", true},
    {"数学", "数据结构", true},     {"摘要", "并发与安全", true},     {"集合", "数据结构", false},
    {"同步", "并发与安全", false},  {"错误", "开发工具", false},       {"网络", "网络与协议", false},
    {"文件", "系统与文件", false},  {"数据库", "数据库", false},       {"JSON", "文本处理", false},
    {"正则", "文本处理", false},    {"进程", "系统与文件", false},     {"终端", "系统与文件", false},
    {"时间", "系统与文件", false},  {"随机", "系统与文件", false},     {"路径工具", "系统与文件", false},
    {"网页", "界面与生成", false},  {"样式", "界面与生成", false},     {"JS", "界面与生成", false},
    {"服务", "网络与协议", false},  {"TLS", "网络与协议", false},      {"网络增强", "网络与协议", false},
    {"回调", "并发与安全", false},  {"测试", "开发工具", false},       {"CSV", "文本处理", false},
    {"YAML", "文本处理", false},    {"配置", "文本处理", false},       {"日志", "开发工具", false},
    {"命令行", "开发工具", false},  {"数据结构", "数据结构", false},   {"压缩", "数据结构", false},
    {"文件系统", "系统与文件", false}, {"系统", "系统与文件", false},  {"时区", "系统与文件", false},
    {"WebSocket", "网络与协议", false}, {"Redis", "网络与协议", false}, {"MQTT", "网络与协议", false},
    {"SMTP", "网络与协议", false},  {"序列化", "数据结构", false},     {"国际化", "文本处理", false},
    {"并发", "并发与安全", false},  {"数据库工具", "数据库", false},   {"ORM", "数据库", false},
    {"目录", "开发工具", false},
};
static_assert(std::size(模块表) == 46);

// The category path of each module, in text order.
const std::array<std::string, 46>& 类别路径表() {
  static const std::array<std::string, 46> 表 = [] {
    std::array<std::string, 46> t;
    for (size_t i = 0; i < 46; ++i)
      t[i] = std::string(模块表[i].类别) + "/" + std::string(模块表[i].名) + ".tk";
    return t;
  }();
  return 表;
}

int 序号(std::string_view 名) {
  for (size_t i = 0; i < 46; ++i)
    if (模块表[i].名 == 名) return static_cast<int>(i);
  return -1;
}

}  // namespace

const std::string& 原生运行时文本() {
  static const std::string 文本 = [] {
    std::string 全;
    auto 是运行时 = [](const 嵌入文本& t) { return t.路径.starts_with("runtime/") && t.路径.ends_with(".tk"); };
    size_t 总 = 0;
    for (const 嵌入文本& t : 嵌入文本列表())
      if (是运行时(t)) 总 += t.内容.size() + 运行时分片标记.size() + 1;
    全.reserve(总);
    // The embedded list is sorted by path, so runtime/ files come in name order.
    for (const 嵌入文本& t : 嵌入文本列表()) {
      if (!是运行时(t)) continue;
      if (!全.empty()) {
        全 += 运行时分片标记;
        全 += '\n';
      }
      全 += t.内容;
    }
    return 全;
  }();
  return 文本;
}

std::string_view 标准库文本(std::string_view 名) {
  int i = 序号(名);
  if (i < 0) return {};
  const 嵌入文本* t = 找嵌入文本("标准库/" + 类别路径表()[static_cast<size_t>(i)]);
  return t ? t->内容 : std::string_view();
}

std::vector<标准库清单项> 标准库清单() {
  std::vector<标准库清单项> r;
  r.reserve(46);
  for (size_t i = 0; i < 46; ++i)
    r.push_back({std::string(模块表[i].名), "标准库/" + 类别路径表()[i], 模块表[i].隐式});
  return r;
}

std::string_view 原生内置CA文本() {
  for (const 嵌入文本& t : 嵌入文本列表())
    if (t.路径.starts_with("runtime/") && t.路径.ends_with(".pem")) return t.内容;
  return {};
}

std::string_view 标准库名(std::string_view 文本) {
  // The four forms of one module are distinct from those of every other, so
  // the order of the search does not change the answer.
  std::string_view s = 文本;
  if (s.starts_with("标准库/")) s.remove_prefix(std::string_view("标准库/").size());
  if (!s.ends_with(".tk")) return {};
  for (size_t i = 0; i < 46; ++i) {
    const 模块项& m = 模块表[i];
    if (s.size() == m.名.size() + 3 && s.starts_with(m.名)) return m.名;
    if (s == 类别路径表()[i]) return m.名;
  }
  return {};
}

std::string_view 标准库路径(std::string_view 名) {
  int i = 序号(名);
  return i < 0 ? std::string_view() : std::string_view(类别路径表()[static_cast<size_t>(i)]);
}
