// A python3 driver that runs a program on a pseudo-terminal for the tests
// that need a console (wine's cursor sequences are taken out of the text).
#pragma once
#include <filesystem>
#include <string>

namespace 终端测试 {

// wine64's path, or "" when it is not installed.
inline std::string 找wine() {
  for (const char* p : {"/usr/lib/wine/wine64", "/usr/bin/wine64"})
    if (std::filesystem::exists(p)) return p;
  return "";
}

// Runs the program with standard input and error on a pseudo-terminal and
// standard output on it too, or on a pipe ("pipe"); prints the exit code, a
// line feed and the text with wine's terminal sequences and carriage
// returns taken out.
inline constexpr const char* 终端运行 = R"(
import os, pty, re, subprocess, sys
m, s = pty.openpty()
管 = sys.argv[1] == "pipe"
p = subprocess.Popen(sys.argv[2:], stdin=s, stdout=subprocess.PIPE if 管 else s, stderr=s)
os.close(s)
out = b""
if 管:
    out = p.stdout.read()
else:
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

// Starts the program on a pseudo-terminal (as its controlling terminal in a
// new session when argv[1] is "1"), answers each prompt it writes with the
// chunks given in argv[2] (JSON: [[prompt, [chunk, ...], pause seconds], ...],
// texts as Latin-1 so that every byte can be written), and prints the exit
// code, a line feed and everything the program wrote, CRs taken out.
inline constexpr const char* 终端问答 = R"(
import fcntl, json, os, pty, select, subprocess, sys, termios, time
m, s = pty.openpty()
控制 = sys.argv[1] == "1"
答 = [(p.encode("latin-1"), [c.encode("latin-1") for c in cs], t) for p, cs, t in json.loads(sys.argv[2])]
def 控制终端():
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
p = subprocess.Popen(sys.argv[3:], stdin=s, stdout=s, stderr=s, start_new_session=控制,
                     preexec_fn=控制终端 if 控制 else None)
os.close(s)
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
        _, 块们, 停 = 答.pop(0)
        for 块 in 块们:
            time.sleep(停)
            os.write(m, 块)
p.wait()
sys.stdout.buffer.write(b"%d\n" % p.returncode + out.replace(b"\r", b""))
)";

}  // namespace 终端测试
