#!/usr/bin/env python3
"""tovik-path under wine64, against the registry of a private wine prefix.

The prefix is made in a temporary directory (the shared test prefix and the
user's own are untouched), its wineserver is started once and kept running
for every case, and killed on every way out.  Each case sets the value
HKCU\\Environment\\Path with a .reg import, runs the tool, and compares its
exit status, standard output and standard error and the value afterwards
(read back with `reg export`: byte for byte, REG_SZ values by their text).
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
import run_corpus  # noqa: E402  (the runner lookup and wine's noise filter)

# Generous: wine is slow when the machine is busy.
RUN_TIMEOUT = run_corpus.limit(180)
KEY = "HKEY_CURRENT_USER\\Environment"
USAGE = "用法: tovik-path add|remove 目录，或 query\n"
INVALID = "PATH 操作参数无效\n"
SZ, EXPAND = 1, 2
MISSING = None
SAME = "same"  # the value is left as it was


def wide(text):
    return text.encode("utf-16-le") + b"\0\0"


class Wine:
    def __init__(self, tmp):
        self.tmp = tmp
        self.env = dict(os.environ, WINEPREFIX=os.path.join(tmp, "prefix"), WINEDEBUG="-all",
                        LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.env.pop("DISPLAY", None)
        self.server = None
        self.desktop = None

    def start(self):
        # one persistent wineserver for the prefix, started before wineboot makes it
        os.makedirs(self.env["WINEPREFIX"])
        self.server = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
        subprocess.run([self.server, "-p"], env=self.env, check=True, timeout=RUN_TIMEOUT)
        os.environ["WINEPREFIX"] = self.env["WINEPREFIX"]  # run_corpus prepares this prefix
        self.wine = run_corpus.find_runner("wine64", "x86_64-windows-gnu")

    def keep_desktop(self, holder):
        """Keeps wine's desktop process up: without it every broadcast of the
        tool starts one, inside the time the tool holds its mutex."""
        self.desktop = subprocess.Popen([self.wine, holder, "desktop"], env=self.env, cwd=self.tmp,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        line = self.desktop.stdout.readline()
        if line != "桌面 真\n".encode():
            raise RuntimeError("no desktop: %r" % line)

    def stop(self):
        if self.desktop:
            self.desktop.stdin.close()
            try:
                self.desktop.wait(timeout=RUN_TIMEOUT)
            except subprocess.TimeoutExpired:
                pass  # wineserver -k ends it
        if self.server:
            subprocess.run([self.server, "-k"], env=self.env, timeout=RUN_TIMEOUT,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run(self, args, env=None, stdin=subprocess.DEVNULL):
        e = dict(self.env, **(env or {}))
        p = subprocess.run([self.wine] + args, env=e, stdin=stdin, capture_output=True,
                           timeout=RUN_TIMEOUT, cwd=self.tmp)
        return p.returncode, p.stdout.decode("utf-8", "replace"), \
            run_corpus.drop_wine_noise(p.stderr).decode("utf-8", "replace")

    # ---- the value Path, set and read back exactly

    def set_value(self, value):
        if value is MISSING:
            line = '"Path"=-'
        else:
            t, data = value
            if isinstance(data, str):
                data = wide(data)
            items = ["%02x" % b for b in data]
            lines = [",".join(items[i:i + 25]) for i in range(0, len(items), 25)]
            line = '"Path"=' + {SZ: "hex(1)", EXPAND: "hex(2)", 3: "hex", 7: "hex(7)"}[t] + ":" + \
                ",\\\r\n  ".join(lines)
        text = "Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n%s\r\n\r\n" % (KEY, line)
        f = os.path.join(self.tmp, "set.reg")
        with open(f, "wb") as out:
            out.write(b"\xff\xfe" + text.encode("utf-16-le"))
        rc, _, err = self.run(["regedit", "/S", f])
        if rc != 0:
            raise RuntimeError("regedit failed: " + err)

    def value(self):
        """(type, data bytes) of Path, or MISSING."""
        f = os.path.join(self.tmp, "get.reg")
        if os.path.exists(f):
            os.remove(f)
        rc, _, err = self.run(["reg", "export", KEY, f, "/y"])
        if rc != 0:
            raise RuntimeError("reg export failed: " + err)
        with open(f, "rb") as inp:
            text = inp.read().decode("utf-16").replace("\\\r\n  ", "")
        for line in text.split("\r\n"):
            m = re.match(r'^"Path"=(.*)$', line)
            if not m:
                continue
            v = m.group(1)
            if v.startswith('"'):  # REG_SZ written as a string
                s = re.sub(r'\\(.)', r'\1', v[1:-1])
                return SZ, wide(s)
            m = re.match(r'^hex(?:\((\d+)\))?:(.*)$', v)
            t = int(m.group(1) or 3)
            data = bytes(int(x, 16) for x in m.group(2).split(",") if x)
            return t, data
        return MISSING


def short(v):
    r = repr(v)
    return r if len(r) < 300 else r[:140] + " … " + r[-140:]


def expected_value(v):
    if v is MISSING or v is SAME:
        return v
    t, data = v
    return t, wide(data) if isinstance(data, str) else data


# The outcomes: (what, value before, arguments, extra environment, status,
# standard output, standard error, value after).
CASES = [
    ("no arguments", (EXPAND, "C:\\A"), [], None, 2, "", USAGE, SAME),
    ("query, no value", MISSING, ["query"], None, 0, '{"文":"","类型":2,"存在":false}\n', "", MISSING),
    ("add to a missing value", MISSING, ["add", "C:\\Tools"], None, 10, "", "", (EXPAND, "C:\\Tools")),
    ("query a REG_EXPAND_SZ value", (EXPAND, 'C:\\Tools;%USERPROFILE%\\bin;a"b'), ["query"], None, 0,
     '{"文":"C:\\\\Tools;%USERPROFILE%\\\\bin;a\\"b","类型":2,"存在":true}\n', "", SAME),
    ("query an empty REG_SZ value", (SZ, ""), ["query"], None, 0, '{"文":"","类型":1,"存在":true}\n', "", SAME),
    # equivalent forms: case, "/", trailing backslashes, blanks, quotes, an environment reference
    ("add, present in another form", (EXPAND, 'X:\\One;  "c:/TOOLS//"\t;Y'), ["add", "C:\\Tools"], None,
     0, "", "", SAME),
    ("add, present through a reference", (EXPAND, "%PT_HOME%\\bin"), ["add", "c:\\home\\BIN\\"],
     {"PT_HOME": "C:\\Home"}, 0, "", "", SAME),
    ("add stores the argument as typed", (EXPAND, "A;"), ["add", "%PT_X%/bin/"], {"PT_X": "C:\\Tools"},
     10, "", "", (EXPAND, "A;;%PT_X%/bin/")),
    ("add keeps REG_SZ", (SZ, "C:\\A"), ["add", "C:\\Program Files\\X"], None, 10, "", "",
     (SZ, "C:\\A;C:\\Program Files\\X")),
    ("add a relative path", (EXPAND, "C:\\A"), ["add", "bin\\tools"], None, 10, "", "",
     (EXPAND, "C:\\A;bin\\tools")),
    ("add beyond the BMP", (EXPAND, "C:\\A"), ["add", "D:\\工具\\😀"], None, 10, "", "",
     (EXPAND, "C:\\A;D:\\工具\\😀")),
    ("C: does not match C:\\", (EXPAND, "C:\\"), ["add", "C:"], None, 10, "", "", (EXPAND, "C:\\;C:")),
    ("add an empty argument", (EXPAND, "C:\\A"), ["add", ""], None, 20, "",
     "tovik: PATH 目录不能为空或包含分号\n", SAME),
    ("add with a semicolon", (EXPAND, "C:\\A"), ["add", "C:\\B;C:\\C"], None, 20, "",
     "tovik: PATH 目录不能为空或包含分号\n", SAME),
    ("add blanks to a value with an empty entry", (EXPAND, "C:\\A;"), ["add", "  "], None, 0, "", "", SAME),
    ("remove keeps the other entries", (EXPAND, "a;;b;c"), ["remove", "C"], None, 10, "", "",
     (EXPAND, "a;;b")),
    ("remove every matching form", (EXPAND, "C:\\Tools;x;c:/tools/;"), ["remove", "C:\\TOOLS"], None, 10,
     "", "", (EXPAND, "x;")),
    ("remove the only entry", (SZ, "C:\\Tools"), ["remove", "C:\\Tools"], None, 10, "", "", (SZ, "")),
    ("remove, not present", (EXPAND, "C:\\A"), ["remove", "C:\\B"], None, 0, "", "", SAME),
    ("remove, no value", MISSING, ["remove", "C:\\B"], None, 0, "", "", MISSING),
    ("a value of the wrong type", (7, wide("C:\\A") + b"\0\0"), ["add", "C:\\B"], None, 20, "",
     "tovik: 用户 PATH 必须是 REG_SZ 或 REG_EXPAND_SZ\n", SAME),
    ("an odd data length", (EXPAND, b"A\0B"), ["query"], None, 20, "", "tovik: 用户 PATH 数据长度无效\n", SAME),
    ("trailing NUL units all go", (EXPAND, b"A\0\0\0\0\0"), ["query"], None, 0,
     '{"文":"A","类型":2,"存在":true}\n', "", SAME),
    ("data without a terminator", (EXPAND, b"A\0B\0"), ["query"], None, 0,
     '{"文":"AB","类型":2,"存在":true}\n', "", SAME),
    ("an unpaired surrogate", (EXPAND, b"\x3d\xd8A\0\0\0"), ["query"], None, 20, "",
     "tovik: 解码UTF16:孤立的代理项\n", SAME),
    ("value at the length limit", (SZ, "a" * 2097151), ["query"], None, 0,
     '{"文":"%s","类型":1,"存在":true}\n' % ("a" * 2097151), "", SAME),
    ("value beyond the length limit", (SZ, "a" * 2097152), ["query"], None, 20, "",
     "tovik: 用户 PATH 数据长度无效\n", SAME),
]
INVALID_ARGS = [["QUERY"], ["Add", "C:\\X"], ["add"], ["add", "C:\\X", "C:\\Y"], ["query", "C:\\X"]]


class Checker:
    def __init__(self, wine, tool, holder):
        self.wine, self.tool, self.holder = wine, tool, holder
        self.failures = []
        self.known = object()  # the value as last seen, to skip needless imports

    def check(self, what, got, want):
        if got != want:
            self.failures.append("%s:\n  got  %s\n  want %s" % (what, short(got), short(want)))

    def set(self, value):
        value = expected_value(value)
        if self.known != value:
            self.wine.set_value(value)
            self.known = value

    def after(self, what, want):
        got = self.wine.value()
        self.known = got
        self.check(what + " (value)", got, want)

    def outcomes(self):
        for what, before, args, env, status, out, err, after in CASES:
            self.set(before)
            self.check(what, self.wine.run([self.tool] + args, env), (status, out, err))
            if args and args[0] != "query":  # query never writes
                self.after(what, expected_value(before) if after is SAME else expected_value(after))
        self.set((EXPAND, "C:\\A"))
        for args in INVALID_ARGS:
            self.check("invalid %r" % args, self.wine.run([self.tool] + args), (2, "", INVALID))
        self.after("invalid arguments", expected_value((EXPAND, "C:\\A")))

    def holding(self, *how):
        """A holder of the tool's mutex; its standard input ends the hold (see 持锁.tk for the others)."""
        h = subprocess.Popen([self.wine.wine, self.holder] + list(how or ["hold"]), env=self.wine.env,
                             cwd=self.wine.tmp, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        self.check("holder", h.stdout.readline().decode("utf-8", "replace"), "持有 0\n")
        return h

    def release(self, h):
        h.stdin.close()
        h.wait(timeout=RUN_TIMEOUT)

    def concurrent_runs(self):
        """Two runs started while another holds the mutex wait for it, then run
        at once, serialised by it: no update is lost.  The holder lets go once
        both runs have opened the mutex, however long wine takes to start them,
        so both really wait and the 10 s of the later one cover only the
        other's turn."""
        self.set(MISSING)
        dirs = ["C:\\Run%d" % i for i in range(2)]
        results = [None] * len(dirs)

        def one(i):
            results[i] = self.wine.run([self.tool, "add", dirs[i]])

        threads = [threading.Thread(target=one, args=(i,)) for i in range(len(dirs))]
        h = self.holding("queue", str(len(dirs)))
        try:
            for t in threads:
                t.start()
            self.check("holder let go with both runs waiting", h.stdout.readline().decode("utf-8", "replace"),
                       "句柄 %d\n" % (len(dirs) + 1))
        finally:
            self.release(h)
        for t in threads:
            t.join()
        self.check("concurrent adds", results, [(10, "", "")] * len(dirs))
        got = self.wine.value()
        self.known = got
        self.check("concurrent adds (entries)",
                   sorted(got[1][:-2].decode("utf-16-le").split(";")) if got else None, sorted(dirs))

    def held_mutex(self):
        """A run that cannot get the mutex gives up after 10 s without opening the key;
        a mutex abandoned by a run that ended holding it is taken over."""
        self.set((EXPAND, "C:\\A"))
        h = self.holding()
        try:
            start = time.monotonic()
            got = self.wine.run([self.tool, "add", "C:\\B"])
            waited = time.monotonic() - start
            self.check("mutex held elsewhere", got, (20, "", "tovik: 等待 PATH 更新超时\n"))
            if waited < 9.5:
                self.failures.append("mutex held elsewhere: gave up after %.1f s" % waited)
        finally:
            self.release(h)
        self.after("mutex held elsewhere", expected_value((EXPAND, "C:\\A")))
        self.check("abandoning holder", self.wine.run([self.holder, "abandon"])[:2], (0, "持有 0\n"))
        self.check("abandoned mutex", self.wine.run([self.tool, "add", "C:\\B"]), (10, "", ""))
        self.after("abandoned mutex", expected_value((EXPAND, "C:\\A;C:\\B")))


def build(tovik, tmp):
    """The tool as the CMake target tovik-path builds it, the mutex holder beside it."""
    tool = os.path.join(tmp, "tovik-path.exe")
    holder = os.path.join(tmp, "hold.exe")
    subprocess.run([tovik, "tools/安装/环境.tk", "--target", "x86_64-windows-gnu", "--version-info",
                    "说明=tovik 用户 PATH 配置工具;版本=2.66.0.0", "-o", tool],
                   cwd=ROOT, env=dict(os.environ, TKC_TARGET_SINGLE="1"), check=True, timeout=RUN_TIMEOUT)
    subprocess.run([tovik, os.path.join(HERE, "持锁.tk"), "--target", "x86_64-windows-gnu", "-o", holder],
                   check=True, timeout=RUN_TIMEOUT)
    return tool, holder


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    # a signal still runs the clean-up below
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    signal.signal(signal.SIGINT, lambda *_: sys.exit("interrupted"))
    tmp = tempfile.mkdtemp(prefix="tovik-path-")
    wine = Wine(tmp)
    try:
        tool, holder = build(os.path.abspath(a.tovik), tmp)
        wine.start()
        wine.keep_desktop(holder)
        c = Checker(wine, tool, holder)
        c.outcomes()
        c.concurrent_runs()
        c.held_mutex()
    finally:
        wine.stop()
        shutil.rmtree(tmp, ignore_errors=True)
    for f in c.failures:
        print("FAIL " + f)
    if c.failures:
        return 1
    print("tovik-path: %d outcome cases, concurrent runs and the mutex passed" % (len(CASES) + len(INVALID_ARGS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
