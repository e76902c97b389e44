// Session commands, help text, continuation test, character classes,
// colouring, redraw and segment deletion.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/line_editor.h"
#include "support/utf8.h"

using namespace 行编辑;

namespace {

const std::string E = "\x1b";
// These helpers spell out the expected colour codes by hand, so a change of palette in the editor
// has to be repeated here.
std::string 注(std::string_view t) { return E + "[90m" + std::string(t) + E + "[0m"; }
std::string 串(std::string_view t) { return E + "[32m" + std::string(t) + E + "[0m"; }
std::string 数(std::string_view t) { return E + "[33m" + std::string(t) + E + "[0m"; }
std::string 键(std::string_view t) { return E + "[1;36m" + std::string(t) + E + "[0m"; }

// The text with every "ESC[...m" sequence removed.
std::string 去色(std::string_view s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\x1b') {
      // Leaves i on the closing m; the loop's own increment then steps past it.
      i = s.find('m', i);
      continue;
    }
    r += s[i];
  }
  return r;
}

}  // namespace

// The result is one canonical name per command, an empty string for a line that is no command, and
// ? for an unknown one. Blanks around the command are trimmed, the ideographic space (E3 80 80)
// included, but a blank after the colon or a capital letter makes it unknown.
TEST(会话命令, CommandNames) {
  const struct {
    const char* 行;
    const char* 名;
  } 表[] = {
      {"", ""},
      {"  \t", ""},
      {"打印(x)", ""},
      {":帮助", ":帮助"},
      {":help", ":帮助"},
      {":?", ":帮助"},
      {"  :帮助 \t", ":帮助"},
      {"\xE3\x80\x80:帮助\xE3\x80\x80", ":帮助"},
      {"：退出", ":退出"},
      {":quit", ":退出"},
      {":exit", ":退出"},
      {":会话", ":会话"},
      {":session", ":会话"},
      {":清", ":清"},
      {":重置", ":清"},
      {":reset", ":清"},
      {":clear", ":清"},
      {":HELP", "?"},
      {":Help", "?"},
      {": 帮助", "?"},
      {":", "?"},
      {"：", "?"},
      {"::帮助", "?"},
      {":帮助x", "?"},
  };
  for (const auto& e : 表) EXPECT_EQ(命令名(e.行), e.名) << "[" << e.行 << "]";
}

TEST(会话命令, HelpText) {
  const std::string_view t = REPL帮助();
  // The exact sizes pin the whole text, so any edit to the help needs new byte, character and line
  // counts here.
  EXPECT_EQ(t.size(), 1005u);
  EXPECT_EQ(码点数(t), 489u);
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 14);
  EXPECT_TRUE(t.starts_with("可用命令(整行以 : 开头,全角「：」同义):\n"));
  EXPECT_TRUE(t.ends_with("。\n"));
  // The help is printed to pipes as well, so it carries no colours.
  EXPECT_EQ(t.find('\x1b'), std::string_view::npos);
}

// The rows fit one depth shared by all bracket kinds that does not drop below zero: (] is closed,
// ([) ends at depth 1, and in )( the stray closer does not cancel the opener after it. An unclosed
// string or block comment also counts as open. Backslashes escape in plain and R strings, but not
// in r or backtick strings.
TEST(续行判断, OpenConstructs) {
  const struct {
    const char* 文本;
    bool 未平;
  } 表[] = {
      {"", false},
      {"x = 1\n", false},
      {"函数 f(a,\n", true},
      {"函数 f(a,)\n", false},
      {"打印(\"(\")\n", false},
      {"打印(r\"(\")\n", false},
      {"打印(`(`)\n", false},
      {"x = 1 // (\n", false},
      {"x = 1 // (", false},
      {"/* ( */\n", false},
      {")(", true},
      {"([)", true},
      {"(]", false},
      {"\"abc\n", true},
      {"\"a\\\"\n", true},
      {"\"a\\\\\"\n", false},
      {"r\"a\\\"\n", false},
      {"R\"a\\\"\n", true},
      {"`a(\n", true},
      {"/* (", true},
      {"/*/", true},
      {"\"//\" (", true},
      {"\"/*\"\n", false},
      {"// \"\n", false},
      {"/* \" */\n", false},
      {"\"a\\", true},
      // A backslash takes a whole multi-byte character with it.
      {"\"\\变\"\n", false},
      {"`\\`\n", false},
  };
  for (const auto& e : 表) EXPECT_EQ(括号未配平(e.文本), e.未平) << "[" << e.文本 << "]";
}

