// Words, operators and every literal form of the lexer.
#include <gtest/gtest.h>

#include <string>

#include "lexer_test_util.h"

using 词法测试::词;
using 词法测试::错头;

namespace {

// One row of a table: a source text and the text expected for it, which is a token list for 逐例 and
// an error header for 逐错. Both are std::string so that rows can be built from repeated digits.
struct 例 {
  std::string 源;
  std::string 期望;
};

// The expected text lists token kinds separated by blanks, with ":" and the value where one is
// shown; an empty value drops the colon. The closing NL is part of it, the EOF token is not. A
// mismatch does not stop the loop, so later rows still run.
void 逐例(const std::vector<例>& 例表) {
  for (const 例& e : 例表) EXPECT_EQ(词(e.源), e.期望) << "source: " << e.源;
}
// Compares the header "line:column: 错误:message" without the source excerpt and caret. Columns
// count characters from 1, unlike a token's 位, which counts bytes from 0.
void 逐错(const std::vector<例>& 例表) {
  for (const 例& e : 例表) EXPECT_EQ(错头(e.源), e.期望) << "source: " << e.源;
}

TEST(LexerWords, EveryKeywordInBothLanguages) {
  const char* 表[][2] = {
      {"变量", "KW_VAR"},     {"var", "KW_VAR"},         {"常量", "KW_CONST"},     {"const", "KW_CONST"},
      {"函数", "KW_FUNC"},    {"func", "KW_FUNC"},       {"结构体", "KW_STRUCT"},  {"struct", "KW_STRUCT"},
      {"返回", "KW_RETURN"},  {"return", "KW_RETURN"},   {"如果", "KW_IF"},        {"if", "KW_IF"},
      {"否则如果", "KW_ELIF"}, {"elif", "KW_ELIF"},       {"否则", "KW_ELSE"},      {"else", "KW_ELSE"},
      {"真", "KW_TRUE"},      {"true", "KW_TRUE"},       {"假", "KW_FALSE"},       {"false", "KW_FALSE"},
      {"nil", "KW_NIL"},      {"null", "KW_NIL"},        {"与", "KW_AND"},         {"且", "KW_AND"},
      {"并且", "KW_AND"},     {"and", "KW_AND"},         {"或", "KW_OR"},          {"or", "KW_OR"},
      {"非", "KW_NOT"},       {"not", "KW_NOT"},         {"循环", "KW_FOR"},       {"for", "KW_FOR"},
      {"从", "KW_FROM"},      {"from", "KW_FROM"},       {"到", "KW_TO"},          {"to", "KW_TO"},
      {"在", "KW_IN"},        {"in", "KW_IN"},           {"当", "KW_WHILE"},       {"while", "KW_WHILE"},
      {"引入", "KW_IMPORT"},  {"import", "KW_IMPORT"},   {"尝试", "KW_TRY"},       {"try", "KW_TRY"},
      {"选择", "KW_SELECT"},  {"select", "KW_SELECT"},   {"捕捉", "KW_CATCH"},     {"catch", "KW_CATCH"},
      {"最终", "KW_FINALLY"}, {"finally", "KW_FINALLY"}, {"跳出", "KW_BREAK"},     {"break", "KW_BREAK"},
      {"继续", "KW_CONTINUE"}, {"continue", "KW_CONTINUE"}, {"启动", "KW_GO"},      {"go", "KW_GO"},
  };
  // The words are lexed as one line. The blank after each keeps neighbours from merging into one
  // longer name, and with no line end in the text the layout rules for else, 从 and 到 cannot drop
  // an NL. Each keyword token must also keep the spelling it was written with, so 变量 and var give
  // the same kind with different values.
  std::string 源, 期望;
  for (auto& e : 表) {
    源 += std::string(e[0]) + " ";
    期望 += std::string(e[1]) + ":" + e[0] + " ";
  }
  EXPECT_EQ(词(源), 期望 + "NL");
  // Keywords are whole, exact words; everything else is a name.
  EXPECT_EQ(词("If IF 如果是 iffy 否则如果x _x x1 变量2 类 本 让"),
            "IDENT:If IDENT:IF IDENT:如果是 IDENT:iffy IDENT:否则如果x IDENT:_x IDENT:x1 IDENT:变量2 "
            "IDENT:类 IDENT:本 IDENT:让 NL");
  // Identifier ideographs: the edges of the three ranges, and what lies outside.
  // U+F900 written as bytes: editors tend to normalise it to U+8C48.
  EXPECT_EQ(词("㐀 䶿 一 鿿 \xEF\xA4\x80 﫿"), "IDENT:㐀 IDENT:䶿 IDENT:一 IDENT:鿿 IDENT:\xEF\xA4\x80 IDENT:﫿 NL");
  // ䷀ and ꀀ are the code points just after 䶿 and 鿿, so they pin the upper ends of two ranges. In
  // "x〇" the name x ends first and the character then fails to start a token, hence column 2.
  逐错({{"䷀", "1:1: 错误:非法字符「䷀」"},     // U+4DC0
        {"ꀀ", "1:1: 错误:非法字符「ꀀ」"},     // U+A000
        {"x〇", "1:2: 错误:非法字符「〇」"},   // U+3007
        {"𠀀", "1:1: 错误:非法字符「𠀀」"},    // U+20000
        {"é", "1:1: 错误:非法字符「é」"},
        {"Ａ", "1:1: 错误:非法字符「Ａ」"},
        {"한", "1:1: 错误:非法字符「한」"}});
}

TEST(LexerOperators, LongestMatchWithoutBacktracking) {
  const std::string 多 = "== => -> != <<= << >>= >> <= >= && || &= |= ^= += -= *= /= %=";
  const std::string 单 = "( ) [ ] { } , . : @ + - * / % = < > ! & | ^ ~";
  // The longest operator at the current byte is taken and scanning resumes behind it. So "=>=" is
  // "=>" and "=", not "=" and ">=", while ">>>=" is ">>" and ">=". "--" is no operator, so "-->"
  // gives "-" and then "->". Two points stay two DOTs; it takes three to make a SPREAD.
  逐例({
      {多,
       "OP_EQ ARROW RETARROW OP_NE OP_SHLEQ OP_SHL OP_SHREQ OP_SHR OP_LE OP_GE OP_ANDAND OP_OROR OP_ANDEQ "
       "OP_OREQ OP_XOREQ OP_PLUSEQ OP_MINUSEQ OP_STAREQ OP_SLASHEQ OP_PERCENTEQ NL"},
      {单,
       "LP RP LBR RBR LB RB COMMA DOT COLON AT OP_PLUS OP_MINUS OP_STAR OP_SLASH OP_PERCENT OP_ASSIGN OP_LT "
       "OP_GT OP_BANG OP_AMP OP_PIPE OP_CARET OP_TILDE NL"},
      {"===", "OP_EQ OP_ASSIGN NL"},
      {"!==", "OP_NE OP_ASSIGN NL"},
      {"=>=", "ARROW OP_ASSIGN NL"},
      {"&&=", "OP_ANDAND OP_ASSIGN NL"},
      {"||=", "OP_OROR OP_ASSIGN NL"},
      {"<<<", "OP_SHL OP_LT NL"},
      {">>>=", "OP_SHR OP_GE NL"},
      {"-->", "OP_MINUS RETARROW NL"},
      {"** ..", "OP_STAR OP_STAR DOT DOT NL"},
      {"a<<", "IDENT:a OP_SHL NL"},
      {"a=", "IDENT:a OP_ASSIGN NL"},
      {"f(...xs) ....", "IDENT:f LP SPREAD IDENT:xs RP SPREAD DOT NL"},
  });
  // Each operator's value is its text, at the position of its first byte.
  for (const std::string& 源 : {多, 单}) {
    for (const 词元& t : 词法器::词法(源)) {
      if (t.种 == 词种::NL) break;
      EXPECT_EQ(t.值, 源.substr(t.位, t.值.size()));
      // The token must end at a blank or at the end of the text. Comparing the value with the
      // source alone would also pass if "<<=" were cut to "<<"; this check sees the "=" left over.
      EXPECT_TRUE(t.位 + t.值.size() == 源.size() || 源[t.位 + t.值.size()] == ' ') << t.值;
    }
  }
}

TEST(LexerNumbers, IntegerAndFloatValues) {
  // Prefixed literals may fill 64 bits and are read as two's complement, so 64 one bits give -1. A
  // leading 0 without a letter stays decimal: 0123 is 123. The minus is a separate token, so
  // 9223372036854775808, one above the largest signed value, gets the kind INTMINMAG with or
  // without a minus. Leading zeros do not count towards the range but do count towards the length:
  // 4095 zeros and a 1 are exactly the 4096 characters allowed. 1e-400 underflows to 0 without an
  // error.
  逐例({
      {"0x1F 0XfF 0b1010_0101 0o17 0O17", "INT:31 INT:255 INT:165 INT:15 INT:15 NL"},
      {"0xFFFFFFFFFFFFFFFF 0x8000000000000000", "INT:-1 INT:-9223372036854775808 NL"},
      {"0b" + std::string(64, '1'), "INT:-1 NL"},
      {"0o1" + std::string(21, '7'), "INT:-1 NL"},
      {"0x" + std::string(100, '0') + "1", "INT:1 NL"},
      {"0123 00 0_7 0 0755", "INT:123 INT:0 INT:7 INT:0 INT:755 NL"},
      {"1_000_000", "INT:1000000 NL"},
      {"9223372036854775807", "INT:9223372036854775807 NL"},
      {std::string(25, '0') + "9223372036854775807", "INT:9223372036854775807 NL"},
      {std::string(25, '0') + "1", "INT:1 NL"},
      {"-9223372036854775808 009223372036854775808 9_223_372_036_854_775_808",
       "OP_MINUS INTMINMAG:9223372036854775808 INTMINMAG:9223372036854775808 "
       "INTMINMAG:9223372036854775808 NL"},
      {std::string(4095, '0') + "1", "INT:1 NL"},
      {"0x" + std::string(4094, '0'), "INT:0 NL"},
      {"1.5 1.0 1e3 2E-3 1e20 1.5e-7 0.1 1e-400 3.25e+2",
       "FLT:1.5 FLT:1 FLT:1000 FLT:0.002 FLT:1e+20 FLT:1.5e-07 FLT:0.1 FLT:0 FLT:325 NL"},
      // Shortest text that reads back: 15, 16 or 17 digits.
      {"0.30000000000000004 123456789012345678.0 1.7976931348623157e308 4.9e-324",
       "FLT:0.30000000000000004 FLT:1.2345678901234568e+17 FLT:1.7976931348623157e+308 "
       "FLT:4.94065645841247e-324 NL"},
      {"1e16 1e15 0.0001 0.00001", "FLT:1e+16 FLT:1e+15 FLT:0.0001 FLT:1e-05 NL"},
  });
  // A float keeps its text as written, separators removed.
  for (auto [源, 原文] : {std::pair{"1_000.5", "1000.5"}, {"1.0", "1.0"}, {"1e3", "1e3"},
                        {"1_0.2_5e1_0", "10.25e10"}}) {
    词元表 ts = 词法器::词法(源);
    ASSERT_EQ(ts[0].种, 词种::FLT) << 源;
    // The token's own value is normalised, so 1e3 has the value "1000"; the spelling has to be
    // asked of the table through 原文.
    EXPECT_EQ(ts.原文(ts[0]), 原文);
  }
  {
    词元表 ts = 词法器::词法("12");
    // An integer has no separate original text, so 原文 returns an empty one.
    EXPECT_TRUE(ts.原文(ts[0]).empty());
  }
}

TEST(LexerNumbers, Faults) {
  // Range, length and missing-digit faults of prefixed literals point at the number's first
  // character; a separator or an unexpected character is reported where it stands. The first three
  // rows are each 2^64, the smallest value that no longer fits. The 4096 zeros and a 1 fail by
  // length alone, since their value is 1. In "1_.5" the separator is reported before the point is
  // looked at. In "..5" the first point is a valid DOT, so the fault is at column 2.
  逐错({
      {"0x10000000000000000", "1:1: 错误:整数太大(超出 64 位范围)"},
      {"0b1" + std::string(64, '0'), "1:1: 错误:整数太大(超出 64 位范围)"},
      {"0o2" + std::string(21, '0'), "1:1: 错误:整数太大(超出 64 位范围)"},
      {"9223372036854775809", "1:1: 错误:整数太大(超出 64 位范围)"},
      {"10000000000000000000", "1:1: 错误:整数太大(超出 64 位范围)"},
      {std::string(19, '9'), "1:1: 错误:整数太大(超出 64 位范围)"},
      {"0x", "1:1: 错误:「0x」后缺少数字"},
      {"0x g", "1:1: 错误:「0x」后缺少数字"},
      {"0b2", "1:1: 错误:「0b」后缺少数字"},
      {"0o8", "1:1: 错误:「0o」后缺少数字"},
      {"0B ", "1:1: 错误:「0B」后缺少数字"},
      {"0x_1", "1:3: 错误:数字分隔符「_」须位于两个数字之间"},
      {"0x1_", "1:4: 错误:数字分隔符「_」须位于两个数字之间"},
      {"0x1__2", "1:4: 错误:数字分隔符「_」须位于两个数字之间"},
      {"0b1_2", "1:4: 错误:数字分隔符「_」须位于两个数字之间"},
      {"1__0", "1:2: 错误:数字分隔符「_」须位于两个数字之间"},
      {"1_", "1:2: 错误:数字分隔符「_」须位于两个数字之间"},
      {"1_.5", "1:2: 错误:数字分隔符「_」须位于两个数字之间"},
      {"0x1g", "1:4: 错误:数字后意外字符「g」"},
      {"0o78", "1:4: 错误:数字后意外字符「8」"},
      {"3km", "1:2: 错误:数字后意外字符「k」"},
      {"3中", "1:2: 错误:数字后意外字符「中」"},
      {"1.", "1:2: 错误:浮点数缺少小数位(「1.」应写作「1.0」)"},
      {"1.x", "1:2: 错误:浮点数缺少小数位(「1.」应写作「1.0」)"},
      {"1..2", "1:2: 错误:浮点数缺少小数位(「1.」应写作「1.0」)"},
      {"1e", "1:2: 错误:指数部分缺少数字"},
      {"1e+", "1:2: 错误:指数部分缺少数字"},
      {"1ex", "1:2: 错误:指数部分缺少数字"},
      {"1e400", "1:1: 错误:浮点数超出范围"},
      {"1.7976931348623159e308", "1:1: 错误:浮点数超出范围"},
      {std::string(4096, '0') + "1", "1:1: 错误:数字字面量过长(超过 4096 个字符)"},
      {"0x" + std::string(4095, '0'), "1:1: 错误:数字字面量过长(超过 4096 个字符)"},
      // A long decimal literal reports a following letter before its length.
      {std::string(5000, '1') + "k", "1:5001: 错误:数字后意外字符「k」"},
      // After a number the raw scan meets a point before a digit.
      {"0x1.5", "1:4: 错误:非法字符「.」——以小数点开头的数字请写作 0.5"},
      {"1.5.2", "1:4: 错误:非法字符「.」——以小数点开头的数字请写作 0.2"},
      {".25", "1:1: 错误:非法字符「.」——以小数点开头的数字请写作 0.2"},
      {"..5", "1:2: 错误:非法字符「.」——以小数点开头的数字请写作 0.5"},
  });
}

TEST(LexerStrings, PlainAndRaw) {
  struct 串例 {
    const char* 源;
    std::string 值;
  };
  // In a raw string the backslash stays in the value, yet a quote right after it does not close
  // the literal.
  for (const 串例& e : std::initializer_list<串例>{
           {R"("")", ""},
           {R"(r"")", ""},
           {R"("a\nb\tc\rd\"e\\f")", "a\nb\tc\rd\"e\\f"},
           {R"(r"\n\\\"x")", R"(\n\\\"x)"},
           {"\"多\n行\r\n\"", "多\n行\r\n"},
           {"\"'{}$`#//\"", "'{}$`#//"},
           {"\"\xff\x80\"", "\xff\x80"},  // bytes are not checked inside literals
       }) {
    词元表 ts = 词法器::词法(e.源);
    ASSERT_EQ(ts[0].种, 词种::STR) << e.源;
    EXPECT_EQ(ts[0].值, e.值) << e.源;
    // An NL straight after the string shows that the literal took the whole source and left
    // nothing behind its closing quote.
    EXPECT_EQ(ts[1].种, 词种::NL) << e.源;
  }
  // "r" followed by anything but a quote begins a word.
  EXPECT_EQ(词("r \"s\" R\"t\""), "IDENT:r STR:s IDENT:R STR:t NL");
  // Line and position: the line of the opening, the quote or the "r".
  词元表 ts = 词法器::词法("x = \"a\nb\nc\" y\nr\"\\\nq\" z");
  EXPECT_EQ(ts[2].行, 1);
  EXPECT_EQ(ts[2].位, 4u);
  EXPECT_EQ(ts[3].值, "y");
  EXPECT_EQ(ts[3].行, 3);
  EXPECT_EQ(ts[5].种, 词种::STR);
  // Byte 14 is the "r"; the quote is at 15.
  EXPECT_EQ(ts[5].位, 14u);
  EXPECT_EQ(ts[5].行, 4);
  EXPECT_EQ(ts[6].值, "z");
  EXPECT_EQ(ts[6].行, 5);

