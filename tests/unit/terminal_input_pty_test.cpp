// Console input on a pseudo-terminal: raw mode on and off, keys in raw mode
// (no echo, Ctrl-C as a byte, escape sequences and UTF-8 in one read), and
// a cooked line read once the saved settings are back.  python3's pty module
// drives the program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "backend/x86/compile_entry.h"
#include "image_test_util.h"
#include "pty_run_util.h"

namespace {

// The prompts and the bytes typed at them (for 终端测试::终端问答).
constexpr const char* 问答 = R"([["keys>", ["\u001b[A\u001b[3~\u0003\u00e4\u00b8\u00ad\u001b"], 0.1], ["line>", ["hi there\n"], 0.1]])";

constexpr const char* 程序 = R"(打印(终端原始模式(真), 终端原始模式(真))
输出("keys>")
循环 i 从 1 到 5:
    打印(读键())
打印(终端原始模式(假), 终端原始模式(假))
输出("line>")
打印(`[${读入()}]`, 输入结束())
)";

}  // namespace

TEST(TerminalInput, RawKeysAndACookedLineOnAPty) {
  if (!映像测试::有程序("python3")) GTEST_SKIP() << "python3 is not installed";
  映像测试::临时目录 d;
  std::ofstream(d / "drive.py") << 终端测试::终端问答;
  std::ofstream(d / "k.tk") << 程序;
  x86::编译({d / "k.tk", d / "k", "x86_64-linux-gnu"});
  const std::string 出 = 映像测试::运行("python3 '" + (d / "drive.py") + "' 0 '" + 问答 + "' '" + (d / "k") + "'").输出;
  // Raw mode: the keys are not echoed; the cooked line is, before its answer.
  EXPECT_EQ(出, "0\n真 真\nkeys>1114113\n1114119\n3\n20013\n27\n真 真\nline>hi there\n[hi there] 假\n");
}
