#!/usr/bin/env python3
"""Ctrl-C in the interactive session: tovik --repl on a pseudo-terminal runs
an input that never ends; the byte 0x03 typed while it runs makes the
terminal interrupt the session program, and the session reports the failed
run, drops that input and runs the next one at once.

The session runs its program directly, so a session on another target runs
only where the system starts that target's programs itself (binfmt_misc);
such a target is skipped otherwise, with the reason.
"""
import argparse
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DEADLINE = 120  # seconds for each step, however loaded the machine
ESC = "\x1b"
# A fresh prompt on an empty line (the editor redraws it with the text typed
# after it on every key).
PROMPT = ("\r" + ESC + "[1;32m>>> " + ESC + "[0m" + ESC + "[K").encode()

failures = []


def check(ok, what, detail=""):
    if not ok:
        failures.append(what)
        print("FAIL %s %s" % (what, detail))


class Terminal:
    """The compiler's session on the child side of a pseudo-terminal."""

    def __init__(self, argv, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.seen = b""
        self.mark = 0

    def write(self, text):
        os.write(self.fd, text.encode() if isinstance(text, str) else text)

    def wait_for(self, text):
        """Reads until text appears after the last text waited for; returns
        what came before it."""
        want = text.encode() if isinstance(text, str) else text
        end = time.monotonic() + DEADLINE
        while want not in self.seen[self.mark:] and time.monotonic() < end:
            r, _, _ = select.select([self.fd], [], [], 0.5)
            if r:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    break
                self.seen += chunk
        at = self.seen.find(want, self.mark)
        if at < 0:
            return None
        before = self.seen[self.mark:at]
        self.mark = at + len(want)
        return before

    def children(self):
        """The processes whose parent is the session."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry, "rb") as f:
                    stat = f.read()
            except OSError:
                continue
            # the parent is the second field after the parenthesised name
            if int(stat[stat.rfind(b")") + 2:].split()[1]) == self.pid:
                found.append(int(entry))
        return found

    def running_program(self, name):
        """Waits until a child of the session has started the file name (its
        exec done, not just forked); its pid."""
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            for child in self.children():
                try:
                    with open("/proc/%d/cmdline" % child, "rb") as f:
                        args = f.read().split(b"\0")
                except OSError:
                    continue
                if any(os.path.basename(x) == name.encode() for x in args):
                    return child
            time.sleep(0.1)
        return None

    def close(self):
        """Ends the session (and any program it left) by their ids."""
        if self.pid > 0:
            for pid in self.children() + [self.pid]:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            try:
                os.waitpid(self.pid, 0)
            except ChildProcessError:
                pass
        os.close(self.fd)

    def exit_code(self):
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.pid = -1
                return os.waitstatus_to_exitcode(status)
            r, _, _ = select.select([self.fd], [], [], 0.5)
            if r:
                try:
                    self.seen += os.read(self.fd, 65536)
                except OSError:
                    pass
        return None


def runs_directly(tovik, target, tmp):
    """True when a program of the target starts without a runner."""
    exe = os.path.join(tmp, "试-" + target)
    src = os.path.join(tmp, "试.tk")
    with open(src, "w", encoding="utf-8") as f:
        f.write('打印("能")\n')
    if subprocess.run([tovik, "--target", target, src, "-o", exe], capture_output=True).returncode != 0:
        return False
    try:
        return subprocess.run([exe], capture_output=True, timeout=DEADLINE).stdout == "能\n".encode()
    except OSError:
        return False


def session(tovik, target, tmp):
    label = "session on " + target
    env = {k: v for k, v in os.environ.items() if not k.startswith("TKC_")}
    env.update(TMPDIR=tmp, TKC_CACHE_DIR="off", TKC_REPL_HISTORY=os.path.join(tmp, "历史"), TERM="xterm")
    t = Terminal([tovik, "--repl", "--target", target], env)
    try:
        check(t.wait_for(PROMPT) is not None, label + ": the prompt")
        t.write("当 真:\r")
        t.write("    休息(50)\r")
        program = t.running_program("会话.bin" + (".exe" if "windows" in target else ""))
        check(program is not None, label + ": the looping input runs", repr(t.seen[-300:]))
        if program is None:
            return
        t.write(b"\x03")
        report = t.wait_for(PROMPT)
        check(report is not None and "会话程序以退出码 1 结束".encode() in report,
              label + ": Ctrl-C ends the run with the failed-run report", repr(t.seen[-300:]))
        if report is None:
            return
        t.write("打印(1 + 1)\r")
        check(t.wait_for("\n2\r\n") is not None and t.wait_for(PROMPT) is not None,
              label + ": the next input runs", repr(t.seen[-300:]))
        t.write(":会话\r")
        shown = t.wait_for(PROMPT)
        check(shown is not None and "打印(1 + 1)".encode() in shown and "休息".encode() not in shown,
              label + ": the looping input was not kept", repr(shown))
        t.write(":退出\r")
        check(t.exit_code() == 0, label + ": the session ends normally")
    finally:
        t.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    tovik = os.path.abspath(a.tovik)
    tmp = tempfile.mkdtemp(prefix="tovik-ctrl-c-")
    try:
        session(tovik, "x86_64-linux-gnu", tmp)
        for target in ("aarch64-linux-gnu", "x86_64-windows-gnu"):
            if runs_directly(tovik, target, tmp):
                session(tovik, target, tmp)
            else:
                print("skipped: the session on %s (this system does not start its programs directly)" % target)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
