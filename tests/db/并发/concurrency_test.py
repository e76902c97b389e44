#!/usr/bin/env python3
"""Several processes saving one table database at once, on every target.

写库.tk is compiled for each target.  Then:
- one process runs a fixed sequence of operations; the main file and its
  backup must equal 固定.json and 固定.json.bak byte for byte, and nothing
  else may be left in the directory;
- WRITERS processes start together on one database (a lock file from a
  crashed save lying beside it), each inserting ROWS rows and saving after
  each insert, reloading when a save is refused.  Afterwards the file opens
  and holds exactly the rows whose save returned normally, and neither
  temporaries nor the lock file are left;
- temporaries of killed saves lie beside a database: its first save removes
  those of the writer's shape that nobody holds (on Linux whatever pid they
  name, on Windows those naming a gone pid) and keeps earlier versions'
  shape, a user's look-alikes and, on Linux, one a live writer has locked;
natively on x86_64-linux-gnu also:
- a program saving a database of a few MB is killed at random moments, then
  saves once normally: no temporary is left;
- a database object lists its folder once, however often it saves;
- every read of the database fails (EIO injected by strace): opening it
  fails and says so, nothing is written;
- on a full disk (a small tmpfs) a save fails, leaves the main file and the
  backup as they were and no temporary;
- a saver in another pid namespace and one outside save one database at
  once, and neither removes the other's live temporaries;
- when run as root, writers as two unprivileged users (umask 022) on one
  database in a folder both may write: in turn and at once, after a killed
  save of the other user; the other user's database, backup or lock file
  that cannot be read fails at once and writes nothing.
Every started process is killed on every way out.
"""
import argparse
import fcntl
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WRITERS = 3
ROWS = 50
GONE = 2147483644  # no process has it: far above the pids Linux (at most 2^22) and Windows hand out
BIG = "1500"       # rows of the 2.7 MB database the killed saves write
KILLS = 20
USERS = (61001, 61002)  # unprivileged uids (and gids) for the two-user cases
# the temporaries a save makes: <name>[.bak].<pid>.<12 hex digits, not all decimal>.tmp
TEMPORARY = re.compile(r"库\.json(\.bak)?\.[0-9]+\.(?![0-9]{12}\.)[0-9a-f]{12}\.tmp")
TARGETS = [
    ("x86_64-linux-gnu", [], 1),
    ("x86_64-windows-gnu", [shutil.which("wine64") or "/usr/lib/wine/wine64"], 3),
    ("aarch64-linux-gnu", ["qemu-aarch64-static"], 5),
]


class Fail(Exception):
    pass


class Skip(Exception):
    pass


def listing(d):
    return sorted(os.listdir(d))


def as_user(uid, umask=0o022):
    """Popen arguments that run a child as uid (root only)."""
    return {"user": uid, "group": uid, "extra_groups": [], "umask": umask} if uid is not None else {}


def shared_dir(root):
    d = tempfile.mkdtemp(dir=root)
    os.chmod(d, 0o777)
    return d


def run(cmd, d, env, timeout, uid=None, umask=0o022):
    r = subprocess.run(cmd, cwd=d, env=env, capture_output=True, timeout=timeout, **as_user(uid, umask))
    out = r.stdout.decode("utf-8", "replace")
    if r.returncode != 0:
        raise Fail(f"{cmd[-3:]} exit {r.returncode}: {out.strip()} {r.stderr.decode('utf-8', 'replace')[-400:]}")
    return out


def fails(cmd, d, env, timeout, uid=None):
    """The output (stdout and stderr) of a run that must fail."""
    r = subprocess.run(cmd, cwd=d, env=env, capture_output=True, timeout=timeout, **as_user(uid))
    out = (r.stdout + r.stderr).decode("utf-8", "replace")
    if r.returncode == 0:
        raise Fail(f"{cmd[-3:]} did not fail: {out.strip()[-400:]}")
    return out


