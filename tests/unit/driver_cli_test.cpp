/*
 * Drives the compiler's command line from the argument words to the request handed to a back end,
 * with a fake console and two fake back ends in place of the real ones. One group of checks runs
 * the option loop alone and looks at the parsed fields. The others start the whole driver and look
 * at the exit code, the console text and the recorded request. The record is global and the
 * console collects its text, so a test that runs the driver several times must clear whatever it
 * compares next.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "driver/driver.h"
#include "driver_fake_console.h"
#include "support/compile_error.h"

using namespace 原生驱动;

namespace {
// The back end records the request it got and fails when asked to.
struct 记录 {
  int x86次 = 0, arm次 = 0;
  编译请求 请求;
  // When set, both fakes throw a compile error with this text, and it stays set until the record
  // is reset.
  const char* 失败 = nullptr;
};
// The back ends are plain functions without state of their own, so what they see is kept here.
记录 后端记录;

// The call is recorded before the throw, so a failed compile still counts as having reached the
// back end.
void 假x86(const 编译请求& q) {
  ++后端记录.x86次;
  后端记录.请求 = q;
  if (后端记录.失败) throw 编译错误(后端记录.失败);
}
void 假arm(const 编译请求& q) {
  ++后端记录.arm次;
  后端记录.请求 = q;
  if (后端记录.失败) throw 编译错误(后端记录.失败);
}

class 驱动 : public ::testing::Test {
 protected:
  // These variables choose the target when no option does. A value from the calling shell, or from
  // another test in the same process, would change the expected triples.
  void SetUp() override {
    后端记录 = {};
    ::unsetenv("TKC_TARGET");
    ::unsetenv("TKC_GOOS");
    ::unsetenv("TKC_GOARCH");
  }
  // Runs "tovik" with the arguments.
  int 跑(std::vector<std::string> 参数) {
    // The first word is the program's path, and messages show just its last part, "tovik".
    参数.insert(参数.begin(), "/usr/local/bin/tovik");
    return 启动(参数, 端, {假x86, 假arm});
  }
  // The option loop alone; the request it filled.
  命令行 读(const std::vector<std::string>& 参数) {
    环境 e{"tovik", 端, {假x86, 假arm}};
    命令行 r;
    // Fit only for arguments that the loop reads to the end without stopping the run.
    EXPECT_FALSE(读命令行(参数, e, r));
    return r;
  }
  假控制台 端;
};
}  // namespace

TEST_F(驱动, OptionLoopFillsTheRequest) {
  {
    const 命令行 r = 读({"-o", "-v", "a.tk", "--输出", "b", "--目标", "arm64", "--target", "win64"});
    EXPECT_EQ(r.源路径, "a.tk");
    EXPECT_EQ(r.输出路径, "b");  // the later -o wins, and a value is never an option
    EXPECT_TRUE(r.输出已给);
    EXPECT_EQ(r.目标文本, "win64");
  }
  {
    // Neither the symbol nor the lint option is given here: debug info switches on symbols, and
    // strict lint switches on lint. The next block shows that this does not work backwards.
    const 命令行 r = 读({"--调试信息", "--严格检查", "--共享库", "--调试", "--交互", "a.tk"});
    EXPECT_TRUE(r.调试信息 && r.符号 && r.检查 && r.严格检查 && r.共享库 && r.调试 && r.交互);
  }
  {
    const 命令行 r = 读({"--sym", "--lint", "-d", "-i", "--shared", "a.tk"});
    EXPECT_TRUE(r.符号 && r.检查 && r.调试 && r.交互 && r.共享库);
    EXPECT_FALSE(r.调试信息 || r.严格检查);
  }
  {
    // Categories accumulate once each, in order of first mention.
    const 命令行 r = 读({"--lint-ignore=unused-import,unused-import", "--忽略检查",
                         "unused-import,unreachable", "--lint-ignore", "unused-variable", "a.tk"});
    EXPECT_EQ(r.忽略, (std::vector<std::string>{"unused-import", "unreachable", "unused-variable"}));
    EXPECT_FALSE(r.检查);  // ignoring does not turn lint on
  }
  {
    // A later icon replaces the earlier one, while version entries with different keys add up.
    // Keys are accepted in Chinese and in English.
    const 命令行 r = 读({"--图标", "a.ico", "--版本信息", "产品名=甲", "--version-info", "version=1.2",
                         "--icon", "b.ico", "a.tk"});
    EXPECT_EQ(r.资源.图标, "b.ico");
    EXPECT_EQ(r.资源.产品名, "甲");
    EXPECT_EQ(r.资源.版本, "1.2");
  }
  // Words that match no row are positional.
  EXPECT_EQ(读({"--忽略检查=unused-import"}).源路径, "--忽略检查=unused-import");
  // Options match by exact case. The joined form with an equals sign works for --lint-ignore but
  // not for the Chinese spelling above.
  EXPECT_EQ(读({"--LINT"}).源路径, "--LINT");
  EXPECT_EQ(读({"-x"}).源路径, "-x");
}

TEST_F(驱动, CompileRequestReachesTheChosenBackEnd) {
  // The default output is the source without .tk plus the target's suffix: nothing, .exe, .dll or
  // .so. For Windows a given name gets the suffix only if its last part has no dot, so my.dir/out
  // becomes my.dir/out.exe and out.bin stays. On Linux a given name is left alone.
  struct {
    std::vector<std::string> 参数;
    bool arm;
    std::string 三元组, 输出;
  } 例[] = {
      {{"src/a.tk"}, false, "x86_64-linux-gnu", "src/a"},
      {{"src/a.tk", "--target", "Windows/AMD64"}, false, "x86_64-windows-gnu", "src/a.exe"},
      {{"src/a.tk", "--target", "arm64"}, true, "aarch64-linux-gnu", "src/a"},
      {{"src/a.tk", "--target", "windows", "--shared"}, false, "x86_64-windows-gnu", "src/a.dll"},
      {{"src/a.tk", "--shared"}, false, "x86_64-linux-gnu", "src/a.so"},
      {{"src/a.tk", "--target", "aarch64", "--shared"}, true, "aarch64-linux-gnu", "src/a.so"},
      {{"a.tk", "--target", "windows", "-o", "out"}, false, "x86_64-windows-gnu", "out.exe"},
      {{"a.tk", "--target", "windows", "-o", "my.dir/out"}, false, "x86_64-windows-gnu", "my.dir/out.exe"},
      {{"a.tk", "--target", "windows", "-o", "out.bin"}, false, "x86_64-windows-gnu", "out.bin"},
      {{"a.tk", "--target", "windows", "--shared", "-o", "lib"}, false, "x86_64-windows-gnu", "lib.dll"},
      {{"a.tk", "-o", "out"}, false, "x86_64-linux-gnu", "out"},
      {{"a.tk", "-o", ""}, false, "x86_64-linux-gnu", "a"},  // an empty -o means the default
  };
  for (const auto& e : 例) {
    // The counts below are exact, so each row starts from zero.
    后端记录 = {};
    EXPECT_EQ(跑(e.参数), 0) << e.参数[0];
    EXPECT_EQ(后端记录.arm次, e.arm ? 1 : 0);
    EXPECT_EQ(后端记录.x86次, e.arm ? 0 : 1);
    EXPECT_EQ(后端记录.请求.三元组, e.三元组);
    EXPECT_EQ(后端记录.请求.输出路径, e.输出) << e.参数[0];
  }
  EXPECT_EQ(端.出, "");  // not a terminal: no success line
  EXPECT_EQ(端.错, "");
}

TEST_F(驱动, EnvironmentChoosesTheTargetUnlessGiven) {
  ::setenv("TKC_GOOS", "Windows", 1);
  ::setenv("TKC_GOARCH", "AMD64", 1);
  // The variables build on each other: the system and architecture pair works in any case,
  // TKC_TARGET wins while the pair is still set, and --target wins over both.
  EXPECT_EQ(跑({"a.tk"}), 0);
  EXPECT_EQ(后端记录.请求.三元组, "x86_64-windows-gnu");
  ::setenv("TKC_TARGET", "linux/arm64", 1);
  EXPECT_EQ(跑({"a.tk"}), 0);
  EXPECT_EQ(后端记录.arm次, 1);
  EXPECT_EQ(跑({"a.tk", "--target", "linux/amd64"}), 0);
  EXPECT_EQ(后端记录.请求.三元组, "x86_64-linux-gnu");
}

TEST_F(驱动, FlagsLintAndResourcesTravelToTheBackEnd) {
  EXPECT_EQ(跑({"a.tk", "--lint-error", "--lint-ignore", "unreachable,unused-import", "-d", "-o",
                "x", "--sym", "--版本信息", "公司=甲"}),
            0);
  // This is a reference to the global record, so the second run below overwrites what it shows.
  const 编译请求& q = 后端记录.请求;
  EXPECT_EQ(q.源路径, "a.tk");
  EXPECT_TRUE(q.调试 && q.符号);  // -d with -o is a normal compile with the debug flag
  EXPECT_FALSE(q.调试信息 || q.共享库);
  // The lint settings are present only when lint is on, so this must hold before they are read.
  ASSERT_TRUE(q.检查);
  EXPECT_TRUE(q.检查->严格);
  EXPECT_EQ(q.检查->忽略, (std::vector<std::string>{"unreachable", "unused-import"}));
  EXPECT_EQ(q.资源.公司, "甲");

  // Here -d goes with --shared and no -o, and that is still a normal compile.
  EXPECT_EQ(跑({"a.tk", "--lint-ignore", "unreachable", "--debug-info", "-d", "--shared"}), 0);
  EXPECT_FALSE(后端记录.请求.检查);  // an ignore list alone leaves lint off
  EXPECT_TRUE(后端记录.请求.调试 && 后端记录.请求.共享库 && 后端记录.请求.调试信息 &&
              后端记录.请求.符号);
}

TEST_F(驱动, ModesThatNeverReachTheBackEnd) {
  // Each row is a usage error with exit code 2. "prog" has no .tk to strip and "dir/.tk" would
  // lose its whole name, so in both the default output equals the source. The last row shows that
  // a bad target is reported even when interactive mode is asked for.
  struct {
    std::vector<std::string> 参数;
    std::string 错;
  } 例[] = {
      {{"-i", "--lint-ignore", "unreachable"}, "--lint 选项不能与 --交互 同用,请检查源文件\n\n"},
      {{"-i", "--debug-info"}, "--sym/--debug-info 不能与 --交互 同用\n\n"},
      {{"-i", "--shared"}, "--共享库 不能与 --交互 同用\n\n"},
      {{"--sym", "a.tk", "--target", "mingw"}, "--sym/--debug-info 仅支持 Linux ELF64 目标\n\n"},
      {{"prog"}, "tovik: 默认输出路径就是源文件「prog」,编译会覆盖它;请用 -o/--输出 指定输出路径\n\n"},
      {{"dir/.tk"}, "tovik: 默认输出路径就是源文件「dir/.tk」,编译会覆盖它;请用 -o/--输出 指定输出路径\n\n"},
      {{"--target", "linux", "-i"}, "tovik: 未知目标「linux」(支持: linux/amd64 / windows/amd64 / linux/arm64)\n\n"},
  };
  for (const auto& e : 例) {
    端.错.clear();
    EXPECT_EQ(跑(e.参数), 2) << e.参数[0];
    EXPECT_EQ(端.错, e.错);
  }
  EXPECT_EQ(后端记录.x86次 + 后端记录.arm次, 0);
  // Without -o the same source with the Windows suffix is fine, and so is -o.
  EXPECT_EQ(跑({"prog", "--target", "windows"}), 0);
  EXPECT_EQ(后端记录.请求.输出路径, "prog.exe");
  EXPECT_EQ(跑({"prog", "-o", "prog.out"}), 0);
}

TEST_F(驱动, TerminalMessagesAfterACompile) {
  端.终端 = true;
  EXPECT_EQ(跑({"a.tk", "-o", "out"}), 0);
  EXPECT_EQ(端.出, "已生成 out\n");

  后端记录.失败 = "原生后端:坏了";
  端.出.clear();
  EXPECT_EQ(跑({"a.tk", "-o", "out"}), 1);
  EXPECT_EQ(端.错, "a.tk:原生后端:坏了\n\n");  // with -o: no prompt
  EXPECT_EQ(端.读次数, 0);

  端.错.clear();
  // Without -o on a terminal, a failed compile waits for a key so that the message can be read
  // before the window closes.
  EXPECT_EQ(跑({"a.tk"}), 1);
  EXPECT_EQ(端.错, "a.tk:原生后端:坏了\n\n按回车键退出…\n");
  EXPECT_EQ(端.读次数, 1);
  EXPECT_EQ(端.出, "");

  // The read count is not reset, so its staying at 1 shows that nothing waits when there is no
  // terminal.
  端.终端 = false;
  端.错.clear();
  EXPECT_EQ(跑({"a.tk"}), 1);
  EXPECT_EQ(端.错, "a.tk:原生后端:坏了\n\n");
  EXPECT_EQ(端.读次数, 1);
}

TEST_F(驱动, KeepOpenPromptOnlyWithoutArgumentsOnATerminal) {
  端.终端 = true;
  EXPECT_EQ(跑({}), 2);
  EXPECT_TRUE(端.出.starts_with("用法:\n  tovik <源.tk>"));
  EXPECT_EQ(端.错, "按回车键退出…\n");
  EXPECT_EQ(端.读次数, 1);

  // A fresh console clears both texts and the read count, and also turns the terminal flag off
  // again, which the last part relies on.
  端 = {};
  端.终端 = true;
  EXPECT_EQ(跑({"--version"}), 0);
  EXPECT_EQ(端.错, "");
  EXPECT_EQ(端.读次数, 0);

  端 = {};
  EXPECT_EQ(跑({}), 2);
  EXPECT_EQ(端.错, "");
  EXPECT_EQ(端.读次数, 0);
}

TEST_F(驱动, AnEscapingErrorIsReportedWithExitCodeOne) {
  // Writing the usage text throws something other than a compile error, so the driver's outermost
  // handler has to catch it.
  struct 坏控制台 : 假控制台 {
    void 写出(std::string_view) override { throw std::runtime_error("写不出"); }
  } 坏;
  // With a terminal and no arguments the driver would normally prompt, so the zero reads below
  // mean something.
  坏.终端 = true;
  EXPECT_EQ(启动({"tovik"}, 坏), 1);
  EXPECT_EQ(坏.错, "运行时错误:写不出\n");  // and no prompt
  EXPECT_EQ(坏.读次数, 0);
}
