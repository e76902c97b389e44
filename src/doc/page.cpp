// The page: main column, sidebar and the whole html element.
#include "doc/doc.h"

namespace 文档生成 {
using 网页::元素;
using 网页::空元素;
using 网页::文本;
using 网页::节点;

namespace {
// Builds the whole html element from the scanned files. 页面节点 fills head, header and footer and
// sets the sidebar beside the main column; both are made from the same file list, and each sidebar
// link points to a card by the symbol's 标识, which must therefore be set beforehand. The ids and
// class names used here are also the hooks of the page script, so a change on one side needs the
// same change on the other.
网页::属性表 类(std::string 值) { return {{"class", std::move(值)}}; }
}  // namespace

节点 主区节点(const std::vector<文件记录>& 文件们) {
  // The page keeps a single h1: with one file its name is the h1, with several the names become h2
  // under a hidden h1.
  const std::string 级 = 文件们.size() == 1 ? "h1" : "h2";
  std::vector<节点> 子;
  if (文件们.size() > 1) 子.push_back(元素("h1", 类("sr-only"), 文本("API 文档")));
  for (const 文件记录& f : 文件们) {
    std::vector<节点> 节;
    {
      std::vector<节点> 头;
      头.push_back(元素(级, {}, 文本(f.名)));
      头.push_back(元素("div", 类("path"), 文本(显示路径(f.路径))));
      节.push_back(元素("div", 类("file-head"), std::move(头)));
    }
    if (f.模块文档 && 文档非空(f.模块文档))
      节.push_back(元素("div", 类("card module-doc"), 文档内容节点(*f.模块文档)));
    for (const 符号记录& s : f.符号们) 节.push_back(符号卡(s));
    子.push_back(元素("section", 类("file"), std::move(节)));
  }
  // This holds only for an empty 文件们, as each file adds a section even without symbols.
  if (子.empty()) 子.push_back(元素("div", 类("empty"), 文本("没有可记录的符号")));
  return 元素("main", {{"class", "content"}, {"id", "内容"}, {"tabindex", "-1"}}, std::move(子));
}

节点 侧栏节点(const std::vector<文件记录>& 文件们) {
  std::vector<节点> 组们;
  for (const 文件记录& f : 文件们) {
    std::vector<节点> 链接;
    for (const 符号记录& s : f.符号们) {
      std::vector<节点> 子;
      子.push_back(元素("span", 类("k"), 文本(s.种类)));
      子.push_back(文本(s.名));
      // The script's search compares data-name, so the kind label in the link text doesn't count
      // as a match.
      链接.push_back(元素("a", {{"href", "#" + s.标识}, {"data-name", s.名}}, std::move(子)));
    }
    // A file without symbols gets no sidebar group, though its section stays in the main column.
    if (链接.empty()) continue;
    std::vector<节点> 组;
    组.push_back(元素("div", 类("nav-title"), 文本(f.名)));
    组.push_back(元素("nav", 类("nav"), std::move(链接)));
    组们.push_back(元素("div", 类("nav-group"), std::move(组)));
  }
  return 元素("aside", {{"class", "sidebar"}, {"id", "目录面板"}, {"aria-label", "文档目录"}},
              std::move(组们));
}

节点 页面节点(const std::vector<文件记录>& 文件们, std::string_view 布局, long long 符号数,
              std::string_view 生成时间) {
  const std::string 布局词(布局);
  const std::string 文件数 = std::to_string(文件们.size());

  std::vector<节点> 头;
  头.push_back(空元素("meta", {{"charset", "utf-8"}}));
  // Without this, phones lay the page out on a wide virtual screen and the script's 940px query
  // for narrow windows would not match.
  头.push_back(空元素("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1"}}));
  // An empty data icon keeps the browser from requesting a favicon, so the page needs no other
  // file.
  头.push_back(空元素("link", {{"rel", "icon"}, {"href", "data:,"}}));
  头.push_back(元素("title", {}, 文本("tovik API 文档")));
  头.push_back(网页::样式块(样式文本()));

  std::vector<节点> 品牌;
  品牌.push_back(元素("span", 类("logo"), 文本("t")));
  品牌.push_back(元素("span", 类("brand-title"), 文本("tovik")));
  品牌.push_back(元素("span", 类("brand-sub"), 文本("API 文档")));

  std::vector<节点> 搜索;
  搜索.push_back(空元素("input", {{"id", "q"},
                                 {"type", "search"},
                                 {"aria-label", "搜索符号"},
                                 {"placeholder", "搜索符号…"},
                                 {"autocomplete", "off"}}));
  // Starts empty; the script writes the match count here, and the polite live region lets screen
  // readers announce it.
  搜索.push_back(元素(
      "span", {{"class", "sr-only"}, {"id", "搜索结果"}, {"role", "status"}, {"aria-live", "polite"}}));

  std::vector<节点> 工具;
  工具.push_back(元素("button",
                      {{"class", "tool-button toc-toggle"},
                       {"id", "目录开关"},
                       {"type", "button"},
                       {"aria-controls", "目录面板"},
                       {"aria-expanded", "false"}},
                      文本("目录")));
  工具.push_back(元素("div", {{"class", "search"}, {"role", "search"}}, std::move(搜索)));
  工具.push_back(元素("button",
                      {{"class", "tool-button"},
                       {"id", "主题"},
                       {"type", "button"},
                       {"aria-label", "主题：跟随系统。点击切换为浅色"},
                       {"title", "主题：跟随系统"}},
                      文本("自动")));

  std::vector<节点> 栏;
  栏.push_back(元素("div", 类("brand"), std::move(品牌)));
  栏.push_back(元素("span", 类("sub"),
                    文本(文件数 + " 个文件 · " + std::to_string(符号数) + " 个符号 · " + 布局词 + "布局")));
  栏.push_back(元素("div", 类("head-tools"), std::move(工具)));

  std::vector<节点> 壳;
  壳.push_back(侧栏节点(文件们));
  壳.push_back(主区节点(文件们));

  std::vector<节点> 体;
  // The target is the main element, whose tabindex of -1 lets it take focus from this link.
  体.push_back(元素("a", {{"class", "skip"}, {"href", "#内容"}}, 文本("跳到主要内容")));
  体.push_back(元素("header", 类("top"), 元素("div", 类("wrap"), std::move(栏))));
  体.push_back(元素("div", 类("wrap"), 元素("div", 类("shell"), std::move(壳))));
  体.push_back(元素("footer", 类("foot"),
                    文本("由 tovik 编译器生成 · " + std::string(生成时间) + " · 布局:" + 布局词)));
  // The script looks up its elements as soon as it runs, so it has to come after them in the body.
  体.push_back(网页::脚本(脚本文本()));

  std::vector<节点> 根;
  根.push_back(元素("head", {}, std::move(头)));
  // The class, such as 布局移动, is what the script tests to decide whether the directory folds.
  根.push_back(元素("body", 类("布局" + 布局词), std::move(体)));
  return 元素("html", {{"lang", "zh-CN"}}, std::move(根));
}

}  // namespace 文档生成