def contents(d):
    """Every file of d with its bytes (a directory as None)."""
    got = {}
    for f in listing(d):
        p = os.path.join(d, f)
        if os.path.isdir(p):
            got[f] = None
        else:
            with open(p, "rb") as fh:
                got[f] = fh.read()
    return got


def fixed(cmd, root, env, slower):
    d = tempfile.mkdtemp(dir=root)
    run(cmd + ["库.json", "固定"], d, env, 120 * slower)
    for name in ("固定.json", "固定.json.bak"):
        with open(os.path.join(HERE, name), "rb") as f:
            want = f.read()
        with open(os.path.join(d, name.replace("固定", "库")), "rb") as f:
            got = f.read()
        if got != want:
            raise Fail(f"{name}: the file differs\n--- want\n{want!r}\n--- got\n{got!r}")
    if listing(d) != ["库.json", "库.json.bak"]:
        raise Fail(f"left in the directory: {listing(d)}")


def concurrent(cmd, root, env, slower, users=(None,), wrappers=([],), writers=WRITERS, rows=ROWS):
    """With users, the writers take turns among those uids, and the lock file
    from the crashed save belongs to none of them; likewise with wrappers,
    commands the writers are started under."""
    d = shared_dir(root)
    with open(os.path.join(d, "库.json.lock"), "w"):
        pass
    procs = []
    try:
        for w in range(writers):
            procs.append(subprocess.Popen(wrappers[w % len(wrappers)] + cmd + ["库.json", "写", f"进程{w}", str(rows)],
                                          cwd=d, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                          **as_user(users[w % len(users)])))
        deadline = time.monotonic() + 300 * slower
        results = []
        for p in procs:
            out, err = p.communicate(timeout=max(1, deadline - time.monotonic()))
            text = out.decode("utf-8", "replace").strip()
            if p.returncode != 0:
                raise Fail(f"a writer exited {p.returncode}: {text} {err.decode('utf-8', 'replace')[-400:]}")
            results.append(json.loads(text))
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
                p.wait()
    saved = set()
    for r in results:
        saved |= set(r["成"])
        if len(r["成"]) + r["拒"] != rows:
            raise Fail(f"a writer lost count: {r}")
    if not saved:
        raise Fail("no save returned normally")
    text = run(cmd + ["库.json", "查"], d, env, 120 * slower)
    got = json.loads(text)
    if len(got) != len(set(got)) or set(got) != saved:
        raise Fail(f"{len(got)} rows in the file; saved but missing: {sorted(saved - set(got))}; "
                   f"in the file but never saved: {sorted(set(got) - saved)}")
    if listing(d) != ["库.json", "库.json.bak"]:
        raise Fail(f"left in the directory: {listing(d)}")
    return f"{len(saved)} saved, {sum(r['拒'] for r in results)} refused"


def leftovers(cmd, root, env, slower, linux):
    """Names beside a database before its first save (the program adds one
    of earlier versions' shape with its own pid): only those of the writer's
    shape that nobody holds go."""
    d = tempfile.mkdtemp(dir=root)
    sleeper = subprocess.Popen(["sleep", "300"]) if linux else None
    held = []
    try:
        removed = [f"库.json.{GONE}.0123456789ab.tmp", f"库.json.bak.{GONE}.45abcdef6789.tmp"]
        kept = [f"库.json.{GONE}.123.tmp",             # earlier versions' decimal shape
                f"库.json.bak.{GONE}.45.tmp",
                f"库.json.{GONE}.012345678901.tmp",    # twelve decimal digits are that shape too
                "库.json.2025.12.tmp",                 # a user's file
                f"库.json.{GONE}.DEADBEEF0000.tmp",    # not lower case
                f"库.json.{GONE}.0123456789abc.tmp",   # thirteen digits
                f"库.json.abc.0123456789ab.tmp",       # the pid is not a number
                f"库.json.{GONE}.0123456789ab.tmp.old",  # not a temporary
                f"其他.json.{GONE}.0123456789ab.tmp",  # other databases'
                f"旧库.json.{GONE}.0123456789ab.tmp",
                f"库.json2.{GONE}.0123456789ab.tmp"]
        if linux:
            # a running pid protects nothing; a lock does, whatever the pid
            removed.append(f"库.json.{sleeper.pid}.fedcba987654.tmp")
            kept += [f"库.json.{GONE}.aaaaaaaaaaaa.tmp", f"库.json.bak.{GONE}.bbbbbbbbbbbb.tmp"]
        for name in removed + kept:
            with open(os.path.join(d, name), "w") as f:
                f.write("残留")
        if linux:
            for name in kept[-2:]:
                f = open(os.path.join(d, name))
                held.append(f)
                fcntl.flock(f, fcntl.LOCK_EX)
        own = run(cmd + ["库.json", "残留"], d, env, 120 * slower).strip()
        want = sorted(kept + [f"库.json.{own}.1.tmp", "库.json"])
        if listing(d) != want:
            raise Fail(f"left in the directory: {listing(d)}\nwanted: {want}")
    finally:
        for f in held:
            f.close()
        if sleeper:
            sleeper.kill()
            sleeper.wait()


