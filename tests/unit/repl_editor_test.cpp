// The raw-mode line editor over a scripted console.
#include <gtest/gtest.h>

#include "driver/line_editor.h"
#include "driver_fake_console.h"
#include "support/terminal.h"

using namespace 行编辑;

namespace {

constexpr int 上 = 键码::上, 下 = 键码::下, 左 = 键码::左, 右 = 键码::右, 首 = 键码::首,
              尾 = 键码::尾, 删除 = 键码::删除;

// The keys, one per element: a string is typed character by character.
struct 按键 {
  std::vector<int> 码;
  // Both constructors are implicit so that a key list can mix numbers and strings, as in {"ab", 左,
  // 13}.
  按键(int k) : 码{k} {}
  按键(const char* 文) {
    const std::string_view s(文);
    for (std::size_t i = 0; i < s.size();) {
      const unsigned char b = static_cast<unsigned char>(s[i]);
      // The lead byte gives the sequence length and, once masked, the top bits; each following
      // byte adds six more. For "变" (E5 8F 98), n is 3 and the mask 0x0F, so c goes 5, 0x14F,
      // 0x53D8. The text must be valid UTF-8, as nothing here checks it.
      const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      int c = n == 1 ? b : b & (0x3F >> (n - 1));
      for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      码.push_back(c);
      i += static_cast<std::size_t>(n);
    }
  }
};

struct 编辑结果 {
  读行结果 r;
  假控制台 端;
};

// Feeds the scripted keys to the editor and returns its result together with the console, so that
// tests can also inspect the output and the raw-mode flag. A list without an ending key runs the
// console out of input, which the editor reports as state 1.
编辑结果 编辑(std::initializer_list<按键> 键, const std::vector<std::string>& 历史 = {}) {
  编辑结果 e;
  e.端.可原始 = true;
  for (const 按键& k : 键)
    for (int c : k.码) e.端.键.push_back(c);
  e.r = 读行编辑("> ", 历史, e.端);
  return e;
}

// The line and cursor shown by the last repaint before the editor ended.
struct 画面 {
  std::string 行;
  // How far the cursor was moved back from the end of the line; 0 when no move was written.
  long long 回退 = 0;
};
// Works backwards from the last prompt: the text between it and the erase sequence is the line,
// and a cursor move may follow. For "\r> ab\x1b[K\x1b[1D\n" the result is 行 "ab" and 回退 1.
画面 最后画面(const std::string& 出) {
  const std::size_t 起 = 出.rfind("\r> ");
  const std::size_t 止 = 出.find("\x1b[K", 起);
  画面 p;
  std::string 着色 = 出.substr(起 + 3, 止 - 起 - 3);
  for (std::size_t i = 0; i < 着色.size(); ++i) {
    // Jumps to the "m" that closes a colour sequence; the loop's own increment then steps past it.
    if (着色[i] == '\x1b') i = 着色.find('m', i);
    else p.行 += 着色[i];
  }
  const std::size_t 移 = 出.find("\x1b[", 止 + 3);
  // stoll stops at the "D", so only the count is read.
  if (移 != std::string::npos && 出.find('D', 移) != std::string::npos)
    p.回退 = std::stoll(出.substr(移 + 2));
  return p;
}

}  // namespace

TEST(行编辑器, NoRawModeReadsAndWritesNothing) {
  假控制台 端;
  端.键 = {'a', 13};
  const 读行结果 r = 读行编辑("> ", {}, 端);
  EXPECT_EQ(r.行, "");
  EXPECT_EQ(r.状态, 0);
  EXPECT_FALSE(r.原语);
  EXPECT_EQ(端.出, "");
  // Both keys must still be queued, since the caller has to read the line some other way.
  EXPECT_EQ(端.键.size(), 2u);
}

TEST(行编辑器, EndingKeys) {
  const struct {
    std::initializer_list<按键> 键;
    std::string 行;
    int 状态;
    std::string 末尾;
  } 表[] = {
      {{"abc", 13}, "abc", 0, "\n"},
      {{"abc", 10}, "abc", 0, "\n"},
      {{"abc", 左, 左, 13}, "abc", 0, "\n"},
      {{"abc", 3}, "abc", 2, "^C\n"},
      {{4}, "", 1, "\n"},
      {{"ab"}, "ab", 1, "\n"},  // end of input keeps what was typed
  };
  for (const auto& e : 表) {
    编辑结果 x = 编辑(e.键);
    EXPECT_TRUE(x.r.原语);
    EXPECT_EQ(x.r.行, e.行);
    EXPECT_EQ(x.r.状态, e.状态);
    // The last repaint ends with the erase sequence when the cursor is at the end of the line, or
    // with a move left ("D") otherwise, as in the row with two 左 keys. The ending text must follow
    // directly, without another repaint.
    EXPECT_TRUE(x.端.出.ends_with("\x1b[K" + e.末尾) || x.端.出.ends_with("D" + e.末尾)) << x.r.行;
    EXPECT_FALSE(x.端.原始) << "raw mode left on";
  }
}

