// Inputs that nest deeply: the compiler reports the nesting limit or compiles
// them; it never dies on its stack.  The programs are generated here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/driver.h"
#include "driver_scratch.h"
#include "support/files.h"
#include "support/system.h"

namespace {

std::string 重复(std::string_view s, int n) {
  std::string r;
  r.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

struct 结果 {
  std::string 出;  // standard output and error
  std::string 码;  // the shell's $?: 128 + signal for a crash
};

// Runs tovik with the arguments (already quoted) in the directory.
结果 跑(const 临时目录& d, const std::string& 参数, const std::string& 输入 = "", const std::string& 环境 = "") {
  std::string 命令 = "cd " + 原生驱动::壳引号(d.路径) + " && " + 环境 + "TMPDIR=" + 原生驱动::壳引号(d.路径) + " " +
                     原生驱动::壳引号(TOVIK_BINARY_DIR "/tovik") + " " + 参数;
  if (!输入.empty()) {
    写测试文件(d / "输入", 输入);
    命令 += " < 输入";
  }
  const 执行结果 r = 执行(命令 + " 2>&1; echo \"=$?\"");
  const size_t p = r.输出.rfind('=');
  return {r.输出.substr(0, p), r.输出.substr(p + 1, r.输出.size() - p - 2)};
}

const std::string 嵌套过深 = "表达式嵌套过深(超过 3000 层,请拆分或改用中间变量)";

}  // namespace

// Chains far beyond the limit are refused at the link that goes over it, in
// the compile and in the interactive session, which goes on.
TEST(深输入, LongPostfixChainsReportTheLimit) {
  临时目录 d;
  struct 例 {
    std::string 前;  // declarations before the chain's line
    std::string 环;
    int 次;
    int 列;  // column of the report
  } 表[] = {
      {"变量 x = 1\n", ".b", 100000, 9 + 2998 * 2},
      {"变量 x = [1]\n", "[0]", 50000, 9 + 2996 * 3 + 1},
      {"函数 f(n):\n    返回 f\n\n", "(1)", 50000, 9 + 2997 * 3 + 1},
  };
  for (const 例& e : 表) {
    const std::string 源 = e.前 + "变量 a = " + (e.环 == "(1)" ? "f" : "x") + 重复(e.环, e.次) + "\n";
    写测试文件(d / "链.tk", 源);
    const int 行 = static_cast<int>(std::count(e.前.begin(), e.前.end(), '\n')) + 1;
    const 结果 r = 跑(d, "链.tk -o 链");
    EXPECT_EQ(r.码, "1") << e.环;
    EXPECT_TRUE(r.出.starts_with("链.tk:" + std::to_string(行) + ":" + std::to_string(e.列) + ": 错误:" + 嵌套过深))
        << e.环 << ": " << r.出.substr(0, 200);
  }
  // The session reports the input and takes the next one.
  const 结果 r = 跑(d, "--repl", "变量 x = 1\n打印(x" + 重复(".b", 100000) + ")\n打印(x + 1)\n");
  EXPECT_EQ(r.码, "0");
  EXPECT_NE(r.出.find(嵌套过深), std::string::npos) << r.出.substr(0, 300);
  EXPECT_TRUE(r.出.ends_with("2\n")) << r.出.substr(0, 300);
}

// Programs at the nesting limit, one per bracket and link kind, pass every
// walk: lint, the field check, the documentation page, the parse cache
// written and read, and code generation for each target.
TEST(深输入, ProgramsAtTheLimitCompileEverywhere) {
  临时目录 d;
  const std::string 式[] = {
      "变量 a = " + 重复("(", 1499) + "1" + 重复(")", 1499),
      "变量 a = " + 重复("!", 2998) + "真",
      "变量 a = " + 重复("[", 1499) + "1" + 重复("]", 1499),
      "变量 a = " + 重复("{\"k\": ", 1499) + "1" + 重复("}", 1499),
      "变量 a = " + 重复("`a${", 1499) + "1" + 重复("}`", 1499),
      "变量 a = " + 重复("x => ", 1499) + "1",
      // chains in a function that is never called: their values would be errors
      "函数 g(x):\n    返回 x" + 重复(".a", 2997),
      "函数 g(x):\n    返回 x" + 重复("->a", 2997),
      "函数 g(x):\n    返回 x" + 重复("[0]", 2995),
      "函数 g(x):\n    返回 x" + 重复("(1)", 2996),
      "函数 g(x):\n    返回 " + 重复("(-x[0]", 599) + 重复(")", 599),
  };
  int i = 0;
  for (const std::string& s : 式) {
    const std::string 名 = "深" + std::to_string(i++) + ".tk";
    写测试文件(d / 名, s + "\n打印(\"完\")\n");
    EXPECT_EQ(跑(d, 名 + " --lint -o 出").码, "0") << 名;
    EXPECT_EQ(跑(d, 名 + " -o 出.exe --target windows/amd64").码, "0") << 名;
    // AArch64 has no function values yet: a compile error, but no crash.
    const std::string a = 跑(d, 名 + " -o 出a --target linux/arm64").码;
    EXPECT_TRUE(a == "0" || a == "1") << 名 << ": " << a;
    EXPECT_EQ(跑(d, "文档 " + 名 + " -o 页.html").码, "0") << 名;
    for (int 遍 = 0; 遍 < 2; ++遍) {  // the parse cache written, then read
      const 结果 r = 跑(d, 名 + " -o 出 && ./出", "", "TKC_CACHE_DIR=缓存 ");
      EXPECT_EQ(r.码, "0") << 名 << " " << 遍;
      EXPECT_EQ(r.出, "完\n") << 名 << " " << 遍;
    }
  }
}

// A left-nested run of operators: each bracket level holds a run of 4000
// operands, so the tree is 80000 levels deep under a nesting of 40.
TEST(深输入, LeftNestedOperatorRunsCompile) {
  临时目录 d;
  std::string 源 = "变量 a = " + 重复("(", 20) + "1";
  for (int i = 0; i < 20; ++i) 源 += 重复(" + 1", 4000) + ")";
  写测试文件(d / "长.tk", 源 + "\n打印(a)\n");
  const 结果 r = 跑(d, "长.tk -o 长 && ./长");
  EXPECT_EQ(r.码, "0");
  EXPECT_EQ(r.出, "80001\n");
}