def killed(cmd, d, env, slower, uid=None):
    """Starts an endless saver in d and, once it saves (its first temporary is
    there, however slow the machine), SIGKILLs it after a random pause; the
    names of the files it left."""
    p = subprocess.Popen(cmd + ["库.json", "反复", BIG, "0"], cwd=d, env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, **as_user(uid))
    try:
        deadline = time.monotonic() + 120 * slower
        while p.poll() is None and time.monotonic() < deadline and not any(f.endswith(".tmp") for f in listing(d)):
            time.sleep(0.005)
        time.sleep(random.uniform(0, 0.3) * slower)
    finally:
        p.kill()
        out, err = p.communicate()
    if p.returncode != -9:
        raise Fail(f"the saver exited {p.returncode} before it was killed: {out!r} {err[-400:]!r}")
    left = set(listing(d))
    odd = [f for f in left if f.endswith(".tmp") and not TEMPORARY.fullmatch(f)]
    if odd:
        raise Fail(f"temporaries not of the writer's shape: {odd}")
    return left


def killed_saves(cmd, root, env, slower, linux):
    d = tempfile.mkdtemp(dir=root)
    run(cmd + ["库.json", "反复", BIG, "1"], d, env, 120 * slower)
    hit = sum(any(f.endswith(".tmp") for f in killed(cmd, d, env, slower)) for _ in range(KILLS))
    if not hit:
        raise Fail(f"none of {KILLS} kills left a temporary: nothing was tested")
    run(cmd + ["库.json", "反复", BIG, "1"], d, env, 120 * slower)
    if listing(d) != ["库.json", "库.json.bak"]:
        raise Fail(f"left in the directory: {listing(d)}")
    return f"{hit} of {KILLS} kills left temporaries"


def need_root():
    if os.geteuid() != 0:
        raise Skip("not running as root, so no writers as two other users")


def wrote(out):
    r = json.loads(out)
    return r["成"], r["拒"]


def two_users_in_turn(cmd, root, env, slower, linux):
    """Alternate saves of the two users; a temporary that a running process
    of the first user holds locked stays."""
    need_root()
    a = USERS[0]
    d = shared_dir(root)
    busy = f"库.json.{GONE}.0123456789ab.tmp"
    holder = subprocess.Popen(["flock", "--no-fork", busy, "sh", "-c", "echo; exec sleep 300"], cwd=d,
                              stdout=subprocess.PIPE, **as_user(a))
    try:
        holder.stdout.readline()  # it holds the lock
        saved = []
        for turn in range(4):
            got, refused = wrote(run(cmd + ["库.json", "写", f"第{turn}轮", "2"], d, env, 120 * slower, USERS[turn % 2]))
            if refused:
                raise Fail(f"turn {turn}: {refused} saves refused with nobody else saving")
            saved += got
        rows = json.loads(run(cmd + ["库.json", "查"], d, env, 120 * slower))
        if sorted(rows) != sorted(saved):
            raise Fail(f"rows {rows}, saved {saved}")
        if listing(d) != sorted(["库.json", "库.json.bak", busy]):
            raise Fail(f"left in the directory: {listing(d)}")
    finally:
        holder.kill()
        holder.wait()


