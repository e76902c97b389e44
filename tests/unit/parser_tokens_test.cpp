// Parser tests on token lists built by hand: the cursor at the end of the
// list, and the binary-operator climb.
#include "parser_test_util.h"

using namespace 语法测试;

namespace {
词元表 表达式声明(std::vector<词元> 表达式) {
  词元表 t{词(词种::KW_VAR, "变量"), 词(词种::IDENT, "x"), 词(词种::OP_ASSIGN, "=")};
  t.insert(t.end(), 表达式.begin(), 表达式.end());
  t.push_back(词(词种::NL));
  t.push_back(词(词种::EOF_));
  return t;
}
}  // namespace

TEST(ParserTokens, EmptyListsAndLoneEof) {
  模块记录 m = 语法器::解析({}, "");
  EXPECT_EQ(语法器::转储(m), "main\n");
  m = 语法器::解析({词(词种::NL), 词(词种::NL), 词(词种::EOF_)}, "");
  EXPECT_TRUE(m.语句.empty());
  EXPECT_FALSE(m.严格);
  EXPECT_TRUE(m.接口.empty() && m.取址名.empty() && m.资源.empty());
}

TEST(ParserTokens, ClimbGroupsByLevelAndFromTheLeft) {
  using K = 词种;
  // 1 + 2 * 3 - 4
  auto t = 表达式声明({词(K::INT, "1"), 词(K::OP_PLUS), 词(K::INT, "2"), 词(K::OP_STAR), 词(K::INT, "3"),
                       词(K::OP_MINUS), 词(K::INT, "4")});
  EXPECT_EQ(语法器::转储(语法器::解析(t, "")),
            "main\n"
            "  变量 x =\n"
            "    二元 -(第1行)\n"
            "      二元 +(第1行)\n"
            "        整数 1\n"
            "        二元 *(第1行)\n"
            "          整数 2\n"
            "          整数 3\n"
            "      整数 4\n");
}

TEST(ParserTokens, ExpressionAtEndOfListReportsEof) {
  // 变量 x = 1 + (the list ends right after the operator)
  词元表 t{词(词种::KW_VAR, "变量"), 词(词种::IDENT, "x"), 词(词种::OP_ASSIGN, "="), 词(词种::INT, "1"),
           词(词种::OP_PLUS), 词(词种::EOF_)};
  EXPECT_EQ(词表错误(t), "表达式此处应为字面量、标识符或「(」(发现「文件结束」)");
}
