// Lexical error texts, their rendering, UTF-8 validation and token descriptions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/lexer_impl.h"
#include "lexer_test_util.h"

using 词法测试::错;
using 词法测试::错头;

namespace {

struct 例 {
  std::string 源;
  std::string 期望;
};

TEST(LexerErrors, FullTextsByteForByte) {
  const std::vector<例> 表 = {
      {"x = 1\n变量 值 = /* 注\n", "2:8: 错误:块注释未闭合\n    变量 值 = /* 注\n              ^"},
      // A tab counts one column and one space of caret indentation.
      {"\tx $", "1:4: 错误:非法字符「$」\n    \tx $\n       ^"},
      // Double-width characters: one column each, two spaces of caret.
      {"中文 $\n", "1:4: 错误:非法字符「$」\n    中文 $\n         ^"},
      // A CR before the line feed shows as "?"; a control byte in the message too.
      {"x \x01\r\n", "1:3: 错误:非法字符「?」\n    x ??\n      ^"},
      // A line feed in the message makes the header span two lines.
      {"\"a\\\nb\"", "1:3: 错误:未知转义「\\\n」(可用:\\n \\t \\r \\\" \\\\)\n    \"a\\\n      ^"},
      // Errors at the end of the text.
      {"`ab\n", "1:2: 错误:模板字符串未闭合\n    `ab\n     ^"},
      {"`${a\n", "2:1: 错误:模板字符串未闭合\n    \n    ^"},
      {"如果 x:\n    a\n  b\n", "3:3: 错误:缩进与之前的层级都不匹配\n      b\n      ^"},
  };
  for (const 例& e : 表) EXPECT_EQ(错(e.源), e.期望) << "source: " << e.源;

  // A long line: the excerpt is cut at 200 bytes, the caret keeps its column.
  std::string 长行 = std::string(250, 'a') + " $";
  EXPECT_EQ(错(长行), "1:252: 错误:非法字符「$」\n    " + std::string(200, 'a') + "…\n    " +
                          std::string(251, ' ') + "^");
}

TEST(LexerErrors, FullWidthPunctuationAndStrayCharacters) {
  const std::vector<例> 表 = {
      {"a，b", "非法字符「，」,请使用半角 ','"},
      {"a；b", "非法字符「;」,请使用半角 ';'"},
      {"a：b", "非法字符「:」,请使用半角 ':'"},
      {"a（b", "非法字符「(」,请使用半角 '('"},
      {"a）b", "非法字符「)」,请使用半角 ')'"},
      {"a｛b", "非法字符「{」,请使用半角 '{'"},
      {"a｝b", "非法字符「}」,请使用半角 '}'"},
      {"a“b", "非法字符「“」,请使用半角双引号 \""},
      {"a”b", "非法字符「”」,请使用半角双引号 \""},
      {"a‘b", "非法字符「‘」,请使用半角双引号 \""},
      {"a’b", "非法字符「’」,请使用半角双引号 \""},
      {"a、b", "非法字符「、」,中文顿号不能作分隔符,请使用半角 ','"},
      {"a。b", "非法字符「。」——语句结尾请直接换行,不要使用句号"},
      {"a！b", "非法字符「!」,请使用半角 '!'(逻辑非也可写「非」)"},
      {"a？b", "非法字符「?」"},
      {"a＝b", "非法字符「=」,请使用半角 '='"},
      {"a＋b", "非法字符「+」,请使用半角 '+'"},
      {"a－b", "非法字符「-」,请使用半角 '-'"},
      {"a＊b", "非法字符「*」,请使用半角 '*'"},
      {"a／b", "非法字符「/」,请使用半角 '/'"},
      // Anything else that starts no token is shown as itself.
      {"a$b", "非法字符「$」"},
      {"a?b", "非法字符「?」"},
      {"a\\b", "非法字符「\\」"},
      {"a\xE3\x80\x80" "b", "非法字符「\xE3\x80\x80」"},  // U+3000
      {"aあb", "非法字符「あ」"},
      {"a😀b", "非法字符「😀」"},
  };
  for (const 例& e : 表) EXPECT_EQ(错头(e.源), "1:2: 错误:" + e.期望) << "source: " << e.源;
}

TEST(LexerErrors, InvalidUtf8IsReportedByItsFirstByte) {
  const std::vector<例> 表 = {
      {"a\x80", "80"},         {"a\xC0", "C0"},         {"a\xFF", "FF"},
      {"a\xE4\xB8", "E4"},     // cut off by the end of the text
      {"a\xE4\xB8" "A", "E4"},  // a continuation byte is missing
      {"a\xC0\x80", "C0"},     // overlong
      {"a\xE0\x9F\xBF", "E0"}, {"a\xF0\x8F\xBF\xBF", "F0"},
      {"a\xED\xA0\x80", "ED"},  // surrogate
      {"a\xF4\x90\x80\x80", "F4"},  // above U+10FFFF
      {"a\xF8\x88\x80\x80\x80", "F8"},
  };
  for (const 例& e : 表)
    EXPECT_EQ(错头(e.源), "1:2: 错误:非法字符(字节 0x" + e.期望 + ")") << "source: " << e.源;
}

TEST(LexerErrors, ValidatingDecoder) {
  using 词法器::解码验;
  struct 解例 {
    std::string 字节;
    int32_t 码点;
    int 长;
  };
  for (const 解例& e : std::initializer_list<解例>{
           {std::string(1, '\0'), 0, 1},
           {"\xC3\xA9", 0xE9, 2},
           {"\xE4\xB8\xAD", 0x4E2D, 3},
           {"\xF0\x9F\x98\x80", 0x1F600, 4},
           {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
           {"\xEE\x80\x80", 0xE000, 3},
           {"\xC0\x80", 0, 0},
           {"\xE0\x9F\xBF", 0, 0},
           {"\xF0\x8F\xBF\xBF", 0, 0},
           {"\xED\xA0\x80", 0, 0},
           {"\xF4\x90\x80\x80", 0, 0},
           {"\x80", 0, 0},
           {"\xFF", 0, 0},
           {"\xE4\xB8" "A", 0, 0},
           {"\xE4\xB8", 0, 0},
       }) {
    词法器::解码结果 d = 解码验(e.字节, e.字节.size(), 0);
    EXPECT_EQ(d.码点, e.码点) << e.字节;
    EXPECT_EQ(d.长, e.长) << e.字节;
  }
  // The limit cuts: a character crossing it is no character.
  EXPECT_EQ(解码验("\xE4\xB8\xAD", 2, 0).长, 0);
  EXPECT_EQ(解码验("a", 1, 1).长, 0);
}

TEST(LexerRender, PositionsLinesAndExcerpts) {
  using 词法器::渲染;
  EXPECT_EQ(渲染("", 0, "m"), "1:1: 错误:m\n    \n    ^");
  EXPECT_EQ(渲染("ab\n", 3, "m"), "2:1: 错误:m\n    \n    ^");
  EXPECT_EQ(渲染("ab\ncd", 2, "m"), "1:3: 错误:m\n    ab\n      ^");
  EXPECT_EQ(渲染("ab", 99, "m"), "1:3: 错误:m\n    ab\n      ^");
  EXPECT_EQ(渲染("ab", -5, "m"), "1:1: 错误:m\n    ab\n    ^");
  // Inside a multi-byte character: its first byte counts one column, and the
  // caret stands after the whole character.
  EXPECT_EQ(渲染("中x", 1, "m"), "1:2: 错误:m\n    中x\n      ^");
  // Control bytes in the message become "?"; tab and line feed stay.
  EXPECT_EQ(渲染("", 0, "a\x01" "b\tc\x7f\nd"), "1:1: 错误:a?b\tc?\nd\n    \n    ^");
  // Exactly 200 bytes are shown whole; 201 are cut, even inside a character.
  EXPECT_EQ(渲染(std::string(200, 'a'), 0, "m"), "1:1: 错误:m\n    " + std::string(200, 'a') + "\n    ^");
  EXPECT_EQ(渲染(std::string(201, 'a'), 0, "m"), "1:1: 错误:m\n    " + std::string(200, 'a') + "…\n    ^");
  EXPECT_EQ(渲染(std::string(199, 'a') + "中", 0, "m"),
            "1:1: 错误:m\n    " + std::string(199, 'a') + "\xE4…\n    ^");
  std::string 三百 = "x\n" + std::string(300, 'b');
  EXPECT_EQ(渲染(三百, 2 + 250, "m"),
            "2:251: 错误:m\n    " + std::string(200, 'b') + "…\n    " + std::string(250, ' ') + "^");
}

// The lexer's own caret width; it differs from the driver's display width.
TEST(LexerRender, CaretWidthOfCodePoints) {
  using 词法器::宽;
  for (int32_t c : {0x1100, 0x115F, 0x2E80, 0x303E, 0x3041, 0x33FF, 0x4E2D, 0xFE30, 0xFF01, 0xFF60, 0xFFE6,
                    0x20000, 0x3FFFD})
    EXPECT_EQ(宽(c), 2) << std::hex << c;
  for (int32_t c : {0x09, 0x7F, 0xE9, 0x0301, 0x1160, 0x303F, 0x3040, 0xA000, 0xAC00, 0xFE50, 0xFF61, 0xFFE7,
                    0x1F600, 0x3FFFE})
    EXPECT_EQ(宽(c), 1) << std::hex << c;
}

词元 造(词种 种, std::string 值 = {}) {
  词元 t;
  t.种 = 种;
  t.值 = std::move(值);
  return t;
}

TEST(LexerDescribe, TokensInMessages) {
  using 词法器::描述;
  const std::pair<词元, std::string> 表[] = {
      {造(词种::EOF_), "文件结束"},
      {造(词种::NL), "换行"},
      {造(词种::IDENT, "x"), "标识符「x」"},
      {造(词种::INT, "42"), "整数 42"},
      {造(词种::FLT, "1.5"), "浮点 1.5"},
      {造(词种::STR, ""), "字符串 \"\""},
      {造(词种::TPLSTART, "`"), "模板开始 `"},
      {造(词种::TPLSTR, "ab"), "模板字面 \"ab\""},
      {造(词种::TPLXPRE), "插值开始 ${"},
      {造(词种::TPLXPRD, "}"), "插值结束 }"},
      {造(词种::TPLEND), "模板结束 `"},
      {造(词种::INDENT), "缩进↑"},
      {造(词种::DEDENT), "缩进↓"},
      {造(词种::AT, "@"), "@"},
      {造(词种::CBLOCK, "int x;\n"), "C 块"},
      {造(词种::KW_VAR, "var"), "变量"},
      {造(词种::KW_AND, "and"), "与"},
      {造(词种::KW_ELIF, "elif"), "否则如果"},
      {造(词种::RP, ")"), ")"},
      {造(词种::OP_PLUSEQ, "+="), "+="},
      {造(词种::ARROW, "=>"), "=>"},
      {造(词种::KW_NIL, "nil"), "?"},
      {造(词种::RETARROW, "->"), "?"},
      {造(词种::SPREAD, "..."), "?"},
      {造(词种::INTMINMAG, "9223372036854775808"), "?"},
  };
  for (const auto& [t, 期望] : 表) EXPECT_EQ(描述(t), 期望) << 种名(t.种);

  // Descriptions carrying a value are cut to 159 bytes, marks included.
  EXPECT_EQ(描述(造(词种::IDENT, std::string(144, 'a'))), "标识符「" + std::string(144, 'a') + "」");
  EXPECT_EQ(描述(造(词种::IDENT, std::string(145, 'a'))), "标识符「" + std::string(145, 'a') + "\xE3\x80");
  EXPECT_EQ(描述(造(词种::IDENT, std::string(200, 'a'))), "标识符「" + std::string(147, 'a'));
  EXPECT_EQ(描述(造(词种::INT, std::string(200, '7'))), "整数 " + std::string(152, '7'));
  EXPECT_EQ(描述(造(词种::STR, std::string(145, 'a') + "中")), "字符串 \"" + std::string(145, 'a') + "中");
  EXPECT_EQ(描述(造(词种::STR, std::string(147, 'a') + "中")), "字符串 \"" + std::string(147, 'a') + "\xE4");
}

TEST(LexerDescribe, DisplayTable) {
  auto 表 = 词法器::描述表();
  ASSERT_EQ(表.size(), 67u);
  EXPECT_EQ(表.front().种, 词种::KW_VAR);
  EXPECT_EQ(表.front().文本, "变量");
  EXPECT_EQ(表[4].种, 词种::KW_SELECT);
  EXPECT_EQ(表.back().种, 词种::ARROW);
  std::set<词种> 种集;
  for (const auto& e : 表) 种集.insert(e.种);
  EXPECT_EQ(种集.size(), 67u);
}

}  // namespace
