#!/usr/bin/env python3
"""Cross-host identity: the compiler built for another host (Windows, run
under wine64; AArch64 Linux, run under qemu-aarch64-static) compiles the
program corpus for every target, and each output must be byte for byte the
one this host's compiler writes, with the same exit code and messages.

Compiles run in parallel, each in its area directory, with TKC_SOURCE_ROOT set
to the repository (frame records name sources, the library's texts read from
标准库/ included, relative to it) and the parse cache off.  Every second case
generates its functions on worker threads (TKC_PAR_GEN=1) on both hosts.
Exits 77 (skipped) when the other compiler has not been built.
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import run_corpus  # noqa: E402

TARGETS = {"x86_64-linux-gnu": "", "x86_64-windows-gnu": ".exe", "aarch64-linux-gnu": ""}


def programs(root, every):
    found = []
    for area in sorted(os.listdir(root)):
        d = os.path.join(root, area)
        if not os.path.isdir(d):
            continue
        for f in sorted(os.listdir(d)):
            if f.endswith(".tk"):
                found.append((d, f))
    return found[::every]


def env_lines(path, scratch, area):
    env = {}
    for l in run_corpus.lines(path) or []:
        k, _, v = l.partition("=")
        env[k] = run_corpus.subst([v], scratch, area)[0]
    return env


def compile_once(cmd, cwd, env, out):
    """Exit code, messages and output bytes; wine's own complaints are dropped
    from the messages, and a compile that wine itself broke (its complaints
    and a failure, or a failure with no message at all) is tried again, up
    to three times."""
    for _ in range(3):
        try:
            p = subprocess.run(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
            code, err = p.returncode, run_corpus.drop_wine_noise(p.stderr)
        except subprocess.TimeoutExpired:
            code, err = "timeout", b""
            break
        # a failed compile always says why; a silent failure is the emulator's
        if code == 0 or (err == p.stderr and err.strip()):
            break
    data = None
    if os.path.exists(out):
        with open(out, "rb") as f:
            data = f.read()
    return code, err, data


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--host", choices=["windows", "aarch64"], required=True)
    ap.add_argument("--other", required=True, help="the compiler built for the other host")
    ap.add_argument("--programs", required=True)
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--every", type=int, default=0, help="take every N-th program (default: all on Windows, 6 on AArch64)")
    a = ap.parse_args()
    if not os.path.exists(a.other):
        print("skipped: %s has not been built" % a.other)
        return 77
    if a.host == "windows":
        runner = [run_corpus.find_runner("wine64", "x86_64-windows-gnu"), os.path.abspath(a.other)]
        every = a.every or 1
    else:
        runner = [run_corpus.find_runner("qemu-aarch64-static", "aarch64-linux-gnu"), "-L", "/usr/aarch64-linux-gnu",
                  os.path.abspath(a.other)]
        every = a.every or 6
    tovik = os.path.abspath(a.tovik)
    cases = programs(os.path.abspath(a.programs), every)
    repo = os.path.dirname(os.path.dirname(os.path.abspath(a.programs)))
    scratch_root = tempfile.mkdtemp(prefix="tovik-hosts-")
    base_env = dict(os.environ, TKC_CACHE_DIR="off", WINEDEBUG="-all",
                    WINEPREFIX=os.environ.get("WINEPREFIX", run_corpus.WINE_PREFIX))
    for k in ("TKC_TARGET", "TKC_GOOS", "TKC_GOARCH"):
        base_env.pop(k, None)

    def one(job):
        i, ((area, name), target) = job
        stem = name[:-3]
        label = "%s/%s [%s]" % (os.path.basename(area), name, target)
        work = tempfile.mkdtemp(dir=scratch_root)
        env = dict(base_env, TKC_SOURCE_ROOT=repo)
        env.update(env_lines(os.path.join(area, stem + ".env"), work, area))
        if i % 2:
            env["TKC_PAR_GEN"] = "1"
        got = []
        for who, cmd in (("here", [tovik]), ("there", runner)):
            out_dir = os.path.join(work, who)
            os.mkdir(out_dir)
            out = os.path.join(out_dir, stem + TARGETS[target])
            got.append(compile_once(cmd + [name, "--target", target, "-o", out], area, env, out))
        shutil.rmtree(work, ignore_errors=True)
        (c1, e1, d1), (c2, e2, d2) = got
        problems = []
        if c1 != c2:
            problems.append("exit code %r here, %r there" % (c1, c2))
        if e1 != e2:
            problems.append("messages differ:\n  here:  %s\n  there: %s" % (run_corpus.show(e1)[:400], run_corpus.show(e2)[:400]))
        if d1 != d2:
            if d1 is None or d2 is None:
                problems.append("output written on one host only")
            else:
                at = next((i for i in range(min(len(d1), len(d2))) if d1[i] != d2[i]), min(len(d1), len(d2)))
                problems.append("outputs differ (%d and %d bytes, first at byte %d)" % (len(d1), len(d2), at))
        return label, problems, d1 is not None

    jobs = [(c, t) for c in cases for t in TARGETS]
    passed = failed = 0
    written = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for label, problems, wrote in pool.map(one, enumerate(jobs)):
            if problems:
                failed += 1
                print("FAIL %s: %s" % (label, "; ".join(problems)))
            else:
                passed += 1
                written += wrote
    shutil.rmtree(scratch_root, ignore_errors=True)
    print("%s host: %d programs (every %d-th of the corpus) x %d targets, %d outputs compared" %
          (a.host, len(cases), every, len(TARGETS), written))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
