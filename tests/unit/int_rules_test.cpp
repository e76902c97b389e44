// The integer rules the code generators consult: compile-time folding of
// one operation, the static integer and bool tests, immediates and the
// compile-time truth of the runtime's platform predicates.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "middle/int_rules.h"
#include "parser_test_util.h"

namespace {

using 语法测试::解析源;
constexpr int64_t 大 = std::numeric_limits<int64_t>::max();
constexpr int64_t 小 = std::numeric_limits<int64_t>::min();

// An empty result means the operation is left to run time. That covers overflow, a zero divisor
// and shift counts outside 0 to 63, but also division and comparisons, which are refused even for
// harmless operands such as 6 / 3.
TEST(整数折叠, 只折运行时不会出错的运算且值相同) {
  struct 例 {
    词种 op;
    int64_t a, b;
    std::optional<int64_t> 得;
  };
  // The rows sit on the edges of the 64-bit range. 3037000499 squared is 9223372030926249001 and
  // still fits, while 3037000500 squared is 9223372037000250000, just above the maximum. The
  // minimum times -1 overflows by one, yet the minimum % -1 must give 0, although C++ leaves that
  // expression undefined. Left shifts drop high bits, so 3 << 62 becomes -(1 << 62).
  const 例 表[] = {
      {词种::OP_PLUS, 大, 1, std::nullopt},       {词种::OP_PLUS, 小, -1, std::nullopt},
      {词种::OP_PLUS, 大, 0, 大},                  {词种::OP_PLUS, 小, 大, -1},
      {词种::OP_MINUS, 小, 1, std::nullopt},      {词种::OP_MINUS, 0, 小, std::nullopt},
      {词种::OP_MINUS, -1, 小, 大},                {词种::OP_STAR, 小, 1, 小},
      {词种::OP_STAR, 1, 小, 小},                  {词种::OP_STAR, 小, -1, std::nullopt},
      {词种::OP_STAR, -1, 小, std::nullopt},      {词种::OP_STAR, 小, 2, std::nullopt},
      {词种::OP_STAR, 小, 0, 0},                   {词种::OP_STAR, int64_t{1} << 62, 2, std::nullopt},
      {词种::OP_STAR, -(int64_t{1} << 62), 2, 小}, {词种::OP_STAR, 3037000499, 3037000499, 9223372030926249001},
      {词种::OP_STAR, 3037000500, 3037000500, std::nullopt},
      {词种::OP_PERCENT, 7, 0, std::nullopt},     {词种::OP_PERCENT, 小, -1, 0},
      {词种::OP_PERCENT, -7, 3, -1},               {词种::OP_PERCENT, 7, -3, 1},
      {词种::OP_SHL, 1, 63, 小},                   {词种::OP_SHL, 1, 64, std::nullopt},
      {词种::OP_SHL, 1, -1, std::nullopt},        {词种::OP_SHL, 3, 62, -(int64_t{1} << 62)},
      {词种::OP_SHR, -8, 1, -4},                   {词种::OP_SHR, -1, 63, -1},
      {词种::OP_SHR, 8, 64, std::nullopt},        {词种::OP_AMP, 12, 10, 8},
      {词种::OP_SLASH, 6, 3, std::nullopt},       {词种::OP_LT, 1, 2, std::nullopt},
      {词种::OP_EQ, 1, 1, std::nullopt},
  };
  for (const 例& e : 表) EXPECT_EQ(整规则::折叠整(e.op, e.a, e.b), e.得) << 种名(e.op) << " " << e.a << " " << e.b;
}

// The expression of the first top-level statement `变量 _ = 式`.
const 节点* 式之(const 模块记录& m) { return m.语句.at(0)->as<变量节点>()->init; }

TEST(静态整数, 形式与预算) {
  // z is deliberately absent. `z << 1`, `~z` and `"x" & "y"` still count as integers because bit
  // operators are judged by the operator alone, whereas plus, star and minus also depend on their
  // operands.
  const 整规则::整名表 整名{"a", "b", "c"};
  struct 例 {
    std::string 式;
    bool 是;
  };
  // Both strings start with one operand, so the loops add 31 and 32 more. A chain of 32 names is
  // still recognised and one of 33 is not, even though every name in it is an integer: the search
  // gives up instead of descending without limit.
  std::string 和32 = "a", 和33 = "a";
  for (int i = 1; i < 32; ++i) 和32 += " + a";
  for (int i = 1; i < 33; ++i) 和33 += " + a";
  const 例 表[] = {
      {"1", true},        {"1.5", false},      {"\"s\"", false},     {"真", false},
      {"a", true},        {"z", false},        {"\"x\" & \"y\"", true}, {"z << 1", true},
      {"a + 1", true},    {"a / 1", false},    {"a == 1", false},    {"a && b", false},
      {"-a", true},       {"~z", true},        {"长度(z)", true},    {"z.长度()", false},
      {"f(a)", false},    {"(a + b) * -c", true}, {和32, true},      {和33, false},
  };
  for (const 例& e : 表) {
    // 式之 returns a pointer into this record, so the record stays in a named variable while the
    // node is examined.
    模块记录 m = 解析源("变量 _ = " + e.式 + "\n");
    EXPECT_EQ(整规则::静整(式之(m), 整名), e.是) << e.式;
  }
}

// Only the form of the expression counts for the bool test: a bare name or a call is refused,
// since nothing in it shows that the value is a bool.
TEST(静态布尔与立即数, 只看种类与字面值) {
  for (const auto& [式, 是] : std::initializer_list<std::pair<const char*, bool>>{
           {"真", true}, {"!a", true}, {"a == 1", true}, {"a || b", true}, {"a + 1", false},
           {"f(a)", false}, {"a", false}, {"1", false}}) {
    模块记录 m = 解析源(std::string("变量 _ = ") + 式 + "\n");
    EXPECT_EQ(整规则::静布尔(式之(m)), 是) << 式;
  }
  // -1 can signal "not usable" because real results are never negative. The limit is the largest
  // signed 32-bit value: 2147483647 is accepted, 2147483648 is not, and -2147483648 is refused by
  // both functions.
  for (const auto& [式, 非负, 立即] : std::initializer_list<std::tuple<const char*, int64_t, bool>>{
           {"0", 0, true}, {"2147483647", 2147483647, true}, {"2147483648", -1, false},
           {"-2147483648", -1, false}, {"a", -1, false}}) {
    模块记录 m = 解析源(std::string("变量 _ = ") + 式 + "\n");
    EXPECT_EQ(整规则::非负立即(式之(m)), 非负) << 式;
    EXPECT_EQ(整规则::立即整(式之(m)), 立即) << 式;
  }
  // The result is the operator to use once the operands have changed places: a <= b is b >= a.
  // EOF_ says that there is none, as for minus.
  EXPECT_EQ(整规则::交换运算(词种::OP_MINUS), 词种::EOF_);
  EXPECT_EQ(整规则::交换运算(词种::OP_LE), 词种::OP_GE);
  EXPECT_FALSE(整规则::整快运算(词种::OP_PERCENT));
  EXPECT_TRUE(整规则::整快运算(词种::OP_NE));
}

// Answers have three values: 1 for true, 0 for false and -1 when the condition must stay in the
// program.
TEST(运行时条件, 平台谓词在编译时定真假) {
  struct 例 {
    const char* 式;
    int Win, Linux, ARM;  // x86-64 Windows, x86-64 Linux, AArch64
  };
  // A false left side settles a conjunction, so `原是Windows() 且 x < 1` is 0 on Linux but -1 on
  // Windows, where x matters. An unknown left side is not rescued by the right: `x 或 真` stays -1.
  // A predicate called with an argument is not recognised.
  const 例 表[] = {
      {"原是Windows()", 1, 0, 0},
      {"原是ARM64()", 0, 0, 1},
      {"原是Windows() == 假", 0, 1, 1},
      {"原是Windows() 且 (原是共享库() == 假)", 1, 0, 0},
      {"原是Windows() 且 x < 1", -1, 0, 0},
      {"(原是Windows() == 假) 且 x < 1", 0, -1, -1},
      {"x 或 真", -1, -1, -1},
      {"!原需调度()", 1, 1, 1},
      {"!x", -1, -1, -1},
      {"原是Windows(1)", -1, -1, -1},
      {"原是Windows() < 原是ARM64()", -1, -1, -1},
  };
  for (const 例& e : 表) {
    模块记录 m = 解析源(std::string("变量 _ = ") + e.式 + "\n");
    const 节点* n = 式之(m);
    // The first flag selects Windows and the second AArch64. The last two stay false throughout,
    // and the rows using 原是共享库() and 原需调度() expect both predicates to be false.
    EXPECT_EQ(整规则::运行时条件真值(n, true, false, false, false), e.Win) << e.式;
    EXPECT_EQ(整规则::运行时条件真值(n, false, false, false, false), e.Linux) << e.式;
    EXPECT_EQ(整规则::运行时条件真值(n, false, true, false, false), e.ARM) << e.式;
  }
}

}  // namespace
