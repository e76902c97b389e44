#!/usr/bin/env python3
"""The README's first command on a machine without the build's packages.

The first code block under "Two commands" runs in a fresh copy of the
sources.  dpkg is replaced by one that reports every package missing, apt-get
by one that records what it was asked to install; the command must ask for
the build's packages, configure without the tests, build the compiler and
run the example.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def first_command(readme):
    text = open(readme, encoding="utf-8").read()
    part = text.split("\n## Two commands\n", 1)
    if len(part) != 2:
        sys.exit("README has no heading 'Two commands'")
    m = re.search(r"```sh\n(.*?)```", part[1], re.S)
    if not m:
        sys.exit("no code block under 'Two commands'")
    return "\n".join(line.strip() for line in m.group(1).splitlines() if line.strip())


def copy_sources(dest):
    r = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                       cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if r.returncode != 0:  # not a git checkout: everything but the build trees
        shutil.copytree(ROOT, dest, symlinks=True,
                        ignore=lambda d, names: [n for n in names if d == ROOT and n.startswith("build")])
        return
    files = r.stdout.split(b"\0")
    for f in files:
        if not f:
            continue
        rel = os.fsdecode(f)
        src = os.path.join(ROOT, rel)
        if not os.path.isfile(src):
            continue
        dst = os.path.join(dest, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(src, dst)


STUBS = {
    # every package reads as not installed
    "dpkg": "#!/bin/sh\nexit 1\n",
    "apt-get": '#!/bin/sh\necho "$*" >> "$APT_LOG"\nexit 0\n',
    "sudo": '#!/bin/sh\n[ "$1" = -n ] && shift\nexec "$@"\n',
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--timeout", type=int, default=3000)
    args = ap.parse_args()
    command = first_command(os.path.join(ROOT, "README.md"))
    with tempfile.TemporaryDirectory(prefix="tovik-first-") as tmp:
        tree = os.path.join(tmp, "tovik")
        copy_sources(tree)
        stubs = os.path.join(tmp, "stubs")
        os.makedirs(stubs)
        for name, body in STUBS.items():
            path = os.path.join(stubs, name)
            with open(path, "w") as f:
                f.write(body)
            os.chmod(path, 0o755)
        log = os.path.join(tmp, "apt.log")
        env = dict(os.environ, PATH=stubs + os.pathsep + os.environ.get("PATH", ""), APT_LOG=log,
                   HOME=tmp)
        r = subprocess.run(["bash", "-c", command], cwd=tree, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=args.timeout)
        out = r.stdout.decode("utf-8", "replace")
        failures = []
        if r.returncode != 0:
            failures.append(f"exit {r.returncode}")
        if not out.endswith("你好,世界\n"):
            failures.append("the example's line is not the last output")
        asked = open(log).read().splitlines() if os.path.exists(log) else []
        installs = [line.split() for line in asked if " install " in f" {line} "]
        wanted = {"cmake", "g++", "make"}
        if not any(wanted <= set(words) for words in installs):
            failures.append(f"apt-get was not asked for {sorted(wanted)}: {asked}")
        if not any(" update" in f" {line}" for line in asked):
            failures.append("apt-get update was not run before the install")
        cache = os.path.join(tree, "build", "CMakeCache.txt")
        cached = open(cache).read() if os.path.exists(cache) else ""
        if "TOVIK_TESTS:BOOL=OFF" not in cached:
            failures.append("the build was configured with the tests")
        if "GTest_DIR" in cached:
            failures.append("the configuration looked for GoogleTest")
        if failures:
            print(out[-4000:])
            for f in failures:
                print("FAIL:", f)
            return 1
    print("ok: the first command installs, builds without the tests and runs the example")
    return 0


if __name__ == "__main__":
    sys.exit(main())
