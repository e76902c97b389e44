#!/usr/bin/env python3
"""Mutation fuzzer for the tovik compiler.

Long run (a developer's tool, not part of CI), against the sanitizer build:

    cmake -S . -B build-asan -DTOVIK_SANITIZE=ON -DTOVIK_TESTS=OFF && cmake --build build-asan -j8 --target tovik
    tests/fuzz/fuzz.py --compiler build-asan/tovik --count 100000 --seed 1 --jobs 8

Each mutant is derived from one corpus program (tests/programs/**/*.tk) by a
few seeded mutations and compiled for every target with a time limit.  A
failure is a compiler that dies by a signal, prints a sanitizer report,
reports a C++ library exception as a compile error, or runs past the limit;
or a compile "success" whose output is malformed or dies by a signal when
run (Linux natively, aarch64 under qemu-aarch64-static, Windows outputs
checked structurally and a sample run under wine64).  A program that exits
with any code is fine; one that runs past its limit counts as hung.  Every
failure is saved under the results directory (mutant, target, stderr); the
summary prints the counts.  Mutant N of a seed is the same on every run,
whatever --jobs is; `--only N` redoes one mutant.
"""
import argparse
import concurrent.futures
import json
import os
import random
import resource
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(ROOT, "tests", "programs")
TARGETS = ["x86_64-linux-gnu", "x86_64-windows-gnu", "aarch64-linux-gnu"]
SUFFIX = {"x86_64-windows-gnu": ".exe"}
# A prefix of its own: the harness kills programs that run too long, which
# must not disturb the corpus runs sharing a machine with it.
WINE_PREFIX = os.path.join(tempfile.gettempdir(), "tovik-fuzz-wineprefix")

SANITIZER_MARKS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:",
                   b"ERROR: UndefinedBehaviorSanitizer", b"AddressSanitizer:DEADLYSIGNAL")
# what() texts of the C++ library: an exception of the compiler's own making
# has a message of its own, these mean a bounds or allocation fault.
INTERNAL_MARKS = (b"_M_range_check", b"basic_string", b"vector::", b"bad_alloc", b"std::",
                  b"map::at", b"bad_variant_access", b"bad_optional_access", b"bad_function_call",
                  b"stoi", b"stol", b"stoull", b"stod", b"out_of_range", b"length_error",
                  b"invalid_argument", b"\xe6\x9c\xaa\xe6\x8d\x95\xe8\x8e\xb7\xe7\x9a\x84\xe5\xbc\x82\xe5\xb8\xb8")
CRASH_SIGNALS = {signal.SIGSEGV, signal.SIGILL, signal.SIGBUS, signal.SIGFPE, signal.SIGABRT,
                 signal.SIGTRAP, signal.SIGSYS}
WINE_CRASH_MARKS = (b":err:seh:", b"Unhandled exception", b"Unhandled page fault", b"Unhandled illegal",
                    b"Unhandled stack overflow", b"Bad EXE format", b"could not load",
                    b"not a valid Win32 application", b"err:virtual", b"wine: ")
QEMU_LOAD_MARKS = (b"Error while loading", b"Exec format error", b"qemu: uncaught target signal")

# ---------------------------------------------------------------- mutations

KEYWORDS = ["变量", "常量", "函数", "返回", "如果", "否则如果", "否则", "当", "循环", "从", "到", "在",
            "尝试", "捕捉", "最终", "跳出", "继续", "启动", "选择", "类", "结构体", "接口", "本", "真",
            "假", "nil", "与", "或", "非", "@引入", "@私有", "@公共", "抛出", "=>", "...", "->", "main"]
PUNCT = list("()[]{}.,:;+-*/%<>=!&|^~@`$\"\\#") + ["${", "=>", "==", "<<", ">>", "/*", "*/", "//"]
BAD_UTF8 = [b"\xff", b"\xfe", b"\x80", b"\xbf", b"\xc0\x80", b"\xc1\xbf", b"\xe4\xb8", b"\xe4",
            b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\xf5\x80\x80\x80", b"\xf0\x80\x80\x80",
            b"\xef\xbb\xbf", b"\xe3\x80\x80", b"\xf0\x9f\x98\x80"]
