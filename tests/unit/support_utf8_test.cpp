#include <gtest/gtest.h>

#include "support/utf8.h"

TEST(DisplayWidth, CountsColumnsPerCodePoint) {
  struct {
    const char* 文本;
    long long 宽;
  } 例[] = {
      {"", 0},
      {"abc", 3},
      {"中文", 4},
      {"…", 1},                  // U+2026 is narrow
      {"\t", 0},                 // control characters count 0
      {"\x7f", 0},
      {"\xC2\x85", 0},           // U+0085, a C1 control
      {"e\xCC\x81", 1},          // e + combining acute
      {"\xE2\x80\x8B", 0},       // zero-width space
      {"\xF0\x9F\x98\x80", 2},   // U+1F600
      {"\xEF\xBC\x81", 2},       // full-width "!"
      {"\xE3\x80\x80", 2},       // ideographic space
      {"\xE3\x80\xBF", 1},       // U+303F lies just past a wide range
      {"\xE4\xB8", 2},           // cut-off sequence: each byte counts 1
      {"\x80\xFF", 2},           // stray continuation byte and 0xFF
      {"\xE4" "a\xB8", 3},       // broken sequence: lead byte 1, then "a", then 1
  };
  for (const auto& e : 例) EXPECT_EQ(显示宽度(e.文本), e.宽) << e.文本;
}

TEST(Utf8, CodePointPositionsAndTrim) {
  const std::string s = "a中b";
  EXPECT_EQ(码点数(s), 3u);
  EXPECT_EQ(码点偏移(s, 1), 1u);
  EXPECT_EQ(码点偏移(s, 2), 4u);
  EXPECT_EQ(码点偏移(s, 9), s.size());
  EXPECT_EQ(码点位置(s, 4), 2u);
  EXPECT_EQ(去空白(" \t\xE3\x80\x80值 \r\n\v\f"), "值");
  EXPECT_EQ(去空白("\xE3\x80\x80"), "");
  EXPECT_EQ(转小写("Linux/AMD64-中"), "linux/amd64-中");
}
