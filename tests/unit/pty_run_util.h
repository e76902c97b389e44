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

}  // namespace 终端测试
