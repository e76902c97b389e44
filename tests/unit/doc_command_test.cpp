/*
 * Runs the documentation command in process and checks its exit code, its two text streams and the
 * page it writes. The fixture moves the process into a scratch directory holding two small
 * sources, so a test can name files relatively. The sidebar links read back from the HTML show
 * both which symbols were kept and how they were numbered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "doc/doc.h"
#include "driver_scratch.h"
#include "support/files.h"
#include "support/fs.h"

using namespace 文档生成;

namespace {
struct 运行结果 {
  int 码;
  std::string 出, 错;
};

// Runs the command inside a scratch directory holding the sources.
struct 文档命令 : ::testing::Test {
  临时目录 目录;
  std::string 旧目录;
  void SetUp() override {
    // The working directory belongs to the whole process. TearDown puts it back before the scratch
    // directory member is destroyed.
    旧目录 = std::filesystem::current_path();
    std::filesystem::current_path(目录.路径);
    写测试文件("甲.tk",
               "/** 公开有文档 */\n函数 公有文():\n函数 公有无():\n"
               "/** 私有有文档 */\n@私有\n函数 私有文():\n@私有\n函数 私有无():\n");
    写测试文件("乙.tk", "函数 一():\n函数 二():\n函数 三():\n");
  }
  void TearDown() override { std::filesystem::current_path(旧目录); }

  运行结果 跑(std::vector<std::string> 词) {
    运行结果 r{};
    const 文档环境 端{[&](std::string_view t) { r.出 += t; }, [&](std::string_view t) { r.错 += t; },
                      [] { return 0.0; }};
    r.码 = 运行(词, "tovik", 端);
    return r;
  }
  // "id=名" of every sidebar link of the page, in order.
  static std::string 链接(const std::string& 路径) {
    const std::string 页 = 读文件(路径);
    static const std::regex 链(R"re(<a href="#(s\d+)" data-name="([^"]*)">)re");
    std::string r;
    for (std::sregex_iterator it(页.begin(), 页.end(), 链), 尾; it != 尾; ++it)
      r += (*it)[1].str() + "=" + (*it)[2].str() + " ";
    return r;
  }
};
}  // namespace

TEST_F(文档命令, OptionsFilterPrivateAndUndocumentedSymbols) {
  struct 例 {
    std::vector<std::string> 选项;
    const char* 链接;
  };
  const std::vector<例> 例们 = {
      {{}, "s1=公有文 s2=公有无 "},
      {{"--含私有"}, "s1=公有文 s2=公有无 s3=私有文 s4=私有无 "},
      {{"--仅文档"}, "s1=公有文 "},
      {{"--仅文档", "--含私有"}, "s1=公有文 s2=私有文 "},
  };
  for (const 例& e : 例们) {
    std::vector<std::string> 词 = e.选项;
    // The source goes in front of the options, and each row overwrites the same default output, so
    // the links have to be read before the next run.
    词.insert(词.begin(), "甲.tk");
    const 运行结果 r = 跑(词);
    EXPECT_EQ(r.码, 0);
    EXPECT_EQ(链接("文档.html"), e.链接);
  }
}

TEST_F(文档命令, AnchorsRunOverAllFilesAndDuplicatesCountTwice) {
  // The two private functions of 甲.tk are left out: 2 + 3 = 5 symbols, and 乙.tk continues at s3.
  运行结果 r = 跑({"甲.tk", "乙.tk", "--布局", "桌面"});
  EXPECT_EQ(r.出, "已生成 文档.html(2 个文件,5 个符号,布局:桌面)\n");
  EXPECT_EQ(r.错, "");
  EXPECT_EQ(链接("文档.html"), "s1=公有文 s2=公有无 s3=一 s4=二 s5=三 ");
  const std::string 页 = 读文件("文档.html");
  EXPECT_TRUE(页.starts_with("<!DOCTYPE html>\n<html lang=\"zh-CN\">"));
  EXPECT_NE(页.find("<body class=\"布局桌面\">"), std::string::npos);

  // A source named twice is scanned twice, 3 + 3 = 6, and its second copy gets fresh anchors.
  r = 跑({"乙.tk", "--layout", "移动", "乙.tk", "-o", "a.html", "--输出", "b.html"});
  EXPECT_EQ(r.出, "已生成 b.html(2 个文件,6 个符号,布局:移动)\n");
  EXPECT_EQ(链接("b.html"), "s1=一 s2=二 s3=三 s4=一 s5=二 s6=三 ");
  EXPECT_FALSE(文件存在("a.html"));  // only the last output path is written

  // The value of -o is taken whatever it looks like.
  r = 跑({"-o", "-h", "乙.tk"});
  EXPECT_EQ(r.码, 0);
  EXPECT_EQ(r.错, "");
  EXPECT_TRUE(文件存在("-h"));
}

TEST_F(文档命令, AFailedRunLeavesTheOutputAsItWas) {
  写测试文件("旧.html", "旧");
  for (const std::vector<std::string>& 词 : std::vector<std::vector<std::string>>{
           {"甲.tk", "缺.tk", "-o", "旧.html"},
           {"甲.tk", "-o", "旧.html", "--未知"},
           {"-o", "旧.html", "甲.tk", "--帮助"},
           {"-o", "旧.html"}}) {
    // Each row fails or stops at a different point, one of them after a readable first source, and
    // none may touch the old page.
    跑(词);
    EXPECT_EQ(读文件("旧.html"), "旧") << 词.back();
  }
  const 运行结果 r = 跑({"甲.tk", "缺.tk", "-o", "旧.html"});
  EXPECT_EQ(r.码, 1);
  EXPECT_EQ(r.错, "tovik 文档: 找不到源文件「缺.tk」\n\n");
  EXPECT_EQ(r.出, "");
}
