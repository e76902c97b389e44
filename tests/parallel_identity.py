#!/usr/bin/env python3
"""Images do not depend on how the compile is parallelised.

A few corpus programs and two generated programs of about 3,000 lines each
(large enough for the runtime record to be made beside the main file's
parse, and for back-patching in pieces; the second mixes classes, lambdas
and closures, string literals, exceptions and coroutines with channels) are
compiled for every target on one job (everything on the compile thread),
with TKC_PAR_SERIAL=1, with the default job count and on eight (the field
check beside generation), with the runtime text parsed whole and in shards
(TKC_PAR_RT=1); every image must equal the first byte for byte.  Each is
also compiled with its functions generated on workers (TKC_PAR_GEN=1) on
one, two and eight jobs and on one thread: those images must be equal too.
The parse cache is off so that every compile parses.

With --corpus, every program of the corpus instead is compiled for every
target it runs on with its functions generated on workers (TKC_PAR_GEN=1,
which small programs otherwise do not use) and TKC_COMPILE_JOBS = 1, 2, 3,
4 and 8: the images must be the same bytes, and a compile that fails must
fail with the same report.
"""
import argparse
import concurrent.futures
import glob
import os
import subprocess
import sys
import tempfile

TARGETS = ["x86_64-linux-gnu", "x86_64-windows-gnu", "aarch64-linux-gnu"]
PROGRAMS = ["打印/各类值.tk", "类/类.tk", "闭包/函数值.tk", "协程/协程栈溢出.tk", "字符串/拼接与长度.tk", "模块/引入与别名.tk"]
# Generation on workers gives the same image for every job count (but not
# the image of one-after-another generation: lambdas come in another order).
PAR_MODES = [
    ("workers, 1 job", {"TKC_PAR_GEN": "1", "TKC_COMPILE_JOBS": "1"}),
    ("workers, 2 jobs", {"TKC_PAR_GEN": "1", "TKC_COMPILE_JOBS": "2"}),
    ("workers, 8 jobs", {"TKC_PAR_GEN": "1", "TKC_COMPILE_JOBS": "8"}),
    ("workers, one thread", {"TKC_PAR_GEN": "1", "TKC_PAR_SERIAL": "1"}),
]
MODES = [
    ("whole, 1 job", {"TKC_COMPILE_JOBS": "1"}),
    ("whole, 8 jobs", {"TKC_COMPILE_JOBS": "8"}),
    ("whole, one thread", {"TKC_PAR_SERIAL": "1"}),
    ("whole, default jobs", {}),
    ("shards, 1 job", {"TKC_PAR_RT": "1", "TKC_COMPILE_JOBS": "1"}),
    ("shards, 8 jobs", {"TKC_PAR_RT": "1", "TKC_COMPILE_JOBS": "8"}),
]


def program(lines, block, call):
    """Blocks of functions until the text has the lines, then a top level
    that adds up one call into every block."""
    out = []
    i = 0
    while len(out) < lines:
        out += block(i) + [""]
        i += 1
    out.append("变量 总 = 0")
    out += [f"总 = 总 + {call(j)}" for j in range(i)]
    out.append("打印(总)")
    return "\n".join(out) + "\n"


def generated_program(lines):
    return program(lines, lambda i: [
        f"函数 f{i}(a, b):",
        "    变量 s = 0",
        "    变量 t = \"项\" + 转字符串(a)",
        "    变量 d = {\"名\": t, \"值\": a}",
        "    当 s < b:",
        "        s = s + a",
        "        如果 s % 3 == 0:",
        "            d[\"值\"] = d[\"值\"] + 1",
        "    变量 g = (x) => x + a",
        "    返回 g(s) + 长度(t) + d[\"值\"]",
    ], lambda j: f"f{j}({j % 7 + 1}, 10)")


def mixed_program(lines):
    """Classes, lambdas and closures, strings, exceptions and coroutines."""
    return program(lines, lambda i: [
        f"类 形{i}:",
        f"    属性 名 = \"形{i}\"",
        f"    属性 值 = {i}",
        "    函数 描述(x):",
        "        返回 本.名 + \":\" + 转字符串(本.值 + x)",
        "",
        f"函数 送{i}(c, v):",
        "    发送(c, v * 2)",
        "",
        f"函数 算{i}(a):",
        "    变量 总 = 0",
        "    变量 g = (x) => x + a",
        "    变量 h = (y) => g(y) * 2 + 长度(\"闭包\")",
        "    尝试:",
        "        如果 a % 2 == 0:",
        f"            抛出(\"偶{i}\")",
        "        总 = 总 + h(1)",
        "    捕捉 e:",
        "        总 = 总 + 长度(e)",
        "    变量 c = 通道(1)",
        f"    启动 送{i}(c, a)",
        "    总 = 总 + 接收(c)",
        f"    变量 s = 形{i}()",
        "    返回 总 + 长度(s.描述(a))",
    ], lambda j: f"算{j}({j % 5 + 1})")


CORPUS_JOBS = ["1", "2", "3", "4", "8"]


def read_lines(path):
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]


