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

namespace {

// Starts the program in a new session with the terminal as its controlling
// terminal, answers each prompt with the chunks given (a pause before each),
// and prints the exit code and everything written, CRs taken out.
constexpr const char* 驱动 = R"(
import fcntl, os, pty, select, subprocess, sys, termios, time
m, s = pty.openpty()
def 控制终端():
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
p = subprocess.Popen(sys.argv[1:], stdin=s, stdout=s, stderr=s, start_new_session=True, preexec_fn=控制终端)
os.close(s)
答 = [(b"keys>", [b"\x1b[A", b"\x1b", b"x\x1bOH", b"\x03", b"\xe4\xb8\xad\x1b[3~"]),
     (b"line>", [b"\x03", b"hi there\n"])]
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
        for 块 in 答.pop(0)[1]:
            time.sleep(0.3)
            os.write(m, 块)
p.wait()
sys.stdout.buffer.write(b"%d\n" % p.returncode + out.replace(b"\r", b""))
)";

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
  std::ofstream(d / "drive.py") << 驱动;
  std::ofstream(d / "k.tk") << 程序;
  x86::编译({d / "k.tk", d / "k", "x86_64-linux-gnu"});
  const std::string 出 = 映像测试::运行("python3 '" + (d / "drive.py") + "' '" + (d / "k") + "'").输出;
  // Up, lone Esc, x, Home, Ctrl-C, 中, Delete; the cooked line echoes the
  // Ctrl-C as ^C, and the line discipline drops nothing typed after it.
  EXPECT_EQ(出, "0\n真 真 真\nkeys>1114113\n27\n120\n1114117\n3\n20013\n1114119\n真 真 假\n"
                "line>^Chi there\n[hi there] 假\n");
}
