// The HTML builder: a page is a tree of nodes that only record what to
// write; escaping happens once, when the tree is serialised.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace 网页 {

// Attributes in the order they were set; each value is written escaped and
// quoted.
using 属性表 = std::vector<std::pair<std::string, std::string>>;

struct 节点 {
  enum class 种类 : std::uint8_t { 文本, 原样, 片段, 元素 };
  种类 种 = 种类::片段;
  std::string 值;    // text of a text or raw node
  std::string 标签;  // tag of an element
  属性表 属性;
  std::vector<节点> 子;
};

// A text node (escaped when written) and a raw node (written as is).
节点 文本(std::string 值);
节点 原样(std::string 值);
// Children written in order, with nothing around them.
节点 片段(std::vector<节点> 子们);
// An element; the tag is checked here and again when written.  Throws
// 编译错误 with "网页:标签名不能为空" or "网页:标签名「…」含非法字符".
节点 元素(std::string 标签, 属性表 属性, std::vector<节点> 子们 = {});
节点 元素(std::string 标签, 属性表 属性, 节点 子);
// An element without children; whether it gets an end tag depends only on
// its tag (see 是空标签).
节点 空元素(std::string 标签, 属性表 属性);
// "table": a "thead" row of "th" cells when there are header cells, then
// always a "tbody" with one "tr" of "td" cells per row.
节点 表格(std::vector<节点> 头们, std::vector<std::vector<节点>> 行们);
// "style" and "script" elements whose text is written raw.
节点 样式块(std::string css);
节点 脚本(std::string js);

// True for the fourteen void tags, compared exactly.
bool 是空标签(std::string_view 标签);
// The text with & < > " ' replaced by their character references.
void 追加转义(std::string& 出, std::string_view 文本);
std::string 转义(std::string_view 文本);

// The serialised tree.  Throws 编译错误 for a bad tag or attribute name
// ("网页:属性名不能为空", "网页:属性名「…」含非法字符") and for a void
// element with children ("网页:空元素「…」不能有子节点").
std::string 序列化(const 节点& 根);
// Writes the serialised tree in batches of at least 64 KiB to a new file
// beside the path and renames it over the path once complete
// (宿主::替换文件); returns the number of bytes written.  Throws 编译错误
// with "无法写入文件「路径」(原因)" or "无法追加文件「路径」(原因)"; after a
// failure the previous file is as it was.
std::int64_t 写出(const std::string& 路径, const 节点& 根);

}  // namespace 网页
