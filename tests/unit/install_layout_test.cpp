// The install layout: manifest check, directory part and the install root.
#include <gtest/gtest.h>

#include <filesystem>

#include "modules/install_layout.h"
#include "driver_scratch.h"
#include "support/fs.h"

using namespace 安装布局;

namespace {
// Smallest manifest the root tests plant in a directory that should be accepted; the rejected ones
// are written out where they are used.
constexpr const char* 合格清单 = R"({"product": "tovik", "schema": 1})";
}

// The directory part keeps its trailing slash, so a file name can be appended directly.
// Backslashes come back as forward slashes, and a name without any separator gives an empty
// string.
TEST(安装布局, DirectoryPart) {
  const struct {
    const char* 路径;
    const char* 目录;
  } 表[] = {{"a/b/c", "a/b/"}, {"C:\\x\\y.exe", "C:/x/"}, {"a/b/", "a/b/"},
           {"/", "/"},         {"prog", ""},              {"", ""},
           {"目录/程序", "目录/"}};
  for (const auto& e : 表) EXPECT_EQ(父目录(e.路径), e.目录) << e.路径;
}

TEST(安装布局, Manifest) {
  // Accepted texts are compared after JSON decoding: an escaped letter, 1.0 and 1e0 all count. Of
  // duplicate keys the last one decides, so product "x" followed by "tovik" passes, while schema 1
  // followed by 2 fails below.
  for (const char* t : {R"({"product": "tovik", "schema": 1, "files": ["a", {"b": null}]})",
                        R"({"product":"tovi\u006b","schema":1.0})",
                        R"( {"schema": 1e0, "product": "tovik"} )",
                        R"({"product": "x", "product": "tovik", "schema": 1})"})
    EXPECT_TRUE(清单合格(t)) << t;
  // 128 nested arrays in 256 characters. Taking 254 characters from index 1 strips the outermost
  // pair, leaving 127 arrays, which the enclosing object brings to 128 levels, still accepted. The
  // full string inside an object makes 129 and is refused below.
  const std::string 深 = std::string(128, '[') + std::string(128, ']');
  EXPECT_TRUE(清单合格(R"({"product": "tovik", "schema": 1, "x": )" + 深.substr(1, 254) + "}"));
  for (const std::string& t : std::vector<std::string>{
           R"({"product": "tovik", "schema": 2})", R"({"product": "Tovik", "schema": 1})",
        R"({"product": "tovik"})", R"({"schema": 1})", R"({"product": "tovik", "schema": "1"})",
        R"({"product": "tovik", "schema": 1, "schema": 2})", R"([{"product": "tovik", "schema": 1}])",
        R"({"product": "tovik", "schema": 1} x)", R"({"product": "tovik", "schema": 1,})", "",
        R"({"product": "tovik", "schema": 1, "n": 99999999999999999999})",
        R"({"product": "tovik", "schema": 1, "x": )" + 深 + "}"})
    EXPECT_FALSE(清单合格(t)) << t;
}

TEST(安装布局, RootBesideOrAboveTheExecutable) {
  临时目录 d;
  // Expected roots are built on the resolved directory, because the result is a resolved path even
  // when the argument goes through `..`.
  const std::string 实根 = *真实路径(d.路径);
  std::filesystem::create_directories(d / "R/bin");
  const std::string 程序 = d / "R/bin/tovik";
  // No file is ever created at this path, so the lookup has to work from the directory alone.
  EXPECT_EQ(根自(程序), "");

  写测试文件(d / "R/tovik-install.json", 合格清单);
  EXPECT_EQ(根自(程序), 实根 + "/R");
  EXPECT_EQ(根自(d / "R/bin/../bin/tovik"), 实根 + "/R");

  // A matching manifest beside the executable wins.
  写测试文件(d / "R/bin/tovik-install.json", 合格清单);
  EXPECT_EQ(根自(程序), 实根 + "/R/bin");

  // A manifest beside it that does not match is skipped silently.
  for (const char* 坏 : {R"({"product": "tovik", "schema": 2})", "{", "[]"}) {
    写测试文件(d / "R/bin/tovik-install.json", 坏);
    EXPECT_EQ(根自(程序), 实根 + "/R") << 坏;
  }
  std::filesystem::remove(d / "R/bin/tovik-install.json");
  // The file must be removed first, since a directory cannot be created over it. A directory
  // bearing the manifest's name counts as no manifest, and the search moves on to the parent.
  std::filesystem::create_directory(d / "R/bin/tovik-install.json");
  EXPECT_EQ(根自(程序), 实根 + "/R");

  // Two levels up is not looked at; a bare name probes nothing.
  std::filesystem::create_directories(d / "R/bin/sub");
  // The valid manifest in R is still there, but it lies two levels above sub.
  EXPECT_EQ(根自(d / "R/bin/sub/tovik"), "");
  EXPECT_EQ(根自("tovik"), "");
}

TEST(安装布局, RunningExecutableAndDefaultRoot) {
  EXPECT_EQ(实际程序路径(), *真实路径("/proc/self/exe"));
  // The test binary is not installed: the default root is the current directory.
  ASSERT_EQ(根(), "");
  临时目录 d;
  const std::filesystem::path 原 = std::filesystem::current_path();
  std::filesystem::current_path(d.路径);
  const std::string 包根 = 默认包根();
  // The working directory belongs to the whole process, so it is restored before the check and
  // before the temporary directory is deleted.
  std::filesystem::current_path(原);
  EXPECT_EQ(包根, *真实路径(d.路径));
}
