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

namespace {

std::string 找wine() {
  for (const char* p : {"/usr/lib/wine/wine64", "/usr/bin/wine64"})
    if (std::filesystem::exists(p)) return p;
  return "";
}

// Runs the program on a pseudo-terminal; prints the exit code, a line feed
// and the terminal text with wine's cursor sequences taken out (a cursor
// step right stands for blanks) and carriage returns dropped.
constexpr const char* 终端运行 = R"(
import os, pty, re, subprocess, sys
m, s = pty.openpty()
p = subprocess.Popen(sys.argv[1:], stdin=s, stdout=s, stderr=s)
os.close(s)
out = b""
while True:
    try:
        d = os.read(m, 4096)
    except OSError:
        break
    if not d:
        break
    out += d
p.wait()
out = re.sub(rb"\x1b\[(\d+)C", lambda g: b" " * int(g.group(1)), out)
out = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", out).replace(b"\r", b"")
sys.stdout.buffer.write(b"%d\n" % p.returncode + out)
)";

}  // namespace

TEST(X86PEConsole, WritesUTF16AndReportsUncaughtErrors) {
  const std::string wine = 找wine();
  if (wine.empty()) GTEST_SKIP() << "wine64 is not installed";
  映像测试::临时目录 d;
  std::ofstream(d / "c.tk") << "打印(\"你好,控制台\")\n"
                               "打印(1 + 2, 真, \"中文\")\n"
                               "打印错误(\"错误行\")\n"
                               "变量 a = 1\n"
                               "变量 b = 0\n"
                               "打印(a / b)\n";
  std::ofstream(d / "run.py") << 终端运行;
  x86::编译({d / "c.tk", d / "c.exe", "x86_64-windows-gnu"});
  const std::string 环境 = "WINEDEBUG=-all WINEPREFIX='" + (d / "prefix") + "' ";
  // The prefix first, so that its creation messages stay out of the text.
  映像测试::运行(环境 + wine + " wineboot --init >/dev/null 2>&1");
  auto r = 映像测试::运行(环境 + "python3 '" + (d / "run.py") + "' " + wine + " '" + (d / "c.exe") + "'");
  const auto 旁 = std::filesystem::path(wine).parent_path() / "wineserver";
  映像测试::运行(环境 + (std::filesystem::exists(旁) ? 旁.string() : "wineserver") + " -k >/dev/null 2>&1");
  EXPECT_EQ(r.输出, "1\n"
                    "你好,控制台\n"
                    "3 真 中文\n"
                    "错误行\n"
                    "运行时错误(第 6 行):除以零\n"
                    "调用栈(由内向外):\n"
                    "  顶层 [" + (d / "c.tk") + ":6]\n");
}
