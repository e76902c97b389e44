// The runtime text in shards: the cut at marker lines, the class-name scan,
// the merge, the job count from TKC_COMPILE_JOBS, and a sharded parse of the
// embedded runtime text that equals its whole-text parse.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "modules/parse_cache.h"
#include "modules/runtime_shards.h"
#include "modules/stdlib_index.h"
#include "support/compile_error.h"

namespace 分 = 运行时分片;

namespace {

const std::string 记(分::标记);

struct 段期望 {
  int64_t 起行;
  std::string 文本;
};

std::vector<段期望> 段们(std::string_view 源) {
  std::vector<段期望> r;
  const std::optional<std::vector<分::段>> 段表 = 分::切分(源);
  for (const 分::段& s : *段表) r.push_back({s.起行, std::string(s.文本)});
  return r;
}

模块记录 整体(std::string_view 源) { return 语法器::解析(词法器::词法(源), 源); }

class 环境变量 {
 public:
  环境变量(const char* 名, const char* 值) : 名_(名) {
    if (const char* v = ::getenv(名)) 旧_ = v;
    值 ? ::setenv(名, 值, 1) : ::unsetenv(名);
  }
  ~环境变量() { 旧_ ? ::setenv(名_, 旧_->c_str(), 1) : ::unsetenv(名_); }

 private:
  const char* 名_;
  std::optional<std::string> 旧_;
};

}  // namespace

TEST(运行时分片, 切分) {
  EXPECT_FALSE(分::切分("a\nb"));
  EXPECT_FALSE(分::切分("a\n " + 记 + "\nb")) << "a marker after a blank is no marker";
  EXPECT_FALSE(分::切分("x" + 记));
  EXPECT_TRUE(分::有标记(记 + "\r"));

  auto 两段 = 段们("a\n" + 记 + "\nb");
  ASSERT_EQ(两段.size(), 2u);
  EXPECT_EQ(两段[0].起行, 1);
  EXPECT_EQ(两段[0].文本, "a");
  EXPECT_EQ(两段[1].起行, 3);
  EXPECT_EQ(两段[1].文本, "b");

  EXPECT_TRUE(段们(记).empty()) << "only a marker line: no segment, but not 'no marker'";

  auto 首标 = 段们(记 + "\na\nb");
  ASSERT_EQ(首标.size(), 1u);
  EXPECT_EQ(首标[0].起行, 2);
  EXPECT_EQ(首标[0].文本, "a\nb");

  auto 末空 = 段们("a\n" + 记 + "\n");
  ASSERT_EQ(末空.size(), 2u);
  EXPECT_EQ(末空[1].起行, 3);
  EXPECT_EQ(末空[1].文本, "");

  EXPECT_EQ(段们("a\n" + 记).size(), 1u) << "a final marker without a newline leaves no segment";
  EXPECT_EQ(段们("a\n" + 记 + "\n" + 记 + "\nb").size(), 2u) << "adjacent markers make no empty segment";
}

TEST(运行时分片, 类名) {
  std::vector<分::段> 段表 = {{1, "类 原生运行时:\n类型 = 1\n 类 乙\n类\t甲(乙):\n类  丙 \n类   "}, {9, "函数 f():\n类 原生运行时"}};
  EXPECT_EQ(分::收集类名(段表), (std::vector<std::string>{"原生运行时", "甲", "丙", "原生运行时"}));
}

// Segment records merge in order; an interface of a later segment replaces
// the record of the same name at its first place.
TEST(运行时分片, 合并) {
  std::vector<模块记录> 结果;
  结果.push_back(整体("接口 口:\n    a()\n函数 f():\n    返回 &y\n"));
  结果.push_back(整体("接口 乙:\n    c()\n接口 口:\n    b()\n函数 g():\n    返回 2\n"));
  模块记录 m = 分::合并(std::move(结果));
  ASSERT_EQ(m.函数.size(), 2u);
  EXPECT_EQ(m.函数[0].名, "f");
  EXPECT_EQ(m.函数[1].名, "g");
  ASSERT_EQ(m.接口.size(), 2u);
  EXPECT_EQ(m.接口.begin()->first, "口");
  EXPECT_EQ(m.接口.begin()->second.方法.begin()->名, "b");
  EXPECT_TRUE(m.取址名.含("y"));
}

