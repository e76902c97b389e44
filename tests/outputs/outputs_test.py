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
  directory is refused and nothing is left behind;
- the new files that killed compiles left (".tovik-<pid>-XXXXXX.tmp") go at
  the next compile into their folder, never one that a compile still holds
  under its lock, also from another pid namespace (a container sharing the
  folder); a compile lists the folder once, however many outputs it writes;
- in a sticky folder, another user's program that everyone may write is
  written in place (one that may not be written fails with "权限不足", one
  without execute bits with "没有执行权限,也无法加上");
- an output written in place waits up to 10 s for the file's lock, saying so
  once on standard error, and is cut to its length, so two compiles at once
  leave one whole program; over a running program it fails with "文件正被执行";
- on a full disk an output written in place (over another user's program in
  a sticky folder, or in a folder that takes no new file) fails with the old
  program whole, also where the file system cannot reserve blocks.
The cases with another user need root (they run the compiler as two
unprivileged users).
"""
import argparse
import errno
import fcntl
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
NEW_LONG = NEW + '函数 长():\n    返回 "%s"\n' % LONG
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


def as_user(uid):
    """A child's start as the unprivileged user uid (group uid)."""
    def become():
        os.setgroups([])
        os.setgid(uid)
        os.setuid(uid)
    return become


def compile_(tovik, args, cwd, limit=None, user=None, wrap=(), env=None):
    """Runs the compiler (after the command wrap, strace say); with a limit,
    no file it writes may grow beyond it; with a user, as that user."""
    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return subprocess.run(list(wrap) + [tovik] + args, cwd=cwd, env=dict(compiler_env(), **(env or {})),
                          capture_output=True, timeout=TIMEOUT,
                          preexec_fn=limited if limit else as_user(user) if user else None)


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
    reason = "磁盘空间不足" if on_tmpfs else "文件过大"  # ENOSPC; EFBIG past the limit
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


NATIVE = "x86_64-linux-gnu"
# Two unprivileged users (no names needed) for the cases with another user's file.
OWNER, OTHER = 40001, 40002
LEFTOVER = ".tovik-%d-%s.tmp"
STRACE = ["strace", "-f", "-qq", "-o", "/dev/null"]
PAGE = 4096


def leftovers(d):
    return sorted(f for f in os.listdir(d) if f.startswith(".tovik-"))


def gone_pid():
    p = subprocess.Popen(["true"])
    p.wait()
    return p.pid


def strace_works():
    try:
        return subprocess.run(STRACE + ["true"], capture_output=True, timeout=60).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def check_leftovers(a, tmp):
    """What killed compiles left goes at the next compile into that folder,
    whatever pid its name carries; a file that a compile holds under its lock,
    and names of another kind, stay."""
    label = "leftovers"
    d = os.path.join(tmp, "遗留")
    os.makedirs(d)
    write(os.path.join(d, "好.tk"), GOOD)
    sleeper = subprocess.Popen(["sleep", "600"])
    held = os.path.join(d, LEFTOVER % (sleeper.pid, "Held00"))
    write(held, "残留")
    holder = os.open(held, os.O_RDONLY)
    try:
        fcntl.flock(holder, fcntl.LOCK_EX)
        # Unlocked: of a gone pid, and of a live one (another pid namespace
        # may hand out the same numbers).
        gone = [LEFTOVER % (gone_pid(), "abc123"), LEFTOVER % (sleeper.pid, "XYZ789")]
        kept = [os.path.basename(held), ".tovik-abc123.tmp", ".tovik-12x-abc123.tmp",
                LEFTOVER % (gone_pid(), "abc12"), LEFTOVER % (gone_pid(), "abc1234")]
        for f in gone + kept[1:]:
            write(os.path.join(d, f), "残留")
        p = compile_(a.tovik, ["--target", NATIVE, "好.tk", "-o", "程序"], d)
        check(p.returncode == 0, label + ": compile", p.stderr.decode(errors="replace"))
        check(leftovers(d) == sorted(kept), label + ": only the unlocked files of the shape are removed",
              repr(leftovers(d)))
    finally:
        os.close(holder)
        sleeper.kill()
        sleeper.wait()
    for f in kept:
        os.remove(os.path.join(d, f))
    # The real thing: compiles killed just before their rename, then one more.
    if not strace_works():
        print("note: strace cannot trace here; the killed compiles are left out")
        return
    # Each one removes what the one before left, and leaves its own.
    for n in range(5):
        compile_(a.tovik, ["--target", NATIVE, "好.tk", "-o", "程序"], d,
                 wrap=STRACE + ["-e", "inject=rename,renameat,renameat2:signal=SIGKILL"])
        left = leftovers(d)
        check(len(left) == 1, label + ": killed compile %d leaves only its own file" % n, repr(left))
    p = compile_(a.tovik, ["--target", NATIVE, "好.tk", "-o", "程序"], d)
    check(p.returncode == 0 and leftovers(d) == [], label + ": the next compile removes them",
          repr((p.returncode, leftovers(d))))


