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
NAME.targets (the targets the case runs on, one per line; lines beginning
with "#" say why the others are left out).  An expectation file with the
target appended (NAME.compile.aarch64-linux-gnu, NAME.err.<target>, ...)
replaces the plain one on that target.
In .cmd, .args and .env files "{dir}" is replaced by a fresh scratch directory
and "{area}" by the area directory.  Cases run with the area directory as the
working directory, so compile errors name the source as "NAME.tk".  Driver
cases do not depend on a target and run with x86_64-linux-gnu only.

Every program runs on every target given.  The programs that the AArch64 back
end cannot compile yet are listed in programs/aarch64-gaps.txt, one
"AREA/NAME.tk  reason" a line: on aarch64-linux-gnu such a case is reported as
a known gap, neither passed nor failed, as long as it fails; a listed case that
passes is a failure, so that its line goes and the case counts from then on.
"""
import argparse
import fcntl
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

TARGETS = {
    "x86_64-linux-gnu": {"suffix": "", "runner": []},
    "x86_64-windows-gnu": {"suffix": ".exe", "runner": ["wine64"], "slower": 2},
    "aarch64-linux-gnu": {"suffix": "", "runner": ["qemu-aarch64-static"], "slower": 5},
}
# Seconds a compile or a native run may take on a quiet machine; runs under a
# runner get "slower" times as long, and every limit grows with slowdown().
TIMEOUT = 120
GAPS = {"aarch64-linux-gnu": os.path.join(os.path.dirname(os.path.abspath(__file__)), "programs", "aarch64-gaps.txt")}
# Every Windows case runs in one prefix: the test command's (under the build
# tree, named by WINEPREFIX), else one of our own, never the user's ~/.wine.
WINE_PREFIX = os.environ.get("WINEPREFIX") or os.path.join(tempfile.gettempdir(), "tovik-wineprefix")


def slowdown():
    """How many times its quiet-machine limits a test allows: TOVIK_TEST_SLOWDOWN
    when set, else the load on each CPU at the moment, from 1 up to 3."""
    text = os.environ.get("TOVIK_TEST_SLOWDOWN", "").strip()
    if text:
        try:
            factor = float(text)
        except ValueError:
            factor = 0.0
        if not 1 <= factor < float("inf"):
            sys.exit("TOVIK_TEST_SLOWDOWN must be a number of at least 1, not %r" % text)
        return factor
    try:
        per_cpu = os.getloadavg()[0] / (os.cpu_count() or 1)
    except OSError:
        per_cpu = 1.0
    return min(3.0, max(1.0, per_cpu))


def limit(seconds, target=None):
    """The time limit for a step that takes well under `seconds` on a quiet
    machine, natively or (with a target) under that target's runner."""
    return seconds * slowdown() * (TARGETS[target].get("slower", 1) if target else 1)


def run_bounded(cmd, timeout, stdin=None, **kw):
    """Runs cmd in a process group of its own; (stdout, stderr, exit code).
    Past `timeout` seconds, or when interrupted, the whole group is killed
    (wine's and qemu's helpers with the program) and the exception raised;
    a subprocess.TimeoutExpired carries what the program had written."""
    p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL if stdin is None else subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True, **kw)
    try:
        out, err = p.communicate(stdin, timeout=timeout)
    except BaseException as e:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except OSError:
            pass
        try:
            written = p.communicate(timeout=10)
        except subprocess.TimeoutExpired:  # a process outside the group still holds the pipes
            written = (b"", b"")
            p.stdout.close()
            p.stderr.close()
        p.wait()
        if isinstance(e, subprocess.TimeoutExpired):
            e.stdout, e.stderr = written
        raise
    return out, err, p.returncode


def _raise_exit(signum, frame):
    raise SystemExit(128 + signum)


def trap_signals():
    """SIGTERM, SIGINT and SIGHUP (ctest's time-out, ^C) become SystemExit, so
    that clean-up code runs and run_bounded ends the program it runs."""
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, _raise_exit)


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


def read_gaps(path):
    """{"AREA/NAME.tk": reason} from a gaps file; "#" lines are comments."""
    gaps = {}
    for n, l in enumerate(lines(path) or [], 1):
        l = l.strip()
        if not l or l.startswith("#"):
            continue
        case, _, reason = l.partition(" ")
        if not case.endswith(".tk") or "/" not in case or not reason.strip():
            sys.exit("%s:%d: want \"AREA/NAME.tk  reason\"" % (path, n))
        if case in gaps:
            sys.exit("%s:%d: %s is listed twice" % (path, n, case))
        gaps[case] = reason.strip()
    return gaps


def subst(items, scratch, area):
    return [s.replace("{dir}", scratch).replace("{area}", area) for s in items]


