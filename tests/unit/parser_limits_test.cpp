// The parser's limits, each just below and just above: expression nesting
// (3000), operands of one run (4096), call arguments (4096), parameters (64),
// select arms (8), inheritance depth (128).
#include "parser_test_util.h"

using namespace 语法测试;

namespace {
std::string 重复(std::string_view s, int n) {
  std::string r;
  r.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// "p0, p1, ..., p{n-1}"
std::string 名列(int n, std::string_view 前缀 = "p") {
  std::string r;
  for (int i = 0; i < n; ++i) {
    if (i) r += ", ";
    r += 前缀;
    r += std::to_string(i);
  }
  return r;
}

const char* 嵌套过深 = "表达式嵌套过深(超过 3000 层,请拆分或改用中间变量)";
}  // namespace

TEST(ParserLimits, ExpressionNesting) {
  // Each parenthesis pair opens two levels: 1499 pairs reach 3000.
  EXPECT_EQ(错误首行("变量 a = " + 重复("(", 1499) + "x" + 重复(")", 1499) + "\n"), "无错误");
  // With 1500 the report points at the first token inside the 1500th "(".
  EXPECT_EQ(错误首行("变量 a = " + 重复("(", 1500) + "x" + 重复(")", 1500) + "\n"),
            std::string("1:") + std::to_string(8 + 1500) + ": 错误:" + 嵌套过深);
  // Prefix operators open one level each.
  EXPECT_EQ(错误首行("变量 a = " + 重复("!", 2998) + "x\n"), "无错误");
  EXPECT_EQ(错误首行("变量 a = " + 重复("!", 2999) + "x\n"),
            std::string("1:") + std::to_string(8 + 2999) + ": 错误:" + 嵌套过深);
  // The smallest-integer look-ahead counts its parentheses against the limit.
  EXPECT_EQ(错误首行("变量 a = -" + 重复("(", 2998) + "9223372036854775808" + 重复(")", 2998) + "\n"),
            "无错误");
  EXPECT_EQ(消息部分(错误首行("变量 a = -" + 重复("(", 2999) + "1" + 重复(")", 2999) + "\n")), 嵌套过深);
}

// Each link of a postfix chain opens one level while the chain is parsed (the
// later walks recurse once per link), on top of the two levels of the
// expression around it.  An index or argument inside a link opens two more;
// "x.m(" and "x(" are one primary.  The first link too many is reported at
// its first token, or at the first token inside it.
TEST(ParserLimits, PostfixLinksCountAsNesting) {
  struct 例 {
    const char* 环;
    int 最多;  // links that pass
    int 列;    // column of the report with one link more
  } 表[] = {
      {".a", 2998, 9 + 2998 * 2},   {"->a", 2998, 9 + 2998 * 3},     {".m()", 2999, 9 + 2999 * 4},
      {"[0]", 2996, 9 + 2996 * 3 + 1}, {"(1)", 2997, 9 + 2997 * 3 + 1},
  };
  for (const 例& e : 表) {
    EXPECT_EQ(错误首行("变量 a = x" + 重复(e.环, e.最多) + "\n"), "无错误") << e.环;
    EXPECT_EQ(错误首行("变量 a = x" + 重复(e.环, e.最多 + 1) + "\n"),
              "1:" + std::to_string(e.列) + ": 错误:" + 嵌套过深)
        << e.环;
  }
  // The count is given back when the chain ends: chains side by side, and
  // a chain inside brackets adds to the levels around it.
  const std::string 半 = "x" + 重复(".a", 1500);
  EXPECT_EQ(错误首行("变量 a = " + 半 + " + " + 半 + "\n"), "无错误");
  EXPECT_EQ(错误首行("f(" + 半 + ", " + 半 + ")\n"), "无错误");
  EXPECT_EQ(消息部分(错误首行("变量 a = " + 重复("(", 800) + 半 + 重复(")", 800) + "\n")), 嵌套过深);
  // A chain of 100000 links fails with the message, not with the stack.
  EXPECT_EQ(消息部分(错误首行("类 甲:\n    函数 初始化():\n        本.x = x" + 重复(".a", 100000) + "\n")), 嵌套过深);
}

TEST(ParserLimits, OperandsOfOneRun) {
  EXPECT_EQ(错误首行("变量 a = 1" + 重复(" + 1", 4095) + "\n"), "无错误");
  // The operator that would bring in the 4097th operand is reported.
  EXPECT_EQ(错误首行("变量 a = 1" + 重复(" + 1", 4096) + "\n"),
            "1:" + std::to_string(10 + 4095 * 4) + ": 错误:二元运算项数过多(超过 4096 项,请拆分表达式或改用中间变量)");
  // A change of level starts a new run; brackets count on their own.
  EXPECT_EQ(错误首行("变量 a = 1" + 重复(" * 1", 4095) + 重复(" + 1", 4095) + "\n"), "无错误");
  std::string 组 = "(1" + 重复(" + 1", 4000) + ")";
  EXPECT_EQ(错误首行("变量 a = " + 组 + " + " + 组 + "\n"), "无错误");
}

TEST(ParserLimits, CallArguments) {
  EXPECT_EQ(错误首行("f(" + 名列(4096) + ",)\n"), "无错误");
  std::string 源 = "f(" + 名列(4096) + ", x)\n";
  EXPECT_EQ(错误首行(源), "1:" + std::to_string(源.find(", x)") + 3) +
                              ": 错误:调用参数过多(超过 4096 项，请用 ...数组 展开)");
}

TEST(ParserLimits, Parameters) {
  auto 函数 = [](int n) { return "函数 f(" + 名列(n) + "):\n    返回\n"; };
  EXPECT_EQ(错误首行(函数(64)), "无错误");
  EXPECT_EQ(消息部分(错误首行(函数(65))), "函数参数过多(最多 64 个，变长参数也计一项)");
  EXPECT_EQ(解析源(函数(64)).函数[0].sym.参数数, 64);

  auto 箭头 = [](int n) { return "变量 f = (" + 名列(n) + ") => 1\n"; };
  EXPECT_EQ(错误首行(箭头(64)), "无错误");
  EXPECT_EQ(消息部分(错误首行(箭头(65))), "箭头函数参数过多(65 个,最多 64 个)");

  // The receiver 本 counts for instance methods.
  auto 方法 = [](int n) { return "类 甲:\n    函数 m(" + 名列(n) + "):\n        返回\n"; };
  EXPECT_EQ(错误首行(方法(63)), "无错误");
  EXPECT_EQ(消息部分(错误首行(方法(64))), "类方法参数过多(含隐式 本 最多 64 个)");
  auto 冒号 = [](int n) { return "类 甲:\n    x\n函数 甲:m(" + 名列(n) + "):\n    返回\n"; };
  EXPECT_EQ(错误首行(冒号(63)), "无错误");
  EXPECT_EQ(错误首行(冒号(64)), "3:4: 错误:类方法参数过多(含隐式 本 最多 64 个)");
  auto 注解 = [](const char* 词, int n) {
    return std::string("类 甲:\n    x\n@") + 词 + "(甲)\n函数 m(" + 名列(n) + "):\n    返回\n";
  };
  EXPECT_EQ(错误首行(注解("类方法", 63)), "无错误");
  EXPECT_EQ(错误首行(注解("类方法", 64)), "4:4: 错误:类方法「m」参数过多(含隐式 本 最多 64 个)");
  EXPECT_EQ(错误首行(注解("类函数", 64)), "无错误");
}

TEST(ParserLimits, SelectArms) {
  auto 选择 = [](int n) { return "选择:\n" + 重复("    接收 c:\n        f()\n", n) + "    否则:\n        g()\n"; };
  EXPECT_EQ(解析源(选择(8)).语句[0]->as<选择节点>()->臂.size(), 8u);
  // Reported at the token after the ninth arm's block.
  EXPECT_EQ(错误首行(选择(9)), "20:5: 错误:「选择」的臂过多(最多 8 个)");
  EXPECT_EQ(消息部分(错误首行("选择:\n    否则:\n        f()\n    否则:\n        g()\n")),
            "「否则」必须是「选择」的最后一个臂");
}

TEST(ParserLimits, InheritanceDepth) {
  auto 类链 = [](int n) {
    std::string s = "类 c0:\n    x\n";
    for (int i = 1; i < n; ++i) s += "类 c" + std::to_string(i) + "(c" + std::to_string(i - 1) + "):\n    x\n";
    return s;
  };
  EXPECT_EQ(错误首行(类链(128)), "无错误");
  EXPECT_EQ(错误首行(类链(129)), "257:3: 错误:类继承层级过深(超过 128 层,请改用组合或接口)");
  auto 接口链 = [](int n) {
    std::string s = "接口 i0:\n    f()\n";
    for (int i = 1; i < n; ++i) s += "接口 i" + std::to_string(i) + "(i" + std::to_string(i - 1) + "):\n    @私有\n";
    return s;
  };
  EXPECT_EQ(错误首行(接口链(128)), "无错误");
  EXPECT_EQ(错误首行(接口链(129)), "257:4: 错误:接口继承层级过深(超过 128 层,请改用组合)");
}
