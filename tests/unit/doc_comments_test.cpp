/*
 * Checks the line-level helpers under the documentation scanner: trimming, indentation width,
 * cutting a name, recognising a comment opening, cleaning its lines, collecting a whole block and
 * matching a tag word. The helpers take plain strings or lists of lines, so tables of input and
 * expected output cover them without files. The tables also fix which characters count as blank,
 * and that differs between helpers: a full-width space may stand before a comment opening but does
 * not separate words.
 */
#include <gtest/gtest.h>

#include "doc/doc.h"

using namespace 文档生成;

TEST(文档行, LineHelpers) {
  // Space, tab, carriage return and newline are trimmed from the right end only. A full-width
  // space or a form feed stays.
  for (auto [入, 出] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {" \t\r\n", ""}, {"  a b \t\r", "  a b"}, {"a　", "a　"}, {"a\f", "a\f"}})
    EXPECT_EQ(右去空白(入), 出) << 入;

  // A tab moves to the next multiple of 8, so " \t \tx" runs 1, 8, 9, 16. Counting stops at the
  // first other character, including a carriage return or a full-width space, and a line of blanks
  // alone still has a width.
  for (auto [入, 宽] : std::vector<std::pair<std::string, long long>>{{"", 0},
                                                                     {"    x", 4},
                                                                     {"\tx", 8},
                                                                     {"  \tx", 8},
                                                                     {"\t  x", 10},
                                                                     {" \t \tx", 16},
                                                                     {"        \tx", 16},
                                                                     {"  \t ", 9},
                                                                     {"　x", 0},
                                                                     {"\r  x", 0}})
    EXPECT_EQ(缩进宽(入), 宽) << 入;

  // The result is -1 when there is no blank. In the last case 名 takes three bytes in UTF-8, yet
  // the tab is found at 1.
  EXPECT_EQ(首个空白(""), -1);
  EXPECT_EQ(首个空白("abc"), -1);
  EXPECT_EQ(首个空白(" a"), 0);
  EXPECT_EQ(首个空白("a　b"), -1);
  EXPECT_EQ(首个空白("名\t说明"), 1);  // counted in code points

  // An opening bracket of the three kinds, a colon or a blank ends the name, while dots, commas
  // and equals signs stay in it. A line that starts with one of the ending characters gives an
  // empty name.
  for (auto [入, 出] : std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                                       {"拼接(a, b)", "拼接"},
                                                                       {"表[T]", "表"},
                                                                       {"点 {", "点"},
                                                                       {"点{x}", "点"},
                                                                       {"x: 整数", "x"},
                                                                       {"点 继承 形", "点"},
                                                                       {"名\r", "名"},
                                                                       {" 名", ""},
                                                                       {"(a)", ""},
                                                                       {"a.b,c=d", "a.b,c=d"}})
    EXPECT_EQ(截名(入), 出) << 入;
}

TEST(文档行, DocHeadAndCleaning) {
  for (const char* 是 : {"/**", "    /** 文字", "/***", "/**/", "/** */", "/**\r", "　/**"})
    EXPECT_TRUE(是文档头(是)) << 是;
  for (const char* 否 : {"", "/* 普通", "//** x", "x /**", "*/"}) EXPECT_FALSE(是文档头(否)) << 否;

  // Leading blanks, one star and one space after it are removed, then the right end is trimmed. A
  // second space or a tab after the star is content, which keeps the indentation of examples. A
  // full-width space in front hides the star, so that line stays whole.
  for (auto [入, 出] : std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                                       {"*", ""},
                                                                       {"  *   ", ""},
                                                                       {" * 词", "词"},
                                                                       {" *  词", " 词"},
                                                                       {" *\t词", "\t词"},
                                                                       {"*词", "词"},
                                                                       {"**", "*"},
                                                                       {"***", "**"},
                                                                       {"\t* 词", "词"},
                                                                       {"　* 词", "　* 词"},
                                                                       {" * 词  \r", "词"}})
    EXPECT_EQ(清文档行(入), 出) << 入;
}

namespace {
块记录 收(std::vector<std::string> L, std::size_t 起 = 0) { return 收集文档(L, 起); }
using 行表 = std::vector<std::string>;
}  // namespace

TEST(文档块, CollectsTheCleanedLinesUpToTheFirstClose) {
  struct 例 {
    行表 源;
    行表 行们;
    std::size_t 尾;
  };
  const std::vector<例> 例们 = {
      {{"/**", " * 甲", " *", " * 乙", " */", "函数 f()"}, {"甲", "", "乙"}, 4},
      {{"/** 词 */ 后面"}, {"词"}, 0},
      {{"/**/"}, {}, 0},
      {{"/***/"}, {}, 0},
      {{"/**   */"}, {}, 0},
      {{"/** 首", " * 次", " */"}, {"首", "次"}, 2},
      {{"/** * 词", "*/"}, {"词"}, 1},
      {{"/***", "*/"}, {""}, 1},
      {{"/****", "*/"}, {"*"}, 1},
      {{"/**", " * 末 */"}, {"末"}, 1},
      {{"/**", "   */"}, {}, 1},
      {{"/**", "  **/"}, {""}, 1},
      {{"/**", "  末尾 */"}, {"末尾"}, 1},
      {{"/**\r", " * 甲\r", " *\r", " */\r"}, {"甲", ""}, 3},
      {{"/**", " * 甲", "", "   "}, {"甲", "", ""}, 3},  // never closed
      {{"/**", " * /** 内", " */"}, {"/** 内"}, 2},
      {{"/**", " * 前 */ 后", " * 不再"}, {"前"}, 1},
  };
  for (const 例& e : 例们) {
    const 块记录 r = 收(e.源);
    EXPECT_EQ(r.行们, e.行们) << e.源[0];
    EXPECT_EQ(r.尾, e.尾) << e.源[0];
  }
  // Opened on the last line of the file.
  const 块记录 r = 收({"函数 f()", "/** 只有"}, 1);
  EXPECT_EQ(r.行们, 行表{"只有"});
  // The end index counts from the start of the list, not from the opening line.
  EXPECT_EQ(r.尾, 1u);
}

TEST(文档块, TagWordsMatchOnlyWhenABlankFollows) {
  // An empty string means the tag matched without a value, which differs from the missing result
  // expected further down. Blanks around the value go, those inside it stay.
  EXPECT_EQ(取标签("@参数", {"@参数", "@param"}), "");
  EXPECT_EQ(取标签("@param  x  说明 ", {"@参数", "@param"}), "x  说明");
  EXPECT_EQ(取标签("@参数\t名", {"@参数"}), "名");
  EXPECT_EQ(取标签("@参数    ", {"@参数"}), "");
  for (const char* 否 : {"@params x", "@param:x", "@Param x", "@param　x", "x @param"})
    EXPECT_FALSE(取标签(否, {"@参数", "@param"})) << 否;
  EXPECT_FALSE(取标签("@参数 x", {}));
  // "@return" comes earlier in the list and is a prefix of the input, but the character after it
  // is no blank, so the search goes on to "@returns".
  EXPECT_EQ(取标签("@returns 值", {"@返回", "@return", "@returns"}), "值");
}
