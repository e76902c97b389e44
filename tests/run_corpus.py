#!/usr/bin/env python3
"""Program corpus runner.

Each case in an area directory is one of:
  NAME.tk   a program: compiled with tovik for every target, run, and its
            standard output, standard error and exit code compared with
            NAME.out, NAME.err and NAME.code (missing files mean empty output
            and exit code 0).  When NAME.compile exists the compile must fail
            instead: its standard error is compared with NAME.compile and its
            exit code with NAME.compile_code (default 1).
  NAME.cmd  a driver case: tovik itself is run with the arguments in the file
            (one per line) and compared with NAME.out, NAME.err, NAME.code.
Optional sidecars: NAME.stdin (standard input), NAME.args (program arguments,
one per line), NAME.env (KEY=VALUE lines added to the environment),
NAME.targets (the targets the case runs on, one per line).  An expectation
file with the target appended (NAME.compile.aarch64-linux-gnu, NAME.err.<target>,
...) replaces the plain one on that target.
In .cmd, .args and .env files "{dir}" is replaced by a fresh scratch directory
and "{area}" by the area directory.  Cases run with the area directory as the
working directory, so compile errors name the source as "NAME.tk".
"""
import argparse
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile

TARGETS = {
    "x86_64-linux-gnu": {"suffix": "", "runner": []},
    "x86_64-windows-gnu": {"suffix": ".exe", "runner": ["wine64"]},
    "aarch64-linux-gnu": {"suffix": "", "runner": ["qemu-aarch64-static"]},
}
TIMEOUT = 120
WINE_PREFIX = os.path.join(tempfile.gettempdir(), "tovik-wineprefix")


def read(path, default=None, mode="rb"):
    if not os.path.exists(path):
        return default
    with open(path, mode) as f:
        return f.read()


def lines(path):
    text = read(path, None, "r")
    if text is None:
        return None
    return [l for l in text.split("\n") if l != ""]


def subst(items, scratch, area):
    return [s.replace("{dir}", scratch).replace("{area}", area) for s in items]


def show(b):
    return b.decode("utf-8", "backslashreplace")