INTERESTING = [b"\x00", b"\xff", b"\n", b" ", b"\t", b"\r", b"(", b")", b"[", b"]", b"{", b"}",
               b'"', b"`", b"$", b"\\", b"#", b":", b",", b".", b"0", b"9", b"-", b"=", b"\x80"]
DEPTHS = [(1, 40), (200, 300), (740, 760), (990, 1010), (1490, 1510), (2990, 3010), (3010, 12000)]


def lines_of(src):
    return src.split(b"\n")


def indent_of(line):
    return line[:len(line) - len(line.lstrip(b" \t"))]


def pick_line(r, ls):
    return r.randrange(len(ls)) if ls else 0


def pick_depth(r):
    lo, hi = r.choice(DEPTHS)
    return r.randint(lo, hi)


def byte_flip(r, src, o):
    b = bytearray(src)
    if not b:
        return bytes([r.randrange(256)])
    for _ in range(r.randint(1, 8)):
        i = r.randrange(len(b))
        b[i] ^= 1 << r.randrange(8)
    return bytes(b)


def byte_set(r, src, o):
    b = bytearray(src)
    for _ in range(r.randint(1, 4)):
        i = r.randrange(len(b) + 1)
        v = r.choice(INTERESTING + BAD_UTF8 + [c.encode() for c in PUNCT])
        if r.random() < 0.5 and i < len(b):
            b[i:i + 1] = v
        else:
            b[i:i] = v
    return bytes(b)


def truncate(r, src, o):
    return src[:r.randrange(len(src) + 1)]


def delete_lines(r, src, o):
    ls = lines_of(src)
    i = pick_line(r, ls)
    del ls[i:i + r.randint(1, 3)]
    return b"\n".join(ls)


def duplicate_lines(r, src, o):
    ls = lines_of(src)
    i = pick_line(r, ls)
    n = r.randint(1, 4)
    times = r.choice([1, 1, 2, 10, 200])
    ls[i:i] = ls[i:i + n] * times
    return b"\n".join(ls)


def move_line(r, src, o):
    ls = lines_of(src)
    if len(ls) < 2:
        return src
    line = ls.pop(pick_line(r, ls))
    ls.insert(pick_line(r, ls), line)
    return b"\n".join(ls)


def reindent(r, src, o):
    ls = lines_of(src)
    i = pick_line(r, ls)
    n = r.randint(1, 6)
    how = r.randrange(5)
    for k in range(i, min(i + n, len(ls))):
        body = ls[k].lstrip(b" \t")
        ind = indent_of(ls[k])
        if how == 0:
            ind += b" " * r.randint(1, 8)
        elif how == 1:
            ind = ind[:max(0, len(ind) - r.randint(1, 4))]
        elif how == 2:
            ind = ind.replace(b"    ", b"\t")
        elif how == 3:
            ind = b" \t" * r.randint(1, 3) + ind
        else:
            ind = b""
        ls[k] = ind + body
    return b"\n".join(ls)


def invalid_utf8(r, src, o):
    b = bytearray(src)
    for _ in range(r.randint(1, 3)):
        i = r.randrange(len(b) + 1)
        b[i:i] = r.choice(BAD_UTF8)
    return bytes(b)


def nul_bytes(r, src, o):
    b = bytearray(src)
    for _ in range(r.randint(1, 3)):
        i = r.randrange(len(b) + 1)
        b[i:i] = b"\x00" * r.choice([1, 1, 2, 100])
    return bytes(b)


def insert_statement(r, src, stmt):
    """Puts one statement (bytes, several lines allowed) in front of a random
    line, at that line's indentation, so that the program around it still parses."""
    ls = lines_of(src)
    i = pick_line(r, ls)
    ind = indent_of(ls[i]) if ls else b""
    if r.random() < 0.2:
        ind = b""
    block = [ind + s for s in stmt.split(b"\n")]
    ls[i:i] = block
    return b"\n".join(ls)


def wrap(r, expr):
    """A statement around an expression."""
    k = r.randrange(4)
    if k == 0:
        return b"\xe6\x89\x93\xe5\x8d\xb0(" + expr + b")"  # 打印(…)
    if k == 1:
        return "变量 模糊值 = ".encode() + expr
    if k == 2:
        return "如果 ".encode() + expr + b":\n    " + "打印(1)".encode()
    return "常量 模糊常量 = ".encode() + expr


