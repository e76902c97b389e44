// Layout of the token list: line ends, joining, INDENT and DEDENT.
#include <gtest/gtest.h>

#include <string>

#include "lexer_test_util.h"

using 词法测试::词;
using 词法测试::错头;

namespace {

struct 例 {
  const char* 源;
  const char* 词;
};

void 逐例(std::initializer_list<例> 例表) {
  for (const 例& e : 例表) EXPECT_EQ(词(e.源), e.词) << "source: " << e.源;
}

TEST(LexerLayout, LineEndsAndBlankLines) {
  逐例({
      {"", "NL"},
      {"\n\n\n", "NL"},
      {"# only a comment\n// another\n", "NL"},
      {"a b c\n", "IDENT:a IDENT:b IDENT:c NL"},
      {"a b c", "IDENT:a IDENT:b IDENT:c NL"},
      {"\n\na\n\n\nb", "IDENT:a NL IDENT:b NL"},
      {"a;;b\n", "IDENT:a NL IDENT:b NL"},
      {"a;\nb\n", "IDENT:a NL IDENT:b NL"},
      {"a # note\nb // note", "IDENT:a NL IDENT:b NL"},
      {"a /* x\n y */ b\n", "IDENT:a IDENT:b NL"},
      {"a\r\nb\r\n", "IDENT:a NL IDENT:b NL"},
  });
}

TEST(LexerLayout, BlocksIndentAndDedent) {
  逐例({
      {"如果 x:\n    y\n", "KW_IF:如果 IDENT:x COLON NL INDENT IDENT:y NL DEDENT"},
      // Closing several levels at once, back to an earlier level.
      {"a:\n  b:\n    c:\n      d\n  e\nf\n",
       "IDENT:a COLON NL INDENT IDENT:b COLON NL INDENT IDENT:c COLON NL INDENT IDENT:d NL "
       "DEDENT DEDENT IDENT:e NL DEDENT IDENT:f NL"},
      // Open levels are closed at the end of the text.
      {"a:\n    b:\n        c", "IDENT:a COLON NL INDENT IDENT:b COLON NL INDENT IDENT:c NL DEDENT DEDENT"},
      // The first line is never measured.
      {"    a\n    b\n", "IDENT:a NL INDENT IDENT:b NL DEDENT"},
      // A tab moves to the next multiple of 8: tab, 8 spaces and 2 spaces + tab agree.
      {"a\n\tb\n        c\n  \td\n", "IDENT:a NL INDENT IDENT:b NL IDENT:c NL IDENT:d NL DEDENT"},
      // A tab after two spaces is 8, two spaces after a tab is 10.
      {"a\n  \tb\n\t  c\n", "IDENT:a NL INDENT IDENT:b NL INDENT IDENT:c NL DEDENT DEDENT"},
      // Only spaces and tabs count as indentation: after a semicolon, a block
      // comment or a form feed the line's indentation is not compared.
      {"a:\n    b; c\nd\n", "IDENT:a COLON NL INDENT IDENT:b NL IDENT:c NL DEDENT IDENT:d NL"},
      {"a\n/* c */    b\n", "IDENT:a NL IDENT:b NL"},
      {"a\n\f    b\n", "IDENT:a NL IDENT:b NL"},
  });
}

TEST(LexerLayout, ElseAttachesToItsIf) {
  逐例({
      {"如果 a:\n    b\n否则:\n    c\n",
       "KW_IF:如果 IDENT:a COLON NL INDENT IDENT:b DEDENT KW_ELSE:否则 COLON NL INDENT IDENT:c NL DEDENT"},
      {"如果 a:\n    b\n否则如果 c:\n    d\nelse:\n    e\n",
       "KW_IF:如果 IDENT:a COLON NL INDENT IDENT:b DEDENT KW_ELIF:否则如果 IDENT:c COLON NL INDENT IDENT:d "
       "DEDENT KW_ELSE:else COLON NL INDENT IDENT:e NL DEDENT"},
      // At the same level as the statement before it, only the NL goes.
      {"a\n否则\n", "IDENT:a KW_ELSE:否则 NL"},
      // Nested: the else closes the inner block only.
      {"a:\n    如果 b:\n        c\n    否则:\n        d\n",
       "IDENT:a COLON NL INDENT KW_IF:如果 IDENT:b COLON NL INDENT IDENT:c DEDENT KW_ELSE:否则 COLON NL "
       "INDENT IDENT:d NL DEDENT DEDENT"},
      // "否则 如果" with a blank is else then if.
      {"否则 如果", "KW_ELSE:否则 KW_IF:如果 NL"},
  });
}

TEST(LexerLayout, LineJoining) {
  逐例({
      // A line ending with a joining token continues, even across blank lines
      // and whatever the next line's indentation.
      {"a +\n\n        b\nc\n", "IDENT:a OP_PLUS IDENT:b NL IDENT:c NL"},
      {"a =\nb\n", "IDENT:a OP_ASSIGN IDENT:b NL"},
      {"a.\n  b\n", "IDENT:a DOT IDENT:b NL"},
      {"a 与\n  b 或\n  非\n c\n", "IDENT:a KW_AND:与 IDENT:b KW_OR:或 KW_NOT:非 IDENT:c NL"},
      {"a &\n b ==\n c\n", "IDENT:a OP_AMP IDENT:b OP_EQ IDENT:c NL"},
      {"循环 i 从\n  1 到\n 3\n", "KW_FOR:循环 IDENT:i KW_FROM:从 INT:1 KW_TO:到 INT:3 NL"},
      // A line starting with ) ] } 从 到 continues the previous one.
      {"循环 i\n    从 1\n    到 3\n", "KW_FOR:循环 IDENT:i KW_FROM:从 INT:1 KW_TO:到 INT:3 NL"},
      {"a\n)\nb\n", "IDENT:a RP NL IDENT:b NL"},
      {"a\n    ]\n}\n", "IDENT:a RBR RB NL"},
      // Not joined after | ^ ~ << >>, compound assignments, ":" and "=>".
      {"a |\nb\n", "IDENT:a OP_PIPE NL IDENT:b NL"},
      {"a +=\nb\n", "IDENT:a OP_PLUSEQ NL IDENT:b NL"},
      {"a <<\nb ^\nc ~\nd :\ne =>\nf\n",
       "IDENT:a OP_SHL NL IDENT:b OP_CARET NL IDENT:c OP_TILDE NL IDENT:d COLON NL IDENT:e ARROW NL IDENT:f NL"},
  });
}

TEST(LexerLayout, BracketsSwallowLineEnds) {
  逐例({
      {"f(1,\n\n  2\n)\nb\n", "IDENT:f LP INT:1 COMMA INT:2 RP NL IDENT:b NL"},
      {"x = [\n    1\n    2]\ny\n", "IDENT:x OP_ASSIGN LBR INT:1 INT:2 RBR NL IDENT:y NL"},
      {"{\"a\":\n 1\n}\n", "LB STR:a COLON INT:1 RB NL"},
      // Surplus closers leave the depth at 0; unclosed brackets swallow the rest.
      {"))\na\n", "RP RP NL IDENT:a NL"},
      {"f(\na\nb\n", "IDENT:f LP IDENT:a IDENT:b NL"},
      // Inside a bracket the line end after => stays when nothing deeper follows.
      {"f(x =>\ny)\n", "IDENT:f LP IDENT:x ARROW NL IDENT:y RP NL"},
  });
}

TEST(LexerLayout, ArrowBlocksInsideBrackets) {
  逐例({
      {"f(x =>\n    a\n    b\n)\nc\n",
       "IDENT:f LP IDENT:x ARROW NL INDENT IDENT:a NL IDENT:b NL DEDENT RP NL IDENT:c NL"},
      {"f(x => :\n    a\n)\n", "IDENT:f LP IDENT:x ARROW COLON NL INDENT IDENT:a NL DEDENT RP NL"},
      // The block's base is the indentation of the line holding the arrow.
      {"如果 a:\n    f(1, x =>\n        b\n    )\n    c\n",
       "KW_IF:如果 IDENT:a COLON NL INDENT IDENT:f LP INT:1 COMMA IDENT:x ARROW NL INDENT IDENT:b NL DEDENT "
       "RP NL IDENT:c NL DEDENT"},
      // An arrow followed by an expression opens nothing.
      {"f(x => x +\n    1)\n", "IDENT:f LP IDENT:x ARROW IDENT:x OP_PLUS INT:1 RP NL"},
      // At depth 0 the ordinary rules apply.
      {"g = x =>\n    a\n", "IDENT:g OP_ASSIGN IDENT:x ARROW NL INDENT IDENT:a NL DEDENT"},
      // Blocks nest.
      {"f(x =>\n    g(y =>\n        a\n    )\n)\n",
       "IDENT:f LP IDENT:x ARROW NL INDENT IDENT:g LP IDENT:y ARROW NL INDENT IDENT:a NL DEDENT RP NL "
       "DEDENT RP NL"},
      // More arguments after the block, on a line at the arrow's level.
      {"f(x =>\n    a\n, 2)\nc\n",
       "IDENT:f LP IDENT:x ARROW NL INDENT IDENT:a NL DEDENT COMMA INT:2 RP NL IDENT:c NL"},
      // An unclosed arrow block is closed at the end of the text.
      {"f(x =>\n    a\n", "IDENT:f LP IDENT:x ARROW NL INDENT IDENT:a NL DEDENT"},
  });
}

// The bracket of an arrow block closing on the block's last line ends the
// block there, as if it stood on a line of its own.
TEST(LexerLayout, ArrowBlockClosedOnItsLastLine) {
  逐例({
      {"f(x =>\n    a\n    b)\nc\n",
       "IDENT:f LP IDENT:x ARROW NL INDENT IDENT:a NL IDENT:b NL DEDENT RP NL IDENT:c NL"},
      {"如果 p:\n    f(x =>\n        a)\n    c\nd\n",
       "KW_IF:如果 IDENT:p COLON NL INDENT IDENT:f LP IDENT:x ARROW NL INDENT IDENT:a NL DEDENT RP NL "
       "IDENT:c NL DEDENT IDENT:d NL"},
      // Nested blocks both closed by the brackets on the last line; a deeper
      // level inside the block is closed as well.
      {"f(x =>\n    g(y =>\n        如果 a:\n            b))\nc\n",
       "IDENT:f LP IDENT:x ARROW NL INDENT IDENT:g LP IDENT:y ARROW NL INDENT KW_IF:如果 IDENT:a COLON NL "
       "INDENT IDENT:b NL DEDENT DEDENT RP NL DEDENT RP NL IDENT:c NL"},
  });
}

TEST(LexerLayout, IndentationFaults) {
  EXPECT_EQ(错头("a:\n        b:\n                c\n    d\n"), "4:5: 错误:缩进与之前的层级都不匹配");
  EXPECT_EQ(错头("a\n  b\n c\n"), "3:2: 错误:缩进与之前的层级都不匹配");
  // A fault of the raw scan anywhere is reported before a layout fault.
  EXPECT_EQ(错头("a\n  b\n c\n$\n"), "4:1: 错误:非法字符「$」");
}

std::string 嵌套(int 层) {
  std::string s;
  for (int i = 0; i < 层; ++i) s += std::string(i, ' ') + "a:\n";
  s += std::string(层, ' ') + "b\n";
  return s;
}

TEST(LexerLayout, AtMost255OpenLevels) {
  词元表 ts = 词法器::词法(嵌套(255));
  int 缩进 = 0, 退 = 0;
  for (const 词元& t : ts) 缩进 += t.种 == 词种::INDENT, 退 += t.种 == 词种::DEDENT;
  EXPECT_EQ(缩进, 255);
  EXPECT_EQ(退, 255);
  EXPECT_EQ(错头(嵌套(256)), "257:257: 错误:缩进层级过深");
}

TEST(LexerLayout, PositionsOfLayoutTokens) {
  // Layout tokens take the line and position of the next line's first token;
  // the closing ones those of the last raw token.
  词元表 ts = 词法器::词法("如果 x:\n    y\n");
  ASSERT_EQ(ts.size(), 9u);
  EXPECT_EQ(ts[4].种, 词种::INDENT);
  EXPECT_EQ(ts[4].行, 2);
  EXPECT_EQ(ts[4].位, 14u);
  EXPECT_EQ(ts[6].种, 词种::NL);
  EXPECT_EQ(ts[6].位, 15u);
  for (size_t i : {7u, 8u}) {
    EXPECT_EQ(ts[i].行, 2);
    EXPECT_EQ(ts[i].位, 15u);
  }
  // Without a final line feed the closing NL and EOF sit at the last token.
  ts = 词法器::词法("a b c");
  ASSERT_EQ(ts.size(), 5u);
  EXPECT_EQ(ts[3].位, 4u);
  EXPECT_EQ(ts[4].位, 4u);
  // An empty text: NL and EOF at line 1, position 0.
  ts = 词法器::词法("");
  ASSERT_EQ(ts.size(), 2u);
  EXPECT_EQ(ts[1].种, 词种::EOF_);
  EXPECT_EQ(ts[1].行, 1);
  EXPECT_EQ(ts[1].位, 0u);
}

}  // namespace