class Runner:
    def __init__(self, tovik, targets):
        self.tovik = tovik
        self.targets = targets
        self.failures = []
        self.passed = 0

    def env_for(self, base, scratch, area, target=None):
        env = dict(os.environ)
        env.pop("TKC_TARGET", None)
        env.pop("TKC_GOOS", None)
        env.pop("TKC_GOARCH", None)
        env["TKC_CACHE_DIR"] = os.path.join(scratch, ".cache")
        if target == "x86_64-windows-gnu":
            env["WINEDEBUG"] = "-all"
            env.setdefault("WINEPREFIX", WINE_PREFIX)
        for kv in lines(base + ".env") or []:
            k, _, v = kv.partition("=")
            env[k] = subst([v], scratch, area)[0]
        return env

    def check(self, label, got, base, code_file, out_file, err_file, default_code=0):
        out, err, code = got
        want_out = read(out_file, b"") if out_file else None
        want_err = read(err_file, b"") if err_file else None
        want_code = int((read(code_file, b"") or b"").strip() or default_code)
        problems = []
        if want_out is not None and out != want_out:
            problems.append("stdout differs:\n--- want\n%s--- got\n%s" % (show(want_out), show(out)))
        if want_err is not None and err != want_err:
            problems.append("stderr differs:\n--- want\n%s--- got\n%s" % (show(want_err), show(err)))
        if code != want_code:
            problems.append("exit code: want %d, got %d" % (want_code, code))
        if problems:
            self.failures.append((label, problems))
        else:
            self.passed += 1

    def run(self, cmd, cwd, env, stdin):
        try:
            p = subprocess.run(cmd, cwd=cwd, env=env, input=stdin if stdin is not None else b"",
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
            return p.stdout, p.stderr, p.returncode
        except subprocess.TimeoutExpired:
            return b"", b"<timeout>", -999

    def driver_case(self, area, base):
        name = os.path.basename(base)
        with tempfile.TemporaryDirectory(prefix="tovik-corpus-") as scratch:
            args = subst(lines(base + ".cmd") or [], scratch, area)
            env = self.env_for(base, scratch, area)
            got = self.run([self.tovik] + args, area, env, read(base + ".stdin"))
            self.check("%s/%s.cmd" % (os.path.basename(area), name), got, base,
                       base + ".code", base + ".out", base + ".err")

    @staticmethod
    def expect(base, ext, target):
        special = "%s.%s.%s" % (base, ext, target)
        return special if os.path.exists(special) else "%s.%s" % (base, ext)

    def program_case(self, area, base):
        name = os.path.basename(base)
        wanted = lines(base + ".targets")
        for target in self.targets:
            if wanted is not None and target not in wanted:
                continue
            label = "%s/%s.tk [%s]" % (os.path.basename(area), name, target)
            with tempfile.TemporaryDirectory(prefix="tovik-corpus-") as scratch:
                env = self.env_for(base, scratch, area, target)
                exe = os.path.join(scratch, name + TARGETS[target]["suffix"])
                cout, cerr, ccode = self.run(
                    [self.tovik, "--target", target, name + ".tk", "-o", exe], area, env, None)
                compile_file = self.expect(base, "compile", target)
                if os.path.exists(compile_file):
                    self.check(label + " compile", (cout, cerr, ccode), base,
                               self.expect(base, "compile_code", target), None, compile_file, 1)
                    continue
                if ccode != 0:
                    self.failures.append((label, ["compile failed (%d):\n%s%s" % (ccode, show(cout), show(cerr))]))
                    continue
                args = subst(lines(base + ".args") or [], scratch, area)
                runner = TARGETS[target]["runner"]
                got = self.run(runner + [exe] + args, area, env, read(base + ".stdin"))
                self.check(label, got, base, self.expect(base, "code", target),
                           self.expect(base, "out", target), self.expect(base, "err", target))

    def area(self, area):
        names = sorted(os.listdir(area))
        for f in names:
            base = os.path.join(area, f[:-4] if f.endswith(".cmd") else f[:-3])
            if f.endswith(".cmd"):
                self.driver_case(area, base)
            elif f.endswith(".tk"):
                self.program_case(area, base)


def prepare_wine(wine):
    """Creates the wine prefix once, before any case runs: wine reports the
    creation on standard error, which would spoil the first case."""
    prefix = os.environ.get("WINEPREFIX", WINE_PREFIX)
    env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=prefix)
    with open(prefix.rstrip("/") + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)  # parallel runners share the prefix
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            subprocess.run([wine, "wineboot", "--init"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default=os.environ.get("TOVIK_TEST_TARGETS", "x86_64-linux-gnu"))
    ap.add_argument("areas", nargs="+")
    a = ap.parse_args()
    targets = [t for t in a.targets.split(",") if t]
    for t in targets:
        if t not in TARGETS:
            sys.exit("unknown target " + t)
        runner = TARGETS[t]["runner"]
        if runner:
            found = shutil.which(runner[0])
            # Debian's wine64 package keeps the loader out of PATH.
            if found is None and runner[0] == "wine64" and os.path.exists("/usr/lib/wine/wine64"):
                found = "/usr/lib/wine/wine64"
            if found is None:
                sys.exit("runner %s for %s is not installed" % (runner[0], t))
            runner[0] = found
            if t == "x86_64-windows-gnu":
                prepare_wine(found)
    r = Runner(os.path.abspath(a.tovik), targets)
    for area in a.areas:
        r.area(os.path.abspath(area))
    for label, problems in r.failures:
        print("FAIL " + label)
        for p in problems:
            print("  " + p.replace("\n", "\n  "))
    print("corpus: %d passed, %d failed" % (r.passed, len(r.failures)))
    sys.exit(1 if r.failures else 0)


if __name__ == "__main__":
    main()
