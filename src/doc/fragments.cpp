// A doc record rendered as page nodes, and the card of one symbol.
#include "doc/doc.h"
#include "support/utf8.h"

namespace 文档生成 {
using 网页::元素;
using 网页::文本;
using 网页::节点;

namespace {
// Renders a doc record as a flat list of nodes and wraps it in the card of its symbol. Each part
// function returns an empty list when it has nothing to show, so 文档内容节点 can join the parts without
// testing them. 符号卡 adds the badge, name, owning class and signature around that content, and
// gives the card the id and classes that the sidebar links and the page script look for.
网页::属性表 类(std::string 值) { return {{"class", std::move(值)}}; }

// An initialiser list could only copy the node, since its elements are const; push_back moves it.
std::vector<节点> 单个(节点 n) {
  std::vector<节点> v;
  v.push_back(std::move(n));
  return v;
}
}  // namespace

std::string 种类类名(std::string_view 种类) {
  if (种类 == "类") return "cls";
  if (种类 == "结构体") return "struct";
  if (种类 == "接口") return "iface";
  if (种类 == "方法") return "method";
  if (种类 == "初始化") return "init";
  return "fn";
}

std::vector<节点> 文档头节点(const 文档记录& d) {
  std::vector<节点> 片;
  auto 加 = [&](const std::string& 值, std::string_view 标签, const char* 类名) {
    if (!值.empty()) 片.push_back(元素("span", 类(类名), 文本(std::string(标签) + 值)));
  };
  加(d.作者, "作者 ", "chip");
  加(d.时间, "时间 ", "chip");
  加(d.弃用, "弃用 ", "chip dep");
  // Without this test a record with no author, time or deprecation would leave an empty box.
  if (片.empty()) return {};
  return 单个(元素("div", 类("meta"), std::move(片)));
}

std::vector<节点> 说明节点(const 文档记录& d) {
  std::vector<节点> r;
  for (const std::string& 行 : d.说明) {
    const std::string_view t = 去空白(行);
    if (!t.empty()) r.push_back(元素("p", {}, 文本(std::string(t))));
  }
  return r;
}

std::vector<节点> 参数节点(const 文档记录& d) {
  if (d.参数.empty()) return {};
  std::vector<std::vector<节点>> 行们;
  行们.reserve(d.参数.size());
  for (const 参数记录& p : d.参数) {
    std::vector<节点> 行;
    行.push_back(元素("code", {}, 文本(p.名)));
    行.push_back(文本(p.说明));
    行们.push_back(std::move(行));
  }
  std::vector<节点> 头;
  头.push_back(文本("参数"));
  头.push_back(文本("说明"));
  return 单个(元素("div", 类("params-wrap"), 网页::表格(std::move(头), std::move(行们))));
}

std::vector<节点> 返回节点(const 文档记录& d) {
  // The flag decides, not the text, so a return tag without words still shows its label.
  if (!d.有返回) return {};
  std::vector<节点> 子;
  子.push_back(元素("b", {}, 文本("返回")));
  子.push_back(文本(d.返回));
  return 单个(元素("p", 类("ret"), std::move(子)));
}

std::vector<节点> 示例节点(const 文档记录& d) {
  if (!d.有示例 || d.示例.empty()) return {};
  std::string 码;
  for (std::size_t i = 0; i < d.示例.size(); ++i) {
    // Line feeds go only between lines: "a" and "b" give "a\nb", with no blank last line in the
    // pre block.
    if (i > 0) 码 += '\n';
    码 += d.示例[i];
  }
  return 单个(元素("pre", 类("example"), 元素("code", {}, 文本(std::move(码)))));
}

std::vector<节点> 文档内容节点(const 文档记录& d) {
  std::vector<节点> r;
  // The order of this list is the order of the parts on the page.
  for (auto 片 : {文档头节点, 说明节点, 参数节点, 返回节点, 示例节点})
    for (节点& n : 片(d)) r.push_back(std::move(n));
  return r;
}

节点 符号卡(const 符号记录& s) {
  std::vector<节点> 子;
  {
    std::vector<节点> 头;
    头.push_back(元素("span", 类("badge " + 种类类名(s.种类)), 文本(s.种类)));
    头.push_back(文本(s.名));
    子.push_back(元素("h3", {}, std::move(头)));
  }
  if (!s.类名.empty()) 子.push_back(元素("div", 类("where"), 文本("类 " + s.类名)));
  子.push_back(元素("div", 类("sig"), 元素("code", {}, 文本(s.签名))));
  // The placeholder depends on 有文档 alone; a symbol with the flag set but no record gets neither
  // text nor placeholder.
  if (!s.有文档) {
    子.push_back(元素("p", 类("muted"), 文本("暂无文档说明")));
  } else if (s.文档) {
    for (节点& n : 文档内容节点(*s.文档)) 子.push_back(std::move(n));
  }
  return 元素("article", {{"class", "card sym"}, {"id", s.标识}, {"data-name", s.名}}, std::move(子));
}

}  // namespace 文档生成