def long_line(r, src, o):
    n = r.choice([1000, 4095, 4096, 4097, 5000, 20000, 100000])
    k = r.randrange(8)
    if k == 0:
        stmt = wrap(r, "甲".encode() * n if r.random() < 0.5 else b"a" * n)
    elif k == 1:
        stmt = wrap(r, b'"' + b"x" * n * 10 + b'"')
    elif k == 2:
        stmt = b"# " + "注".encode() * n
    elif k == 3:
        op = r.choice([b" + ", b" * ", b" - ", b" == ", b" && ", b" | ", b" << "])
        stmt = wrap(r, op.join([b"1"] * min(n, 6000)))
    elif k == 4:
        stmt = wrap(r, b"[" + b", ".join([b"1"] * min(n, 6000)) + b"]")
    elif k == 5:
        stmt = "打印(".encode() + b", ".join([b"1"] * min(n, 6000)) + b")"
    elif k == 6:
        stmt = wrap(r, b"`" + b"${1}" * min(n, 20000) + b"`")
    else:
        stmt = wrap(r, b"{" + b", ".join(b'"k%d": %d' % (j, j) for j in range(min(n, 6000))) + b"}")
    return insert_statement(r, src, stmt)


def nested_expr(r, depth):
    k = r.randrange(12)
    if k == 0:
        return b"(" * depth + b"1" + b")" * depth
    if k == 1:
        return b"[" * depth + b"1" + b"]" * depth
    if k == 2:
        return b'{"a": ' * depth + b"1" + b"}" * depth
    if k == 3:
        return b"x => " * depth + b"1"
    if k == 4:
        return b"(() => " * depth + b"1" + b")" * depth
    if k == 5:
        return b"`${" * depth + b"1" + b"}`" * depth
    if k == 6:
        return b"-" * depth + b"1"
    if k == 7:
        return b"!" * depth + b"\xe7\x9c\x9f"  # 真
    if k == 8:
        return "长度(".encode() * depth + b"[]" + b")" * depth
    if k == 9:
        return b"[(" * depth + b"1" + b")]" * depth
    if k == 10:
        return b"-(" * depth + b"1" + b")" * depth
    # unbalanced: open without close
    return r.choice([b"(", b"[", b"{", b"`${"]) * depth + b"1"


def nested_blocks(r, depth):
    depth = min(depth, 400)  # indentation widths grow with the square of depth
    kinds = ["如果 真:", "当 假:", "尝试:", "循环 i 从 1 到 2:", "循环 x 在 [1]:"]
    out = []
    for d in range(depth):
        head = r.choice(kinds)
        out.append(b" " * d + head.encode())
    out.append(b" " * depth + "打印(1)".encode())
    # close the try blocks from the inside out
    for d in range(depth - 1, -1, -1):
        if out[d].lstrip() == "尝试:".encode():
            out.append(b" " * d + "捕捉 错:".encode())
            out.append(b" " * (d + 1) + "打印(错)".encode())
    return b"\n".join(out)


def deep_nesting(r, src, o):
    depth = pick_depth(r)
    if r.random() < 0.3:
        return insert_statement(r, src, nested_blocks(r, depth))
    return insert_statement(r, src, wrap(r, nested_expr(r, depth)))


def postfix_chain(r, src, o):
    n = r.randint(1, o.max_chain) if r.random() < 0.5 else r.randint(max(1, o.max_chain - 100), o.max_chain)
    k = r.randrange(5)
    if k == 0:
        expr = b"a" + b".b" * n
    elif k == 1:
        expr = b"a" + b"[0]" * n
    elif k == 2:
        expr = b"f" + b"(1)" * n
    elif k == 3:
        expr = b"a" + b".m()" * n
    else:
        expr = b"a" + b"".join(r.choice([b".b", b"[0]", b"(1)", b"[0:1]", b".m(1)"]) for _ in range(n))
    pre = b""
    if r.random() < 0.5:
        pre = "变量 a = {}\n变量 f = x => f\n".encode()
    return insert_statement(r, src, pre + wrap(r, expr))