  // An unknown escape is reported at its backslash, an unclosed string at its opening, however
  // many lines follow. A backslash as the last byte has nothing to escape and counts as unclosed.
  逐错({
      {R"("a\q")", R"(1:3: 错误:未知转义「\q」(可用:\n \t \r \" \\))"},
      {R"("\中")", R"(1:2: 错误:未知转义「\中」(可用:\n \t \r \" \\))"},
      {R"("\0")", R"(1:2: 错误:未知转义「\0」(可用:\n \t \r \" \\))"},
      {R"("\q)", R"(1:2: 错误:未知转义「\q」(可用:\n \t \r \" \\))"},  // before the unclosed end
      {"\"abc", "1:1: 错误:字符串未闭合"},
      {"x \"ab\\", "1:3: 错误:字符串未闭合"},
      {"\"a\n\nb", "1:1: 错误:字符串未闭合"},
      {"r\"abc", "1:1: 错误:原始字符串未闭合"},
      {"r\"a\\\"", "1:1: 错误:原始字符串未闭合"},
      {"'a'", "1:1: 错误:字符串请使用双引号 \"...\""},
  });
  // An undecodable byte after the backslash is quoted alone.
  EXPECT_EQ(错头("\"\\\xe4\xb8\""), "1:2: 错误:未知转义「\\\xe4」(可用:\\n \\t \\r \\\" \\\\)");
}

TEST(LexerTemplates, TokensAndEscapes) {
  // An empty piece of text yields no TPLSTR, so "${a}${b}" has none between its parts. A backslash
  // pair is not an escape: in the row with two backslashes the first is text, the second escapes
  // the backquote, and the last backquote closes the template.
  逐例({
      {"``", "TPLSTART TPLEND NL"},
      {"`a${x}b${y}c`",
       "TPLSTART TPLSTR:a TPLXPRE IDENT:x TPLXPRD TPLSTR:b TPLXPRE IDENT:y TPLXPRD TPLSTR:c TPLEND NL"},
      {"`${a}${b}`", "TPLSTART TPLXPRE IDENT:a TPLXPRD TPLXPRE IDENT:b TPLXPRD TPLEND NL"},
      {"`a${`b${c}d`}e`",
       "TPLSTART TPLSTR:a TPLXPRE TPLSTART TPLSTR:b TPLXPRE IDENT:c TPLXPRD TPLSTR:d TPLEND "
       "TPLXPRD TPLSTR:e TPLEND NL"},
      // Escapes: only \` and \$; "\${" is text.
      {R"(`\`x\$y\${z}`)", "TPLSTART TPLSTR:`x$y${z} TPLEND NL"},
      {R"(`\n\\q`)", R"(TPLSTART TPLSTR:\n\\q TPLEND NL)"},
      {R"(`\\``)", R"(TPLSTART TPLSTR:\` TPLEND NL)"},
      {R"(`a$b${x}$`)", "TPLSTART TPLSTR:a$b TPLXPRE IDENT:x TPLXPRD TPLSTR:$ TPLEND NL"},
      {"`{}\"'#`", "TPLSTART TPLSTR:{}\"'# TPLEND NL"},
      // Strings inside an interpolation may hold braces; line ends vanish.
      {"`${f(\"{}\",\n  1)}`", "TPLSTART TPLXPRE IDENT:f LP STR:{} COMMA INT:1 RP TPLXPRD TPLEND NL"},
  });
  // A template spanning lines: text keeps CR LF; lines count on.
  词元表 ts = 词法器::词法("`a\r\nb\n${x}\nc`\ny");
  EXPECT_EQ(ts[1].种, 词种::TPLSTR);
  EXPECT_EQ(ts[1].值, "a\r\nb\n");
  EXPECT_EQ(ts[1].行, 1);
  EXPECT_EQ(ts[1].位, 1u);
  EXPECT_EQ(ts[2].种, 词种::TPLXPRE);
  EXPECT_EQ(ts[2].行, 3);
  EXPECT_EQ(ts[2].位, 6u);
  EXPECT_EQ(ts[5].值, "\nc");
  EXPECT_EQ(ts[6].种, 词种::TPLEND);
  EXPECT_EQ(ts[6].行, 4);
  EXPECT_EQ(ts[6].位, 12u);
  EXPECT_EQ(ts[8].值, "y");
  EXPECT_EQ(ts[8].行, 5);

  // Unclosed inside text, a template is reported where the current piece of text starts: column 7
  // for the "c" after "${b}". Unclosed inside an interpolation, it is reported at the end of the
  // text.
  逐错({
      {"`${ {a} }`", "1:5: 错误:模板插值内出现「{」(插值内只能是表达式)"},
      {"`${f(a{)}`", "1:7: 错误:模板插值内出现「{」(插值内只能是表达式)"},
      {"`abc", "1:2: 错误:模板字符串未闭合"},
      {"x = `ab\ncd\nef", "1:6: 错误:模板字符串未闭合"},
      {"`a${b}c\\", "1:7: 错误:模板字符串未闭合"},
      {"`", "1:2: 错误:模板字符串未闭合"},
      {"`${a", "1:5: 错误:模板字符串未闭合"},
      {"`${a}", "1:6: 错误:模板字符串未闭合"},
  });
}

TEST(LexerCBlocks, RawLinesBetweenMarkers) {
  词元表 ts = 词法器::词法("@C\nint x;\n@C结束\ny\n");
  EXPECT_EQ(词法测试::简写(ts), "CBLOCK:int x;\n IDENT:y NL");
  EXPECT_EQ(ts[0].行, 1);
  EXPECT_EQ(ts[0].位, 0u);
  EXPECT_EQ(ts[1].行, 4);
  逐例({
      {"@C \t\r\n@C结束", "CBLOCK NL"},
      {"a\n@C\n\"x\" /* \n  \t@C结束 \r\nb", "IDENT:a NL CBLOCK:\"x\" /* \n IDENT:b NL"},
      {"\xEF\xBB\xBF@C\nz\n@C结束\n", "CBLOCK:z\n NL"},
      // The first end line closes; a second one is ordinary text after it.
      {"@C\nx\n@C结束\n@C结束\n", "CBLOCK:x\n AT IDENT:C结束 NL"},
      // No block: other text on the line, not at a line start, or at the end.
      {"@C x\n", "AT IDENT:C IDENT:x NL"},
      {"a @C\n", "IDENT:a AT IDENT:C NL"},
      {"@C", "AT IDENT:C NL"},
      {"@C \"f.c\"", "AT IDENT:C STR:f.c NL"},
  });
  // The fault points at the opening "@C". The end marker is case-sensitive, and other text behind
  // it makes the line part of the block.
  逐错({
      {"x\n@C\nint\n", "2:1: 错误:C 块未闭合(缺少 @C结束)"},
      {"@C\n@c结束\n", "1:1: 错误:C 块未闭合(缺少 @C结束)"},
      {"@C\n@C结束 x\n", "1:1: 错误:C 块未闭合(缺少 @C结束)"},
  });
}

TEST(LexerScan, ByteOrderMarkCommentsAndPositions) {
  词元表 ts = 词法器::词法("\xEF\xBB\xBF" "a");
  // The mark yields no token, but its three bytes count in positions.
  EXPECT_EQ(ts[0].位, 3u);
  EXPECT_EQ(词("\xEF\xBB\xBF"), "NL");
  EXPECT_EQ(错头("a\xEF\xBB\xBF"), "1:2: 错误:非法字符「\xEF\xBB\xBF」");
  // Comments: line comments keep their line end; block comments count lines.
  EXPECT_EQ(词("a # x\nb // y\nc"), "IDENT:a NL IDENT:b NL IDENT:c NL");
  EXPECT_EQ(词("/**/a/* */b"), "IDENT:a IDENT:b NL");
  ts = 词法器::词法("a /* 1\n2\n3 */ b");
  EXPECT_EQ(ts[1].值, "b");
  EXPECT_EQ(ts[1].行, 3);
  逐错({{"x\n  /* never closed\n", "2:3: 错误:块注释未闭合"}, {"/*/", "1:1: 错误:块注释未闭合"}});
  // NL records sit at their line feed or semicolon; a CR before the LF is blank.
  ts = 词法器::词法("a;\nb\r\nc");
  // The semicolon at byte 1 and the line feed at byte 2 make one NL, which keeps the semicolon's
  // position. That is why the NL after "b" has index 3.
  EXPECT_EQ(ts[1].位, 1u);
  EXPECT_EQ(ts[3].位, 5u);
  EXPECT_EQ(ts[3].行, 2);
}

}  // namespace
