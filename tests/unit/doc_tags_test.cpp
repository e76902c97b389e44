#include <gtest/gtest.h>

#include "doc/doc.h"

using namespace 文档生成;
using 行表 = std::vector<std::string>;

TEST(文档标签, TagsFillTheRecordAndSectionsDecideWherePlainLinesGo) {
  const 文档记录 d = 解析文档({
      "开头说明",
      "",
      "@作者 甲",
      "@author 乙",  // replaces
      "",            // dropped: no section open
      "作者后的行",  // a description line, not part of the author
      "@时间 2025-03-02",
      "@弃用 请用 新函数",
      "@参数 名字 名称\t 说明",
      "@param\t值",
      "@参数",
      "@参数 全角　空格",
      "@returns 结果",
      "@desc 补充",
      "",
      "@paramx 不是标签",
      "@Param 也不是",
      "@示例 首行",
      "    缩进的代码",
      "",
      "@未知 留在示例里",
      "@example",
      "  再一行",
      "@说明",
      "示例后",
  });
  EXPECT_EQ(d.说明, (行表{"开头说明", "", "作者后的行", "补充", "", "@paramx 不是标签", "@Param 也不是",
                          "示例后"}));
  EXPECT_EQ(d.作者, "乙");
  EXPECT_EQ(d.时间, "2025-03-02");
  EXPECT_EQ(d.弃用, "请用 新函数");
  ASSERT_EQ(d.参数.size(), 4u);
  EXPECT_EQ(d.参数[0].名, "名字");
  EXPECT_EQ(d.参数[0].说明, "名称\t 说明");
  EXPECT_EQ(d.参数[1].名, "值");
  EXPECT_EQ(d.参数[1].说明, "");
  EXPECT_EQ(d.参数[2].名, "");
  EXPECT_EQ(d.参数[3].名, "全角　空格");  // a full-width space does not split
  EXPECT_EQ(d.参数[3].说明, "");
  EXPECT_EQ(d.返回, "结果");
  EXPECT_TRUE(d.有返回);
  EXPECT_TRUE(d.有示例);
  EXPECT_EQ(d.示例, (行表{"首行", "    缩进的代码", "", "@未知 留在示例里", "  再一行"}));
}

TEST(文档标签, TagLinesAreTrimmedBeforeMatching) {
  // Indented tags and a tag followed only by whitespace (full-width too).
  const 文档记录 d = 解析文档({"  @作者 甲  ", "@时间　", "@示例", "  代码", "  @返回 值", "  其后"});
  EXPECT_EQ(d.作者, "甲");
  EXPECT_EQ(d.时间, "");
  EXPECT_EQ(d.示例, 行表{"  代码"});  // the return tag ends the example
  EXPECT_EQ(d.返回, "值");
  EXPECT_EQ(d.说明, 行表{"其后"});
  // A later empty tag still replaces; the return flag stays.
  const 文档记录 e = 解析文档({"@返回 值", "@作者 甲", "@返回", "@作者"});
  EXPECT_EQ(e.返回, "");
  EXPECT_EQ(e.作者, "");
  EXPECT_TRUE(e.有返回);
}

TEST(文档标签, EmptinessIgnoresTheFlags) {
  EXPECT_FALSE(文档非空(std::nullopt));
  EXPECT_FALSE(文档非空(解析文档({})));
  EXPECT_FALSE(文档非空(解析文档({"@返回", "@示例", "@弃用"})));
  EXPECT_TRUE(文档非空(解析文档({"", "  "})));  // blank description entries count
  for (const char* 行 : {"x", "@作者 a", "@时间 a", "@返回 a", "@弃用 a", "@参数", "@示例 a"})
    EXPECT_TRUE(文档非空(解析文档({行}))) << 行;
}