# wine's own complaints when threads that are still starting lose their server
# connection as ExitProcess ends the process; the program never writes them.
WINE_NOISE = re.compile(
    rb"(?:wine client error:[0-9a-f]+: )+[^\n]*(?:\n|$)|^sendmsg: Socket operation on non-socket(?:\n|$)", re.M)


def find_runner(name, target):
    """The path of a target's runner program (the wine prefix made ready for
    the Windows target); exits when it is not installed."""
    found = shutil.which(name)
    # Debian's wine64 package keeps the loader out of PATH.
    if found is None and name == "wine64" and os.path.exists("/usr/lib/wine/wine64"):
        found = "/usr/lib/wine/wine64"
    if found is None:
        sys.exit("runner %s for %s is not installed" % (name, target))
    if target == "x86_64-windows-gnu":
        prepare_wine(found)
    return found


def free_port(kind=socket.SOCK_STREAM):
    """A port on 127.0.0.1 that is free now (TCP, or UDP with SOCK_DGRAM)."""
    s = socket.socket(socket.AF_INET, kind)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


# The host's loader failing inside wine as the process ends (exit 127 before
# the program's own exit code reaches wine): a fault of the host, run again once.
WINE_LOADER_FAULT = b"Inconsistency detected by ld.so"


def drop_wine_noise(err):
    return WINE_NOISE.sub(b"", err)


def show(b):
    return b.decode("utf-8", "backslashreplace")


class Runner:
    def __init__(self, tovik, targets):
        self.tovik = tovik
        self.targets = targets
        self.failures = []
        self.gaps = []
        self.passed = 0
        self.counts = {t: [0, 0, 0] for t in targets}  # passed, failed, known gaps
        self.gap_lists = {t: read_gaps(GAPS[t]) for t in targets if t in GAPS}
        self.gaps_seen = set()

    def env_for(self, base, scratch, area, target=None):
        env = dict(os.environ)
        env.pop("TKC_TARGET", None)
        env.pop("TKC_GOOS", None)
        env.pop("TKC_GOARCH", None)
        env["TKC_CACHE_DIR"] = os.path.join(scratch, ".cache")
        if target == "x86_64-windows-gnu":
            env = wine_env(env)
        for kv in lines(base + ".env") or []:
            k, _, v = kv.partition("=")
            env[k] = subst([v], scratch, area)[0]
        return env

    def check(self, label, got, base, code_file, out_file, err_file, default_code=0):
        self.record(label, self.problems(got, code_file, out_file, err_file, default_code))

    def record(self, label, problems, target=None, gap=None):
        if gap is not None:
            if problems:
                self.gaps.append((label, gap))
                self.counts[target][2] += 1
            else:
                self.failures.append((label, ["passes, but is listed as a known gap (%s): remove its line from %s"
                                              % (gap, os.path.basename(GAPS[target]))]))
                self.counts[target][1] += 1
            return
        if problems:
            self.failures.append((label, problems))
        else:
            self.passed += 1
        if target is not None:
            self.counts[target][0 if not problems else 1] += 1

    @staticmethod
    def problems(got, code_file, out_file, err_file, default_code=0):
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
        return problems

    def run(self, cmd, cwd, env, stdin, timeout=None):
        timeout = limit(TIMEOUT) if timeout is None else timeout
        try:
            return run_bounded(cmd, timeout, stdin if stdin is not None else b"", cwd=cwd, env=env)
        except subprocess.TimeoutExpired as e:
            return e.stdout, e.stderr + b"<timeout after %d s>" % timeout, -999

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
        if wanted is not None:
            wanted = [t.strip() for t in wanted if not t.startswith("#")]
        case = "%s/%s.tk" % (os.path.basename(area), name)
        for target in self.targets:
            gap = self.gap_lists.get(target, {}).get(case)
            if gap is not None:
                self.gaps_seen.add((target, case))
            if wanted is not None and target not in wanted:
                continue
            label = "%s [%s]" % (case, target)
            self.target_case(area, base, name, target, label, gap)

    def target_case(self, area, base, name, target, label, gap):
        with tempfile.TemporaryDirectory(prefix="tovik-corpus-") as scratch:
            env = self.env_for(base, scratch, area, target)
            exe = os.path.join(scratch, name + TARGETS[target]["suffix"])
            cout, cerr, ccode = self.run(
                [self.tovik, "--target", target, name + ".tk", "-o", exe], area, env, None)
            compile_file = self.expect(base, "compile", target)
            if os.path.exists(compile_file):
                self.record(label + " compile", self.problems(
                    (cout, cerr, ccode), self.expect(base, "compile_code", target), None, compile_file, 1),
                    target, gap)
                return
            if ccode != 0:
                self.record(label, ["compile failed (%d):\n%s%s" % (ccode, show(cout), show(cerr))], target, gap)
                return
            args = subst(lines(base + ".args") or [], scratch, area)
            runner = TARGETS[target]["runner"]
            call = (runner + [exe] + args, area, env, read(base + ".stdin"), limit(TIMEOUT, target))
            got = self.run(*call)
            if target == "x86_64-windows-gnu" and got[2] == 127 and WINE_LOADER_FAULT in got[1]:
                got = self.run(*call)
            if target == "x86_64-windows-gnu":
                got = (got[0], drop_wine_noise(got[1]), got[2])
            self.record(label, self.problems(got, self.expect(base, "code", target),
                                             self.expect(base, "out", target), self.expect(base, "err", target)),
                        target, gap)

    def area(self, area):
        names = sorted(os.listdir(area))
        for f in names:
            base = os.path.join(area, f[:-4] if f.endswith(".cmd") else f[:-3])
            if f.endswith(".cmd"):
                if "x86_64-linux-gnu" in self.targets:
                    self.driver_case(area, base)
            elif f.endswith(".tk"):
                self.program_case(area, base)


