#!/usr/bin/env python3
"""The compiler's outputs (executables, shared libraries, the documentation
page) are written to a new file beside their target and renamed over it once
complete.  With the Linux-hosted compiler, for every target:

- on a full disk (a 1 MB tmpfs mounted inside `unshare -rm`; where user
  namespaces are not available, a file-size limit) the compile fails with the
  writer's message, and the previous output is still there byte for byte
  (and still runs), with nothing left beside it;
- recompiling onto a program that is running with coroutine threads
  succeeds: the running program goes on, the new one runs;
- a fresh target, a larger file that is replaced, a link to a file and a
  pipe get the same bytes, the new files the mode the umask allows; a
  directory is refused and nothing is left behind.
"""
import argparse
import os
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import run_corpus  # noqa: E402

TARGETS = run_corpus.TARGETS
WINDOWS = "x86_64-windows-gnu"
TIMEOUT = 300
UMASK = 0o027

GOOD = '打印("旧的好程序")\n'
NEW = '打印("新程序")\n'
# Text that makes a new output larger than the previous one and the room left
# beside it together, so that it cannot fit even where the previous one was.
LONG = "长" * 20000
# Starts a coroutine (so the program runs worker threads), then waits for a line.
WAITS = ('函数 工(ch):\n    发送(ch, 1)\n\n变量 c = 通道()\n启动 工(c)\n打印(接收(c))\n'
         '变量 行 = 读入()\n打印("收到" + 行)\n')
LIB = '@导出("tk_add", "i64(i64,i64)")\n函数 加(a, b):\n    返回 a + b\n'
DOC = '/** 把两个数相加。 */\n函数 加(a, b):\n    返回 a + b\n'

failures = []


def check(ok, what, detail=""):
    if not ok:
        failures.append(what)
        print("FAIL %s %s" % (what, detail))


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def compiler_env():
    env = dict(os.environ, TKC_CACHE_DIR="off")
    for k in ("TKC_TARGET", "TKC_GOOS", "TKC_GOARCH", "TKC_PERFMAP"):
        env.pop(k, None)
    return env


def compile_(tovik, args, cwd, limit=None):
    """Runs the compiler; with a limit, no file it writes may grow beyond it."""
    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return subprocess.run([tovik] + args, cwd=cwd, env=compiler_env(), capture_output=True, timeout=TIMEOUT,
                          preexec_fn=limited if limit else None)


def run_program(path, target, stdin=b""):
    env = run_corpus.wine_env() if target == WINDOWS else dict(os.environ)
    p = subprocess.run(TARGETS[target]["runner"] + [path], input=stdin, env=env, capture_output=True,
                       timeout=TIMEOUT * TARGETS[target].get("slower", 1))
    return p.returncode, p.stdout, run_corpus.drop_wine_noise(p.stderr)


def suffix(target, library=False):
    if library:
        return ".dll" if target == WINDOWS else ".so"
    return TARGETS[target]["suffix"]


def full_disk_cases(targets):
    """(label, previous source, new source, compiler arguments, output name,
    the message's start, whether the output is a program of the target)."""
    longer = '函数 长():\n    返回 "%s"\n' % LONG
    cases = []
    for t in targets:
        cases.append(("executable for " + t, GOOD, NEW + longer, ["--target", t], "程序" + suffix(t), "无法写入文件", t))
        cases.append(("shared library for " + t, LIB, LIB + longer, ["--共享库", "--target", t],
                      "库" + suffix(t, True), "无法写入文件", None))
    cases.append(("documentation page", DOC, "/** %s */\n%s" % (LONG, DOC), ["文档"], "页.html", "无法追加文件", None))
    return cases


