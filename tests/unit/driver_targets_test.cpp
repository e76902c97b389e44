#include <gtest/gtest.h>

#include <cstdlib>

#include "driver/targets.h"

namespace {
// Sets or clears the three target variables for one test.
struct 目标环境 {
  目标环境(const char* t, const char* os, const char* arch) {
    设("TKC_TARGET", t);
    设("TKC_GOOS", os);
    设("TKC_GOARCH", arch);
  }
  ~目标环境() {
    ::unsetenv("TKC_TARGET");
    ::unsetenv("TKC_GOOS");
    ::unsetenv("TKC_GOARCH");
  }
  static void 设(const char* k, const char* v) {
    if (v) ::setenv(k, v, 1);
    else ::unsetenv(k);
  }
};
}  // namespace

TEST(TargetTable, ResolvesTriplesAndAliasesInAnyCase) {
  struct {
    const char* 名;
    const char* 三元组;  // nullptr: no target
  } 例[] = {
      {"x86_64-linux-gnu", "x86_64-linux-gnu"},
      {"linux/amd64", "x86_64-linux-gnu"},
      {"AMD64", "x86_64-linux-gnu"},
      {"Linux/AMD64", "x86_64-linux-gnu"},
      {"x86_64", "x86_64-linux-gnu"},
      {"windows", "x86_64-windows-gnu"},
      {"MinGW", "x86_64-windows-gnu"},
      {"WIN64", "x86_64-windows-gnu"},
      {"X86_64-WINDOWS-GNU", "x86_64-windows-gnu"},
      {"windows/amd64", "x86_64-windows-gnu"},
      {"aarch64", "aarch64-linux-gnu"},
      {"Linux/ARM64", "aarch64-linux-gnu"},
      {"arm64", "aarch64-linux-gnu"},
      {"linux", nullptr},
      {"windows/arm64", nullptr},
      {"x86_64-pc-linux-gnu", nullptr},
      {"linux_amd64", nullptr},
      {"linux-amd64", nullptr},
      {" linux/amd64", nullptr},
      {"", nullptr},
  };
  for (const auto& e : 例) {
    const auto r = 目标表::解析(e.名);
    if (!e.三元组) {
      EXPECT_FALSE(r) << e.名;
    } else {
      ASSERT_TRUE(r) << e.名;
      EXPECT_EQ(r->三元组, e.三元组) << e.名;
    }
  }
}

TEST(TargetTable, RecordsCarryBackEndAndSuffix) {
  const auto 表 = 目标表::全部();
  ASSERT_EQ(表.size(), 3u);
  EXPECT_EQ(表[0].后端, 1);
  EXPECT_EQ(表[0].扩展, "");
  EXPECT_EQ(表[1].后端, 1);
  EXPECT_EQ(表[1].扩展, ".exe");
  EXPECT_EQ(表[1].格式, "PE32+");
  EXPECT_EQ(表[2].后端, 2);
  EXPECT_EQ(表[2].扩展, "");
  // Every lookup hands out a fresh record.
  auto r = 目标表::解析("windows");
  r->扩展 = ".dll";
  EXPECT_EQ(目标表::解析("windows")->扩展, ".exe");
  EXPECT_EQ(目标表::候选文本(), "linux/amd64 / windows/amd64 / linux/arm64");
#if defined(__x86_64__) && !defined(_WIN32)
  EXPECT_EQ(目标表::宿主(), "x86_64-linux-gnu");
#endif
}

TEST(TargetTable, EnvironmentPrecedence) {
  {
    目标环境 e("windows", "linux", "arm64");
    EXPECT_EQ(目标表::环境目标(), "windows");
    EXPECT_EQ(目标表::默认(), "windows");
  }
  {
    目标环境 e(nullptr, "Linux", "ARM64");
    EXPECT_EQ(目标表::环境目标(), "Linux/ARM64");
    EXPECT_EQ(目标表::解析(目标表::默认())->三元组, "aarch64-linux-gnu");
    EXPECT_EQ(目标表::解析或宿主("")->三元组, "aarch64-linux-gnu");
    EXPECT_EQ(目标表::解析或宿主("win64")->三元组, "x86_64-windows-gnu");
  }
  {
    目标环境 e("", "linux", nullptr);  // one of the pair alone names nothing
    EXPECT_EQ(目标表::环境目标(), "");
    EXPECT_EQ(目标表::默认(), "x86_64-linux-gnu");
  }
  {
    目标环境 e(" ", nullptr, nullptr);  // returned unchanged, then fails lookup
    EXPECT_EQ(目标表::默认(), " ");
    EXPECT_FALSE(目标表::解析(目标表::默认()));
  }
}

TEST(TargetTable, ListingText) {
  const std::string 能力 = "      能力: 文件IO 正则 模块 类 闭包 浮点 异常 JSON 并发 网络 TLS 调试 \n";
  EXPECT_EQ(目标表::列表文本(),
            "支持的目标(--target 系统/架构):\n"
            "  linux/amd64   ELF64\n" + 能力 +
            "  windows/amd64   PE32+(产物后缀 .exe)\n" + 能力 +
            "  linux/arm64   ELF64\n" + 能力 +
            "兼容旧三元组与短名。\n"
            "环境变量: TKC_TARGET 或 TKC_GOOS+TKC_GOARCH(如 TKC_GOOS=windows TKC_GOARCH=amd64)");

  // A false flag drops its word; no true flag leaves "能力: " bare.
  目标记录 r = 目标表::全部()[0];
  r.网络 = false;
  r.协程 = false;
  目标记录 空 = r;
  空.文件IO = 空.正则 = 空.模块 = 空.类 = 空.闭包 = 空.浮点 = 空.异常 = 空.JSON = 空.TLS = 空.调试 =
      false;
  const 目标记录 两[] = {r, 空};
  EXPECT_EQ(目标表::列表文本(两),
            "支持的目标(--target 系统/架构):\n"
            "  linux/amd64   ELF64\n      能力: 文件IO 正则 模块 类 闭包 浮点 异常 JSON TLS 调试 \n"
            "  linux/amd64   ELF64\n      能力: \n"
            "兼容旧三元组与短名。\n"
            "环境变量: TKC_TARGET 或 TKC_GOOS+TKC_GOARCH(如 TKC_GOOS=windows TKC_GOARCH=amd64)");
}