def finish(p):
    """The exit code and standard error of the started compile, once it ends."""
    try:
        _, err = p.communicate(timeout=TIMEOUT)
    finally:
        if p.poll() is None:
            p.kill()
            p.communicate()
    return p.returncode, err.decode(errors="replace")


def pid_namespace():
    """The command that runs a program in a new pid namespace, or None."""
    cmd = ["unshare", "--pid", "--fork", "--mount-proc"]
    if os.geteuid() != 0:
        cmd.insert(1, "-r")
    try:
        ok = subprocess.run(cmd + ["true"], capture_output=True, timeout=60).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        ok = False
    return cmd if ok else None


def check_pid_namespace(a, tmp):
    """Compiles in another pid namespace (a container) and outside it, into
    one folder at once: neither takes the other's new file for a leftover,
    whatever the pids in the names mean on its side."""
    label = "pid namespace"
    inside = pid_namespace()
    if inside is None or not strace_works():
        print("note: no pid namespace or no strace here; the cases across pid namespaces are left out")
        return
    d = os.path.join(tmp, "容器")
    os.makedirs(d)
    write(os.path.join(d, "好.tk"), GOOD)
    p = compile_(a.tovik, ["--target", NATIVE, "好.tk", "-o", "参考"], d)
    check(p.returncode == 0, label + ": the reference program", p.stderr.decode(errors="replace"))
    image = read(os.path.join(d, "参考"))
    os.remove(os.path.join(d, "参考"))

    def start(side, out, hold_us):
        """A compile on one side whose rename waits hold_us microseconds."""
        wrap = STRACE + ["-e", "inject=rename,renameat,renameat2:delay_enter=%d" % hold_us]
        return subprocess.Popen(side + wrap + [a.tovik, "--target", NATIVE, "好.tk", "-o", out], cwd=d,
                                env=compiler_env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    # A compile holds its new file just before the rename while the other
    # side compiles into the folder.
    for held_side, other_side, where in ((inside, [], "inside"), ([], inside, "outside")):
        held = start(held_side, "甲", 6000000)
        deadline = time.monotonic() + TIMEOUT
        while held.poll() is None and not leftovers(d) and time.monotonic() < deadline:
            time.sleep(0.01)
        new = leftovers(d)
        q = compile_(a.tovik, ["--target", NATIVE, "好.tk", "-o", "乙"], d, wrap=other_side)
        check(q.returncode == 0, "%s: the other side's compile, one held %s" % (label, where),
              q.stderr.decode(errors="replace"))
        still = [f for f in new if f in os.listdir(d)]
        got = finish(held)
        check(len(new) == 1 and (still == new or held.returncode is not None) and got == (0, "") and
              read(os.path.join(d, "甲")) == image,
              "%s: the compile held %s keeps its new file and completes" % (label, where), repr((new, still, got)))
    # Rounds of compiles on both sides at once, each into its own output.
    for n in range(6):
        both = [start(inside if i % 2 else [], "程序%d" % i, 300000) for i in range(6)]
        got = [finish(q) for q in both]
        check(all(g == (0, "") for g in got), "%s: round %d, every compile succeeds" % (label, n), repr(got))
    check(leftovers(d) == [], label + ": nothing left beside them", repr(leftovers(d)))


def check_listed_once(a, tmp):
    """A compile that writes two outputs into one folder (the program and its
    perf map) lists that folder once."""
    label = "folder listed once"
    if not strace_works():
        print("note: strace cannot trace here; the listing count is left out")
        return
    d = os.path.join(tmp, "listed-once")
    os.makedirs(os.path.join(d, "out"))
    write(os.path.join(d, "a.tk"), GOOD)
    counts = []
    for env in ({}, {"TKC_PERFMAP": os.path.join(d, "out", "p.map")}):
        trace = os.path.join(d, "trace")
        p = compile_(a.tovik, ["--target", NATIVE, "a.tk", "-o", "out/p"], d, env=env,
                     wrap=["strace", "-f", "-qq", "-y", "-o", trace, "-e", "trace=getdents64"])
        with open(trace, encoding="utf-8", errors="replace") as f:
            counts.append(sum(1 for line in f if "getdents64(" in line and "/out>" in line))
        check(p.returncode == 0, label + ": compile", p.stderr.decode(errors="replace"))
    check(os.path.exists(os.path.join(d, "out", "p.map")) and counts[0] > 0 and counts[1] == counts[0],
          label + ": as often with two outputs as with one", repr(counts))


def readable_dir(path, mode=0o755):
    os.makedirs(path)
    os.chmod(path, mode)
    return path


def reference(a, tmp, name, text):
    """A source readable by every user, and the bytes its program has."""
    d = os.path.join(tmp, "公开")
    if not os.path.isdir(d):
        readable_dir(d)
    source = os.path.join(d, name + ".tk")
    write(source, text)
    os.chmod(source, 0o644)
    ref = os.path.join(d, "参考-" + name)
    if not os.path.isdir(ref):
        readable_dir(ref)
    p = compile_(a.tovik, ["--target", NATIVE, source, "-o", os.path.join(ref, "程序")], d)
    check(p.returncode == 0, "reference program " + name, p.stderr.decode(errors="replace"))
    return source, read(os.path.join(ref, "程序"))


def check_sticky(a, tmp):
    """A sticky folder: another user's program that everyone may write is
    written in place; one that only its owner may write fails, and so does
    one whose execute bits this user cannot add."""
    if os.geteuid() != 0:
        print("note: not root, so no other user's file: the sticky-folder cases are left out")
        return
    label = "sticky folder"
    source, image = reference(a, tmp, "好", GOOD)
    d = readable_dir(os.path.join(tmp, "粘"), 0o1777)
    out = os.path.join(d, "程序")
    for mode, reason in ((0o777, None), (0o755, "权限不足"), (0o666, "没有执行权限,也无法加上")):
        with open(out, "wb") as f:
            f.write(b"\xcc" * (1 << 20))
        os.chown(out, OWNER, OWNER)
        os.chmod(out, mode)
        p = compile_(a.tovik, ["--target", NATIVE, source, "-o", out], d, user=OTHER)
        st = os.stat(out)
        if reason is None:
            check((p.returncode, p.stderr) == (0, b""), label + ": the compile succeeds",
                  p.stderr.decode(errors="replace"))
            check(read(out) == image and (st.st_uid, st.st_mode & 0o7777) == (OWNER, 0o777),
                  label + ": the file holds the program, its owner and mode kept",
                  repr((len(read(out)), st.st_uid, oct(st.st_mode))))
            if read(out) == image:
                check(run_program(out, NATIVE) == (0, "旧的好程序\n".encode(), b""), label + ": the program runs")
        else:
            message = "无法写入文件「%s」(%s)" % (out, reason)
            check(p.returncode == 1 and message in p.stderr.decode(errors="replace"),
                  "%s: a %o file is refused" % (label, mode), p.stderr.decode(errors="replace"))
            check(read(out) == b"\xcc" * (1 << 20) and st.st_mode & 0o7777 == mode,
                  "%s: the refused %o file is unchanged" % (label, mode))
        check(sorted(os.listdir(d)) == ["程序"], label + ": nothing left beside it", repr(os.listdir(d)))
    # Outputs that need no execute bits of their own: a shared library, a Windows program.
    lib = os.path.join(os.path.dirname(source), "库.tk")
    write(lib, LIB)
    os.chmod(lib, 0o644)
    for what, args, name in (("a shared library", ["--共享库", "--target", NATIVE, lib], "库.so"),
                             ("a Windows program", ["--target", WINDOWS, source], "程序.exe")):
        out = os.path.join(d, name)
        with open(out, "wb") as f:
            f.write(b"\xcc" * 4096)
        os.chown(out, OWNER, OWNER)
        os.chmod(out, 0o666)
        p = compile_(a.tovik, args + ["-o", out], d, user=OTHER)
        st = os.stat(out)
        check(p.returncode == 0 and read(out)[:2] in (b"\x7fE", b"MZ") and st.st_mode & 0o7777 == 0o666,
              "%s: %s is written over a 0666 file" % (label, what), p.stderr.decode(errors="replace"))


def flock_held(path, deadline):
    """Whether some process holds a flock on the file before the deadline."""
    inode = ":%d " % os.stat(path).st_ino
    while time.monotonic() < deadline:
        with open("/proc/locks") as f:
            if any("FLOCK" in line and "->" not in line and inode in line for line in f):
                return True
        time.sleep(0.05)
    return False


def check_in_place(a, tmp):
    """A folder that takes no new file: the output is written in place under
    the file's lock, waited for at most 10 s, and cut to its length; two
    compiles at once leave one whole program; a running program is refused."""
    label = "in place"
    user = OTHER if os.geteuid() == 0 else None
    short, short_image = reference(a, tmp, "好", GOOD)
    long_, long_image = reference(a, tmp, "长", GOOD + '函数 长():\n    返回 "%s"\n' % LONG)
    waits, waits_image = reference(a, tmp, "等", WAITS)
    d = readable_dir(os.path.join(tmp, "就地"))
    out = os.path.join(d, "程序")
    with open(out, "wb") as f:
        f.write(b"\xcc" * (1 << 21))
    if user:
        os.chown(out, user, user)  # the folder stays root's: the user cannot create files there
    else:
        os.chmod(d, 0o555)
    waiting = "等待另一进程放开「%s」的文件锁……\n" % out

    def start(source, wrap=()):
        return subprocess.Popen(list(wrap) + [a.tovik, "--target", NATIVE, source, "-o", out], cwd=d,
                                env=compiler_env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                preexec_fn=as_user(user) if user else None)

    try:
        # The test holds the lock: the compile says once what it waits for and
        # writes nothing; released 2 s later, the whole program.
        holder = os.open(out, os.O_RDONLY)
        try:
            fcntl.flock(holder, fcntl.LOCK_EX)
            p = start(short)
            try:
                said = read_line(p.stderr, time.monotonic() + TIMEOUT)
                check(said == waiting.encode(), label + ": the compile says what it waits for", repr(said))
                time.sleep(2)
                check(read(out) == b"\xcc" * (1 << 21), label + ": nothing written while another holds it")
                fcntl.flock(holder, fcntl.LOCK_UN)
                code, err = finish(p)
            finally:
                if p.poll() is None:
                    p.kill()
                    p.communicate()
        finally:
            os.close(holder)
        check(code == 0 and err == "" and read(out) == short_image,
              label + ": then the whole program, cut to its length, said once",
              repr((code, err, len(read(out)), len(short_image))))
        # Held past 10 s (a shared lock is enough): the compile gives up, the
        # file as it was.
        holder = subprocess.Popen(["flock", "-s", out, "sleep", "60"], start_new_session=True)
        try:
            check(flock_held(out, time.monotonic() + TIMEOUT), label + ": the flock command holds the lock")
            code, err = finish(start(long_))
            message = "无法写入文件「%s」(另一进程持有它的文件锁,已等 10 秒)" % out
            check(code == 1 and err.count(waiting) == 1 and message in err and holder.poll() is None,
                  label + ": a lock held past 10 s fails the compile", repr((code, err)))
            check(read(out) == short_image, label + ": the file held past 10 s is unchanged")
        finally:
            os.killpg(holder.pid, signal.SIGKILL)
            holder.wait()
        # A file system without flock: written all the same.
        if strace_works():
            code, err = finish(start(long_, STRACE + ["-e", "inject=flock:error=ENOLCK"]))
            check((code, err) == (0, "") and read(out) == long_image, label + ": written where flock is refused",
                  repr((code, err)))
        # Over a running program.
        code, err = finish(start(waits))
        running = subprocess.Popen([out], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            first = read_line(running.stdout, time.monotonic() + TIMEOUT)
            code, err = finish(start(short))
            check(first == b"1\n" and code == 1 and "无法写入文件「%s」(文件正被执行)" % out in err and
                  read(out) == waits_image, label + ": a running program is refused", repr((first, code, err)))
            running.communicate(b"\n", timeout=TIMEOUT)
        finally:
            if running.poll() is None:
                running.kill()
                running.communicate()
        # The system may let go of the ended program a moment after its exit.
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            try:
                os.close(os.open(out, os.O_WRONLY))
                break
            except OSError as e:
                if e.errno != errno.ETXTBSY:
                    break
                time.sleep(0.05)
        for n in range(10):
            both = [start(s) for s in (long_, short)]
            codes = [finish(q) for q in both]
            got = read(out)
            check(all(c == 0 and err in ("", waiting) for c, err in codes) and got in (short_image, long_image),
                  label + ": two compiles at once, round %d" % n, repr((codes, len(got))))
        check(sorted(os.listdir(d)) == ["程序"], label + ": nothing left beside it", repr(os.listdir(d)))
    finally:
        os.chmod(d, 0o755)


def fill(d, room):
    """Fills the file system of the folder until room bytes are left."""
    st = os.statvfs(d)
    with open(os.path.join(d, "填充"), "wb") as f:
        f.write(b"\0" * max(0, st.f_bavail * st.f_frsize - room))


def inner_root(a):
    """Inside a mount namespace of its own, as root: on a small tmpfs, another
    user compiles over outputs written in place while the disk is full."""
    work = a.inner_root
    full = os.path.join(work, "满")
    os.makedirs(full)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m,mode=755", "tmpfs", full], check=True)
    ref = os.path.join(work, "新程序")
    compile_(a.tovik, ["--target", NATIVE, "新.tk", "-o", ref], work)
    new_len = -(-len(read(ref)) // PAGE) * PAGE
    sticky, folder = readable_dir(os.path.join(full, "粘"), 0o1777), readable_dir(os.path.join(full, "就地"))
    program = (["--target", NATIVE, os.path.join(work, "旧.tk")], ["--target", NATIVE, os.path.join(work, "新.tk")],
               "程序", "无法写入文件")
    page = (["文档", os.path.join(work, "旧文档.tk")], ["文档", os.path.join(work, "新文档.tk")], "页.html", "无法追加文件")
    # In the sticky folder the new file still fits beside the old one; the
    # copy over it does not.  The other folder is root's, so the user writes
    # the file it owns there in place.
    cases = [("sticky folder", sticky, OWNER, 0o777, new_len + PAGE, program),
             ("in place", folder, OTHER, 0o750, PAGE, program),
             ("in place, the page", folder, OTHER, 0o640, PAGE, page)]
    for label, d, owner, mode, room, (old_args, new_args, name, text) in cases:
        for how, wrap in (("", ()), (", no fallocate", STRACE + ["-e", "inject=fallocate:error=EOPNOTSUPP"])):
            label_ = "full disk, %s%s" % (label, how)
            out = os.path.join(d, name)
            compile_(a.tovik, old_args + ["-o", out], d)
            os.chown(out, owner, owner)
            os.chmod(out, mode)
            before = read(out)
            fill(full, room)
            p = compile_(a.tovik, new_args + ["-o", out], d, user=OTHER, wrap=wrap)
            message = "%s「%s」(磁盘空间不足)" % (text, out)
            check(p.returncode == 1 and message in p.stderr.decode(errors="replace"), label_ + ": the message",
                  repr((p.returncode, p.stderr.decode(errors="replace"))))
            check(read(out) == before, label_ + ": the old output is whole", repr((len(read(out)), len(before))))
            if name == "程序":
                check(run_program(out, NATIVE) == (0, "旧的好程序\n".encode(), b""), label_ + ": it still runs")
            check(os.listdir(d) == [name], label_ + ": nothing left beside it", repr(os.listdir(d)))
            os.remove(os.path.join(full, "填充"))
            p = compile_(a.tovik, new_args + ["-o", out], d, user=OTHER, wrap=wrap)
            st = os.stat(out)
            check(p.returncode == 0 and (st.st_uid, st.st_mode & 0o7777) == (owner, mode) and
                  (name != "程序" or run_program(out, NATIVE) == (0, "新程序\n".encode(), b"")) and
                  (name == "程序" or LONG.encode() in read(out)), label_ + ": with room the new output",
                  repr((p.returncode, p.stderr.decode(errors="replace"), st.st_uid, oct(st.st_mode))))
            os.remove(out)
    return 1 if failures else 0


def check_full_in_place(a, tmp):
    """Full-disk cases of writing in place, in a mount namespace of their own."""
    if os.geteuid() != 0:
        print("note: not root, so no other user's file: the full-disk cases written in place are left out")
        return
    if not strace_works():
        print("note: strace cannot trace here; the full-disk cases written in place are left out")
        return
    work = readable_dir(os.path.join(tmp, "满就地"))
    for name, text in (("旧.tk", GOOD), ("新.tk", NEW_LONG), ("旧文档.tk", DOC), ("新文档.tk", "/** %s */\n%s" % (LONG, DOC))):
        write(os.path.join(work, name), text)
        os.chmod(os.path.join(work, name), 0o644)
    p = subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable, os.path.abspath(__file__),
                        "--tovik", a.tovik, "--inner-root", work], timeout=TIMEOUT * 4)
    check(p.returncode == 0, "full disk: the cases written in place on a tmpfs")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default=",".join(TARGETS))
    ap.add_argument("--inner", help=argparse.SUPPRESS)
    ap.add_argument("--inner-root", help=argparse.SUPPRESS)
    a = ap.parse_args()
    a.tovik = os.path.abspath(a.tovik)
    os.umask(UMASK)
    if a.inner:
        return inner(a)
    if a.inner_root:
        return inner_root(a)
    targets = a.targets.split(",")
    for t in targets:
        if TARGETS[t]["runner"]:
            TARGETS[t]["runner"] = [run_corpus.find_runner(TARGETS[t]["runner"][0], t)]
    tmp = tempfile.mkdtemp(prefix="tovik-outputs-")
    try:
        os.chmod(tmp, 0o755)  # other users reach the folders made for them
        check_full_disk(a, targets, tmp)
        for t in targets:
            check_running(a, t, tmp)
            check_same_bytes(a, t, tmp)
        if NATIVE in targets:
            check_leftovers(a, tmp)
            check_pid_namespace(a, tmp)
            check_listed_once(a, tmp)
            check_sticky(a, tmp)
            check_in_place(a, tmp)
            check_full_in_place(a, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