def full_disk(tovik, targets, work, full, on_tmpfs):
    """Runs the full-disk cases in the directory full, which is a small tmpfs
    (filled up before each compile) or, without one, an ordinary directory
    where the compile runs under a file-size limit.  Returns the surviving
    programs copied into work, with their targets."""
    reason = "磁盘空间不足" if on_tmpfs else "错误 27"  # ENOSPC; EFBIG past the limit
    survivors = []
    for n, (label, old, new, args, out, text, target) in enumerate(full_disk_cases(targets)):
        for f in os.listdir(full):
            os.remove(os.path.join(full, f))
        old_src, new_src = os.path.join(work, "旧%d.tk" % n), os.path.join(work, "新%d.tk" % n)
        write(old_src, old)
        write(new_src, new)
        p = compile_(tovik, args + [old_src, "-o", out], full)
        if p.returncode != 0:
            check(False, label + ": the previous output", p.stderr.decode(errors="replace"))
            continue
        before = read(os.path.join(full, out))
        expected = [out]
        if on_tmpfs:
            st = os.statvfs(full)
            with open(os.path.join(full, "填充"), "wb") as f:
                f.write(b"\0" * max(0, st.f_bavail * st.f_frsize - 8192))
            expected.append("填充")
        p = compile_(tovik, args + [new_src, "-o", out], full, limit=None if on_tmpfs else 8192)
        message = "%s「%s」(%s)" % (text, out, reason)
        check(p.returncode == 1 and message in p.stderr.decode(errors="replace"), label + ": the message",
              repr((p.returncode, p.stderr.decode(errors="replace"))))
        check(read(os.path.join(full, out)) == before, label + ": the previous output is unchanged")
        check(sorted(os.listdir(full)) == sorted(expected), label + ": nothing left beside it", repr(os.listdir(full)))
        if target:
            kept = os.path.join(work, "留%d%s" % (n, suffix(target)))
            shutil.copy(os.path.join(full, out), kept)
            survivors.append((label, kept, target))
    return survivors


def inner(a):
    """Inside `unshare -rm`: a 1 MB tmpfs for the full-disk cases."""
    full = os.path.join(a.inner, "满")
    os.makedirs(full)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", full], check=True)
    with open(os.path.join(a.inner, "留下的程序"), "w", encoding="utf-8") as f:
        for label, path, target in full_disk(a.tovik, a.targets.split(","), a.inner, full, True):
            f.write("%s\t%s\t%s\n" % (label, path, target))
    return 1 if failures else 0


def tmpfs_available(tmp):
    probe = os.path.join(tmp, "试")
    os.makedirs(probe)
    try:
        p = subprocess.run(["unshare", "-rm", "mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", probe],
                           capture_output=True, timeout=60)
        return p.returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def check_full_disk(a, targets, tmp):
    work = os.path.join(tmp, "满盘")
    os.makedirs(work)
    if tmpfs_available(tmp):
        p = subprocess.run(["unshare", "-rm", sys.executable, os.path.abspath(__file__), "--tovik", a.tovik,
                            "--targets", ",".join(targets), "--inner", work], timeout=TIMEOUT * 4)
        check(p.returncode == 0, "full disk: the cases on a tmpfs")
        survivors = []
        if os.path.exists(os.path.join(work, "留下的程序")):
            with open(os.path.join(work, "留下的程序"), encoding="utf-8") as f:
                survivors = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    else:
        print("note: no tmpfs in a user namespace here; a file-size limit stands for the full disk")
        full = os.path.join(work, "满")
        os.makedirs(full)
        survivors = full_disk(a.tovik, targets, work, full, False)
    for label, path, target in survivors:
        got = run_program(path, target)
        check(got == (0, "旧的好程序\n".encode(), b""), label + ": the previous program still runs", repr(got))


def read_line(stream, deadline):
    """One line of the pipe, or what came before the deadline."""
    got = b""
    while not got.endswith(b"\n") and time.monotonic() < deadline:
        r, _, _ = select.select([stream], [], [], 0.5)
        if r:
            chunk = os.read(stream.fileno(), 1)
            if not chunk:
                break
            got += chunk
    return got