def huge_literal(r, src, o):
    k = r.randrange(9)
    n = r.choice([19, 20, 40, 4096, 4097, 10000])
    if k == 0:
        lit = b"9" * n
    elif k == 1:
        lit = r.choice([b"9223372036854775807", b"9223372036854775808", b"-9223372036854775808",
                        b"-(9223372036854775808)", b"18446744073709551616", b"0x" + b"F" * 17,
                        b"0xFFFFFFFFFFFFFFFF", b"0b" + b"1" * 65, b"0o" + b"7" * 23, b"1_000_000",
                        b"1__0", b"0x", b"0b2", b"1e", b"1e+", b"1.", b".5"])
    elif k == 2:
        lit = b"1e" + str(r.choice([308, 309, 400, 10 ** 6, 10 ** 30])).encode()
    elif k == 3:
        lit = b"1e-" + str(r.choice([307, 324, 400, 10 ** 6, 10 ** 30])).encode()
    elif k == 4:
        lit = b"0." + b"0" * n + b"1"
    elif k == 5:
        lit = b"1" * n + b".5"
    elif k == 6:
        lit = b'"' + b"\\n" * n + b'"'
    elif k == 7:
        lit = b'"' + "字".encode() * n * 10 + b'"'
    else:
        lit = b"`" + b"t" * n * 10 + b"`"
    # replace a number of the program, or insert a statement using the literal
    nums = [m for m in re.finditer(rb"(?<![\w\x80-\xff])\d+(\.\d+)?", src)]
    if nums and r.random() < 0.6:
        m = r.choice(nums)
        return src[:m.start()] + lit + src[m.end():]
    return insert_statement(r, src, wrap(r, lit))


def splice(r, src, o):
    other = lines_of(r.choice(o.sources)[1])
    i = pick_line(r, other)
    chunk = other[i:i + r.randint(1, 8)]
    ls = lines_of(src)
    j = pick_line(r, ls)
    ls[j:j] = chunk
    return b"\n".join(ls)


def token_swap(r, src, o):
    toks = list(re.finditer(rb"[\w\x80-\xff]+|\S", src))
    if not toks:
        return src
    m = r.choice(toks)
    new = r.choice([r.choice(KEYWORDS).encode(), r.choice(PUNCT).encode(), b"", m.group(0) * 2,
                    r.choice(toks).group(0)])
    return src[:m.start()] + new + src[m.end():]


MUTATORS = [byte_flip, byte_set, truncate, delete_lines, duplicate_lines, move_line, reindent,
            invalid_utf8, nul_bytes, long_line, deep_nesting, postfix_chain, huge_literal, splice,
            token_swap]
# structured mutators are worth more than their share of plain byte noise
WEIGHTS = [3, 3, 2, 3, 3, 2, 3, 1, 1, 2, 3, 2, 3, 3, 4]


def mutant(o, index):
    """Mutant `index` of the run: a function of the seed and the index only."""
    r = random.Random("%d:%d" % (o.seed, index))
    name, src = r.choice(o.sources)
    used = []
    for _ in range(r.choice([1, 1, 1, 2, 2, 3])):
        m = r.choices(MUTATORS, WEIGHTS)[0]
        src = m(r, src, o)
        used.append(m.__name__)
    return name, used, src

# ---------------------------------------------------------------- checking


def signal_name(rc):
    try:
        return signal.Signals(-rc).name
    except ValueError:
        return "signal %d" % -rc


def pe_problem(path):
    """Structural check of a PE32+ image; returns a text or None."""
    with open(path, "rb") as f:
        d = f.read()
    try:
        if d[:2] != b"MZ":
            return "no MZ header"
        off = struct.unpack_from("<I", d, 0x3C)[0]
        if d[off:off + 4] != b"PE\0\0":
            return "no PE signature"
        machine, nsec, _, _, _, optsize, _ = struct.unpack_from("<HHIIIHH", d, off + 4)
        if machine != 0x8664:
            return "machine %#x" % machine
        opt = off + 24
        if struct.unpack_from("<H", d, opt)[0] != 0x20B:
            return "not PE32+"
        entry = struct.unpack_from("<I", d, opt + 16)[0]
        salign, falign = struct.unpack_from("<II", d, opt + 32)
        size_image, size_headers = struct.unpack_from("<II", d, opt + 56)
        if salign == 0 or falign == 0 or size_image % salign:
            return "bad alignment"
        sec = opt + optsize
        entry_ok = False
        for i in range(nsec):
            _, vsize, va, rsize, rptr = struct.unpack_from("<8sIIII", d, sec + 40 * i)
            chars = struct.unpack_from("<I", d, sec + 40 * i + 36)[0]
            if rsize and rptr + rsize > len(d):
                return "section %d beyond the file" % i
            if va + max(vsize, rsize) > size_image:
                return "section %d beyond SizeOfImage" % i
            if va <= entry < va + max(vsize, rsize) and chars & 0x20000000:
                entry_ok = True
        if not entry_ok:
            return "entry point %#x outside executable sections" % entry
    except struct.error:
        return "truncated headers"
    return None