def two_users_at_once(cmd, root, env, slower, linux):
    need_root()
    return concurrent(cmd, root, env, slower, USERS)


def two_users_after_kill(cmd, root, env, slower, linux):
    """The first user's saver is killed until it has left both its lock file
    and a temporary; after every kill the second user's save goes through and
    removes what the dead saver left."""
    need_root()
    a, b = USERS
    d = shared_dir(root)
    run(cmd + ["库.json", "反复", BIG, "1"], d, env, 120 * slower, a)
    seen_lock = seen_tmp = False
    saved = []
    for i in range(30):
        left = killed(cmd, d, env, slower, a)
        seen_lock |= "库.json.lock" in left
        seen_tmp |= any(f.endswith(".tmp") for f in left)
        got, refused = wrote(run(cmd + ["库.json", "写", f"乙{i}", "1"], d, env, 120 * slower, b))
        if refused or len(got) != 1:
            raise Fail(f"after kill {i} (left {sorted(left)}): saved {got}, refused {refused}")
        saved += got
        if listing(d) != ["库.json", "库.json.bak"]:
            raise Fail(f"after kill {i} and a save: left in the directory {listing(d)}")
        if seen_lock and seen_tmp:
            break
    else:
        raise Fail(f"30 kills did not leave both a lock file ({seen_lock}) and a temporary ({seen_tmp})")
    rows = set(json.loads(run(cmd + ["库.json", "查"], d, env, 120 * slower)))
    if not set(saved) <= rows:
        raise Fail(f"saved but missing: {sorted(set(saved) - rows)}")
    return f"{i + 1} kills"


def two_users_locked_out(cmd, root, env, slower, linux):
    """A 0600 lock file of the first user, as older versions or a umask of
    077 left it, that the second cannot open at all: the second user's save
    fails at once (no 30 s wait) with its own text and writes nothing."""
    need_root()
    a, b = USERS
    d = shared_dir(root)
    run(cmd + ["库.json", "写", "甲", "2"], d, env, 120 * slower, a)
    lock = os.path.join(d, "库.json.lock")
    os.close(os.open(lock, os.O_CREAT | os.O_WRONLY, 0o600))
    os.chmod(lock, 0o600)
    os.chown(lock, a, a)
    before = contents(d)
    start = time.monotonic()
    out = fails(cmd + ["库.json", "写", "乙", "1"], d, env, 120 * slower, b)
    took = time.monotonic() - start
    if "数据库:没有权限打开锁文件「库.json.lock」" not in out:
        raise Fail(f"the save failed otherwise: {out.strip()[-400:]}")
    if took >= 25:
        raise Fail(f"the save failed only after {took:.1f} s")
    if contents(d) != before:
        raise Fail(f"the save wrote: {listing(d)}")
    return f"failed after {took:.1f} s"


def two_users_unreadable(cmd, root, env, slower, linux):
    """What the second user cannot read is not an empty database: the first
    user's database saved under umask 077, a directory in its place, the
    first user's unreadable backup beside a missing or a corrupt main file.
    Opening fails naming the file and the cause, a save is refused, and
    every file stays as it was."""
    need_root()
    a, b = USERS
    cases = [("the first user's database", "库.json", "权限不足"),
             ("a directory in its place", "库.json", "是目录"),
             ("no main file, an unreadable backup", "库.json.bak", "权限不足"),
             ("a corrupt main file, an unreadable backup", "库.json.bak", "权限不足")]
    for what, culprit, reason in cases:
        d = shared_dir(root)
        main = os.path.join(d, "库.json")
        if reason == "是目录":
            os.mkdir(main)
        else:
            run(cmd + ["库.json", "写", "甲", "2"], d, env, 120 * slower, a, umask=0o077)
        if what.startswith("no main"):
            os.unlink(main)
        elif what.startswith("a corrupt"):
            with open(main, "w") as f:
                f.write("{坏")
            os.chmod(main, 0o644)
        before = contents(d)
        want = f"数据库:无法读取「{culprit}」:无法读取文件「{culprit}」({reason})"
        for mode in (["查"], ["写", "乙", "1"]):
            out = fails(cmd + ["库.json"] + mode, d, env, 120 * slower, b)
            if want not in out:
                raise Fail(f"{what}: {mode[0]} failed otherwise: {out.strip()[-400:]}")
        if contents(d) != before:
            raise Fail(f"{what}: the files changed: {listing(d)}")


