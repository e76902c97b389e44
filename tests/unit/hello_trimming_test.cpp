// What hello world keeps: the runtime's reachability trimming leaves out the
// generic equality, dictionary and float routines, which a stray untyped
// comparison in an always-kept runtime function pulls back in.
#include <gtest/gtest.h>

#include <string>

#include "debug_tools_util.h"
#include "image_test_util.h"

namespace {

using 映像测试::运行;
using 调试工具测试::引;

TEST(HelloTrimming, HeavyRoutinesStayOut) {
  映像测试::临时目录 目录;
  for (const std::string 目标 : {"linux/amd64", "linux/arm64"}) {
    const std::string 出 = 目录 / "你好";
    auto r = 运行(引(TOVIK_BINARY_DIR "/tovik") + " " + 引(TOVIK_SOURCE_DIR "/examples/你好.tk") +
                  " --target " + 目标 + " --sym -o " + 引(出) + " 2>&1");
    ASSERT_EQ(r.退出码, 0) << r.输出;
    const std::string nm = 运行("nm " + 引(出)).输出;
    EXPECT_NE(nm.find(".原生_GC\n"), std::string::npos) << 目标;
    for (const char* 名 : {"原生_深等", "原生_值等", "原生_字典找位H", "原生_字典哈希", "原生_串哈希",
                           "原生_整数转浮位", "原生_浮点解析裸", "原生_浮点转串"})
      EXPECT_EQ(nm.find(std::string(".") + 名 + "\n"), std::string::npos) << 目标 << " keeps " << 名;
  }
}

}  // namespace
