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
  temporaries nor the lock file are left.
Every started process is killed on every way out.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WRITERS = 3
ROWS = 50
TARGETS = [
    ("x86_64-linux-gnu", [], 1),
    ("x86_64-windows-gnu", [shutil.which("wine64") or "/usr/lib/wine/wine64"], 3),
    ("aarch64-linux-gnu", ["qemu-aarch64-static"], 5),
]


class Fail(Exception):
    pass


def listing(d):
    return sorted(os.listdir(d))


def run(cmd, d, env, timeout):
    r = subprocess.run(cmd, cwd=d, env=env, capture_output=True, timeout=timeout)
    out = r.stdout.decode("utf-8", "replace")
    if r.returncode != 0:
        raise Fail(f"{cmd[-3:]} exit {r.returncode}: {out.strip()} {r.stderr.decode('utf-8', 'replace')[-400:]}")
    return out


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


def concurrent(cmd, root, env, slower):
    d = tempfile.mkdtemp(dir=root)
    with open(os.path.join(d, "库.json.lock"), "w"):
        pass
    procs = []
    try:
        for w in range(WRITERS):
            procs.append(subprocess.Popen(cmd + ["库.json", "写", f"进程{w}", str(ROWS)], cwd=d, env=env,
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE))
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
        if len(r["成"]) + r["拒"] != ROWS:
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--target", action="append", help="only these targets (default: all three)")
    a = ap.parse_args()
    env = dict(os.environ, WINEDEBUG="-all",
               WINEPREFIX=os.environ.get("WINEPREFIX") or os.path.join(tempfile.gettempdir(), "tovik-wineprefix"))
    failures = 0
    with tempfile.TemporaryDirectory() as root:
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
            for name, case in (("one process, fixed bytes", fixed), ("concurrent writers", concurrent)):
                try:
                    note = case(runner + [exe], root, env, slower)
                    print(f"ok   {name} [{target}]" + (f" ({note})" if note else ""))
                except (Fail, subprocess.TimeoutExpired) as e:
                    failures += 1
                    print(f"FAIL {name} [{target}]: {e}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