TEST(字符类, EscapeFirstByteWordAndKeyword) {
  EXPECT_EQ(转义符(), "\x1b");
  EXPECT_EQ(首字节(""), 0);
  EXPECT_EQ(首字节("a"), 97);
  // The byte comes back unsigned; as a signed char 0xE5 would be negative.
  EXPECT_EQ(首字节("变"), 0xE5);
  // Non-ASCII characters count as word characters, even full-width punctuation and the ideographic
  // space.
  for (const char* c : {"_", "A", "Z", "a", "z", "0", "9", "变", "：", "「", "\xE3\x80\x80"})
    EXPECT_TRUE(是词字节(c)) << c;
  for (const char* c : {"", " ", ".", "-", "(", "\"", "+", "@", "`", "[", "{", "~", "\x7f"})
    EXPECT_FALSE(是词字节(c)) << c;
  for (const char* w : {"否则如果", "并且", "go", "变量", "continue", "启动"}) EXPECT_TRUE(是关键字词(w)) << w;
  for (const char* w : {"If", "IF", " if", "否则如", "nil", "null", "最终", "finally", ""})
    EXPECT_FALSE(是关键字词(w)) << w;
}

// A number runs on over word characters and dots, so 1个数 is one number while 1e-5 splits at the
// minus. A keyword must be a whole word: the full-width bracket in 如果（ joins the word and prevents
// the match. An r or R belongs to the string unless it ends a longer word, as in ar"b". Here a
// block comment colours the rest of the line, even past its end mark.
TEST(语法着色, Segments) {
  const struct {
    std::string 行, 着色;
  } 表[] = {
      {"", ""},
      {"如果 x == 10 // 比较", 键("如果") + " x == " + 数("10") + " " + 注("// 比较")},
      {"a /* b */ c", "a " + 注("/* b */ c")},
      {"a / b/", "a / b/"},
      {"\"a\\\"b\" c", 串("\"a\\\"b\"") + " c"},
      {"\"a\\\\\" c", 串("\"a\\\\\"") + " c"},
      {"\"x // y\" z", 串("\"x // y\"") + " z"},
      {"\"open", 串("\"open")},
      {"`open(", 串("`open(")},
      {"r\"open", 串("r\"open")},
      {"r\"a\\\" b", 串("r\"a\\\"") + " b"},
      {"R\"a\" b", 串("R\"a\"") + " b"},
      {"ar\"b\"", "ar" + 串("\"b\"")},
      {"`t` x", 串("`t`") + " x"},
      {"3.14 0x1F 1_000 1e10", 数("3.14") + " " + 数("0x1F") + " " + 数("1_000") + " " + 数("1e10")},
      {"1e-5", 数("1e") + "-" + 数("5")},
      {".5", "." + 数("5")},
      {"1个数 x", 数("1个数") + " x"},
      {"x1 1x", "x1 " + 数("1x")},
      {"如果x", "如果x"},
      {"如果(", 键("如果") + "("},
      {"如果（", "如果（"},
      {"否则如果 y", 键("否则如果") + " y"},
      {"nil", "nil"},
      {"\"a\\", 串("\"a\\")},
  };
  for (const auto& e : 表) {
    const std::string 出 = 编辑着色(e.行);
    EXPECT_EQ(出, e.着色) << e.行;
    // Colouring may only insert escape sequences; the text itself must come through unchanged.
    EXPECT_EQ(去色(出), e.行) << e.行;
  }
}

// The cursor position counts characters, but the move back counts columns. With a变 and the cursor
// at 1, the one character after it is two columns wide, so the move is 2. A move of zero is left
// out, since terminals take ESC[0D as one column.
TEST(行重绘, TextAndCursorMove) {
  const std::string 尾 = E + "[K";
  EXPECT_EQ(重绘文本("> ", "ab", 2), "\r> ab" + 尾);
  EXPECT_EQ(重绘文本("> ", "", 0), "\r> " + 尾);
  EXPECT_EQ(重绘文本("", "变量", 0), "\r" + 键("变量") + 尾 + E + "[4D");
  EXPECT_EQ(重绘文本("", "a变", 1), "\ra变" + 尾 + E + "[2D");
  EXPECT_EQ(重绘文本("", "a变", 0), "\ra变" + 尾 + E + "[3D");
  // Combining marks take no columns: no move.
  EXPECT_EQ(重绘文本("", "a\xCC\x81\xCC\x82", 1), "\ra\xCC\x81\xCC\x82" + 尾);
  // The prompt is written as it is, colours included.
  EXPECT_EQ(重绘文本(E + "[1;32m>>> " + E + "[0m", "x", 0),
            "\r" + E + "[1;32m>>> " + E + "[0mx" + 尾 + E + "[1D");
}

// The range is half open and counts characters, not bytes: 1 to 2 in 变量名 removes the three bytes
// of 量. An empty or reversed range leaves the text as it is.
TEST(行重绘, SegmentDeletion) {
  EXPECT_EQ(删片段("abc", 1, 2), "ac");
  EXPECT_EQ(删片段("abc", 0, 3), "");
  EXPECT_EQ(删片段("abc", 2, 2), "abc");
  EXPECT_EQ(删片段("abc", 2, 1), "abc");
  EXPECT_EQ(删片段("变量名", 1, 2), "变名");
}
