// Where imports are found: beside the importer, the 标准库 folder, the
// standard-library roots, the embedded texts and the package directories.
#include <gtest/gtest.h>

#include "modules/install_layout.h"
#include "modules/paths.h"
#include "modules/resolve.h"
#include "modules/stdlib_index.h"
#include "modules_test_util.h"
#include "support/fs.h"

using namespace 骨架;
using namespace 载入测试;

namespace {

class ImportResolution : public ::testing::Test {
 protected:
  临时树 树;
  环境设定 库{"TKC_STDLIB", "内嵌"};
  std::string 主 = 树.写("项目/源/主.tk", "");
  std::string 实(const std::string& 相对) { return *真实路径(树.路(相对)); }
};

}  // namespace

TEST_F(ImportResolution, BesideTheImporterAndWithTheExtension) {
  树.写("项目/源/工具/格式.tk", "");
  引入解析 r = _解析引入(主, "工具/格式");
  EXPECT_TRUE(r.找到);
  EXPECT_EQ(r.路径, 树.路("项目/源/工具/格式.tk"));
  EXPECT_EQ(r.键, 实("项目/源/工具/格式.tk"));
  EXPECT_FALSE(r.标准库);
  EXPECT_EQ(r.模块名, "");

  // Backslashes are separators too; two texts for one file give one key.
  引入解析 b = _解析引入(主, "工具\\格式.tk");
  EXPECT_TRUE(b.找到);
  EXPECT_EQ(b.键, r.键);
  EXPECT_EQ(_解析引入(主, "./工具/../工具/格式.tk").键, r.键);

  // "./x" and "../x" are no package form: no retry with ".tk".
  EXPECT_FALSE(_解析引入(主, "./工具/格式").找到);
  // A bare name does not find name.tk beside the importer.
  树.写("项目/源/帮助.tk", "");
  EXPECT_FALSE(_解析引入(主, "帮助").找到);
  EXPECT_TRUE(_解析引入(主, "帮助.tk").找到);
}

TEST_F(ImportResolution, NotFoundKeepsTheRelativeCandidate) {
  引入解析 r = _解析引入(主, "不存在\\模块.tk");
  EXPECT_FALSE(r.找到);
  EXPECT_EQ(r.路径, 树.路("项目/源/不存在/模块.tk"));
  EXPECT_EQ(r.键, r.路径);
  EXPECT_FALSE(r.标准库);
  EXPECT_TRUE(r.内嵌.empty());
  // An absolute text is probed as written.
  EXPECT_EQ(_解析引入(主, "/不存在/y").路径, "/不存在/y");
  // 标准库/字符串 without ".tk" is no accepted form.
  EXPECT_FALSE(_解析引入(主, "标准库/字符串").找到);
  // An importer without a directory resolves from the working directory.
  EXPECT_EQ(_解析引入("主.tk", "甲/乙.tk").路径, "甲/乙.tk");
}

TEST_F(ImportResolution, EmbeddedStandardLibrary) {
  for (const char* 文 : {"字符串", "字符串.tk", "文本处理/字符串.tk", "标准库/字符串.tk"}) {
    引入解析 r = _解析引入(主, 文);
    EXPECT_TRUE(r.找到) << 文;
    EXPECT_TRUE(r.标准库) << 文;
    EXPECT_EQ(r.键, "#内嵌/标准库/字符串.tk") << 文;
    EXPECT_EQ(r.内嵌, 标准库文本("字符串")) << 文;
    EXPECT_EQ(r.路径, 树.路(std::string("项目/源/") + 文)) << 文;
  }
  // A file of exactly that name beside the importer comes first.
  树.写("项目/源/字符串", "");
  引入解析 r = _解析引入(主, "字符串");
  EXPECT_FALSE(r.标准库);
  EXPECT_EQ(r.键, 实("项目/源/字符串"));
}

TEST_F(ImportResolution, StandardLibraryOnDisk) {
  环境设定 根("TKC_STDLIB", 树.路("std") + "//");
  树.写("std/文本处理/JSON.tk", "");
  引入解析 r = _解析引入(主, "JSON");
  EXPECT_TRUE(r.标准库);
  EXPECT_EQ(r.路径, 树.路("std") + "/文本处理/JSON.tk");
  EXPECT_EQ(r.模块名, "");
  // Under an explicit root the flat file comes before the category file.
  树.写("std/JSON.tk", "");
  EXPECT_EQ(_解析引入(主, "JSON.tk").路径, 树.路("std") + "/JSON.tk");

  // A 标准库 folder beside the project: …/标准库/名.tk means its category file.
  树.写("项目/标准库/文本处理/CSV.tk", "");
  引入解析 c = _解析引入(主, "../标准库/CSV.tk");
  EXPECT_TRUE(c.标准库);
  EXPECT_EQ(c.路径, 树.路("项目/源/../标准库/文本处理/CSV.tk"));
  EXPECT_EQ(c.键, 实("项目/标准库/文本处理/CSV.tk"));
}

