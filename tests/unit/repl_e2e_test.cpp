// tovik --repl with piped standard input: no terminal, so no greeting and
// no prompts; each line is handled as it comes.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "driver/driver.h"
#include "driver_fake_console.h"
#include "driver_scratch.h"
#include "support/files.h"
#include "support/system.h"

namespace {

struct 会话输出 {
  std::string 出, 错;
  int 码 = -1;
};

// Runs the compiler's session over the input, with a private TMPDIR; the
// random part of the session directory's name reads "X".
会话输出 跑会话(const std::string& 输入, const 临时目录& d, const std::string& 环境 = "") {
  写测试文件(d / "输入", 输入);
  const std::string 命令 = 环境 + "TMPDIR=" + 原生驱动::壳引号(d.路径) + " " +
                           原生驱动::壳引号(TOVIK_BINARY_DIR "/tovik") + " --repl < " +
                           原生驱动::壳引号(d / "输入") + " 2> " + 原生驱动::壳引号(d / "错");
  const 执行结果 r = 执行(命令);
  const std::regex 随机("tkc-repl-[0-9a-f]{32}");
  会话输出 o;
  o.出 = std::regex_replace(r.输出, 随机, "tkc-repl-X");
  o.错 = std::regex_replace(读文件(d / "错"), 随机, "tkc-repl-X");
  o.码 = r.退出码;
  return o;
}

}  // namespace

TEST(交互会话端到端, PipedSession) {
  临时目录 d;
  const 会话输出 o = 跑会话(
      "变量 x = 2\n"
      "打印(x)\n"
      "x * 10\n"            // an expression: printed
      "函数 倍(n)\n"         // a block continues on the next line
      "    返回 n * 2\n"
      "打印(倍(x))\n"
      "打印错误(\"错\")\n"    // the program's standard error is shown too
      "打印(未定义)\n"        // a compile error: reported, not kept
      ":会话\n"
      ":清\n"
      "函数 main()\n"        // a silent failing run: not kept
      "    返回 3\n"
      "打印(\"新\")\n"
      ":会话\n"
      ":退出\n"
      "打印(\"不到\")\n",
      d);
  EXPECT_EQ(o.码, 0);
  EXPECT_EQ(o.出,
            "2\n20\n4\n错\n"
            "变量 x = 2\n打印(x)\n打印(x * 10)\n函数 倍(n)\n    返回 n * 2\n打印(倍(x))\n打印错误(\"错\")\n"
            "(会话已清空)\n"
            "新\n"
            "打印(\"新\")\n");
  // The error names the session source and the line in the whole session text.
  const std::string 源 = d.路径 + "/tkc-repl-X/会话.tk:8:";
  EXPECT_TRUE(o.错.starts_with(源)) << o.错;
  EXPECT_NE(o.错.find("未定义"), std::string::npos) << o.错;
  EXPECT_TRUE(o.错.ends_with("^\n会话程序以退出码 3 结束\n")) << o.错;
  // The session directory is gone.
  EXPECT_EQ(d.内容(), (std::vector<std::string>{"输入", "错"}));
}

// A run that fails shows only what is new: the runtime's report, not the
// output of the earlier inputs that ran again before it.
TEST(交互会话端到端, FailedRunShowsOnlyNewOutput) {
  临时目录 d;
  const 会话输出 o = 跑会话("打印(\"甲\")\n打印(\"乙\")\n打印(1/0)\n打印(\"后\")\n", d);
  EXPECT_EQ(o.码, 0);
  EXPECT_EQ(o.出,
            "甲\n乙\n"
            "运行时错误(第 3 行):除以零\n"
            "调用栈(由内向外):\n"
            "  顶层 [" + d.路径 + "/tkc-repl-X/会话.tk:3]\n"
            "后\n");
  EXPECT_EQ(o.错, "");
}

TEST(交互会话端到端, EndOfInputWithoutNewline) {
  临时目录 d;
  const 会话输出 o = 跑会话("打印(1,\n2)\n打印(3)", d);
  EXPECT_EQ(o.码, 0);
  EXPECT_EQ(o.出, "1 2\n3\n");
  EXPECT_EQ(o.错, "");
}

// Every input after one that started threads is compiled and run: the next
// image does not wait for the previous program's threads to be gone.
TEST(交互会话端到端, InputsAfterThreadsAreKept) {
  临时目录 d;
  std::string 输入 =
      "函数 工(ch):\n"
      "    发送(ch, 1)\n"
      "\n"
      "变量 c = 通道()\n"
      "启动 工(c)\n"
      "打印(接收(c))\n";
  std::string 期望 = "1\n";
  for (int i = 2; i <= 8; ++i) {
    输入 += "打印(" + std::to_string(i) + ")\n";
    期望 += std::to_string(i) + "\n";
  }
  const 会话输出 o = 跑会话(输入, d, "TKC_THREADS=8 ");
  EXPECT_EQ(o.码, 0);
  EXPECT_EQ(o.出, 期望);
  EXPECT_EQ(o.错, "");
  EXPECT_EQ(d.内容(), (std::vector<std::string>{"输入", "错"}));
}

TEST(交互会话端到端, NoSessionDirectory) {
  临时目录 d;
  // TMPDIR names a file: no private directory, exit code 1, nothing read.
  写测试文件(d / "文件", "");
  环境变量 环境;
  环境.设("TMPDIR", d / "文件");
  假控制台 端;
  端.输入 = {"打印(1)"};
  EXPECT_EQ(原生驱动::运行({"tovik", "--repl", "a.tk"}, 端), 1);
  EXPECT_TRUE(端.错.starts_with("tovik: REPL:")) << 端.错;
  EXPECT_TRUE(端.错.ends_with("\n\n"));
  EXPECT_EQ(端.出, "");
  EXPECT_EQ(端.输入.size(), 1u);
  EXPECT_TRUE(端.中断已忽略);
}

namespace {
// Puts a directory where the session source lies, so the next write fails.
void 占住源文件(const 编译请求& q) {
  std::filesystem::remove(q.源路径);
  std::filesystem::create_directory(q.源路径);
}
void 不用(const 编译请求&) {}
}  // namespace

TEST(交互会话端到端, UnwritableSourceEndsTheCompiler) {
  临时目录 d;
  环境变量 环境;
  环境.设("TMPDIR", d.路径);
  环境.设("TKC_REPL_HISTORY", d / "历史");
  假控制台 端;
  端.终端 = 端.可原始 = true;
  端.键 = {'1', 13, '2', 13};
  EXPECT_EQ(原生驱动::启动({"tovik", "--repl"}, 端, {占住源文件, 不用}), 1);
  EXPECT_TRUE(端.错.ends_with("运行时错误:无法写入文件「" + d.路径 + "/" + d.内容()[0] + "/会话.tk」(是目录)\n"))
      << 端.错;
  EXPECT_FALSE(端.原始);
  // The session directory stays.
  EXPECT_EQ(d.内容().size(), 2u);
}
