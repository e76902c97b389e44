#!/usr/bin/env python3
"""Crash safety of the table database's save, on the native Linux target.

写库.tk opens a database, inserts one batch of five rows and saves.  Under
strace the writer is killed (SIGKILL) at the N-th call of one system call
(write, open, openat, flock, fsync, renameat, close) for N = 1, 2, ...
until a save runs to its end without reaching N.  After every kill the database is reopened and
must hold every row committed before the save, and the batch being saved
either whole or not at all.  Three starting points: a main file with its
backup; the torn main file an interrupted in-place write used to leave (the
backup good); and every state one kill leaves, killed again on the next save.
The same code runs on the other targets; strace only traces native processes.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CALLS = ["write", "open", "openat", "flock", "fsync", "renameat", "close"]
LIMIT = 200


class Fail(Exception):
    pass


def batch(b):
    return {b * 100 + i for i in range(5)}


class Rig:
    def __init__(self, exe, root):
        self.exe = exe
        self.root = root
        self.runs = 0

    def save(self, d, b, call=None, n=0):
        """Saves batch b into d; True when the save completed, False when killed."""
        cmd = [self.exe, os.path.join(d, "库.json"), "存", str(b)]
        if call:
            cmd = ["strace", "-f", "-qq", "-o", "/dev/null",
                   "-e", f"inject={call}:signal=SIGKILL:when={n}"] + cmd
        self.runs += 1
        r = subprocess.run(cmd, capture_output=True, timeout=60)
        if r.returncode == 0 and r.stdout.decode() == "存好\n":
            return True
        if r.returncode in (-9, 137):
            return False
        raise Fail(f"save {b} ({call} {n}) exit {r.returncode}: {r.stdout!r} {r.stderr[-400:]!r}")

    def keys(self, d, what):
        r = subprocess.run([self.exe, os.path.join(d, "库.json"), "查"], capture_output=True, timeout=60)
        out = r.stdout.decode("utf-8", "replace")
        if r.returncode != 0:
            raise Fail(f"{what}: the database does not open: {out.strip()}")
        return set(json.loads(out))

    def fresh(self, src):
        d = tempfile.mkdtemp(dir=self.root)
        for f in os.listdir(src):
            if not f.endswith(".tmp"):
                shutil.copy(os.path.join(src, f), d)
        return d

    def crash_loop(self, src, committed, b, calls, on_kill=None):
        """Kills the save of batch b at every call; checks each state left."""
        for call in calls:
            for n in range(1, LIMIT):
                d = self.fresh(src)
                done = self.save(d, b, call, n)
                got = self.keys(d, f"batch {b}, killed at {call} #{n}")
                if got != committed and got != committed | batch(b):
                    raise Fail(f"batch {b}, killed at {call} #{n}: rows {sorted(got)}, "
                               f"committed {sorted(committed)}")
                if done:
                    if got != committed | batch(b):
                        raise Fail(f"batch {b} saved ({call} #{n}) but rows are {sorted(got)}")
                    shutil.rmtree(d)
                    break
                if on_kill:
                    on_kill(d, got)
                shutil.rmtree(d)
            else:
                raise Fail(f"the save of batch {b} did not end within {LIMIT} {call} calls")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    if not shutil.which("strace"):
        sys.exit("strace is not installed")
    failures = 0
    with tempfile.TemporaryDirectory() as root:
        exe = os.path.join(root, "写库")
        r = subprocess.run([os.path.abspath(a.tovik), "--target", "x86_64-linux-gnu", os.path.join(HERE, "写库.tk"), "-o", exe],
                           capture_output=True, cwd=root)
        if r.returncode != 0:
            sys.exit("compile failed\n" + r.stderr.decode())
        rig = Rig(exe, root)

        # a main file and its backup, two batches committed
        base = tempfile.mkdtemp(dir=root)
        assert rig.save(base, 1) and rig.save(base, 2)
        two = batch(1) | batch(2)

        # the main file torn in the middle, its backup holding batch 1
        torn = tempfile.mkdtemp(dir=root)
        assert rig.save(torn, 1) and rig.save(torn, 2)
        p = os.path.join(torn, "库.json")
        with open(p, "rb") as f:
            text = f.read()
        with open(p, "wb") as f:
            f.write(text[:len(text) // 2])

        def torn_backup_kept(d, _got):
            try:
                with open(os.path.join(d, "库.json.bak"), encoding="utf-8") as f:
                    rows = json.load(f)["表"]["账"]["行"]
                kept = {r["号"] for r in rows} == batch(1)
            except (ValueError, KeyError, OSError):
                kept = False
            if not kept:
                raise Fail("the good backup was replaced")

        def again(d, got):
            rig.crash_loop(d, got, 4, CALLS)

        def from_torn():
            if rig.keys(torn, "the torn main file") != batch(1):
                raise Fail("the torn main file did not open from its backup")
            rig.crash_loop(torn, batch(1), 3, CALLS, torn_backup_kept)

        def after_torn():
            if not rig.save(torn, 3):
                raise Fail("the save over the torn main file was killed")
            torn_backup_kept(torn, None)
            rig.crash_loop(torn, batch(1) | batch(3), 4, CALLS)

        cases = [
            ("main file and backup", lambda: rig.crash_loop(base, two, 3, CALLS)),
            ("torn main file", from_torn),
            ("torn main file, after a save", after_torn),
            ("a second crash after the first", lambda: rig.crash_loop(base, two, 3, CALLS, again)),
        ]
        for name, run in cases:
            before = rig.runs
            try:
                run()
                print(f"ok   {name} ({rig.runs - before} runs)")
            except Fail as e:
                failures += 1
                print(f"FAIL {name}: {e}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
