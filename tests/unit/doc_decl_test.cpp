/*
 * Checks how the scanner gets from a doc comment to the declaration it describes, and how that
 * line becomes a kind and a name. The search skips blank lines, line comments and annotations,
 * remembers whether a private annotation was seen, and strips annotations from the declaration
 * line itself. The classifier then works on the line without its indentation, with the width and
 * the enclosing class passed separately. The last test covers how source paths are shortened for
 * display.
 */
#include <gtest/gtest.h>

#include "doc/doc.h"
#include "driver_scratch.h"

using namespace 文档生成;
using 行表 = std::vector<std::string>;

TEST(文档声明, FindsTheDeclarationPastBlanksCommentsAndAnnotations) {
  struct 例 {
    行表 源;
    long long 行;
    bool 私有;
  };
  // A plain block comment is not skipped and counts as the line found. A new doc opening ends the
  // search with -1, though a private mark seen before it is kept. An annotation name must end
  // properly: "@私有x" is taken as ordinary text and found at 0.
  const std::vector<例> 例们 = {
      {{"函数 f()"}, 0, false},
      {{"", "  \t", "　", "// 注释", "函数 f()"}, 4, false},
      {{"/* 普通注释 */", "函数 f()"}, 0, false},
      {{" @私有 ", "@公共", "函数 f()"}, 2, true},
      {{"@private", "函数 f()"}, 1, true},
      {{"@类函数(原生运行时) 函数 g()", "函数 f()"}, 1, false},
      {{"@类方法", "函数 f()"}, 1, false},
      {{"@私有 // 说明", "函数 f()"}, 1, true},
      {{"@私有x 函数 f()"}, 0, false},
      {{"@私有　函数 f()"}, 0, false},
      {{"/** 另一块", "函数 f()"}, -1, false},
      {{"@私有", "/**", "函数 f()"}, -1, true},
      {{"", "// x", "@公共"}, -1, false},
      {{}, -1, false},
  };
  for (const 例& e : 例们) {
    // The search edits the lines it is given, so it gets a copy of the constant row.
    行表 L = e.源;
    const 声明结果 r = 找声明(L, 0);
    EXPECT_EQ(r.行, e.行) << (e.源.empty() ? "" : e.源[0]);
    EXPECT_EQ(r.私有, e.私有) << (e.源.empty() ? "" : e.源[0]);
  }
}

TEST(文档声明, AnnotationsInFrontOfADeclarationAreRemovedInPlace) {
  for (const char* 源 : {"    @私有 函数 拼接(数组 数组) -> 字符串:", "    @私有 函数 拼接(数组 数组) -> 字符串:\r",
                         "    @私有\t函数 拼接(数组 数组) -> 字符串:   "}) {
    行表 L = {"", 源};
    const 声明结果 r = 找声明(L, 0);
    EXPECT_EQ(r.行, 1);
    EXPECT_TRUE(r.私有);
    // The indentation has to survive the removal, because it decides later whether a function
    // belongs to a class.
    EXPECT_EQ(L[1], "    函数 拼接(数组 数组) -> 字符串:");
  }
  行表 L = {"\t@私有 @公共 函数 f()"};
  EXPECT_TRUE(找声明(L, 0).私有);
  EXPECT_EQ(L[0], "\t函数 f()");
  L = {"@public 类 点:"};
  EXPECT_FALSE(找声明(L, 0).私有);
  EXPECT_EQ(L[0], "类 点:");
  // The start index is where the search begins; earlier lines are not read.
  L = {"@私有", "函数 f()"};
  EXPECT_EQ(找声明(L, 1).私有, false);
  // A start index just past the last line is allowed and finds nothing.
  EXPECT_EQ(找声明(L, 2).行, -1);
}