def corpus_case(tovik, src, target):
    """The failures of one program on one target over the job counts."""
    area, name = os.path.split(src)
    base = src[:-3]
    with tempfile.TemporaryDirectory(prefix="tovik-identity-") as scratch:
        env = dict(os.environ)
        for k in ("TKC_TARGET", "TKC_GOOS", "TKC_GOARCH", "TKC_PAR_SERIAL", "TKC_PROFILE", "TKC_PAR_RT"):
            env.pop(k, None)
        for kv in read_lines(base + ".env") or []:
            k, _, v = kv.partition("=")
            env[k] = v.replace("{dir}", scratch).replace("{area}", area)
        env["TKC_CACHE_DIR"] = "0"
        env["TKC_PAR_GEN"] = "1"
        out = os.path.join(scratch, "out")
        first = None
        for jobs in CORPUS_JOBS:
            env["TKC_COMPILE_JOBS"] = jobs
            for stale in (out, out + ".exe"):
                if os.path.exists(stale):
                    os.remove(stale)
            r = subprocess.run([tovik, "--target", target, name, "-o", out], env=env, cwd=area,
                               capture_output=True, timeout=300)
            got = (r.returncode, r.stdout, r.stderr)
            for image in (out, out + ".exe"):
                if r.returncode == 0 and os.path.exists(image):
                    with open(image, "rb") as f:
                        got = (0, f.read())
            if first is None:
                first = got
            elif got != first:
                return [f"FAIL {src} {target}: {jobs} jobs differ from 1 job"]
    return []


def corpus(args):
    cases = []
    for src in sorted(glob.glob(os.path.join(args.programs, "*", "*.tk"))):
        env_lines = read_lines(src[:-3] + ".env") or []
        if any(l.startswith("TKC_COMPILE_JOBS=") for l in env_lines):
            continue  # a case about the variable itself
        wanted = read_lines(src[:-3] + ".targets")
        cases += [(src, t) for t in TARGETS if wanted is None or t in wanted]
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
        for f in pool.map(lambda c: corpus_case(args.tovik, *c), cases):
            failures += f
    for f in failures:
        print(f)
    print(f"{len(cases) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--programs", required=True, help="the corpus directory")
    ap.add_argument("--corpus", action="store_true", help="every corpus program on every job count")
    ap.add_argument("--workers", type=int, default=4, help="corpus cases compiled at once")
    args = ap.parse_args()
    args.tovik = os.path.abspath(args.tovik)
    if args.corpus:
        return corpus(args)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        big = os.path.join(work, "大程序.tk")
        with open(big, "w", encoding="utf-8") as f:
            f.write(generated_program(3000))
        mixed = os.path.join(work, "混合.tk")
        with open(mixed, "w", encoding="utf-8") as f:
            f.write(mixed_program(3000))
        sources = [os.path.join(args.programs, p) for p in PROGRAMS]
        sources += [big, mixed]
        for src, target, modes in [(s, t, m) for s in sources for t in TARGETS for m in (MODES, PAR_MODES)]:
            first = None
            for name, extra in modes:
                env = dict(os.environ, TKC_CACHE_DIR="0", **extra)
                for k in ("TKC_PAR_SERIAL", "TKC_PROFILE", "TKC_PAR_RT", "TKC_COMPILE_JOBS", "TKC_PAR_GEN"):
                    if k not in extra:
                        env.pop(k, None)
                out = os.path.join(work, "out")
                r = subprocess.run([args.tovik, os.path.basename(src), "-o", out, "--target", target], env=env,
                                   cwd=os.path.dirname(src), capture_output=True)
                if target == "x86_64-windows-gnu" and not os.path.exists(out):
                    out += ".exe"
                if r.returncode != 0:
                    print(f"FAIL {src} {target} {name}: exit {r.returncode}\n{r.stderr.decode(errors='replace')}")
                    failures += 1
                    break
                with open(out, "rb") as f:
                    image = f.read()
                os.remove(out)
                if first is None:
                    first = image
                elif image != first:
                    print(f"FAIL {src} {target}: the image of '{name}' differs from '{modes[0][0]}'")
                    failures += 1
        # A large program that both the field check and generation reject:
        # the field check's report wins on every job count.
        bad = os.path.join(work, "两错.tk")
        with open(bad, "w", encoding="utf-8") as f:
            f.write("函数 用(x):\n    返回 求合(x, 1)\n\n" + generated_program(3000) +
                    "变量 甲 = {\"名\": \"甲\"}\n打印(用(1))\n打印(甲[\"大小\"])\n")
        reports = set()
        for name, extra in MODES[:2]:
            env = dict(os.environ, TKC_CACHE_DIR="0", **extra)
            r = subprocess.run([args.tovik, "两错.tk", "-o", os.path.join(work, "两错")], env=env, cwd=work,
                               capture_output=True)
            text = r.stderr.decode(errors="replace")
            if r.returncode != 1 or "字典不存在字段「大小」" not in text:
                print(f"FAIL 两错.tk {name}: exit {r.returncode}\n{text}")
                failures += 1
            reports.add(text)
        if len(reports) > 1:
            print("FAIL 两错.tk: the report depends on the job count")
            failures += 1
    print("ok" if failures == 0 else f"{failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