def elf_problem(path, machine):
    with open(path, "rb") as f:
        d = f.read(64)
    if len(d) < 64 or d[:4] != b"\x7fELF" or d[4] != 2:
        return "not ELF64"
    if struct.unpack_from("<H", d, 18)[0] != machine:
        return "wrong machine"
    return None


def limits(mem_mb, drop, stack_mb=0):
    """Resource limits for a child: memory (address space; 0 for none, as
    AddressSanitizer reserves terabytes), stack, file size, no core files; and
    when the fuzzer runs as root, generated programs run as nobody."""
    def apply():
        if stack_mb:
            resource.setrlimit(resource.RLIMIT_STACK, (stack_mb << 20, stack_mb << 20))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (64 << 20, 64 << 20))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        if mem_mb:
            resource.setrlimit(resource.RLIMIT_AS, (mem_mb << 20, mem_mb << 20))
        if drop and os.getuid() == 0:
            os.setgid(65534)
            os.setuid(65534)
    return apply


def run_limited(cmd, cwd, env, timeout, preexec=None):
    """Runs cmd with stdout discarded; returns (rc or None on timeout, stderr head)."""
    errpath = os.path.join(cwd, ".stderr")
    with open(errpath, "wb") as err:
        try:
            p = subprocess.Popen(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=err, preexec_fn=preexec,
                                 start_new_session=True)
        except OSError as e:
            return "exec", str(e).encode()
        try:
            rc = p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            rc = None
        try:
            os.killpg(p.pid, signal.SIGKILL)  # the program and anything it started
        except (ProcessLookupError, PermissionError):
            pass
        if rc is None:
            p.wait()
    with open(errpath, "rb") as f:
        return rc, f.read(8192)


# AddressSanitizer's frames are several times larger than the release
# build's: its compiles get a stack that much larger than the usual 8 MiB, so
# that only recursion that would overflow the release build is reported.
ASAN_STACK_MB = 64
MEMORY_MARKS = (b"bad_alloc", b"rss limit exceeded", b"allocation-size-too-big",
                b"out-of-memory", b"allocator is out of memory", b"malloc limit")


def classify_compile(rc, err):
    if rc is None:
        return "compile-timeout"
    if rc != 0 and any(m in err for m in MEMORY_MARKS):
        return "compile-memory"
    if any(m in err for m in SANITIZER_MARKS):
        return "sanitizer"
    if isinstance(rc, int) and rc < 0:
        return "compile-" + signal_name(rc)
    if rc == "exec":
        return "compile-exec"
    if rc not in (0, 1):
        return "compile-exit-%d" % rc
    if rc == 1 and any(m in err for m in INTERNAL_MARKS):
        return "internal-exception"
    return None


KNOWN = [
    # (name, predicate over (kind, mutators, source, stderr, target))
    ("long postfix chain recursion",
     lambda k, u, s, e, t: "postfix_chain" in u and (b"stack-overflow" in e or k == "compile-SIGSEGV")),
    ("program too big for the image", lambda k, u, s, e, t: len(s) > (16 << 20)),
    ("REPL ETXTBSY", lambda k, u, s, e, t: b"ETXTBSY" in e or b"Text file busy" in e),
    ("template interpolations compile time",
     lambda k, u, s, e, t: k == "compile-timeout" and s.count(b"${") > 20000),
    ("Windows builtins in the runtime",
     lambda k, u, s, e, t: t == "x86_64-windows-gnu" and k.startswith("run-")
     and "运行时".encode() in e),
]


def known_issue(o, kind, used, src, err, target):
    if not o.known_filter:
        return None
    for name, pred in KNOWN:
        if pred(kind, used, src, err, target):
            return name
    return None


def uses_raw_primitives(src):
    # the raw machine primitives (原读64, 原系统, …) can crash a program or do
    # anything at all by design: such mutants are compiled, never run
    return re.search("原(?!生)".encode(), src) is not None


