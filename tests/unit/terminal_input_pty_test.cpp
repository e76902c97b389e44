// Console input on a pseudo-terminal: raw mode on and off, keys in raw mode
// (no echo, Ctrl-C as a byte, escape sequences and UTF-8 in one read), and
// a cooked line read once the saved settings are back.  python3's pty module
// drives the program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "backend/x86/compile_entry.h"
#include "image_test_util.h"

namespace {

// Starts the program on a terminal, answers each prompt it writes with the
// bytes given, and prints everything the program wrote, CRs taken out.
constexpr const char* 驱动 = R"(
import os, pty, select, subprocess, sys, time
m, s = pty.openpty()
p = subprocess.Popen(sys.argv[1:], stdin=s, stdout=s, stderr=s)
os.close(s)
答 = [(b"keys>", b"\x1b[A\x1b[3~\x03\xe4\xb8\xad\x1b"), (b"line>", b"hi there\n")]
out = b""
t0 = time.time()
while time.time() - t0 < 20:
    r, _, _ = select.select([m], [], [], 0.2)
    if r:
        try:
            d = os.read(m, 4096)
        except OSError:
            break
        if not d:
            break
        out += d
    if 答 and 答[0][0] in out:
        time.sleep(0.1)
        os.write(m, 答.pop(0)[1])
p.wait()
sys.stdout.buffer.write(b"%d\n" % p.returncode + out.replace(b"\r", b""))
)";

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
  std::ofstream(d / "drive.py") << 驱动;
  std::ofstream(d / "k.tk") << 程序;
  x86::编译({d / "k.tk", d / "k", "x86_64-linux-gnu"});
  const std::string 出 = 映像测试::运行("python3 '" + (d / "drive.py") + "' '" + (d / "k") + "'").输出;
  // Raw mode: the keys are not echoed; the cooked line is, before its answer.
  EXPECT_EQ(出, "0\n真 真\nkeys>1114113\n1114119\n3\n20013\n27\n真 真\nline>hi there\n[hi there] 假\n");
}