TEST(文档声明, KindsAndNames) {
  struct 例 {
    const char* 行;
    long long 缩进;
    const char* 类;
    const char* 种类;
    const char* 名;
  };
  // A function becomes a method only with both an indentation above 0 and a class name, and the
  // third and fourth rows each lack one of them. The keyword must stand at the start and be
  // followed by a blank, so "函数名 = 1" has no kind.
  const std::vector<例> 例们 = {
      {"函数 拼接(数组 数组) -> 字符串:", 0, "", "函数", "拼接"},
      {"函数 原生_查找(s, sub)", 0, "", "函数", "原生_查找"},
      {"函数 初始化()", 4, "", "函数", "初始化"},
      {"函数 初始化()", 0, "点", "函数", "初始化"},
      {"函数 初始化(套接字值 任意, 安全 布尔, 会话值 任意, 客户端 任意):", 4, "WS连接", "初始化", "初始化"},
      {"函数 写原始(数据 字符串) -> 布尔:", 4, "WS连接", "方法", "写原始"},
      {"func 初始化()", 4, "WS连接", "初始化", "初始化"},
      {"函数\t名  (x)", 0, "", "函数", "名"},
      {"函数 甲.乙", 0, "", "函数", "甲.乙"},
      {"函数 接收者: 名(x)", 0, "", "函数", "名"},
      {"函数 取[T](x)", 0, "", "函数", "取[T]"},
      {"类 WS连接:", 0, "", "类", "WS连接"},
      {"类 点(形状):", 0, "", "类", "点"},
      {"类 表[T]:", 0, "", "类", "表"},
      {"类 = 5", 0, "", "类", "="},
      {"结构体 点{x 整数}", 0, "", "结构体", "点"},
      {"struct 点 {", 0, "", "结构体", "点"},
      {"接口 读:", 0, "", "接口", "读"},
      {"函数", 0, "", "", ""},
      {"函数名 = 1", 0, "", "", ""},
      {"类型 = 1", 0, "", "", ""},
      {"函数　f()", 0, "", "", ""},
      {"Func f()", 0, "", "", ""},
      {"class 点:", 0, "", "", ""},
      {"interface 读:", 0, "", "", ""},
      {" 函数 f()", 0, "", "", ""},
  };
  for (const 例& e : 例们) {
    const std::string 种类 = 声明种类(e.行, e.缩进, e.类);
    EXPECT_EQ(种类, e.种类) << e.行;
    // The name depends on the kind: a function keeps its brackets, as in 取[T], while the class
    // 表[T] is cut to 表. A receiver before the colon is skipped, and an empty kind gives an empty
    // name.
    EXPECT_EQ(声明名(e.行, 种类), e.名) << e.行;
  }
}

TEST(文档路径, FileNameAndDisplayPath) {
  for (auto [入, 出] : std::vector<std::pair<std::string, std::string>>{
           {"a/b/c.tk", "c.tk"}, {"a\\b\\c.tk", "c.tk"}, {"a\\b/c.tk", "c.tk"}, {"c.tk", "c.tk"},
           {"dir/", ""}, {"", ""}})
    EXPECT_EQ(文件名(入), 出) << 入;

  const std::optional<std::string> 家 = "/home/u";
  struct 例 {
    const char* 路径;
    std::optional<std::string> 工作目录;
    const char* 显示;
  };
  // The working directory must match up to a separator, so /home/u is no prefix of
  // /home/user2/a.tk. An absolute path outside it shrinks to its file name, and a relative path is
  // shown as given.
  const std::vector<例> 例们 = {
      {"src/a.tk", 家, "src/a.tk"},
      {"./a.tk", 家, "./a.tk"},
      {"/home/u/src/a.tk", 家, "src/a.tk"},
      {"/home/u/a.tk", 家, "a.tk"},
      {"/home/user2/a.tk", 家, "a.tk"},
      {"/home/u/", 家, ""},
      {"/a/b.tk", std::nullopt, "b.tk"},
      {"/a/b.tk", "", "b.tk"},
      {"/b.tk", "/", "b.tk"},
      {"/home/u/src/a.tk", "/home/u/", "a.tk"},
      {"C:\\work\\a.tk", 家, "a.tk"},
      {"C:", 家, "C:"},
      {"\\\\srv\\share\\a.tk", 家, "a.tk"},
  };
  for (const 例& e : 例们) EXPECT_EQ(显示路径(e.路径, e.工作目录), e.显示) << e.路径;

  class 环境变量 v;
  // Without a second argument the working directory comes from PWD.
  v.设("PWD", "/w");
  EXPECT_EQ(显示路径("/w/x/y.tk"), "x/y.tk");
}
