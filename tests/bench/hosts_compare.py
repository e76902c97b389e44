#!/usr/bin/env python3
"""Compile time of the Windows-hosted compiler (build-win, under wine64)
against the Linux-hosted one (build), for a hello world and a generated
2,000-line program, each for the target x86_64-windows-gnu, the parse cache
off and then on.  Prints medians and the ratio Windows / Linux.  A developer's
tool, not a test; the wine server is started once before the timing so that
its start-up is not counted.

  tests/bench/hosts_compare.py [--tovik build/tovik] [--win build-win/tovik-windows-x86_64.exe] [--runs 9]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import gen_programs

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "hosts"))
import windows_driver  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def median_time(cmd, cwd, env, runs):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        subprocess.run(cmd, cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - t)
    return statistics.median(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", default=os.path.join(ROOT, "build", "tovik"))
    ap.add_argument("--win", default=os.path.join(ROOT, "build-win", "tovik-windows-x86_64.exe"))
    ap.add_argument("--runs", type=int, default=9)
    a = ap.parse_args()
    wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
    work = tempfile.mkdtemp(prefix="tovik-hostbench-")
    prefix = os.path.join(work, "prefix")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", TKC_CACHE_DIR="off")
    try:
        with open(os.path.join(work, "hello.tk"), "w", encoding="utf-8") as f:
            f.write('打印("你好")\n')
        with open(os.path.join(work, "g2k.tk"), "w", encoding="utf-8") as f:
            f.write(gen_programs.tovik(200))
        subprocess.run([wine, "wineboot", "--init"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        server = subprocess.Popen([windows_driver.wineserver(wine), "-f", "-p"], env=env)
        time.sleep(1)
        lines = sum(1 for _ in open(os.path.join(work, "g2k.tk"), encoding="utf-8"))
        print("compile time, median of %d runs, target x86_64-windows-gnu (g2k.tk: %d lines)" % (a.runs, lines))
        print("%-22s %10s %10s %8s" % ("program", "linux s", "windows s", "ratio"))
        for cache in ("off", "on"):
            for name in ("hello.tk", "g2k.tk"):
                e = dict(env, TKC_CACHE_DIR="off") if cache == "off" else dict(
                    env, TKC_CACHE_DIR=os.path.join(work, "cache-linux"))
                args = [name, "--target", "x86_64-windows-gnu", "-o", "out.exe"]
                lin = median_time([a.tovik] + args, work, e, a.runs)
                if cache == "on":
                    e = dict(env)
                    e.pop("TKC_CACHE_DIR")  # the default, under LOCALAPPDATA of the private prefix
                win = median_time([wine, a.win] + args, work, e, a.runs)
                print("%-22s %10.3f %10.3f %8.2f" % ("%s (cache %s)" % (name, cache), lin, win, win / lin))
        server.terminate()
        server.wait()
    finally:
        subprocess.run([windows_driver.wineserver(wine), "-k"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
