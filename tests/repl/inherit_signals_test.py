#!/usr/bin/env python3
"""Programs that the compiler starts, other than the interactive session's
own, keep the signal dispositions they inherit.  A script that starts
`tovik -d 程序.tk &` runs it with SIGINT ignored (a shell does so for its
background jobs): the program must start with SIGINT still ignored, and an
interrupt sent to the whole process group (what the terminal's Ctrl-C does)
must leave it running.  Started without the ignoring, the same interrupt ends
it, as before.  (The session program's Ctrl-C is repl.ctrl_c's.)
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

DEADLINE = 120  # seconds for each step, however loaded the machine
# Writes whether SIGINT is ignored (bit 2 of SigIgn's last hex digit) to the
# file 已启动 (a debug run shows the program's output only at its end), then
# waits for a line.
PROGRAM = '''变量 文 = 读文件("/proc/self/status")
循环 行 在 分割(文, "\\n"):
    如果 开头是(行, "SigIgn:"):
        变量 末 = 查找("0123456789abcdef", 子串(行, 长度(行) - 1, 1))
        写文件("已启动", "忽略中断 " + 转字符串((末 & 2) != 0))
打印("收到" + 读入())
'''

failures = []


def check(ok, what, detail=""):
    if not ok:
        failures.append(what)
        print("FAIL %s %s" % (what, detail))


def started(marker, p):
    """What the program wrote to its marker file once it started."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end and p.poll() is None:
        if os.path.exists(marker):
            time.sleep(0.1)
            with open(marker, encoding="utf-8") as f:
                return f.read()
        time.sleep(0.05)
    return ""


def run(tovik, source, ignored):
    """tovik -d in a process group of its own, SIGINT ignored or not: what the
    program wrote once started, then its end after the group's interrupt and
    a line."""
    marker = os.path.join(os.path.dirname(source), "已启动")
    if os.path.exists(marker):
        os.remove(marker)

    def start():
        os.setpgid(0, 0)
        signal.signal(signal.SIGINT, signal.SIG_IGN if ignored else signal.SIG_DFL)
    p = subprocess.Popen([tovik, "-d", source], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, preexec_fn=start, cwd=os.path.dirname(source),
                         env=dict(os.environ, TKC_CACHE_DIR="off"))
    try:
        line = started(marker, p)
        os.killpg(p.pid, signal.SIGINT)
        time.sleep(0.3)
        out, err = p.communicate("还在\n".encode(), timeout=DEADLINE)
        return line, p.returncode, out.decode(errors="replace"), err.decode(errors="replace")
    finally:
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGKILL)
            p.communicate()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="tovik-signals-") as d:
        source = os.path.join(d, "等.tk")
        with open(source, "w", encoding="utf-8") as f:
            f.write(PROGRAM)
        line, code, out, err = run(os.path.abspath(a.tovik), source, True)
        check(line == "忽略中断 真", "ignored: the program starts with SIGINT ignored", repr(line))
        check((code, out) == (0, "收到还在\n"), "ignored: the interrupt leaves it running", repr((code, out, err)))
        line, code, out, err = run(os.path.abspath(a.tovik), source, False)
        check(line == "忽略中断 假", "default: the program starts with the default action", repr(line))
        check(code != 0 and "收到" not in out, "default: the interrupt ends it", repr((code, out, err)))
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
