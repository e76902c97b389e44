#!/usr/bin/env python3
"""The SQL gateway client (and the modules built on it) against gateway.py.

For every NAME.tk here with its NAME.out: each target gets a fresh gateway on
127.0.0.1 over a fresh sqlite file; the program is compiled, run with the port
and the token as its arguments, and its standard output compared with
NAME.out.  The gateway is stopped on every way out: by the finally clause, on
SIGTERM, and by itself when this driver's pipe to it closes.
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOKEN = "网关测试令牌"
TARGETS = [
    ("x86_64-linux-gnu", [], 1),
    ("x86_64-windows-gnu", ["/usr/lib/wine/wine64"], 2),
    ("aarch64-linux-gnu", ["qemu-aarch64-static"], 5),
]


def start_gateway(db):
    g = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "gateway.py"), db, TOKEN],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    line = g.stdout.readline()
    if not line.strip().isdigit():
        stop(g)
        raise SystemExit("the gateway did not start")
    return g, int(line)


def stop(g):
    try:
        g.stdin.close()
    except OSError:
        pass
    try:
        g.wait(5)
    except subprocess.TimeoutExpired:
        g.kill()
        g.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("cases", nargs="*", help="names of the programs to run (default: all)")
    a = ap.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))
    names = a.cases or sorted(f[:-3] for f in os.listdir(HERE) if f.endswith(".tk"))
    env = dict(os.environ, WINEDEBUG="-all",
               WINEPREFIX=os.environ.get("WINEPREFIX") or os.path.join(tempfile.gettempdir(), "tovik-wineprefix"))
    failures = 0
    with tempfile.TemporaryDirectory() as d:
        for name in names:
            with open(os.path.join(HERE, name + ".out"), encoding="utf-8") as f:
                want = f.read()
            for target, runner, slower in TARGETS:
                exe = os.path.join(d, name + "-" + target + (".exe" if "windows" in target else ""))
                r = subprocess.run([a.tovik, "--target", target, os.path.join(HERE, name + ".tk"), "-o", exe],
                                   capture_output=True, cwd=HERE)
                if r.returncode != 0:
                    failures += 1
                    print(f"FAIL {name} [{target}] compile\n{r.stderr.decode()}")
                    continue
                g, port = start_gateway(os.path.join(d, f"{name}-{target}.sqlite"))
                try:
                    out = subprocess.run(runner + [exe, str(port), TOKEN], capture_output=True, env=env,
                                         timeout=60 * slower)
                finally:
                    stop(g)
                got = out.stdout.decode("utf-8", "replace")
                if got != want or out.returncode != 0:
                    failures += 1
                    print(f"FAIL {name} [{target}] exit {out.returncode}\n--- want\n{want}--- got\n{got}"
                          f"--- stderr\n{out.stderr.decode('utf-8', 'replace')[-800:]}")
                else:
                    print(f"ok   {name} [{target}]")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
