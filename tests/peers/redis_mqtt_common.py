"""Shared parts of the Redis and MQTT peer tests.

A test starts a real server on 127.0.0.1 on a free port, builds one tovik
program for each target and runs it (natively, under wine64, under
qemu-aarch64-static) against that server.  The server is stopped on every way
out: normal end, an exception, and SIGTERM/SIGINT/SIGHUP (ctest's timeout),
which are turned into SystemExit so that the cleanup code runs.
"""
import os
import shutil
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from run_corpus import (WINE_PREFIX, drop_wine_noise, free_port, limit, prepare_wine, run_bounded,  # noqa: E402,F401
                        trap_signals, wine_env)

TARGETS = ["x86_64-linux-gnu", "x86_64-windows-gnu", "aarch64-linux-gnu"]



def wait_port(port, proc, name):
    deadline = time.monotonic() + limit(30)
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            raise SystemExit("%s exited early (code %s)" % (name, proc.returncode))
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return
        except OSError:
            time.sleep(0.05)
    raise SystemExit("%s did not start listening on port %d" % (name, port))


class Server:
    """A peer process; `with Server(...)` stops it on leaving the block."""

    def __init__(self, name, argv, port, cwd=None):
        self.name = name
        if shutil.which(argv[0]) is None:
            raise SystemExit("%s is missing (the test command installs it)" % argv[0])
        self.proc = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        try:
            wait_port(port, self.proc, name)
        except BaseException:
            self.stop()
            raise

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


def runner_for(target):
    if target == "x86_64-windows-gnu":
        wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
        prepare_wine(wine)
        return [wine]
    if target == "aarch64-linux-gnu":
        return [shutil.which("qemu-aarch64-static") or "qemu-aarch64-static"]
    return []


def build(tovik, source, target, outdir):
    exe = os.path.join(outdir, os.path.splitext(os.path.basename(source))[0] + "-" + target +
                       (".exe" if "windows" in target else ""))
    r = subprocess.run([tovik, "--target", target, source, "-o", exe], capture_output=True,
                       cwd=os.path.dirname(source))
    if r.returncode != 0:
        raise SystemExit("compile of %s for %s failed:\n%s" % (source, target, r.stderr.decode()))
    return exe


def env_for(target):
    return wine_env() if target == "x86_64-windows-gnu" else dict(os.environ)


def run(exe, target, args, timeout=120):
    """Runs a built program; returns (stdout, stderr, exit code) with wine's noise dropped."""
    out, err, code = run_bounded(runner_for(target) + [exe] + [str(a) for a in args], limit(timeout, target),
                                 env=env_for(target))
    return out.decode(), drop_wine_noise(err).decode(), code


def check(label, got, want):
    """Prints ok/FAIL for one comparison; returns 1 for a failure."""
    if got == want:
        print("ok   " + label)
        return 0
    print("FAIL " + label)
    import difflib
    for l in difflib.unified_diff(want.splitlines(), got.splitlines(), "want", "got", lineterm=""):
        print(l)
    return 1


def main_targets(argv):
    import argparse
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default=",".join(TARGETS))
    a = ap.parse_args(argv)
    return os.path.abspath(a.tovik), [t for t in a.targets.split(",") if t]
