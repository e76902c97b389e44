// The 终端 library module on a pseudo-terminal that is the program's
// controlling terminal: raw mode through the module (keys not echoed, Ctrl-C
// read as a byte instead of raising SIGINT, a lone Esc after its 40 ms wait,
// escape sequences and UTF-8), then a cooked line read while the interrupt
// signal is ignored, so the Ctrl-C typed before it does not end the program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "backend/x86/compile_entry.h"
#include "image_test_util.h"
#include "pty_run_util.h"

namespace {

// The prompts and the bytes typed at them (for 终端测试::终端问答).
constexpr const char* 问答 = R"([["keys>", ["\u001b[A", "\u001b", "x\u001bOH", "\u0003", "\u00e4\u00b8\u00ad\u001b[3~"], 0.3], ["line>", ["\u0003", "hi there\n"], 0.3]])";

constexpr const char* 程序 = R"(@引入 终端
打印(终端.是终端(), 终端.原始模式(真), 终端.原始模式(真))
终端.提示("keys>")
循环 i 从 1 到 7:
    打印(终端.读键())
打印(终端.原始模式(假), 终端.原始模式(假), 终端.忽略中断(真))
终端.输出("line>")
打印(`[${终端.读入()}]`, 终端.输入结束())
)";

}  // namespace

TEST(TerminalModule, RawKeysAndAnInterruptIgnoredLineOnAControllingPty) {
  if (!映像测试::有程序("python3")) GTEST_SKIP() << "python3 is not installed";
  映像测试::临时目录 d;
  std::ofstream(d / "drive.py") << 终端测试::终端问答;
  std::ofstream(d / "k.tk") << 程序;
  x86::编译({d / "k.tk", d / "k", "x86_64-linux-gnu"});
  const std::string 出 = 映像测试::运行("python3 '" + (d / "drive.py") + "' 1 '" + 问答 + "' '" + (d / "k") + "'").输出;
  // Up, lone Esc, x, Home, Ctrl-C, 中, Delete; the cooked line echoes the
  // Ctrl-C as ^C, and the line discipline drops nothing typed after it.
  EXPECT_EQ(出, "0\n真 真 真\nkeys>1114113\n27\n120\n1114117\n3\n20013\n1114119\n真 真 假\n"
                "line>^Chi there\n[hi there] 假\n");
}
