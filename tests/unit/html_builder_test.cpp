/*
 * Checks how HTML trees are built, turned into text and written to a file. 元素, 空元素, 文本, 原样, 片段 and
 * 表格 make nodes; 序列化 walks a tree and escapes text and attribute values on the way. 写出 must
 * produce the same bytes in batches and replace the target only when the whole walk succeeds. Some
 * faults therefore appear while a node is built and others only during the walk, and the tests
 * keep the two apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver_scratch.h"
#include "support/compile_error.h"
#include "support/files.h"
#include "support/fs.h"
#include "support/html.h"

using namespace 网页;

namespace {
// Gives the marker text when nothing is thrown, so that success can be compared like a message.
// Exceptions other than 编译错误 pass through and fail the test.
std::string 错误文本(auto&& 动作) {
  try {
    动作();
  } catch (const 编译错误& e) {
    return e.文本();
  }
  return "(没有错误)";
}
}  // namespace

TEST(网页构造, EscapesTextAndAttributesButNotRawText) {
  EXPECT_EQ(转义("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
  EXPECT_EQ(转义("&amp;"), "&amp;amp;");  // nothing is taken as already escaped
  EXPECT_EQ(转义("中文 无需转义"), "中文 无需转义");

  std::vector<节点> 子;
  子.push_back(文本("<b>&"));
  子.push_back(原样("<i>&</i>"));
  const 节点 p = 元素("p", {{"title", "\"x\" & 'y'"}, {"class", "a b"}}, std::move(子));
  EXPECT_EQ(序列化(p), "<p title=\"&quot;x&quot; &amp; &#39;y&#39;\" class=\"a b\">&lt;b&gt;&amp;<i>&</i></p>");
}

TEST(网页构造, VoidTagsAreExactAndOthersGetAnEndTag) {
  EXPECT_EQ(序列化(空元素("br", {})), "<br>");
  EXPECT_EQ(序列化(空元素("meta", {{"charset", "utf-8"}})), "<meta charset=\"utf-8\">");
  EXPECT_EQ(序列化(空元素("BR", {})), "<BR></BR>");  // case-sensitive
  EXPECT_EQ(序列化(空元素("div", {})), "<div></div>");
  EXPECT_EQ(错误文本([] { 序列化(元素("br", {}, 文本("x"))); }), "网页:空元素「br」不能有子节点");
  // A fragment writes its children with nothing around them.
  std::vector<节点> 子;
  子.push_back(文本("a"));
  子.push_back(片段({}));
  子.push_back(文本("b"));
  EXPECT_EQ(序列化(片段(std::move(子))), "ab");
}

TEST(网页构造, TagAndAttributeNamesAreChecked) {
  EXPECT_EQ(错误文本([] { 元素("", {}); }), "网页:标签名不能为空");
  for (const char* 坏 : {"a b", "a\tb", "a\nb", "a\rb", "a<", "a>", "a\"", "a'", "a/b", "a=b", "a&b"})
    EXPECT_EQ(错误文本([&] { 元素(坏, {}); }), std::string("网页:标签名「") + 坏 + "」含非法字符") << 坏;
  EXPECT_EQ(错误文本([] { 元素("元素-1:X", {}); }), "(没有错误)");
  // A bad tag name is refused by 元素 itself, but an attribute name only when the tree is walked.
  // The failed-write test below depends on this: it builds such a node without an error.
  EXPECT_EQ(错误文本([] { 序列化(元素("p", {{"", "v"}})); }), "网页:属性名不能为空");
  EXPECT_EQ(错误文本([] { 序列化(元素("p", {{"on x", "v"}})); }), "网页:属性名「on x」含非法字符");
}

TEST(网页构造, TableHasOptionalHeadAndAlwaysABody) {
  std::vector<节点> 头;
  头.push_back(文本("参数"));
  头.push_back(文本("说明"));
  std::vector<std::vector<节点>> 行们(1);
  行们[0].push_back(元素("code", {}, 文本("a")));
  行们[0].push_back(文本(""));
  EXPECT_EQ(序列化(表格(std::move(头), std::move(行们))),
            "<table><thead><tr><th>参数</th><th>说明</th></tr></thead>"
            "<tbody><tr><td><code>a</code></td><td></td></tr></tbody></table>");
  EXPECT_EQ(序列化(表格({}, {})), "<table><tbody></tbody></table>");
}

TEST(网页写出, WritesInBatchesTheSameBytesAsTheSerialisation) {
  临时目录 d;
  const std::string 路径 = d / "页.html";
  ASSERT_TRUE(写文件(路径, "旧内容旧内容旧内容"));
  // Chunks on both sides of the batch size, with escaping that changes lengths.
  std::vector<节点> 子;
  // Each & becomes five bytes, so a paragraph's 40 characters are written as 200. The count that
  // 写出 returns is of bytes after escaping.
  for (int i = 0; i < 3000; ++i) 子.push_back(元素("p", {{"id", std::to_string(i)}}, 文本(std::string(40, '&'))));
  子.push_back(原样(std::string(70000, 'x')));
  const 节点 根 = 元素("body", {}, std::move(子));
  const std::string 期望 = 序列化(根);
  EXPECT_EQ(写出(路径, 根), static_cast<std::int64_t>(期望.size()));
  EXPECT_EQ(读文件(路径), 期望);

  EXPECT_EQ(写出(路径, 片段({})), 0);  // an empty tree still empties the file
  EXPECT_EQ(读文件(路径), "");
}

TEST(网页写出, AFailedWalkLeavesThePreviousPage) {
  // The first batch is written before the bad attribute name is met.
  临时目录 d;
  const std::string 路径 = d / "页.html";
  写测试文件(路径, "旧页");
  std::vector<节点> 子;
  子.push_back(原样(std::string(70000, 'x')));
  子.push_back(元素("p", {{"", "值"}}, 文本("")));
  EXPECT_EQ(错误文本([&] { 写出(路径, 片段(std::move(子))); }), "网页:属性名不能为空");
  EXPECT_EQ(读文件(路径), "旧页");
  // The directory listing shows that the failed write left no partial or temporary file beside the
  // page.
  EXPECT_EQ(d.内容(), std::vector<std::string>{"页.html"});
}

TEST(网页写出, ReportsAFileThatCannotBeWritten) {
  临时目录 d;
  const std::string 路径 = d / "无此目录/页.html";
  EXPECT_EQ(错误文本([&] { 写出(路径, 文本("x")); }), "无法写入文件「" + 路径 + "」(文件或目录不存在)");
}