def check_mutant(o, index):
    name, used, src = mutant(o, index)
    res = {"index": index, "source": name, "mutators": used, "compiles": {}, "runs": {},
           "failures": [], "known": []}
    t0 = time.time()
    work = tempfile.mkdtemp(prefix="tovik-fuzz-")
    try:
        os.chmod(work, 0o777)
        # a program that imports gets its area's other files beside it
        rel = name if re.search(rb"@(\xe5\xbc\x95\xe5\x85\xa5|import)", src) else "m.tk"
        if rel != "m.tk":
            area = rel.split(os.sep)[0]
            shutil.copytree(os.path.join(o.corpus, area), os.path.join(work, area),
                            ignore=lambda d, fs: [f for f in fs if not f.endswith(".tk")
                                                  and not os.path.isdir(os.path.join(d, f))])
        path = os.path.join(work, rel)
        with open(path, "wb") as f:
            f.write(src)
        cwd = os.path.dirname(path)
        os.chmod(cwd, 0o777)
        env = dict(os.environ)
        for k in ("TKC_TARGET", "TKC_GOOS", "TKC_GOARCH"):
            env.pop(k, None)
        env["TKC_CACHE_DIR"] = os.path.join(work, ".cache")
        env["ASAN_OPTIONS"] = ("detect_leaks=0:exitcode=86:handle_abort=1:hard_rss_limit_mb=%d:"
                               "malloc_limit_mb=%d" % (o.compile_mem, o.compile_mem))
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1:exitcode=87"
        runnable = not uses_raw_primitives(src)
        for target in o.targets:
            out = os.path.join(work, "out-" + target + SUFFIX.get(target, ""))
            rc, err = run_limited([o.compiler, os.path.basename(path), "-o", out, "--target", target],
                                  cwd, env, o.timeout,
                                  limits(0 if o.asan else o.compile_mem, False,
                                         ASAN_STACK_MB if o.asan else 0))
            kind = classify_compile(rc, err)
            if kind is None:
                kind = "success" if rc == 0 else "error"
                if rc == 0 and not os.path.exists(out):
                    kind = "no-output"
            res["compiles"][target] = "success" if kind == "success" else (
                "error" if kind == "error" else "failure")
            if kind == "success":
                kind = check_output(o, index, target, out, cwd, env, runnable, res)
                if kind is None:
                    continue
                err = res.pop("_run_err", b"")
            elif kind == "error":
                continue
            ki = known_issue(o, kind, used, src, err, target)
            if ki:
                res["known"].append([kind, target, ki])
                continue
            res["failures"].append([kind, target])
            save_failure(o, index, name, used, src, target, kind, err)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    res["seconds"] = time.time() - t0
    return res


def check_output(o, index, target, out, work, env, runnable, res):
    """Checks a compiled image; returns a failure kind or None."""
    if target == "x86_64-windows-gnu":
        problem = pe_problem(out)
        if problem:
            res["_run_err"] = problem.encode()
            return "bad-image"
        if not (runnable and o.wine and o.wine_every and index % o.wine_every == 0):
            return None
        # err+seh: wine's only word of an exception the program did not handle
        wenv = dict(env, WINEDEBUG="-all,err+seh", WINEPREFIX=o.wine_prefix)
        rc, err = run_limited([o.wine, out], work, wenv, o.run_timeout * 4)
        res["runs"][target] = "hung" if rc is None else "ran"
        if rc is None:
            return None
        if rc == "exec" or (isinstance(rc, int) and rc < 0 and -rc in CRASH_SIGNALS) \
                or any(m in err for m in WINE_CRASH_MARKS):
            res["_run_err"] = err
            return "run-crash"
        return None
    problem = elf_problem(out, 0x3E if target.startswith("x86_64") else 0xB7)
    if problem:
        res["_run_err"] = problem.encode()
        return "bad-image"
    if not runnable:
        return None
    os.chmod(out, 0o755)
    cmd = [out] if target == "x86_64-linux-gnu" else [o.qemu, out]
    rc, err = run_limited(cmd, work, env, o.run_timeout,
                          limits(2048 if target == "x86_64-linux-gnu" else 3072, True))
    res["runs"][target] = "hung" if rc is None else "ran"
    if rc is None:
        return None
    if rc == "exec":
        res["_run_err"] = err
        return "run-exec"
    if rc < 0 and -rc in CRASH_SIGNALS:
        res["_run_err"] = err
        return "run-" + signal_name(rc)
    if target == "aarch64-linux-gnu" and any(m in err for m in QEMU_LOAD_MARKS):
        res["_run_err"] = err
        return "run-load"
    return None