def failed_reads(cmd, root, env, slower, linux):
    """Every read(2) fails with EIO (strace injects it): the read ends early
    without an error from 读文件, yet opening the database fails naming it,
    and a save writes nothing."""
    d = tempfile.mkdtemp(dir=root)
    run(cmd + ["库.json", "写", "甲", "2"], d, env, 120 * slower)
    before = contents(d)
    want = f"数据库:无法读取「库.json」:读取中途出错(读到 0 字节,文件有 {len(before['库.json'])} 字节)"
    eio = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=read", "-e", "inject=read:error=EIO"]
    for mode in (["查"], ["写", "乙", "1"]):
        out = fails(eio + cmd + ["库.json"] + mode, d, env, 120 * slower)
        if want not in out:
            raise Fail(f"{mode[0]} failed otherwise: {out.strip()[-400:]}")
    if contents(d) != before:
        raise Fail(f"the files changed: {listing(d)}")


def one_listing(cmd, root, env, slower, linux):
    """A database object lists its folder at its first save only."""
    d = tempfile.mkdtemp(dir=root)
    log = d + ".getdents"
    run(["strace", "-f", "-qq", "-e", "trace=getdents64", "-o", log] + cmd + ["库.json", "反复", "3", "4"],
        d, env, 120 * slower)
    with open(log) as f:
        calls = [line for line in f if "getdents64(" in line]
    listings = sum(line.rstrip().endswith("= 0") for line in calls)
    if listings != 1:
        raise Fail(f"4 saves of one database object listed the folder {listings} times:\n{''.join(calls)}")


def full_disk(cmd, root, env, slower, linux):
    """The cases run inside `unshare -rm`, on a tmpfs of their own."""
    probe = subprocess.run(["unshare", "-rm", "true"], capture_output=True)
    if probe.returncode:
        raise Skip(f"no mount namespace here: {probe.stderr.decode('utf-8', 'replace').strip()}")
    d = tempfile.mkdtemp(dir=root)
    r = subprocess.run(["unshare", "-rm", sys.executable, os.path.abspath(__file__), "--full-disk", d, "--"] + cmd,
                       cwd=d, env=env, capture_output=True, timeout=300 * slower)
    out = (r.stdout + r.stderr).decode("utf-8", "replace").strip()
    if r.returncode == 77:
        raise Skip(out)
    if r.returncode != 0:
        raise Fail(out)
    return "; ".join(out.splitlines())