// Tab fills with spaces to the next multiple of four columns, and a wide character counts as two:
// "变" gets two spaces, "abc" one. Ctrl-W drops the spaces before the cursor and then the word, so
// "foo bar  " leaves "foo ". The full-width-space literal is split in two because the hex escape
// would otherwise take in the "b".
TEST(行编辑器, EditingKeys) {
  const struct {
    const char* 名;
    std::initializer_list<按键> 键;
    std::string 行;
  } 表[] = {
      {"ctrl-d inside deletes", {"abc", 左, 左, 4, 13}, "ac"},
      {"ctrl-d at end does nothing", {"abc", 4, 13}, "abc"},
      {"backspace", {"abc", 127, 8, 13}, "a"},
      {"backspace at start", {"ab", 首, 127, 13}, "ab"},
      {"left at start, right at end", {"ab", 首, 左, "x", 尾, 右, "y", 13}, "xaby"},
      {"ctrl-a ctrl-e", {"bc", 1, "a", 5, "d", 13}, "abcd"},
      {"ctrl-k", {"abcd", 左, 左, 11, "x", 13}, "abx"},
      {"ctrl-u", {"abcd", 左, 21, "x", 13}, "xd"},
      {"delete", {"abc", 首, 删除, 尾, 删除, 13}, "bc"},
      {"wide characters", {"变量名", 左, 127, 13}, "变名"},
      {"ctrl-w", {"foo bar  ", 23, 13}, "foo "},
      {"ctrl-w then type", {"foo bar  ", 23, "x", 13}, "foo x"},
      {"ctrl-w at start", {"foo", 首, 23, 13}, "foo"},
      {"ctrl-w only spaces", {"   ", 23, 13}, ""},
      {"ctrl-w full-width space is a word", {"a\xE3\x80\x80" "b", 23, 13}, ""},
      {"tab on empty line", {9, "|", 13}, "    |"},
      {"tab after ab", {"ab", 9, "|", 13}, "ab  |"},
      {"tab after a wide character", {"变", 9, "|", 13}, "变  |"},
      {"tab after abc", {"abc", 9, "|", 13}, "abc |"},
      {"tab at the cursor", {"ab", 左, 9, 13}, "a   b"},
      {"ignored codes", {"a", 27, 0, 2, 7, 31, 0x110000, 0x110008, 0xD800, 13}, "a"},
      {"highest code point", {0x10FFFF, 13}, "\xF4\x8F\xBF\xBF"},
      {"typed code point", {0x53D8, 13}, "变"},
  };
  for (const auto& e : 表) {
    编辑结果 x = 编辑(e.键);
    EXPECT_EQ(x.r.行, e.行) << e.名;
    EXPECT_EQ(x.r.状态, 0) << e.名;
  }
}

TEST(行编辑器, RepaintBeforeEveryKey) {
  编辑结果 x = 编辑({"ab", 左, 13});
  // Once before the first key and after each of the three keys that did not end it.
  std::size_t n = 0;
  // Each repaint begins with a carriage return and the prompt, so counting that pair counts
  // repaints.
  for (std::size_t p = x.端.出.find("\r> "); p != std::string::npos; p = x.端.出.find("\r> ", p + 1)) ++n;
  EXPECT_EQ(n, 4u);
  EXPECT_TRUE(x.端.出.starts_with("\r> \x1b[K"));
  // Enter adds only the line feed; the move of one column is left from the 左 key.
  EXPECT_TRUE(x.端.出.ends_with("\r> ab\x1b[K\x1b[1D\n"));
}

TEST(行编辑器, CtrlLClearsTheScreen) {
  编辑结果 x = 编辑({"ab", 12, 13});
  // The repaint must come straight after the clearing, or the typed line would vanish from the
  // screen.
  EXPECT_NE(x.端.出.find("\x1b[H\x1b[2J\r> ab\x1b[K"), std::string::npos);
  EXPECT_EQ(x.r.行, "ab");
}

TEST(行编辑器, HistoryBrowsing) {
  // Oldest entry first: the first 上 recalls "b", the next "a", and further ones stay there. Going
  // down past "b" brings back the unfinished "x".
  const std::vector<std::string> 历史 = {"a", "b"};
  const struct {
    std::initializer_list<按键> 键;
    std::string 行;
  } 表[] = {
      {{"x", 上, 13}, "b"},
      {{"x", 上, 上, 13}, "a"},
      {{"x", 上, 上, 上, 13}, "a"},
      {{"x", 上, 上, 下, 13}, "b"},
      {{"x", 上, 上, 下, 下, 13}, "x"},
      {{"x", 上, 下, 下, 13}, "x"},
      {{"x", 下, 13}, "x"},
      {{上, "z", 上, 下, 13}, "b"},   // edits of a recalled entry are lost
      {{上, "z", 13}, "bz"},
      {{上, 首, "y", 13}, "yb"},      // the cursor follows the loaded entry
  };
  for (const auto& e : 表) {
    编辑结果 x = 编辑(e.键, 历史);
    EXPECT_EQ(x.r.行, e.行);
  }
  EXPECT_EQ(编辑({"x", 上, 13}).r.行, "x");  // empty history
  // The cursor stands at the end of a recalled entry.
  编辑结果 x = 编辑({上, 12, 13}, {"变量"});
  // Ctrl-L leaves the line and cursor alone, so the last repaint still shows where the recall put
  // them.
  EXPECT_EQ(最后画面(x.端.出).回退, 0);
  EXPECT_EQ(最后画面(x.端.出).行, "变量");
}
