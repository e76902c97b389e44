/*
 * Debug runs (-d) are driven end to end with a back end that writes a shell script where the
 * compiled program would go, so the driver really creates the session directory, executes the
 * result and removes the directory again. The fixture points TMPDIR at a scratch directory, whose
 * listing then shows what a run left behind. Script, failure and last request travel through one
 * file-level record that must be reset before a test. The closing tests check the command quoting,
 * first as text and then against the real shell.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "driver/driver.h"
#include "driver_fake_console.h"
#include "driver_scratch.h"
#include "support/compile_error.h"
#include "support/system.h"

using namespace 原生驱动;

namespace {
// The back end writes a shell script in place of the program.
struct 假后端 {
  int 次 = 0;
  编译请求 请求;
  std::string 脚本;        // body of the script
  const char* 失败 = nullptr;  // thrown after the file is written
};
// File-level because 假编译 is a free function: tests leave the script here and read the request back
// after the run.
假后端 后端;

void 假编译(const 编译请求& q) {
  ++后端.次;
  后端.请求 = q;
  写测试文件(q.输出路径, "#!/bin/sh\n" + 后端.脚本 + "\n", 0755);
  // Throwing only after the write leaves a partial output in the session directory, which the
  // driver then has to clean up.
  if (后端.失败) throw 编译错误(后端.失败);
}

class 调试运行测试 : public ::testing::Test {
 protected:
  void SetUp() override {
    后端 = {};
    变量.设("OS", std::nullopt);
    变量.设("TMPDIR", 基.路径);
    // With the target variables unset, a run without --target falls back to the host, the one
    // target a debug run accepts.
    变量.设("TKC_TARGET", std::nullopt);
    变量.设("TKC_GOOS", std::nullopt);
    变量.设("TKC_GOARCH", std::nullopt);
  }
  int 跑(std::vector<std::string> 参数) {
    参数.insert(参数.begin(), "tovik");
    // The same fake fills both back-end slots, so it is called whichever one the driver picks.
    return 启动(参数, 端, {假编译, 假编译});
  }
  // Declared before 变量, so the environment is restored first and the directory is removed after
  // it.
  临时目录 基;
  环境变量 变量;
  假控制台 端;
};
}  // namespace

TEST_F(调试运行测试, RunsTheProgramAndPassesItsOutputAndExitCodeOn) {
  const std::string 当前 = std::filesystem::current_path();
  struct {
    std::string 脚本, 出;
    int 码;
  } 例[] = {
      {"printf 'hello\\n'; exit 3", "hello\n", 3},
      {"printf abc", "abc", 0},  // nothing is added
      {"exit 255", "", 255},
      // No arguments; the current directory is the compiler's.
      {"printf '%s|%s' \"$#\" \"$(pwd)\"", "0|" + 当前, 0},
  };
  for (const auto& e : 例) {
    后端.脚本 = e.脚本;
    // The console appends, so output is cleared per case; 错 is not, and must stay empty across the
    // whole loop.
    端.出.clear();
    EXPECT_EQ(跑({"-d", "a.tk"}), e.码) << e.脚本;
    EXPECT_EQ(端.出, e.出);
    EXPECT_EQ(端.错, "");
    EXPECT_TRUE(基.内容().empty()) << "session directory left behind";
  }
}

TEST_F(调试运行测试, TheBackEndGetsADebugBuildIntoTheSessionDirectory) {
  struct {
    std::vector<std::string> 参数;
    bool 符号, 调试信息, 检查;
  } 例[] = {
      {{"-d", "--debug-info", "--lint-error", "a.tk"}, true, true, true},
      {{"--调试", "--sym", "a.tk", "--图标", "x.ico"}, true, false, false},
  };
  for (const auto& e : 例) {
    // The script body is empty here, so the shell ends with 0.
    EXPECT_EQ(跑(e.参数), 0);
    const 编译请求& q = 后端.请求;
    EXPECT_EQ(q.源路径, "a.tk");
    // Dots in the scratch path become [.] to match literally; the rest requires 32 lower-case hex
    // digits.
    EXPECT_TRUE(std::regex_match(q.输出路径,
                                 std::regex(std::regex_replace(基.路径, std::regex("[.]"), "[.]") +
                                            "/tkc-repl-[0-9a-f]{32}/调试[.]bin")))
        << q.输出路径;
    EXPECT_EQ(q.三元组, 宿主目标());
    EXPECT_TRUE(q.调试);
    EXPECT_FALSE(q.共享库);
    EXPECT_EQ(q.符号, e.符号);
    EXPECT_EQ(q.调试信息, e.调试信息);
    EXPECT_FALSE(q.资源.图标);  // no resource information in a debug run
    EXPECT_EQ(q.检查.has_value(), e.检查);
  }
  EXPECT_EQ(后端.次, 2);
}

TEST_F(调试运行测试, ShellCharactersInThePathDoNotChangeWhatRuns) {
  const std::string 当前 = std::filesystem::current_path();
  // A touch that escaped the quoting would create 中招 in the current directory, so the run happens
  // inside the listed one.
  std::filesystem::current_path(基.路径);
  变量.设("TMPDIR", 基 / "a b'c;$(touch 中招)\"d`touch 中招`&x");
  后端.脚本 = "printf ran";
  const int 码 = 跑({"-d", "a.tk"});
  std::filesystem::current_path(当前);
  EXPECT_EQ(码, 0);
  EXPECT_EQ(端.出, "ran");
  EXPECT_EQ(端.错, "");
  // The odd base directory was created by the run and stays; only the session directory inside it
  // goes.
  EXPECT_EQ(基.内容(), std::vector<std::string>{"a b'c;$(touch 中招)\"d`touch 中招`&x"});
}

TEST_F(调试运行测试, FailuresEndInAMessageAndAnExitCode) {
  // Not the host: nothing is created or compiled.
  std::string 别的;
  for (const 目标记录& r : 目标表::全部())
    if (r.三元组 != 宿主目标()) 别的 = r.三元组;
  EXPECT_EQ(跑({"-d", "--target", 别的, "a.tk"}), 2);
  EXPECT_EQ(端.错, "tovik: 调试运行只支持宿主目标(交叉目标请加 -o 产出二进制)\n\n");

  // No private directory.
  端.错.clear();
  写测试文件(基 / "文件", "");
  // A regular file as base makes all eight attempts at creating the directory fail.
  变量.设("TMPDIR", 基 / "文件");
  EXPECT_EQ(跑({"-d", "a.tk"}), 1);
  EXPECT_EQ(端.错, "tovik: REPL:无法独占创建会话目录(连续 8 次碰撞)\n\n");
  EXPECT_EQ(后端.次, 0);

  // A compile error, after the back end had written part of its output.
  端.错.clear();
  // The file has to go before the final listing can be expected empty.
  std::filesystem::remove(基 / "文件");
  变量.设("TMPDIR", 基.路径);
  后端.失败 = "原生后端:坏了";
  EXPECT_EQ(跑({"-d", "a.tk"}), 1);
  EXPECT_EQ(端.错, "a.tk:原生后端:坏了\n\n");
  EXPECT_EQ(端.出, "");
  EXPECT_TRUE(基.内容().empty());
}

TEST(调试命令, QuotingForEachHost) {
  const std::pair<std::string, std::string> 壳[] = {
      {"", "''"},
      {"/tmp/a b/调试.bin", "'/tmp/a b/调试.bin'"},
      {"it's", "'it'\\''s'"},
  };
  for (const auto& [t, q] : 壳) EXPECT_EQ(壳引号(t), q);
  EXPECT_EQ(窗壳引号("C:\\Users\\a b\\调试.bin.exe"), "\"C:\\Users\\a b\\调试.bin.exe\"");
  EXPECT_EQ(窗壳引号("a\"b"), "\"a\"b\"");

  EXPECT_EQ(调试命令("x86_64-linux-gnu", "/t/调试.bin", true), "'/t/调试.bin' > /dev/tty 2> /dev/tty");
  EXPECT_EQ(调试命令("aarch64-linux-gnu", "/t/调试.bin", false), "'/t/调试.bin'");
  // cmd /c drops the outer pair, so the path stays quoted.
  EXPECT_EQ(调试命令("x86_64-windows-gnu", "C:\\a&b\\调试.bin.exe", false),
            "\"\"C:\\a&b\\调试.bin.exe\"\"");
}

TEST(调试命令, TheShellReadsAQuotedWordAsExactlyTheText) {
  for (const std::string t : {"", "it's", "a  b", "$HOME;`id`|&", "'\\''", "\n\t*?~", "中'文\\"}) {
    EXPECT_EQ(执行("printf %s " + 壳引号(t)).输出, t);
  }
  // $$ is the shell itself, so it dies by signal; the result is 1, not the 137 a shell would
  // report.
  EXPECT_EQ(执行("kill -9 $$").退出码, 1);  // ended by a signal
  EXPECT_EQ(执行("exit 7").退出码, 7);
}