def full_disk_inner(d, cmd):
    """Saves on a 1 MB tmpfs with no room for the new main file's temporary,
    with room for half of it, or for it but not for the backup's: each save
    fails with the file layer's text naming that temporary, and the main
    file and the backup stay as they were, with no temporary beside them.
    Exit 77: no tmpfs could be mounted here."""
    full = os.path.join(d, "满")
    os.mkdir(full)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", full], capture_output=True).returncode:
        print("no tmpfs can be mounted in a user namespace here")
        return 77
    page = 4096
    run(cmd + ["库.json", "反复", "8", "2"], full, os.environ, 120)
    before = contents(full)
    # the size of the new main file, from the same save on a copy
    scratch = os.path.join(d, "量")
    shutil.copytree(full, scratch)
    run(cmd + ["库.json", "反复", "12", "1"], scratch, os.environ, 120)
    new = -(-os.path.getsize(os.path.join(scratch, "库.json")) // page) * page
    old = len(before["库.json"])
    if old <= page:
        raise Fail(f"the backup's temporary ({old} bytes) fits into one page: nothing is tested")
    failures = 0
    for free, culprit in ((0, "库.json"), (new // 2 // page * page, "库.json"), (new + page, "库.json.bak")):
        gap = os.path.join(full, "空")
        with open(gap, "wb") as f:
            f.write(b"\0" * free)
        filler = os.path.join(full, "填充")
        with open(filler, "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"\0" * page)
            except OSError:
                pass
        os.unlink(gap)
        try:
            out = fails(cmd + ["库.json", "反复", "12", "1"], full, os.environ, 120)
            want = re.escape(f"无法写入文件「{culprit}.") + r"[0-9]+\.[0-9a-f]{12}\.tmp」\(磁盘空间不足\)"
            if not re.search(want, out):
                raise Fail(f"the save failed otherwise: {out.strip()[-400:]}")
            got = contents(full)
            del got["填充"]
            if got != before:
                raise Fail(f"the files changed: {listing(full)}")
            print(f"{free} bytes free: {culprit}'s temporary")
        except (Fail, subprocess.TimeoutExpired) as e:
            failures += 1
            print(f"FAIL {free} bytes free: {e}")
        os.unlink(filler)
    run(cmd + ["库.json", "反复", "12", "1"], full, os.environ, 120)
    return 1 if failures else 0


def namespaced():
    """The command a saver in a pid namespace of its own is started under;
    the saver dies with it."""
    return ["unshare"] + ([] if os.geteuid() == 0 else ["-r"]) + ["--pid", "--kill-child", "--mount-proc"]


def other_pid_namespace(cmd, root, env, slower, linux):
    """A saver in another pid namespace and one outside save one database at
    once; then a saver there is stopped while it holds a temporary: the
    first save outside leaves it, and removes it once the saver is killed."""
    probe = subprocess.run(namespaced() + ["true"], capture_output=True)
    if probe.returncode:
        raise Skip(f"no pid namespace here: {probe.stderr.decode('utf-8', 'replace').strip()}")
    note = concurrent(cmd, root, env, slower, wrappers=(namespaced(), []), writers=2, rows=3 * ROWS)
    d = shared_dir(root)
    run(cmd + ["库.json", "反复", BIG, "1"], d, env, 120 * slower)
    saver = subprocess.Popen(namespaced() + cmd + ["库.json", "反复", BIG, "0"], cwd=d, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    other = None
    try:
        prog = held = None
        deadline = time.monotonic() + 120 * slower
        while held is None and time.monotonic() < deadline and saver.poll() is None:
            prog = prog or child_of(saver.pid)
            if not prog or not any(TEMPORARY.fullmatch(f) for f in listing(d)):
                time.sleep(0.002)
                continue
            os.kill(prog, signal.SIGSTOP)
            while not stopped(prog) and time.monotonic() < deadline:
                time.sleep(0.001)
            locked = flocked_inodes()
            held = next((f for f in listing(d) if TEMPORARY.fullmatch(f) and inode(d, f) in locked), None)
            if held is None:
                os.kill(prog, signal.SIGCONT)
                time.sleep(0.01)
        if held is None:
            raise Fail(f"the saver was never caught holding a temporary: {saver.poll()}, {listing(d)}")
        # the outer save's cleanup is done once its own temporary is there (or it has ended)
        other = subprocess.Popen(cmd + ["库.json", "写", "外", "1"], cwd=d, env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        mine = re.compile(rf"库\.json\.{other.pid}\.[0-9a-f]{{12}}\.tmp")
        while other.poll() is None and not any(mine.fullmatch(f) for f in listing(d)):
            time.sleep(0.002)
        if held not in listing(d):
            raise Fail(f"the save outside removed {held}, which a live saver holds")
        os.kill(prog, signal.SIGKILL)
        out, err = other.communicate(timeout=120 * slower)
        if other.returncode != 0:
            raise Fail(f"the save outside exited {other.returncode}: {out!r} {err[-400:]!r}")
        if held not in listing(d):
            raise Fail(f"{held} went before a first save")
        run(cmd + ["库.json", "写", "外二", "1"], d, env, 120 * slower)
        if listing(d) != ["库.json", "库.json.bak"]:
            raise Fail(f"after the killed saver and a first save: left in the directory {listing(d)}")
    finally:
        for p in (saver, other):
            if p and p.poll() is None:
                p.kill()
                p.wait()
    return note


def child_of(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            kids = f.read().split()
    except OSError:
        return None
    return int(kids[0]) if kids else None


def stopped(pid):
    """Stopped, or gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] in "TtZ"
    except OSError:
        return True


def flocked_inodes():
    with open("/proc/locks") as f:
        return {int(m.group(1)) for m in re.finditer(r"^\d+: FLOCK\s+ADVISORY\s+WRITE\s+\d+\s+\S+?:\S+?:(\d+)",
                                                     f.read(), re.M)}


def inode(d, f):
    try:
        return os.stat(os.path.join(d, f)).st_ino
    except OSError:
        return None


CASES = [  # name, case, natively only
    ("one process, fixed bytes", lambda cmd, root, env, slower, linux: fixed(cmd, root, env, slower), False),
    ("concurrent writers", lambda cmd, root, env, slower, linux: concurrent(cmd, root, env, slower), False),
    ("leftovers of killed saves", leftovers, False),
    ("killed saves leave no temporaries", killed_saves, True),
    ("one listing per database object", one_listing, True),
    ("reads that fail", failed_reads, True),
    ("a full disk", full_disk, True),
    ("another pid namespace", other_pid_namespace, True),
    ("two users, in turn", two_users_in_turn, True),
    ("two users, at once", two_users_at_once, True),
    ("two users, after a killed save", two_users_after_kill, True),
    ("two users, what the other cannot read", two_users_unreadable, True),
    ("two users, the other's 0600 lock file", two_users_locked_out, True),
]


def main():
    if sys.argv[1:2] == ["--full-disk"]:  # inside unshare -rm: --full-disk DIR -- COMMAND...
        try:
            sys.exit(full_disk_inner(sys.argv[2], sys.argv[4:]))
        except (Fail, subprocess.TimeoutExpired) as e:
            print(f"FAIL {e}")
            sys.exit(1)
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--target", action="append", help="only these targets (default: all three)")
    a = ap.parse_args()
    env = dict(os.environ, WINEDEBUG="-all",
               WINEPREFIX=os.environ.get("WINEPREFIX") or os.path.join(tempfile.gettempdir(), "tovik-wineprefix"))
    failures = 0
    with tempfile.TemporaryDirectory() as root:
        os.chmod(root, 0o755)  # the two-user writers run the program from here
        for target, runner, slower in TARGETS:
            if a.target and target not in a.target:
                continue
            exe = os.path.join(root, "写库-" + target + (".exe" if "windows" in target else ""))
            r = subprocess.run([os.path.abspath(a.tovik), "--target", target, os.path.join(HERE, "写库.tk"),
                                "-o", exe], capture_output=True, cwd=root)
            if r.returncode != 0:
                failures += 1
                print(f"FAIL [{target}] compile\n{r.stderr.decode()}")
                continue
            for name, case, native in CASES:
                if native and target != "x86_64-linux-gnu":
                    continue
                try:
                    note = case(runner + [exe], root, env, slower, "linux" in target)
                    print(f"ok   {name} [{target}]" + (f" ({note})" if note else ""))
                except Skip as e:
                    print(f"skip {name} [{target}]: {e}")
                except (Fail, subprocess.TimeoutExpired) as e:
                    failures += 1
                    print(f"FAIL {name} [{target}]: {e}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