def check_running(a, target, tmp):
    """Recompiling onto a program that runs worker threads and waits."""
    label = "running program on " + target
    d = os.path.join(tmp, "运行中-" + target)
    os.makedirs(d)
    write(os.path.join(d, "等.tk"), WAITS)
    write(os.path.join(d, "新.tk"), NEW)
    exe = "程序" + suffix(target)
    p = compile_(a.tovik, ["--target", target, "等.tk", "-o", exe], d)
    if p.returncode != 0:
        check(False, label + ": compile", p.stderr.decode(errors="replace"))
        return
    env = run_corpus.wine_env() if target == WINDOWS else dict(os.environ)
    env["TKC_THREADS"] = "4"
    slower = TARGETS[target].get("slower", 1)
    running = subprocess.Popen(TARGETS[target]["runner"] + [os.path.join(d, exe)], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    try:
        first = read_line(running.stdout, time.monotonic() + TIMEOUT * slower)
        check(first == b"1\n", label + ": it started", repr(first))
        p = compile_(a.tovik, ["--target", target, "新.tk", "-o", exe], d)
        check((p.returncode, p.stderr) == (0, b""), label + ": the recompile succeeds",
              repr((p.returncode, p.stderr.decode(errors="replace"))))
        got = run_program(os.path.join(d, exe), target)
        check(got == (0, "新程序\n".encode(), b""), label + ": the new program runs", repr(got))
        out, _ = running.communicate("还在\n".encode(), timeout=TIMEOUT * slower)
        check((running.returncode, out) == (0, "收到还在\n".encode()), label + ": the running program goes on",
              repr((running.returncode, out)))
        check(sorted(os.listdir(d)) == sorted(["等.tk", "新.tk", exe]), label + ": nothing left beside it",
              repr(os.listdir(d)))
    finally:
        if running.poll() is None:
            running.kill()
            running.communicate()


def check_same_bytes(a, target, tmp):
    """Every way onto the target gives the same bytes.  Each goes to its own
    directory under one name, since a Windows image carries its name."""
    label = "outputs for " + target
    d = os.path.join(tmp, "同-" + target)
    ways = {"fresh": "新", "larger": "大", "link": "链"}
    for sub in ways.values():
        os.makedirs(os.path.join(d, sub))
    write(os.path.join(d, "好.tk"), GOOD)
    exe = "程序" + suffix(target)
    larger = os.path.join(d, ways["larger"], exe)
    with open(larger, "wb") as f:
        f.write(b"\xcc" * (1 << 20))
    os.chmod(larger, 0o600)
    write(os.path.join(d, ways["link"], "被链"), "旧")
    os.symlink("被链", os.path.join(d, ways["link"], exe))
    images = {}
    for way, sub in ways.items():
        p = compile_(a.tovik, ["--target", target, "../好.tk", "-o", exe], os.path.join(d, sub))
        check(p.returncode == 0, "%s: compile onto the %s target" % (label, way), p.stderr.decode(errors="replace"))
        images[way] = read(os.path.join(d, sub, exe))
    if target != WINDOWS:  # a Windows name without a suffix gets ".exe"
        p = compile_(a.tovik, ["--target", target, "好.tk", "-o", "/dev/stdout"], d)
        images["pipe"] = p.stdout
    check(len(set(images.values())) == 1 and len(images["fresh"]) > 1000, label + ": the same bytes everywhere",
          repr({k: len(v) for k, v in images.items()}))
    check(os.readlink(os.path.join(d, ways["link"], exe)) == "被链", label + ": the link still points at its file")
    for way in ("fresh", "larger"):
        mode = os.stat(os.path.join(d, ways[way], exe)).st_mode & 0o777
        check(mode == 0o755 & ~UMASK, "%s: mode of the %s target" % (label, way), oct(mode))
    check(run_program(os.path.join(d, ways["fresh"], exe), target) == (0, "旧的好程序\n".encode(), b""),
          label + ": it runs")
    folder = "目录" + suffix(target)
    os.mkdir(os.path.join(d, folder))
    p = compile_(a.tovik, ["--target", target, "好.tk", "-o", folder], d)
    check(p.returncode == 1 and "无法写入文件「%s」(是目录)" % folder in p.stderr.decode(errors="replace"),
          label + ": a directory is refused", repr(p.stderr.decode(errors="replace")))
    left = {sub: sorted(os.listdir(os.path.join(d, sub))) for sub in list(ways.values()) + [folder]}
    check(left == {"新": [exe], "大": [exe], "链": sorted([exe, "被链"]), folder: []} and
          sorted(os.listdir(d)) == sorted(list(ways.values()) + ["好.tk", folder]),
          label + ": nothing left behind", repr(left))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default=",".join(TARGETS))
    ap.add_argument("--inner", help=argparse.SUPPRESS)
    a = ap.parse_args()
    a.tovik = os.path.abspath(a.tovik)
    os.umask(UMASK)
    if a.inner:
        return inner(a)
    targets = a.targets.split(",")
    for t in targets:
        if TARGETS[t]["runner"]:
            TARGETS[t]["runner"] = [run_corpus.find_runner(TARGETS[t]["runner"][0], t)]
    tmp = tempfile.mkdtemp(prefix="tovik-outputs-")
    try:
        check_full_disk(a, targets, tmp)
        for t in targets:
            check_running(a, t, tmp)
            check_same_bytes(a, t, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