def save_failure(o, index, name, used, src, target, kind, err):
    d = os.path.join(o.results, "%06d-%s-%s" % (index, target, kind))
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "m.tk"), "wb") as f:
        f.write(src)
    with open(os.path.join(d, "stderr"), "wb") as f:
        f.write(err)
    with open(os.path.join(d, "info.json"), "w") as f:
        json.dump({"index": index, "seed": o.seed, "source": name, "mutators": used,
                   "target": target, "kind": kind,
                   "repro": "%s m.tk -o out --target %s" % (o.compiler, target)}, f,
                  ensure_ascii=False, indent=1)

# ---------------------------------------------------------------- driver


def load_corpus(root):
    out = []
    for dirpath, dirs, files in os.walk(root):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(".tk"):
                p = os.path.join(dirpath, f)
                with open(p, "rb") as fh:
                    out.append((os.path.relpath(p, root), fh.read()))
    out.sort()
    return out


def find_wine():
    w = shutil.which("wine64")
    if w is None and os.path.exists("/usr/lib/wine/wine64"):
        w = "/usr/lib/wine/wine64"
    return w


def prepare_wine(o):
    import fcntl
    env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=o.wine_prefix)
    with open(o.wine_prefix.rstrip("/") + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(os.path.join(o.wine_prefix, "system.reg")):
            subprocess.run([o.wine, "wineboot", "--init"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)


# Programs of known fate, for --self-check: the judge must tell a crash from
# an exit code, a runtime error report and a program that never ends.
SELF_CHECK = [
    ("崩溃", "原写64(0, 0, 1)\n打印(1)\n", "failure"),
    ("退出码", "函数 main():\n    返回 3\n", "ran"),
    ("运行时错误", "变量 a = [1]\n打印(a[5])\n", "ran"),
    ("不停", "当 真:\n    变量 x = 1\n", "hung"),
]


def self_check(o):
    bad = 0
    work = tempfile.mkdtemp(prefix="tovik-fuzz-check-")
    os.chmod(work, 0o777)
    try:
        for name, text, want in SELF_CHECK:
            src = os.path.join(work, name + ".tk")
            with open(src, "w") as f:
                f.write(text)
            for target in o.targets:
                out = os.path.join(work, name + "-" + target + SUFFIX.get(target, ""))
                p = subprocess.run([o.compiler, src, "-o", out, "--target", target],
                                   capture_output=True, timeout=o.timeout)
                if p.returncode != 0:
                    print("self-check: %s [%s] does not compile: %s" % (
                        name, target, p.stderr.decode("utf-8", "replace")))
                    bad += 1
                    continue
                res = {"runs": {}}
                kind = check_output(o, 0, target, out, work, dict(os.environ), True, res)
                got = "failure" if kind else res["runs"].get(target, "not run")
                ok = got == want
                bad += not ok
                print("self-check: %s [%s] %s%s" % (name, target, got,
                                                     "" if ok else " (want %s)" % want))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if bad else 0)


def main():
    ap = argparse.ArgumentParser(description="Mutation fuzzer for the tovik compiler")
    ap.add_argument("--compiler", required=True)
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--start", type=int, default=0, help="index of the first mutant")
    ap.add_argument("--only", type=int, action="append", help="run just this mutant (repeatable)")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--targets", default=",".join(TARGETS))
    ap.add_argument("--corpus", default=CORPUS)
    ap.add_argument("--results", default="fuzz-results")
    ap.add_argument("--timeout", type=float, default=30, help="compile time limit (s)")
    ap.add_argument("--run-timeout", type=float, default=5, help="run time limit (s)")
    ap.add_argument("--wine-every", type=int, default=200,
                    help="run every Nth Windows output under wine64 (0: none)")
    ap.add_argument("--compile-mem", type=int, default=2048,
                    help="memory limit of one compile (MiB)")
    ap.add_argument("--max-chain", type=int, default=2999,
                    help="longest postfix chain the mutator writes")
    ap.add_argument("--no-known-filter", dest="known_filter", action="store_false",
                    help="report the known faults as failures too")
    ap.add_argument("--dump", type=int, help="print mutant N to stdout and exit")
    ap.add_argument("--self-check", action="store_true",
                    help="check that the judge tells crashes, exits and hangs apart, and exit")
    o = ap.parse_args()
    o.compiler = os.path.abspath(o.compiler)
    o.targets = [t for t in o.targets.split(",") if t]
    for t in o.targets:
        if t not in TARGETS:
            sys.exit("unknown target " + t)
    with open(o.compiler, "rb") as f:
        o.asan = b"__asan_init" in f.read()
    o.sources = load_corpus(o.corpus)
    if not o.sources:
        sys.exit("no corpus programs under " + o.corpus)
    if o.dump is not None:
        name, used, src = mutant(o, o.dump)
        sys.stderr.write("%s %s\n" % (name, " ".join(used)))
        sys.stdout.buffer.write(src)
        return
    o.results = os.path.abspath(o.results)
    os.makedirs(o.results, exist_ok=True)
    o.qemu = shutil.which("qemu-aarch64-static") or "qemu-aarch64-static"
    o.wine = find_wine()
    o.wine_prefix = os.environ.get("TOVIK_FUZZ_WINEPREFIX", WINE_PREFIX)
    if "x86_64-windows-gnu" in o.targets and o.wine and o.wine_every:
        prepare_wine(o)
    if o.self_check:
        o.wine_every = 1
        o.run_timeout = 2
        self_check(o)
    indices = o.only or list(range(o.start, o.start + o.count))

    counts = {"mutants": 0, "compiles": {t: 0 for t in o.targets}, "compile errors": 0,
              "successes": 0, "runs": 0, "hung": 0, "failures": {}, "known": {}}
    failures = []
    slowest = []
    t0 = time.time()
    with concurrent.futures.ProcessPoolExecutor(o.jobs) as pool:
        futs = [pool.submit(check_mutant, o, i) for i in indices]
        for n, fut in enumerate(concurrent.futures.as_completed(futs), 1):
            r = fut.result()
            counts["mutants"] += 1
            slowest = sorted(slowest + [(r["seconds"], r["index"])], reverse=True)[:5]
            for t, c in r["compiles"].items():
                counts["compiles"][t] += 1
                counts["compile errors"] += c == "error"
                counts["successes"] += c == "success"
            for t, how in r["runs"].items():
                counts["runs"] += 1
                counts["hung"] += how == "hung"
            for kind, t in r["failures"]:
                counts["failures"][kind] = counts["failures"].get(kind, 0) + 1
                failures.append((r["index"], t, kind))
                print("FAIL mutant %d [%s] %s (%s: %s)" % (r["index"], t, kind, r["source"],
                                                          " ".join(r["mutators"])), flush=True)
            for kind, t, name in r["known"]:
                counts["known"][name] = counts["known"].get(name, 0) + 1
            if n % 1000 == 0:
                print("... %d/%d mutants, %d failures, %.0f s" % (
                    n, len(indices), len(failures), time.time() - t0), flush=True)
                write_summary(o, counts, t0)
    write_summary(o, counts, t0)
    print("mutants: %d" % counts["mutants"])
    for t in o.targets:
        print("compiles [%s]: %d" % (t, counts["compiles"][t]))
    print("compile errors: %d" % counts["compile errors"])
    print("successes: %d" % counts["successes"])
    print("runs: %d (hung: %d)" % (counts["runs"], counts["hung"]))
    print("failures: %d" % len(failures))
    for kind in sorted(counts["failures"]):
        print("  %s: %d" % (kind, counts["failures"][kind]))
    if counts["known"]:
        print("known faults (not counted as failures):")
        for name in sorted(counts["known"]):
            print("  %s: %d" % (name, counts["known"][name]))
    print("slowest mutants: " + ", ".join("%d (%.1f s)" % (i, t) for t, i in slowest))
    print("time: %.0f s; failures saved under %s" % (counts["seconds"], o.results))
    sys.exit(1 if failures else 0)


def write_summary(o, counts, t0):
    """The counts so far, for a long run watched or stopped before its end."""
    counts["seconds"] = round(time.time() - t0, 1)
    with open(os.path.join(o.results, "summary.json"), "w") as f:
        json.dump(counts, f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
