#!/usr/bin/env python3
"""Ctrl-C in the interactive session: tovik --repl on a pseudo-terminal runs
an input that never ends; the byte 0x03 typed while it runs makes the
terminal interrupt the session program, and the session reports the failed
run, drops that input and runs the next one at once.

The session runs its program directly, so a session on another target runs
only where the system starts that target's programs itself (binfmt_misc);
such a target is skipped otherwise, with the reason.  With --win the same
session runs in the compiler built for Windows, under wine64 on the
pseudo-terminal (wine's console then sends Ctrl-C to its processes).
"""
import argparse
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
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

    def text(self):
        """What the terminal showed, as the waits compare it."""
        return self.seen

    def wait_for(self, text, seconds=DEADLINE):
        """Reads until text appears after the last text waited for; returns
        what came before it."""
        want = text.encode() if isinstance(text, str) else text
        end = time.monotonic() + seconds
        while want not in self.text()[self.mark:] and time.monotonic() < end:
            r, _, _ = select.select([self.fd], [], [], 0.5)
            if r:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    break
                self.seen += chunk
        seen = self.text()
        at = seen.find(want, self.mark)
        if at < 0:
            return None
        before = seen[self.mark:at]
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
                if any(re.split(rb"[/\\\\]", x)[-1] == name.encode() for x in args):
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


class WineTerminal(Terminal):
    """The Windows-hosted compiler's session under wine64: wine's console
    redraws the output, so texts are compared without escape sequences and
    carriage returns, and the session program is found by its prefix."""

    def __init__(self, argv, env):
        super().__init__(argv, env)
        self.prefix = ("WINEPREFIX=" + env["WINEPREFIX"]).encode()

    def settle(self):
        """Waits until wine's console has taken the terminal (echo off):
        keys typed before that are echoed and read by the line discipline."""
        end = time.monotonic() + DEADLINE
        while termios.tcgetattr(self.fd)[3] & termios.ECHO and time.monotonic() < end:
            time.sleep(0.05)
        return not termios.tcgetattr(self.fd)[3] & termios.ECHO

    def text(self):
        return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\r", b"", self.seen)

    def children(self):
        """The session's programs: wine starts them beside the session, not
        below it, so they are found by the prefix and their name."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == self.pid:
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as f:
                    ours = self.prefix in f.read().split(b"\0")
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    ours = ours and "会话.bin".encode() in f.read()
            except OSError:
                continue
            if ours:
                found.append(int(entry))
        return found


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


def session(tovik, target, tmp, wine=None):
    label = "session on " + target + (" (compiler for Windows, under wine)" if wine else "")
    env = {k: v for k, v in os.environ.items() if not k.startswith("TKC_")}
    env.update(TMPDIR=tmp, TKC_CACHE_DIR="off", TKC_REPL_HISTORY=os.path.join(tmp, "历史"), TERM="xterm")
    if wine:
        env.update(WINEDEBUG="-all", LANG="C.UTF-8",
                   WINEPREFIX=os.environ.get("WINEPREFIX") or os.path.join(tmp, "wineprefix"))
        prompt, line_end = "\n>>> ", ""  # a fresh prompt follows a line end, a redraw a return
        t = WineTerminal([wine, tovik, "--repl"], env)
    else:
        prompt, line_end = PROMPT, "\r\n"
        t = Terminal([tovik, "--repl", "--target", target], env)
    try:
        check(t.wait_for(prompt) is not None and (not wine or t.settle()), label + ": the prompt")
        t.write("当 真:\r")
        # the continuation prompt first: wine's console drops keys typed ahead of it
        check(t.wait_for("...  ") is not None, label + ": the block continues")
        t.write("    休息(50)\r")
        program = t.running_program("会话.bin" + (".exe" if "windows" in target else ""))
        check(program is not None, label + ": the looping input runs", repr(t.seen[-300:]))
        if program is None:
            return
        # Ctrl-C again while the run goes on: a program that wine has not yet
        # attached to its console misses the key, as it would miss a person's
        report, end = None, time.monotonic() + DEADLINE
        while report is None and time.monotonic() < end:
            t.write(b"\x03")
            report = t.wait_for("会话程序以退出码 1 结束", 3)
        check(report is not None and t.wait_for(prompt) is not None,
              label + ": Ctrl-C ends the run with the failed-run report", repr(t.seen[-300:]))
        if report is None:
            return
        t.write("打印(1 + 1)\r")
        check(t.wait_for("\n2" + line_end) is not None and t.wait_for(prompt) is not None,
              label + ": the next input runs", repr(t.seen[-300:]))
        t.write(":会话\r")
        # the listing, then the prompt after it (wine's console may echo the
        # command before the editor's own prompt)
        shown = t.wait_for("\n打印(1 + 1)" + line_end)
        check(shown is not None and "休息".encode() not in shown and t.wait_for(prompt) is not None,
              label + ": the looping input was not kept", repr(t.seen[-300:]))
        t.write(":退出\r")
        check(t.exit_code() == 0, label + ": the session ends normally")
    finally:
        t.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--win", help="the compiler built for Windows, run under wine64")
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
        wine = shutil.which("wine64") or ("/usr/lib/wine/wine64" if os.path.exists("/usr/lib/wine/wine64") else None)
        if not a.win or not os.path.exists(a.win):
            print("skipped: the session of the compiler for Windows (not built)")
        elif not wine:
            print("skipped: the session of the compiler for Windows (no wine64)")
        else:
            session(os.path.abspath(a.win), "x86_64-windows-gnu", tmp, wine)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
