// A Windows program on a console: wine gives it one when its standard
// streams are a terminal, so the writers take the UTF-16 path
// (GetConsoleMode, MultiByteToWideChar, WriteConsoleW), and the runtime's
// console writer prints the uncaught report the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backend/x86/compile_entry.h"
#include "image_test_util.h"
#include "pty_run_util.h"

TEST(X86PEConsole, WritesUTF16AndReportsUncaughtErrors) {
  const std::string wine = 终端测试::找wine();
  if (wine.empty()) GTEST_SKIP() << "wine64 is not installed";
  映像测试::临时目录 d;
  std::ofstream(d / "c.tk") << "打印(\"你好,控制台\")\n"
                               "打印(1 + 2, 真, \"中文\")\n"
                               "打印错误(\"错误行\")\n"
                               "变量 a = 1\n"
                               "变量 b = 0\n"
                               "打印(a / b)\n";
  std::ofstream(d / "run.py") << 终端测试::终端运行;
  x86::编译({d / "c.tk", d / "c.exe", "x86_64-windows-gnu"});
  映像测试::运行结果 r;
  {
    const 映像测试::wine前缀 前缀(wine, d);
    r = 映像测试::运行(前缀.环境() + "python3 '" + (d / "run.py") + "' pty " + wine + " '" + (d / "c.exe") + "'");
  }
  EXPECT_EQ(r.输出, "1\n"
                    "你好,控制台\n"
                    "3 真 中文\n"
                    "错误行\n"
                    "运行时错误(第 6 行):除以零\n"
                    "调用栈(由内向外):\n"
                    "  顶层 [" + (d / "c.tk") + ":6]\n");
}