TEST_F(ImportResolution, Packages) {
  // The entry module of package 图表, found one level up in its src folder.
  树.写("项目/包/图表/src/图表.tk", "");
  引入解析 r = _解析引入(主, "图表");
  EXPECT_TRUE(r.找到);
  EXPECT_FALSE(r.标准库);
  EXPECT_EQ(r.路径, 树.路("项目/源/../包/图表/src/图表.tk"));
  EXPECT_EQ(r.模块名, "#包/图表/src/图表");
  // An earlier candidate wins: the package folder beside the importer.
  树.写("项目/源/包/图表/图表.tk", "");
  EXPECT_EQ(_解析引入(主, "图表").模块名, "#包/图表/图表");

  // A module inside a package, with and without its extension.
  树.写("项目/源/包/图表/子/绘制.tk", "");
  EXPECT_EQ(_解析引入(主, "图表/子/绘制").模块名, "#包/图表/子/绘制");
  EXPECT_EQ(_解析引入(主, "图表/子/绘制.tk").模块名, "#包/图表/子/绘制");
  // A module found beside the importer inside a 包 directory is named the same way.
  std::string 包内 = 树.写("工作/包/演示/主.tk", "");
  树.写("工作/包/演示/辅.tk", "");
  EXPECT_EQ(_解析引入(包内, "辅.tk").模块名, "#包/演示/辅");
}

TEST(StdlibCandidates, RootsInOrder) {
  const std::string d(路径目录(程序路径()));
  {
    环境设定 库("TKC_STDLIB", std::nullopt);
    std::vector<std::string> 期望 = {
        "标准库/文本处理/JSON.tk", "标准库/JSON.tk",
        拼接路径(d, "标准库/") + "文本处理/JSON.tk", 拼接路径(d, "标准库/") + "JSON.tk",
        拼接路径(d, "../标准库/") + "文本处理/JSON.tk", 拼接路径(d, "../标准库/") + "JSON.tk",
        拼接路径(d, "../share/tovik/标准库/") + "文本处理/JSON.tk",
        拼接路径(d, "../share/tovik/标准库/") + "JSON.tk",
        "/usr/local/share/tovik/标准库/文本处理/JSON.tk", "/usr/local/share/tovik/标准库/JSON.tk"};
    EXPECT_EQ(_标准库候选("JSON.tk"), 期望);
    EXPECT_EQ(_标准库候选("标准库\\文本处理\\JSON.tk"), 期望);
    // A path that names no module: each root and the path.
    std::vector<std::string> 表 = _标准库候选("工具/表.tk");
    ASSERT_EQ(表.size(), 5u);
    EXPECT_EQ(表[0], "标准库/工具/表.tk");
    EXPECT_EQ(表[4], "/usr/local/share/tovik/标准库/工具/表.tk");
  }
  {
    环境设定 库("TKC_STDLIB", "D:/std/");
    std::vector<std::string> 表 = _标准库候选("JSON.tk");
    ASSERT_EQ(表.size(), 12u);
    EXPECT_EQ(表[0], "D:/std/JSON.tk");
    EXPECT_EQ(表[1], "D:/std/文本处理/JSON.tk");
    EXPECT_EQ(表[2], "标准库/文本处理/JSON.tk");
    EXPECT_EQ(_标准库候选("工具/表.tk")[0], "D:/std/工具/表.tk");
  }
  {
    环境设定 库("TKC_STDLIB", "lib///");
    EXPECT_EQ(_标准库根(), "lib");
  }
  {
    环境设定 库("TKC_STDLIB", "/");
    EXPECT_EQ(_标准库候选("JSON.tk")[0], "//JSON.tk");
  }
  for (const char* 关 : {"内嵌", "0"}) {
    环境设定 库("TKC_STDLIB", 关);
    EXPECT_TRUE(_标准库候选("JSON.tk").empty());
    EXPECT_EQ(_标准库源("字符串"), 标准库文本("字符串"));
  }
}

TEST(StdlibCandidates, DiskFileShadowsTheEmbeddedText) {
  临时树 树;
  树.写("数据结构/数学.tk", "# 磁盘上的数学\n");
  环境设定 库("TKC_STDLIB", 树.根());
  EXPECT_EQ(_标准库源("数学"), "# 磁盘上的数学\n");
  EXPECT_EQ(_标准库源("不是模块"), "");
}

TEST(PackageReferences, SplitAndCandidates) {
  EXPECT_EQ(_包引用("图表/绘制"), (std::vector<std::string>{"图表", "绘制.tk"}));
  EXPECT_EQ(_包引用("图表/绘制.tk"), (std::vector<std::string>{"图表", "绘制.tk"}));
  EXPECT_EQ(_包引用("图表/子/绘制"), (std::vector<std::string>{"图表", "子/绘制.tk"}));
  for (const char* t : {"图表", "/图表/绘制", "C:/图表/绘制", "包/图表/绘制", "标准库/字符串.tk",
                        "./图表/绘制", "图表/../绘制", "图表//绘制", "图表/", "图表/甲:乙/绘制"})
    EXPECT_TRUE(_包引用(t).empty()) << t;

  std::vector<std::string> 候选 = _包模块候选("D:/项目/源/主.tk", "图表", "绘制.tk");
  const std::vector<std::string> 期望 = {
      "D:/项目/源/包/图表/绘制.tk",       "D:/项目/源/包/图表/src/绘制.tk",
      "D:/项目/源/../包/图表/绘制.tk",    "D:/项目/源/../包/图表/src/绘制.tk",
      "D:/项目/源/../../包/图表/绘制.tk", "D:/项目/源/../../包/图表/src/绘制.tk",
      "包/图表/绘制.tk",                  "包/图表/src/绘制.tk"};
  if (安装布局::根().empty()) {
    EXPECT_EQ(候选, 期望);
  }
  EXPECT_EQ(_包候选("主.tk", "图表")[0], "包/图表/图表.tk");
  EXPECT_EQ(_包候选("主.tk", "图表")[6], "包/图表/图表.tk");
}

