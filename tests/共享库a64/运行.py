#!/usr/bin/env python3
"""The AArch64 shared object from a C caller's side.

Builds 库.tk with --shared for aarch64-linux-gnu, checks the dynamic
symbols and the dynamic section with readelf, builds 宿主.c with
aarch64-linux-gnu-gcc and runs it under qemu-aarch64-static: it loads the
library with dlopen, calls every export (integer, float, string arguments
and results, a throwing export, threads, an uncaught coroutine error),
unloads and reloads it, and loads a library whose initialiser throws.
Once plain and once with --debug-info.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SYSROOT = "/usr/aarch64-linux-gnu"
EXPORTS = ["t_add", "t_mix", "t_half", "t_count", "t_many", "t_greet", "t_len", "t_fail",
           "t_badret", "t_noop", "t_spawnfail", "t_long", "t_big", "tk_last_error"]


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=300, **kw)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    fails = []
    with tempfile.TemporaryDirectory() as d:
        host = os.path.join(d, "宿主")
        r = run(["aarch64-linux-gnu-gcc", "-O1", "-o", host, os.path.join(HERE, "宿主.c"), "-ldl", "-lpthread"])
        if r.returncode:
            print(r.stderr)
            return 1
        init = os.path.join(d, "lib初始化失败.so")
        r = run([a.tovik, "--target", "aarch64-linux-gnu", "--shared", os.path.join(HERE, "初始化失败.tk"), "-o", init])
        if r.returncode:
            print(r.stdout, r.stderr)
            return 1
        for extra in ([], ["--debug-info"]):
            so = os.path.join(d, "lib库.so")
            r = run([a.tovik, "--target", "aarch64-linux-gnu", "--shared", *extra, os.path.join(HERE, "库.tk"),
                     "-o", so])
            if r.returncode:
                fails.append(f"compile {extra}: {r.stdout}{r.stderr}")
                continue
            # The exports in table order, tk_last_error last, all defined functions.
            syms = run(["readelf", "--wide", "--dyn-syms", so]).stdout
            names = [m.group(1) for m in re.finditer(r"FUNC\s+GLOBAL\s+DEFAULT\s+1\s+(\S+)", syms)]
            if names != EXPORTS:
                fails.append(f"dynamic symbols {extra}: {names}")
            head = run(["readelf", "-h", "-d", so]).stdout
            if "AArch64" not in head or "DYN" not in head or "(FINI)" not in head or "(INIT)" in head:
                fails.append(f"headers {extra}:\n{head}")
            if extra:
                # The wrapper's call-frame rows: CFA on x29 and x18 saved at CFA-176.
                addr = re.search(r"([0-9a-f]{16})\s+0\s+FUNC\s+GLOBAL\s+DEFAULT\s+1\s+t_add\b", syms).group(1)
                frames = run(["readelf", "--debug-dump=frames-interp", so]).stdout
                fde = frames.split("pc=" + addr + "..")
                if len(fde) < 2 or not re.search(r"x29\+16\s+c-176", fde[1].split(" FDE ")[0]):
                    fails.append("call-frame rows of lib:export:t_add")
            r = run(["qemu-aarch64-static", "-L", SYSROOT, host, so, init])
            if r.returncode or r.stdout.strip() != "ok":
                fails.append(f"host {extra}: rc={r.returncode}\n{r.stdout}{r.stderr}")
    for f in fails:
        print("FAIL", f)
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
