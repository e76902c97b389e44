#!/usr/bin/env python3
"""scripts/install_packages.sh by who may install and who may not.

dpkg reports every package missing, apt-get records what it is asked, id
tells the user (root or not) and sudo is missing, refuses, works, or lets
only apt-get run without a password (and so refuses sudo -v).  A user
who is neither root nor may sudo gets one line at once that names the
missing packages and says that installing them needs root or sudo; root and
a user who may sudo get the packages asked for.
"""
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "scripts", "install_packages.sh")
PACKAGES = ["cmake", "g++", "make"]
NEEDS = "missing packages: cmake g++ make; installing them needs root or sudo\n"
STUBS = {
    "dpkg": "#!/bin/sh\nexit 1\n",
    "apt-get": '#!/bin/sh\necho "apt-get $*" >> "$LOG"\nexit 0\n',
}
SUDO = {
    "refuses": '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n',
    "works": '#!/bin/sh\n[ "$1" = -n ] && shift\necho "sudo" >> "$LOG"\nexec "$@"\n',
    # a rule that lets apt-get run without a password, and asks for one for anything else (sudo -v too)
    "apt-get only": ('#!/bin/sh\n[ "$1" = -n ] && shift\n'
                     '[ "$1" = apt-get ] || { echo "sudo: a password is required" >&2; exit 1; }\n'
                     'echo "sudo" >> "$LOG"\nexec "$@"\n'),
}
# label, uid that id reports, sudo stub (None: no sudo), exit code, output, apt-get asked
CASES = [
    ("no root, no sudo", 1000, None, 1, NEEDS, False),
    ("no root, sudo refuses", 1000, "refuses", 1, NEEDS, False),
    ("no root, sudo works", 1000, "works", 0, "installing: cmake g++ make\n", True),
    ("no root, sudo lets only apt-get run", 1000, "apt-get only", 0, "installing: cmake g++ make\n", True),
    ("root", 0, None, 0, "installing: cmake g++ make\n", True),
]


def write(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)


def main():
    failed = 0
    for label, uid, sudo, code, output, asked in CASES:
        with tempfile.TemporaryDirectory(prefix="tovik-install-") as d:
            # Only the stubs on PATH: the script's other commands are bash builtins.
            stubs = dict(STUBS, id="#!/bin/sh\necho %d\n" % uid)
            if sudo:
                stubs["sudo"] = SUDO[sudo]
            for name, body in stubs.items():
                write(os.path.join(d, name), body)
            log = os.path.join(d, "log")
            started = time.monotonic()
            r = subprocess.run(["/bin/bash", SCRIPT] + PACKAGES, env={"PATH": d, "LOG": log},
                               stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
            spent = time.monotonic() - started
            calls = open(log).read().splitlines() if os.path.exists(log) else []
            want_calls = [c for c in calls if c.startswith("apt-get")]
            ok = (r.returncode, r.stdout + r.stderr) == (code, output)
            ok = ok and (bool(want_calls) == asked)
            if asked:
                ok = ok and want_calls[-1].endswith("install -y -qq cmake g++ make")
                ok = ok and (("sudo" in calls) == (sudo is not None))
            else:
                ok = ok and spent < 60  # at once, not after the lock's retries
            print("%s %s" % ("ok  " if ok else "FAIL", label))
            if not ok:
                failed += 1
                print("     exit %d, %.1f s, output %r, calls %r" % (r.returncode, spent, r.stdout + r.stderr, calls))
    print("install packages: %d failed" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
