#!/usr/bin/env python3
"""Tests of the TLS module's private functions.

A private function can be called only from its own module, so each case NAME.tk
of a case directory (this one, or the one given with --dir, such as
tests/TLS协议内部) is appended to the text of 标准库/网络与协议/TLS.tk and the
whole is built as the main program TLS.tk, for every target, with the corpus
runner's rules (NAME.out, NAME.err, NAME.code; per-target expectation files)."""
import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import run_corpus  # noqa: E402

MODULE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "标准库", "网络与协议", "TLS.tk")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default="x86_64-linux-gnu")
    ap.add_argument("--dir", default=HERE, help="the directory of the cases")
    ap.add_argument("cases", nargs="*")
    a = ap.parse_args()
    run_corpus.trap_signals()
    targets = [t for t in a.targets.split(",") if t]
    for t in targets:
        runner = run_corpus.TARGETS[t]["runner"]
        if runner:
            runner[0] = run_corpus.find_runner(runner[0], t)
    module_text = open(MODULE, encoding="utf-8").read()
    prelude = module_text.rstrip("\n") + "\n"
    cases = os.path.abspath(a.dir)
    names = a.cases or sorted(f[:-3] for f in os.listdir(cases) if f.endswith(".tk"))
    r = run_corpus.Runner(os.path.abspath(a.tovik), targets)
    with tempfile.TemporaryDirectory(prefix="tovik-tls-") as root:
        for name in names:
            area = os.path.join(root, name)
            os.mkdir(area)
            body = open(os.path.join(cases, name + ".tk"), encoding="utf-8").read()
            with open(os.path.join(area, "TLS.tk"), "w", encoding="utf-8") as f:
                f.write(prelude + "\n# ---- " + name + " ----\n" + body)
            for f in os.listdir(cases):
                if f.startswith(name + ".") and not f.endswith(".tk"):
                    shutil.copy(os.path.join(cases, f), os.path.join(area, "TLS" + f[len(name):]))
            r.program_case(area, os.path.join(area, "TLS"))
    for label, problems in r.failures:
        print("FAIL " + label)
        for p in problems:
            print("  " + p.replace("\n", "\n  "))
    print("%s: %d passed, %d failed" % (os.path.basename(cases), r.passed, len(r.failures)))
    sys.exit(1 if r.failures else 0)


if __name__ == "__main__":
    main()
