/*
 * Feeds source text to the scanner and checks the file record that comes back: the module doc, the
 * symbols in source order, and their classes, lines, privacy and signatures. Most cases flatten
 * the symbols into one text, so a missing, extra or misplaced symbol shows up in a single
 * comparison. The scan carries state from line to line, namely the open class, a pending private
 * mark and a pending doc block, and the sources are built to show when each is used or dropped.
 */
#include <gtest/gtest.h>

#include "doc/doc.h"
#include "driver_scratch.h"
#include "support/compile_error.h"

using namespace 文档生成;

namespace {
文件记录 扫(std::string_view 文本) { return 扫描文本("目录/源.tk", 文本); }

// kind, name, class, line, private, documented, one symbol per line.
std::string 概要(const 文件记录& f) {
  std::string r;
  for (const 符号记录& s : f.符号们) {
    r += s.种类 + " " + s.名 + " [" + s.类名 + "] " + std::to_string(s.行) + (s.私有 ? " 私有" : "") +
         (s.有文档 ? " 文档" : "") + "\n";
  }
  return r;
}
}  // namespace

TEST(文档扫描, ModuleDocIsOnlyTheFirstBlockWithNothingOrABlankAfterIt) {
  struct 例 {
    const char* 源;
    bool 模块文档;
    const char* 概要;
  };
  // A first block directly above a declaration documents that declaration instead. Once a function
  // has come first, no block becomes the module doc, and of two stacked blocks just the second
  // reaches f. A byte order mark in front of the opening hides the block, so f stays undocumented.
  // An unclosed block swallows the rest of the text, f included.
  const std::vector<例> 例们 = {
      {"", false, ""},
      {"\n\n  \n", false, ""},
      {"/** 模块 */\n\n函数 f():\n", true, "函数 f [] 3\n"},
      {"/** 模块 */", true, ""},
      {"/** 文档 */\n函数 f():\n", false, "函数 f [] 2 文档\n"},
      {"/** 模块 */\nx = 1\n函数 f():\n", true, "函数 f [] 3\n"},
      {"// 注释\n\n/** 块 */\n\n函数 f():\n", false, "函数 f [] 5 文档\n"},
      {"\xEF\xBB\xBF/** 块 */\n\n函数 f():\n", false, "函数 f [] 3\n"},
      {"@私有\n/** 模块 */\n\n函数 f():\n", true, "函数 f [] 4 私有\n"},
      {"@公共\n/** 块 */\n\n函数 f():\n", false, "函数 f [] 4 文档\n"},
      {"/** 一 */\n/** 二 */\n函数 f():\n", true, "函数 f [] 3 文档\n"},
      {"函数 g():\n/** 一 */\n/** 二 */\n函数 f():\n", false, "函数 g [] 1\n函数 f [] 4 文档\n"},
      {"函数 g():\n/** 后来的 */\n\n// 注释\n函数 f():\n", false, "函数 g [] 1\n函数 f [] 5 文档\n"},
      {"函数 g():\n/** 不闭合\n函数 f():\n", false, "函数 g [] 1\n"},
  };
  for (const 例& e : 例们) {
    const 文件记录 f = 扫(e.源);
    EXPECT_EQ(f.模块文档.has_value(), e.模块文档) << e.源;
    EXPECT_EQ(概要(f), e.概要) << e.源;
  }
  const 文件记录 f = 扫("/** 模块\n * @作者 甲\n */\n");
  ASSERT_TRUE(f.模块文档);
  EXPECT_EQ(f.模块文档->作者, "甲");
  EXPECT_EQ(f.路径, "目录/源.tk");
  EXPECT_EQ(f.名, "源.tk");
}

TEST(文档扫描, ClassesFollowIndentationAndPrivacyCombines) {
  // Members inherit the privacy of their class, so 长度 is private in spite of its public mark. The
  // nested struct does not replace the open class, and 仍是方法 still belongs to 点. Any line at column
  // zero ends a class, even a comment, which makes 孤儿 a plain function.
  const char* 源 =
      "@私有\n"
      "类 点:\n"
      "    函数 初始化(x):\n"
      "        自己.x = x\n"
      "    /** 文档 */\n"
      "    @公共\n"
      "    函数 长度():\n"
      "    结构体 内部 {\n"
      "    @类方法\n"
      "    函数 仍是方法():\n"
      "函数 外面():\n"
      "    函数 缩进的():\n"
      "类 线:\n"
      "// 顶格注释结束类\n"
      "    函数 孤儿():\n"
      "@私有\n"
      "x = 1\n"
      "/** 无声明 */\n"
      "x = 2\n"
      "函数 迟到的私有():\n"
      "/** 文档 */\n"
      "@私有 函数 带注解():\n"
      "@私有 函数 不认():\n";
  EXPECT_EQ(概要(扫(源)),
            "类 点 [] 2 私有\n"
            "初始化 初始化 [点] 3 私有\n"
            "方法 长度 [点] 7 私有 文档\n"
            "结构体 内部 [] 8\n"
            "方法 仍是方法 [点] 10 私有\n"
            "函数 外面 [] 11\n"
            "函数 缩进的 [] 12\n"
            "类 线 [] 13\n"
            "函数 孤儿 [] 15\n"
            "函数 迟到的私有 [] 20 私有\n"
            "函数 带注解 [] 22 私有 文档\n");
}

TEST(文档扫描, SymbolRecordFields) {
  const 文件记录 f = 扫(
      "/**\r\n * 说明\r\n */\r\n    @私有 函数 f(a: 整数) -> 整数:  \r\n"
      "函数 g()::\n"
      "类 点:\r\n");
  ASSERT_EQ(f.符号们.size(), 3u);
  const 符号记录& s = f.符号们[0];
  EXPECT_EQ(s.签名, "函数 f(a: 整数) -> 整数");
  EXPECT_EQ(s.名, "f");
  EXPECT_EQ(s.行, 4);
  EXPECT_TRUE(s.私有);
  ASSERT_TRUE(s.文档);
  EXPECT_EQ(s.文档->说明, std::vector<std::string>{"说明"});
  // The scan leaves the anchor empty, since numbering runs over all files of a run.
  EXPECT_EQ(s.标识, "");
  EXPECT_EQ(f.符号们[1].签名, "函数 g():");  // only one colon goes
  EXPECT_EQ(f.符号们[2].签名, "类 点");
  EXPECT_EQ(f.符号们[2].名, "点");
}

TEST(文档扫描, ReadErrorsPassThrough) {
  临时目录 d;
  std::string 文本;
  try {
    // If nothing is thrown, 文本 stays empty and the comparison below fails.
    解析文件(d.路径);
  } catch (const 编译错误& e) {
    文本 = e.文本();
  }
  EXPECT_EQ(文本, "无法读取文件「" + d.路径 + "」(是目录)");
}