// A class declared in a later segment is already declared for the first;
// lines keep their numbers in the whole text.
TEST(运行时分片, 预声明与行号) {
  const std::string 源 = "@类函数(甲)\n函数 f():\n    返回 1\n" + 记 + "\n类 甲:\n    属性 v = 1\n" + 记 +
                         "\n函数 g():\n    返回 2\n";
  EXPECT_THROW(整体(源), 编译错误);
  模块记录 m = 分::解析(源, 3);
  ASSERT_EQ(m.结构体.size(), 1u);
  EXPECT_EQ(m.结构体[0].行, 5);
  ASSERT_FALSE(m.函数.empty());
  EXPECT_EQ(m.函数.back().名, "g");
  EXPECT_EQ(m.函数.back().行, 8);
}

// A syntax error in a segment is reported as the whole-text parse reports it.
TEST(运行时分片, 段错误同整体) {
  const std::string 源 = "函数 f():\n    返回 1\n" + 记 + "\n函数 g(:\n";
  std::string 整, 分片;
  try {
    整体(源);
  } catch (const 编译错误& e) {
    整 = e.文本();
  }
  try {
    分::解析(源, 2);
  } catch (const 编译错误& e) {
    分片 = e.文本();
  }
  EXPECT_FALSE(整.empty());
  EXPECT_EQ(分片, 整);
}

// The embedded runtime text: its sharded parse, with any job count, is the
// whole-text parse (same cached encoding, byte for byte).
TEST(运行时分片, 内嵌运行时同整体) {
  const std::string& 源 = 原生运行时文本();
  const std::optional<std::vector<分::段>> 段表 = 分::切分(源);
  ASSERT_TRUE(段表);
  EXPECT_GT(段表->size(), 1u);
  // Every segment parses on its own (a failing one would fall back to the
  // whole-text parse and hide here).
  const std::vector<std::string> 预声明 = 分::收集类名(*段表);
  for (const 分::段& s : *段表) {
    std::string t(static_cast<size_t>(s.起行 - 1), '\n');
    t.append(s.文本);
    EXPECT_NO_THROW(语法器::解析预声明(词法器::词法(t), t, 预声明)) << "segment at line " << s.起行;
  }
  const std::optional<std::string> 整 = 解析缓存_编码(源, 整体(源));
  ASSERT_TRUE(整);
  for (int n : {1, 2, 4, 8, 64}) {
    const std::optional<std::string> 片 = 解析缓存_编码(源, 分::解析(源, n));
    ASSERT_TRUE(片);
    EXPECT_TRUE(*片 == *整) << n << " jobs";
  }
}

TEST(运行时分片, 并行数) {
  struct 例 {
    const char* 值;
    int 期望;
  };
  for (例 e : {例{nullptr, 4}, {"", 4}, {"3", 3}, {" 6\t", 6}, {"0", 1}, {"-7", 1}, {"8", 8}, {"9", 8}, {"100", 8}}) {
    环境变量 v("TKC_COMPILE_JOBS", e.值);
    EXPECT_EQ(分::并行数(), e.期望) << (e.值 ? e.值 : "(unset)");
  }
  for (const char* 坏 : {"abc", "4.5", "+2", "  "}) {
    环境变量 v("TKC_COMPILE_JOBS", 坏);
    try {
      分::并行数();
      ADD_FAILURE() << 坏;
    } catch (const 编译错误& e) {
      EXPECT_EQ(e.文本(), std::string("无法将「") + 坏 + "」转换为整数");
    }
  }
}

TEST(运行时分片, 开关) {
  struct 例 {
    const char* 片;
    const char* 串行;
    bool 开;
  };
  for (例 e : {例{nullptr, nullptr, false}, {"1", nullptr, true}, {"1", "1", false}, {"2", nullptr, false},
               {" 1", nullptr, false}, {"1", "0", true}}) {
    环境变量 a("TKC_PAR_RT", e.片), b("TKC_PAR_SERIAL", e.串行);
    EXPECT_EQ(分::分片开(), e.开) << (e.片 ? e.片 : "-") << "/" << (e.串行 ? e.串行 : "-");
  }
}
