#!/usr/bin/env python3
"""Hashes of the corpus output binaries.

Compiles every tests/programs/**/*.tk that compiles, for each target, and
writes one line "target path sha256" per output (path relative to the
repository).  A pure refactor of the back ends must leave every line
unchanged:

  scripts/corpus_hashes.py --tovik build/tovik > before.txt
  ... change the compiler, rebuild ...
  scripts/corpus_hashes.py --tovik build/tovik --compare before.txt

With --compare the differences are listed and the exit code is 1 when there
are any.  Programs that fail to compile are left out (and so are reported as
missing or new if that changes).
"""
import argparse
import concurrent.futures
import hashlib
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARGETS = ["x86_64-linux-gnu", "x86_64-windows-gnu", "aarch64-linux-gnu"]


def sources():
    base = os.path.join(ROOT, "tests", "programs")
    for d, _, files in os.walk(base):
        for f in sorted(files):
            if f.endswith(".tk"):
                yield os.path.join(d, f)
    return


def compile_one(tovik, target, src, scratch):
    area, name = os.path.split(src)
    rel = os.path.relpath(src, ROOT)
    # a fixed output path per case and target, so nothing path-dependent varies
    out_dir = os.path.join(scratch, target, os.path.relpath(area, ROOT))
    os.makedirs(out_dir, exist_ok=True)
    out = os.path.join(out_dir, name[:-3] + (".exe" if "windows" in target else ""))
    env = dict(os.environ)
    for k in ("TKC_TARGET", "TKC_GOOS", "TKC_GOARCH"):
        env.pop(k, None)
    env["TKC_CACHE_DIR"] = os.path.join(scratch, ".cache", target)
    # the case's environment sidecar, as the corpus runner applies it
    side = src[:-3] + ".env"
    if os.path.exists(side):
        with open(side, encoding="utf-8") as f:
            for kv in f.read().split("\n"):
                k, _, v = kv.partition("=")
                if k and k not in ("TKC_TARGET", "TKC_GOOS", "TKC_GOARCH"):
                    env[k] = v.replace("{dir}", scratch).replace("{area}", area)
    try:
        p = subprocess.run([tovik, "--target", target, name, "-o", out], cwd=area, env=env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=300)
    except subprocess.TimeoutExpired:
        return None
    if p.returncode != 0 or not os.path.exists(out):
        return None
    with open(out, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    os.remove(out)
    return "%s %s %s" % (target, rel, digest)


def collect(tovik, jobs):
    with tempfile.TemporaryDirectory(prefix="tovik-hashes-") as scratch:
        work = [(t, s) for t in TARGETS for s in sources()]
        with concurrent.futures.ThreadPoolExecutor(jobs) as ex:
            res = ex.map(lambda ts: compile_one(tovik, ts[0], ts[1], scratch), work)
            return sorted(r for r in res if r)


def parse(lines):
    table = {}
    for l in lines:
        parts = l.rstrip("\n").rsplit(" ", 1)
        if len(parts) == 2:
            table[parts[0]] = parts[1]
    return table


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--tovik", default=os.path.join(ROOT, "build", "tovik"))
    ap.add_argument("--compare", metavar="FILE", help="baseline to compare with")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 4)
    a = ap.parse_args()
    tovik = os.path.abspath(a.tovik)
    got = collect(tovik, a.jobs)
    if not a.compare:
        sys.stdout.write("".join(l + "\n" for l in got))
        return 0
    with open(a.compare, encoding="utf-8") as f:
        old = parse(f)
    new = parse(got)
    diffs = []
    for k in sorted(set(old) | set(new)):
        if k not in new:
            diffs.append("missing  " + k)
        elif k not in old:
            diffs.append("new      " + k)
        elif old[k] != new[k]:
            diffs.append("changed  " + k)
    for d in diffs:
        print(d)
    print("%d outputs, %d differences" % (len(new), len(diffs)), file=sys.stderr)
    return 1 if diffs else 0


if __name__ == "__main__":
    sys.exit(main())
