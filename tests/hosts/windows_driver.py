#!/usr/bin/env python3
"""The compiler on a Windows host (tovik-windows-x86_64.exe under wine64, in a
private wine prefix): driver behaviour that matches the Linux-hosted compiler,
the debug run through cmd.exe, UTF-16 arguments with Chinese text and blanks,
the parse cache under LOCALAPPDATA and its refusals, the install layout beside
and above the executable, the interactive session fed through a pipe, a
path longer than MAX_PATH and outputs (leftovers of killed compiles; an
output written in place on a full disk keeps the old program).  Exits 77
(skipped) when the Windows build is missing.
"""
import argparse
import concurrent.futures
import os
import re
import select
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import run_corpus  # noqa: E402

NAME = "tovik-windows-x86_64"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
failures = []
passed = 0


def wineserver(wine):
    """The wine server beside the loader (Debian keeps both in /usr/lib/wine)."""
    beside = os.path.join(os.path.dirname(os.path.realpath(wine)), "wineserver")
    return beside if os.path.exists(beside) else (shutil.which("wineserver") or "/usr/lib/wine/wineserver")


def check(label, ok, detail=""):
    global passed
    if ok:
        passed += 1
    else:
        failures.append(label)
        print("FAIL %s %s" % (label, detail))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class Wine:
    def __init__(self, wine, exe, prefix):
        self.wine, self.exe, self.prefix = wine, exe, prefix
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
        for k in ("TKC_CACHE_DIR", "TKC_TARGET", "TKC_GOOS", "TKC_GOARCH"):
            self.env.pop(k, None)
        self.env["TKC_REPL_HISTORY"] = os.path.join(os.path.dirname(prefix), "历史-其他")
        subprocess.run([wine, "wineboot", "--init"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        out = self.run(["cmd", "/c", "echo %LOCALAPPDATA%"], exe=False).stdout.decode().strip()
        self.local_win = out
        self.local = subprocess.run([wine, "winepath", "-u", out], env=self.env, capture_output=True,
                                    text=True).stdout.strip().rstrip("/")

    def run(self, args, cwd=None, stdin=b"", env=None, exe=True):
        cmd = [self.wine] + ([exe if isinstance(exe, str) else self.exe] if exe else []) + args
        p = subprocess.run(cmd, cwd=cwd, input=stdin, capture_output=True, env=dict(self.env, **(env or {})),
                           timeout=300)
        p.stderr = run_corpus.drop_wine_noise(p.stderr)
        return p


def console(w, args, steps, timeout=30, env=None):
    """Runs the Windows compiler on a pseudo-terminal (script(1)); for each
    step waits until the output holds its text, then types its keys.  Returns
    the exit code and everything the terminal showed."""
    cmd = " ".join(shlex.quote(x) for x in [w.wine, w.exe] + args)
    p = subprocess.Popen(["script", "-qec", cmd, "/dev/null"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, env=dict(w.env, TKC_CACHE_DIR="off", **(env or {})))
    out = b""
    end = time.monotonic() + timeout
    try:
        for text, keys in steps:
            while text.encode() not in out and time.monotonic() < end:
                r, _, _ = select.select([p.stdout], [], [], 0.5)
                if r:
                    chunk = os.read(p.stdout.fileno(), 65536)
                    if not chunk:
                        break
                    out += chunk
            time.sleep(0.5)  # the console drops keys typed before its read begins
            p.stdin.write(keys.encode())
            p.stdin.flush()
        rest, _ = p.communicate(timeout=max(1, end - time.monotonic()))
        out += rest
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
        return "timeout", out
    return p.returncode, out


def linux(tovik, args, cwd, stdin=b"", env=None):
    e = dict(os.environ, **(env or {}))
    e.pop("TKC_CACHE_DIR", None)
    e["TKC_CACHE_DIR"] = "off"
    return subprocess.run([tovik] + args, cwd=cwd, input=stdin, capture_output=True, env=e, timeout=300)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--win", required=True)
    ap.add_argument("--inner-full", help=argparse.SUPPRESS)
    ap.add_argument("--wine", help=argparse.SUPPRESS)
    a = ap.parse_args()
    if a.inner_full:
        return inner_full(a)
    if not os.path.exists(a.win):
        print("skipped: %s has not been built" % a.win)
        return 77
    wine_bin = run_corpus.find_runner("wine64", "x86_64-windows-gnu")
    tmp = tempfile.mkdtemp(prefix="tovik-windrv-")
    try:
        # The Linux-hosted compiler under the same program name, so that every
        # text that shows the name (usage columns included) can be compared.
        tovik = os.path.join(tmp, NAME)
        os.symlink(os.path.abspath(a.tovik), tovik)
        w = Wine(wine_bin, os.path.abspath(a.win), os.path.join(tmp, "prefix"))
        run_cases(w, tovik, tmp)
    finally:
        subprocess.run([wineserver(wine_bin), "-k"],
                       env=dict(os.environ, WINEPREFIX=os.path.join(tmp, "prefix")),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d passed, %d failed" % (passed, len(failures)))
    return 1 if failures else 0


def run_cases(w, tovik, tmp):
    src = os.path.join(tmp, "src")
    write(os.path.join(src, "你好.tk"), '函数 main():\n    打印("你好,世界")\n')
    write(os.path.join(src, "警告.tk"), '函数 main():\n    变量 没用 = 1\n    打印("好")\n')
    write(os.path.join(src, "文档.tk"), '/** 把两个数相加。 */\n函数 加(a, b):\n    返回 a + b\n')
    os.makedirs(os.path.join(src, "页"))
    os.makedirs(os.path.join(src, "页.tk"))  # a directory where a source is named
    write(os.path.join(src, "坏.tk"), '函数 main():\n    打印("缺括号"\n')
    write(os.path.join(src, "三.tk"), '函数 main():\n    输出("甲\\r\\n乙\\n丙")\n    返回 3\n')
    write(os.path.join(src, "负.tk"), '函数 main():\n    返回 -1\n')
    write(os.path.join(src, "目录 一", "程 序.tk"), '函数 main():\n    打印("路径里有中文和空格")\n    返回 5\n')
    write(os.path.join(src, "目录 一", "错 误.tk"), '函数 main():\n    打印(未定义的名字)\n')

    # 1. The same texts and exit codes as the Linux-hosted compiler (with its
    # program name): immediate options, usage errors, lint, compile errors
    # rendered with a Chinese path holding a blank, a missing file.
    same = [[], ["--targets"], ["--help"], ["-o"], ["你好.tk", "--忽略"], ["--lint", "警告.tk", "-o", "警告.out"],
            ["坏.tk"], ["没有这个文件.tk"], ["目录 一/错 误.tk"], ["--target", "riscv/none", "你好.tk"],
            ["文档", "文档.tk", "-o", "页/文档.html"], ["文档", "没有这个文件.tk"],
            ["你好.tk", "--target", "x86_64-linux-gnu", "-o", "没有的目录/你好"], ["页.tk"]]

    def both(args):
        return linux(tovik, args, src), w.run(args, cwd=src, env={"TKC_CACHE_DIR": "off"})

    with concurrent.futures.ThreadPoolExecutor(6) as pool:
        for args, (l, x) in zip(same, pool.map(both, same)):
            xo, xe = x.stdout, x.stderr
            check("same as Linux: %s" % " ".join(args) or "(none)",
                  (l.returncode, l.stdout, l.stderr) == (x.returncode, xo, xe),
                  "\n  linux:   %r %r %r\n  windows: %r %r %r" % (l.returncode, l.stdout[:200], l.stderr[:200],
                                                                   x.returncode, xo[:200], xe[:200]))

    page = os.path.join(src, "页", "文档.html")
    check("documentation page written", os.path.exists(page) and "把两个数相加".encode() in open(page, "rb").read())

    # 2. The debug run through cmd.exe: output captured with CR LF read as LF,
    # nothing added, the program's exit code; -1 is 4294967295 as cmd.exe
    # reads it back signed; a cross target is refused with exit code 2.
    p = w.run(["-d", "三.tk"], cwd=src, env={"TKC_CACHE_DIR": "off"})
    check("debug run: output and exit code", (p.returncode, p.stdout) == (3, "甲\n乙\n丙".encode()),
          repr((p.returncode, p.stdout, p.stderr)))
    p = w.run(["cmd", "/c", "%s -d 负.tk & echo rc=%%errorlevel%%" % w.exe.replace("/", "\\")], cwd=src,
              env={"TKC_CACHE_DIR": "off"}, exe=False)
    check("debug run: exit code -1", b"rc=-1" in p.stdout, repr(p.stdout))
    # The session directory below a LOCALAPPDATA with blanks and brackets
    # (set inside cmd.exe: wine sets the variable itself), removed afterwards.
    base = os.path.join(w.local, "a b (1)")
    os.makedirs(base)
    p = w.run(["cmd", "/c", 'set "LOCALAPPDATA=%s\\a b (1)"& %s -d 你好.tk' % (w.local_win, w.exe.replace("/", "\\"))],
              cwd=src, env={"TKC_CACHE_DIR": "off"}, exe=False)
    check("debug run: session base with blanks and brackets",
          (p.returncode, p.stdout.replace(b"\r", b"")) == (0, "你好,世界\n".encode()) and os.listdir(base) == [],
          repr((p.returncode, p.stdout, p.stderr, os.listdir(base))))
    p = w.run(["-d", "--target", "linux/amd64", "你好.tk"], cwd=src, env={"TKC_CACHE_DIR": "off"})
    check("debug run: host target only",
          (p.returncode, p.stderr) == (2, (NAME + ": 调试运行只支持宿主目标(交叉目标请加 -o 产出二进制)\n\n").encode()),
          repr((p.returncode, p.stderr)))

    # 3. UTF-16 arguments: a source path and an output path with Chinese text
    # and blanks, relative and absolute; the program runs.
    out = os.path.join(src, "目录 一", "输 出.exe")
    p = w.run(["目录 一/程 序.tk", "-o", "目录 一/输 出.exe"], cwd=src, env={"TKC_CACHE_DIR": "off"})
    r = w.run([], exe=out) if p.returncode == 0 and os.path.exists(out) else None
    check("Chinese path with blanks", r is not None and (r.returncode, r.stdout) == (5, "路径里有中文和空格\n".encode()),
          repr((p.returncode, p.stderr, r and r.stdout)))
    p = w.run([os.path.join(src, "目录 一", "程 序.tk"), "-d"], env={"TKC_CACHE_DIR": "off"})
    check("absolute Chinese path, debug run", (p.returncode, p.stdout) == (5, "路径里有中文和空格\n".encode()),
          repr((p.returncode, p.stdout, p.stderr)))

    # 4. A path longer than MAX_PATH (260 characters).
    deep = os.path.join(src, *(["很长的目录名字-%02d" % i for i in range(30)]))
    write(os.path.join(deep, "深.tk"), '函数 main():\n    打印("深处")\n')
    check("long path is long", len(os.path.join(deep, "深.tk")) > 300)
    rel = os.path.relpath(os.path.join(deep, "深.tk"), src)
    p = w.run([rel, "-o", rel[:-3] + ".exe"], cwd=src, env={"TKC_CACHE_DIR": "off"})
    check("source and output longer than MAX_PATH", p.returncode == 0 and os.path.exists(os.path.join(deep, "深.exe")),
          repr((p.returncode, p.stderr)))
    p = w.run([os.path.join(deep, "深.tk"), "-d"], env={"TKC_CACHE_DIR": "off"})
    check("absolute path longer than MAX_PATH, debug run", (p.returncode, p.stdout) == (0, "深处\n".encode()),
          repr((p.returncode, p.stdout, p.stderr)))
    p = w.run([os.path.join(deep, "没有.tk")], env={"TKC_CACHE_DIR": "off"})
    check("missing file longer than MAX_PATH", p.returncode == 1 and "无法读取文件「".encode() in p.stderr
          and "(文件或目录不存在)".encode() in p.stderr, repr((p.returncode, p.stderr)))

    # 5. The parse cache: by default under %LOCALAPPDATA%\tovik\cache; an
    # explicit directory below LOCALAPPDATA is created with its parents;
    # refused (nothing written, the compile still succeeds): outside
    # LOCALAPPDATA, a reparse point, a link on the way leading outside, a piece
    # ending in "." or a blank, the device namespace, a colon after the drive.
    def entries(d):
        return sorted(f for f in os.listdir(d) if f.startswith("p-")) if os.path.isdir(d) else []

    first = os.path.join(src, "一", "缓存.exe")
    os.makedirs(os.path.join(src, "一"))
    os.makedirs(os.path.join(src, "二"))
    p = w.run(["你好.tk", "-o", "一/缓存.exe"], cwd=src)
    default = os.path.join(w.local, "tovik", "cache")
    check("cache: default directory under LOCALAPPDATA", p.returncode == 0 and len(entries(default)) > 0,
          repr((p.returncode, p.stderr, default)))
    p = w.run(["你好.tk", "-o", "二/缓存.exe"], cwd=src)
    with open(first, "rb") as f1, open(os.path.join(src, "二", "缓存.exe"), "rb") as f2:
        check("cache: a hit writes the same bytes", p.returncode == 0 and f1.read() == f2.read())
    check("cache: directory names use forward slashes inside",
          all("\\" not in e and ":" not in e for e in entries(default)))

    lw = w.local_win
    os.makedirs(os.path.join(w.local, "真"), exist_ok=True)
    os.symlink(os.path.join(w.local, "真"), os.path.join(w.local, "链"))
    outside = os.path.join(tmp, "外面")
    os.makedirs(outside)
    os.symlink(outside, os.path.join(w.local, "出口"))
    cases = [
        ("below LOCALAPPDATA, parents missing", lw + "\\甲\\乙 丙\\缓存", os.path.join(w.local, "甲", "乙 丙", "缓存"), True),
        ("outside LOCALAPPDATA", "Z:" + outside.replace("/", "\\") + "\\缓存", os.path.join(outside, "缓存"), False),
        ("a reparse point", lw + "\\链", os.path.join(w.local, "真"), False),
        ("a link on the way leading outside", lw + "\\出口\\缓存", os.path.join(outside, "缓存"), False),
        ("a piece ending in a full stop", lw + "\\点.\\缓存", os.path.join(w.local, "点.", "缓存"), False),
        ("a piece ending in a blank", lw + "\\空 \\缓存", os.path.join(w.local, "空 ", "缓存"), False),
        ("the device namespace", "\\\\?\\" + lw + "\\命名空间", os.path.join(w.local, "命名空间"), False),
        ("a colon after the drive", lw + "\\流:数据", os.path.join(w.local, "流"), False),
        ("switched off", "off", os.path.join(w.local, "off"), False),
    ]
    for label, value, where, accepted in cases:
        p = w.run(["你好.tk", "-o", "缓存.exe"], cwd=src, env={"TKC_CACHE_DIR": value})
        got = entries(where)
        check("cache: %s" % label, p.returncode == 0 and bool(got) == accepted and
              (accepted or not os.path.exists(where) or where.endswith("真") or where == outside + "/缓存" and not got),
              repr((p.returncode, p.stderr, where, got)))

    # 6. The install layout: packages found through tovik-install.json beside
    # the executable or one level above it; a manifest that is not valid JSON
    # is passed over silently.
    good = '{"product": "tovik", "schema": 1}\n'
    prog = os.path.join(tmp, "项目", "用包.tk")
    write(prog, '@引入 "工具/工具.tk"\n函数 main():\n    打印(工具.问候("包"))\n')
    lib_prog = os.path.join(tmp, "项目", "用库.tk")
    write(lib_prog, '@引入 错误\n函数 main():\n    打印(错误.标记())\n')
    layouts = [
        ("manifest beside the executable", "", {"": good}, True),
        ("manifest one level above", "bin", {"": good}, True),
        ("invalid JSON beside, valid above", "bin", {"bin": "{\"product\": \"tovik\", ", "": good}, True),
        ("only an invalid manifest", "", {"": "{product: tovik}"}, False),
        ("no manifest", "", {}, False),
    ]
    for n, (label, sub, manifests, found) in enumerate(layouts):
        root = os.path.join(tmp, "装%d" % n)
        write(os.path.join(root, "包", "工具", "工具.tk"), '@公共\n函数 问候(名):\n    返回 "你好," + 名\n')
        for where, text in manifests.items():
            write(os.path.join(root, where, "tovik-install.json"), text)
        exe = os.path.join(root, sub, NAME + ".exe")
        os.makedirs(os.path.dirname(exe), exist_ok=True)
        shutil.copy(w.exe, exe)
        p = w.run([prog, "-d"], exe=exe, cwd=os.path.dirname(prog), env={"TKC_CACHE_DIR": "off"})
        if found:
            # The standard library's texts beside the executable or one level up.
            write(os.path.join(root, "标准库", "开发工具", "错误.tk"), '@公共\n函数 标记():\n    返回 "装在旁边的库"\n')
            q = w.run([lib_prog, "-d"], exe=exe, cwd=os.path.dirname(lib_prog), env={"TKC_CACHE_DIR": "off"})
            check("install layout: standard library, " + label, (q.returncode, q.stdout) == (0, "装在旁边的库\n".encode()),
                  repr((q.returncode, q.stdout, q.stderr)))
            check("install layout: " + label, (p.returncode, p.stdout, p.stderr) == (0, "你好,包\n".encode(), b""),
                  repr((p.returncode, p.stdout, p.stderr)))
        else:
            check("install layout: " + label, p.returncode == 1 and b"tovik-install" not in p.stderr
                  and "工具/工具.tk".encode() in p.stderr, repr((p.returncode, p.stderr)))
        os.remove(exe)

    # The install archive: unpacked, its compiler finds the install root
    # beside itself.
    archive = os.path.join(tmp, "tovik.zip")
    pk = subprocess.run(["bash", os.path.join(REPO, "scripts", "package_windows.sh"), w.exe, archive,
                         os.path.dirname(os.path.realpath(tovik))], capture_output=True)
    unpacked = os.path.join(tmp, "解开")
    if pk.returncode == 0:
        shutil.unpack_archive(archive, unpacked, "zip")
    names = sorted(os.listdir(os.path.join(unpacked, "tovik"))) if os.path.isdir(unpacked) else []
    tool = os.path.exists(os.path.join(REPO, "tools", "安装", "环境.tk"))
    check("package: the archive's files", names == sorted(["tovik-install.json", NAME + ".exe"] +
                                                           (["tovik-path.exe"] if tool else [])),
          repr((pk.returncode, pk.stderr, names)))
    if names:
        write(os.path.join(unpacked, "tovik", "包", "工具", "工具.tk"), '@公共\n函数 问候(名):\n    返回 "你好," + 名\n')
        p = w.run([prog, "-d"], exe=os.path.join(unpacked, "tovik", NAME + ".exe"), env={"TKC_CACHE_DIR": "off"})
        check("package: the unpacked compiler finds its install root", (p.returncode, p.stdout) == (0, "你好,包\n".encode()),
              repr((p.returncode, p.stdout, p.stderr)))

    # 7. On a console (wine gives a pseudo-terminal one): the keep-open prompt
    # when started without arguments, none with one; the line editor of the
    # interactive session, Chinese text typed in included.
    if shutil.which("script"):
        code, out = console(w, [], [("按回车键退出…", "\r")])
        check("console: keep-open prompt without arguments", code == 2 and "用法".encode() in out
              and "按回车键退出…".encode() in out, repr((code, out[-300:])))
        code, out = console(w, ["--targets"], [])
        check("console: no prompt with an argument", code == 0 and "按回车键退出".encode() not in out, repr((code, out[-300:])))
        history = os.path.join(tmp, "历史")
        code, out = console(w, ["--repl"], [(">>> ", '"你好" + "世界"\r'), ("你好世界", ":退出\r")],
                            env={"TKC_REPL_HISTORY": history})
        check("console: line editor with Chinese input", code == 0 and "\n你好世界".encode() in out.replace(b"\r", b"")
              .replace(b"\x1b[?25l", b"").replace(b"\x1b[?25h", b""), repr((code, out[-400:])))
        check("console: history file", os.path.exists(history) and
              open(history, "rb").read() == '"你好" + "世界"\n:退出\n'.encode())

    # 8. The interactive session fed through a pipe: the same as on Linux.
    lines = '变量 名 = "世界"\n打印("你好," + 名)\n1 + \n2\n未定义的名字\n40 + 2\n:退出\n'.encode()
    l = linux(tovik, ["--repl"], src, stdin=lines)
    x = w.run(["--repl"], cwd=src, stdin=lines, env={"TKC_CACHE_DIR": "off"})
    # The messages name the session source inside the private directory.
    def session(err):
        return re.sub(rb"[^\n]*tkc-repl-[0-9a-f]{32}/", b"<session>/", err)
    le, xe = session(l.stderr), session(x.stderr)
    check("interactive session through a pipe", (l.returncode, l.stdout, le) == (x.returncode, x.stdout, xe),
          "\n  linux:   %r\n  windows: %r" % ((l.returncode, l.stdout, le), (x.returncode, x.stdout, xe)))

    # 9. Outputs are written beside the target and renamed over it: an
    # existing larger file and a fresh name get the same bytes, the page too;
    # a directory is refused; nothing is left beside them.
    outs = {}
    for sub in ("新", "旧"):
        os.makedirs(os.path.join(src, "出", sub))
    with open(os.path.join(src, "出", "旧", "你好.exe"), "wb") as f:
        f.write(b"\xcc" * (1 << 20))
    write(os.path.join(src, "出", "旧", "页.html"), "旧" * 100000)
    for sub in ("新", "旧"):
        p = w.run(["你好.tk", "-o", "出/%s/你好.exe" % sub], cwd=src, env={"TKC_CACHE_DIR": "off"})
        q = w.run(["文档", "文档.tk", "-o", "出/%s/页.html" % sub], cwd=src, env={"TKC_CACHE_DIR": "off"})
        d = os.path.join(src, "出", sub)
        outs[sub] = (p.returncode, q.returncode, read_bytes(os.path.join(d, "你好.exe")),
                     re.sub(rb"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", b"", read_bytes(os.path.join(d, "页.html"))),
                     sorted(os.listdir(d)))
    check("outputs: an existing file is replaced whole", outs["新"] == outs["旧"] and outs["新"][:2] == (0, 0),
          repr({k: (v[0], v[1], len(v[2]), len(v[3]), v[4]) for k, v in outs.items()}))
    os.makedirs(os.path.join(src, "出", "目录.exe"))
    p = w.run(["你好.tk", "-o", "出/目录.exe"], cwd=src, env={"TKC_CACHE_DIR": "off"})
    check("outputs: a directory is refused", p.returncode == 1 and "无法写入文件「出/目录.exe」(".encode() in p.stderr
          and sorted(os.listdir(os.path.join(src, "出"))) == ["新", "旧", "目录.exe"]
          and os.listdir(os.path.join(src, "出", "目录.exe")) == [], repr((p.returncode, p.stderr)))


    # 10. What killed compiles left beside an output goes at the next compile
    # into that folder: a gone process's file, and one of a compile killed
    # while writing (wine may give the next process the same id); the file of
    # a process that still runs stays, and so do names of another kind.
    d = os.path.join(src, "出", "遗留")
    os.makedirs(d)
    pid_exe = os.path.join(tmp, "进程号.exe")
    write(os.path.join(src, "进程号.tk"), PID_PROGRAM)
    p = linux(tovik, ["--target", "x86_64-windows-gnu", "进程号.tk", "-o", pid_exe], src)
    check("leftovers: the pid program", p.returncode == 0, p.stderr.decode(errors="replace"))
    live = subprocess.Popen([w.wine, pid_exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, env=w.env)
    try:
        pid = live.stdout.readline().decode().strip()
        kept = [".tovik-%s-XYZ789.tmp" % pid, ".tovik-abc123.tmp", ".tovik-12x-abc123.tmp"]
        for f in kept + [".tovik-2147483644-abc123.tmp"]:
            write(os.path.join(d, f), "残留")
        p = w.run(["你好.tk", "-o", "出/遗留/你好.exe"], cwd=src, env={"TKC_CACHE_DIR": "off"})
        left = sorted(f for f in os.listdir(d) if f.startswith(".tovik-"))
        check("leftovers: only the gone process's file is removed", p.returncode == 0 and left == sorted(kept),
              repr((p.returncode, pid, left)))
    finally:
        live.communicate(b"\n", timeout=60)
    for f in kept:
        os.remove(os.path.join(d, f))
    # A compile killed once its new file is there, then one more compile.
    write(os.path.join(src, "大.tk"), "".join("函数 f%d(x):\n    返回 x + %d\n" % (i, i) for i in range(3000)) +
          "函数 main():\n    打印(f1(1))\n")
    caught = 0
    for _ in range(10):
        k = subprocess.Popen([w.wine, w.exe, "大.tk", "-o", "出/遗留/大.exe"], cwd=src, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, env=dict(w.env, TKC_CACHE_DIR="off"))
        while k.poll() is None and not any(f.startswith(".tovik-") for f in os.listdir(d)):
            time.sleep(0.001)
        k.kill()
        k.wait()
        if any(f.startswith(".tovik-") for f in os.listdir(d)):
            caught += 1
            break
    if caught:
        p = w.run(["你好.tk", "-o", "出/遗留/你好.exe"], cwd=src, env={"TKC_CACHE_DIR": "off"})
        left = sorted(f for f in os.listdir(d) if f.startswith(".tovik-"))
        check("leftovers: a killed compile's file goes at the next compile", p.returncode == 0 and left == [],
              repr((p.returncode, left)))
    else:
        print("note: no compile was killed while writing in 10 tries; that case is left out")

    # 11. An output written in place (into a folder that takes no new file,
    # here an immutable one) on a full disk fails with the old program whole;
    # with room the new one is written.  A small tmpfs in a mount namespace of
    # its own, where a wine server of its own must run (the server opens the
    # files): the one outside is stopped first.
    if os.geteuid() != 0:
        print("note: not root, so no mount namespace with a tmpfs for wine: the full-disk case is left out")
        return
    work = os.path.join(tmp, "满盘")
    os.makedirs(work)
    write(os.path.join(work, "旧.tk"), '打印("旧的好程序")\n')
    write(os.path.join(work, "新.tk"), '打印("新程序")\n函数 长():\n    返回 "%s"\n' % ("长" * 20000))
    subprocess.run([wineserver(w.wine), "-k"], env=w.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p = subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable, os.path.abspath(__file__),
                        "--tovik", tovik, "--win", w.exe, "--wine", w.wine, "--inner-full", work],
                       env=w.env, capture_output=True, timeout=600)
    out = p.stdout.decode(errors="replace")
    if p.returncode == 77:
        print("note: " + out.strip())
    else:
        check("outputs: written in place on a full disk, the old program stays", p.returncode == 0, out)


def inner_full(a):
    """Inside a mount namespace of its own, as root: the full-disk case of an
    output written in place, on a 2 MB tmpfs."""
    work = a.inner_full
    full = os.path.join(work, "满")
    d = os.path.join(full, "目录")
    os.makedirs(full)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", full], check=True)
    os.makedirs(d)
    out = "满/目录/程序.exe"
    env = dict(os.environ, TKC_CACHE_DIR="off")
    try:
        linux(a.tovik, ["--target", "x86_64-windows-gnu", "旧.tk", "-o", out], work)
        before = read_bytes(os.path.join(work, out))
        if subprocess.run(["chattr", "+i", d], capture_output=True).returncode != 0:
            print("skipped: this tmpfs takes no immutable flag, so no folder refuses a new file")
            return 77
        try:
            def run(args):
                return subprocess.run([a.wine] + args, cwd=work, env=env, capture_output=True, timeout=300)

            st = os.statvfs(full)
            with open(os.path.join(full, "填充"), "wb") as f:
                f.write(b"\0" * max(0, st.f_bavail * st.f_frsize - 4096))
            p = run([a.win, "新.tk", "-o", out])
            err = run_corpus.drop_wine_noise(p.stderr).decode(errors="replace")
            r = run([os.path.join(work, out)])
            results = [("the message", p.returncode == 1 and "无法写入文件「%s」(磁盘空间不足)" % out in err, err),
                       ("the old program is whole", read_bytes(os.path.join(work, out)) == before, ""),
                       ("it still runs", (r.returncode, r.stdout) == (0, "旧的好程序\n".encode()), repr(r.stdout))]
            os.remove(os.path.join(full, "填充"))
            p = run([a.win, "新.tk", "-o", out])
            r = run([os.path.join(work, out)])
            results.append(("with room the new program", (p.returncode, r.returncode, r.stdout) ==
                            (0, 0, "新程序\n".encode()), repr((p.returncode, p.stderr, r.stdout))))
        finally:
            subprocess.run(["chattr", "-i", d])
            subprocess.run([wineserver(a.wine), "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        bad = [(what, detail) for what, ok, detail in results if not ok]
        for what, detail in bad:
            print("FAIL %s %s" % (what, detail))
        return 1 if bad else 0
    finally:
        subprocess.run(["umount", "-l", full])


# Prints its own Windows process id, then waits for a line.
PID_PROGRAM = '''函数 C串(s):
    变量 b = 字节数组(s)
    变量 p = 原分配(长度(b) + 1)
    变量 i = 0
    当 i < 长度(b):
        原写8(p, i, b[i])
        i += 1
    原写8(p, 长度(b), 0)
    返回 p

函数 main():
    变量 f = 原DLL函数(C串("kernel32.dll"), C串("GetCurrentProcessId"))
    打印(原调用指针(f, []) & 0xFFFFFFFF)
    读入()
'''


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


if __name__ == "__main__":
    sys.exit(main())