def prepare_wine(wine):
    """Creates the wine prefix once, before any case runs: wine reports the
    creation on standard error, which would spoil the first case."""
    env = wine_env()
    prefix = env["WINEPREFIX"]
    os.makedirs(os.path.dirname(prefix.rstrip("/")) or ".", exist_ok=True)
    with open(prefix.rstrip("/") + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)  # parallel runners share the prefix
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            subprocess.run([wine, "wineboot", "--init"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
            # the registry files appear when the wine server writes them out, shortly after
            for _ in range(60):
                if os.path.exists(os.path.join(prefix, "system.reg")):
                    break
                time.sleep(0.5)


def wine_env(base=None):
    """The environment of a program run under wine: the shared prefix, no debug channels."""
    env = dict(os.environ if base is None else base)
    env["WINEDEBUG"] = "-all"
    env["WINEPREFIX"] = env.get("WINEPREFIX") or WINE_PREFIX
    return env


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required="--prepare-wine" not in sys.argv and "--stop-wine" not in sys.argv)
    ap.add_argument("--targets", default=os.environ.get("TOVIK_TEST_TARGETS", "x86_64-linux-gnu"))
    ap.add_argument("--prepare-wine", action="store_true", help="only make the wine prefix ready and start its server")
    ap.add_argument("--stop-wine", action="store_true", help="only stop the wine prefix's server")
    ap.add_argument("areas", nargs="*")
    a = ap.parse_args()
    trap_signals()
    if a.prepare_wine or a.stop_wine:
        server = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
        if a.stop_wine:
            subprocess.run([server, "-k"], env=wine_env(), stdin=subprocess.DEVNULL, timeout=120)
            return
        wine = find_runner("wine64", "x86_64-windows-gnu")
        # One server for the whole run, so that no program starts while the previous server is
        # exiting; wineboot starts the prefix's own processes now, with no pipe of a test to hold.
        quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        subprocess.run([server, "-p"], env=wine_env(), **quiet)
        subprocess.run([wine, "wineboot"], env=wine_env(), **quiet)
        return
    if not a.areas:
        ap.error("name at least one area")
    targets = [t for t in a.targets.split(",") if t]
    for t in targets:
        if t not in TARGETS:
            sys.exit("unknown target " + t)
        runner = TARGETS[t]["runner"]
        if runner:
            runner[0] = find_runner(runner[0], t)
    r = Runner(os.path.abspath(a.tovik), targets)
    for area in a.areas:
        r.area(os.path.abspath(area))
    names = set(os.path.basename(os.path.abspath(d)) for d in a.areas)
    for target, gaps in r.gap_lists.items():
        for case in sorted(gaps):
            if case.split("/")[0] in names and (target, case) not in r.gaps_seen:
                r.failures.append((case + " [%s]" % target, ["listed in %s but no such case"
                                                            % os.path.basename(GAPS[target])]))
                r.counts[target][1] += 1
    for label, reason in r.gaps:
        print("GAP  %s: %s" % (label, reason))
    for label, problems in r.failures:
        print("FAIL " + label)
        for p in problems:
            print("  " + p.replace("\n", "\n  "))
    for t in targets:
        print("corpus [%s]: %d passed, %d failed, %d known gaps" % ((t,) + tuple(r.counts[t])))
    print("corpus: %d passed, %d failed, %d known gaps" % (r.passed, len(r.failures), len(r.gaps)))
    sys.exit(1 if r.failures else 0)


if __name__ == "__main__":
    main()
