// The history file of the interactive session.
#include <gtest/gtest.h>

#include "driver/line_editor.h"
#include "driver_scratch.h"
#include "support/files.h"

using namespace 行编辑;

namespace {

// Builds the file form of a run of entries; 条目表 builds the same run as a list.
std::string 条目(int 起, int 止) {
  std::string t;
  for (int i = 起; i <= 止; ++i) t += "e" + std::to_string(i) + "\n";
  return t;
}

std::vector<std::string> 条目表(int 起, int 止) {
  std::vector<std::string> v;
  for (int i = 起; i <= 止; ++i) v.push_back("e" + std::to_string(i));
  return v;
}

}  // namespace

// An empty variable counts like an absent one: an empty TKC_REPL_HISTORY falls back to HOME, and
// with no HOME either the path is empty, meaning no history file.
TEST(历史文件, PathFromTheEnvironment) {
  const struct {
    std::optional<std::string> 指定, 家;
    std::string 路径;
  } 表[] = {
      {"/x/h", "/home/u", "/x/h"},
      {std::nullopt, "/home/u", "/home/u/.tovik_history"},
      {"", "/home/u", "/home/u/.tovik_history"},
      {std::nullopt, std::nullopt, ""},
      {"", "", ""},
  };
  for (const auto& e : 表) {
    环境变量 环境;
    环境.设("TKC_REPL_HISTORY", e.指定);
    环境.设("HOME", e.家);
    EXPECT_EQ(历史路径(), e.路径);
  }
}

// The limit counts the parts between line feeds, including the empty part after the last one. So
// 1000 entries make 1001 parts; the last 1000 are e2 to e1000 and the empty one, which leaves 999
// entries.
TEST(历史文件, LoadKeepsTheLastThousandParts) {
  临时目录 d;
  const std::string p = d / "h";
  const struct {
    std::string 文本;
    std::vector<std::string> 载入;
    bool 重写;
  } 表[] = {
      {条目(1, 999), 条目表(1, 999), false},
      {条目(1, 1000), 条目表(2, 1000), true},
      {条目(1, 1500), 条目表(502, 1500), true},
      {"a\n\nb\r\n\nc", {"a", "b\r", "c"}, false},
  };
  for (const auto& e : 表) {
    写测试文件(p, e.文本);
    std::vector<std::string> 历史;
    载入历史(p, 历史);
    EXPECT_EQ(历史, e.载入);
    std::string 重写后;
    for (const std::string& s : e.载入) 重写后 += s + "\n";
    // Without a cut the file must stay byte for byte, with its blank lines and missing final line
    // feed.
    EXPECT_EQ(读文件(p), e.重写 ? 重写后 : e.文本);
  }
}

TEST(历史文件, MissingFileOrNoPath) {
  临时目录 d;
  std::vector<std::string> 历史 = {"旧"};
  载入历史(d / "无", 历史);
  载入历史("", 历史);
  EXPECT_EQ(历史, std::vector<std::string>{"旧"});
  // Loading must not create the missing file.
  EXPECT_TRUE(d.内容().empty());
}

TEST(历史文件, AppendSkipsEmptyAndRepeatedLines) {
  临时目录 d;
  const std::string p = d / "h";
  std::vector<std::string> 历史;
  // A repeat is dropped when it directly follows its twin; the x after y is kept.
  for (const char* 行 : {"x", "x", "", "y", "x", "  "}) 追加历史(历史, 行, p);
  EXPECT_EQ(历史, (std::vector<std::string>{"x", "y", "x", "  "}));
  EXPECT_EQ(读文件(p), "x\ny\nx\n  \n");
  // Without a path the list still grows; an unwritable file is ignored.
  std::vector<std::string> 只表;
  追加历史(只表, "z", "");
  追加历史(只表, "w", d / "无此目录/h");
  EXPECT_EQ(只表, (std::vector<std::string>{"z", "w"}));
}
