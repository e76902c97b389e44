#!/usr/bin/env python3
"""Foreign calls against real C code on one target.

The test library 测试库.c is built at test time (gcc, aarch64-linux-gnu-gcc
or x86_64-w64-mingw32-gcc) into a scratch directory; 外部.tk loads it by the
path in TOVIK_TEST_LIB beside the system's C library (libc/libm, msvcrt and
kernel32 on Windows) and passes tovik functions to C as callbacks.  On
x86_64-linux-gnu the test also checks which programs are written as
dynamically linked images and the compile errors of bad calls; on both
Linux targets a shared library that calls C is loaded by a C host (宿主.c).
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import run_corpus  # noqa: E402  (the runners and the wine set-up)

CC = {
    "x86_64-linux-gnu": (["gcc", "-shared", "-fPIC"], "libt.so"),
    "aarch64-linux-gnu": (["aarch64-linux-gnu-gcc", "-shared", "-fPIC"], "libt.so"),
    "x86_64-windows-gnu": (["x86_64-w64-mingw32-gcc", "-shared"], "t.dll"),
}

WANT = """载入 真 真
strlen 9 0
cos 0.8775825618903728 1
getenv ffi-ok 0
qsort [-2, 0, 1, 3, 5, 7, 9]
进程 真 4
测试库 真
u32 i32 4294967295 -1
u64 真 ptr hi
f32 1.5 0.375
mix 54321
sum9 285
sum15 1240 1240
fsum 91285
对齐 0 1 0 0 0
void 假 77
嵌套 2
回调 4142 7 1234 1
闭包回调 2122 ["4-1", "4-2"]
大排序 真 真
回调出错 比较出错 12
两次不同 真 真
缺库 0 真 126
缺符号 0
类型 类型不支持 类型不支持 类型不支持 类型不支持
NUL 路径/名称含 NUL 字符 路径/名称含 NUL 字符
回调参数 C回调:目标函数需要 2 个参数(指定 3 个) C回调:参数数必须是非负整数
回调上限 {上限}
函数地址 {非函}
"""
# What differs by target, as the back ends define it.
PER_TARGET = {
    "x86_64-linux-gnu": {"上限": "C回调:Linux x86_64 最多支持 6 个参数", "非函": "类型不支持"},
    "x86_64-windows-gnu": {"上限": "C回调:Windows x64 最多支持 4 个参数", "非函": "类型不支持"},
    "aarch64-linux-gnu": {"上限": "C回调:aarch64 最多支持 8 个参数", "非函": "调用了非函数值(收到 整数)"},
}

# Compile errors: source line, message after "错误:".
BAD = [
    ('原调用签名(0)', "原调用签名 需要地址、签名字符串和实参"),
    ('原调用签名(0, 签, 1)', "原调用签名 的签名必须是字符串字面量"),
    ('原调用签名(0, `i32()`)', "原调用签名 的签名必须是字符串字面量"),
    ('原调用签名(0, "(i32)", 1)', "原调用签名 格式应为「返回类型(参数类型,...)」"),
    ('原调用签名(0, "i32 i32")', "原调用签名 格式应为「返回类型(参数类型,...)」"),
    ('原调用签名(0, "i32(i32", 1)', "原调用签名 格式应为「返回类型(参数类型,...)」"),
    ('原调用签名(0, "i32(i32))", 1)', "原调用签名 不支持类型「i32)」；可用 void/i32/u32/i64/u64/ptr/f32/f64"),
    ('原调用签名(0, "int(i32)", 1)', "原调用签名 不支持类型「int」；可用 void/i32/u32/i64/u64/ptr/f32/f64"),
    ('原调用签名(0, "I32()")', "原调用签名 不支持类型「I32」；可用 void/i32/u32/i64/u64/ptr/f32/f64"),
    ('原调用签名(0, "i32(i32,)", 1)', "原调用签名 不支持类型「」；可用 void/i32/u32/i64/u64/ptr/f32/f64"),
    ('原调用签名(0, "i32(空)", 1)', "原调用签名 的参数不能是 void"),
    ('原调用签名(0, "i32(i32,i32)", 1)', "原调用签名 的实参数量与签名不符(需要 2 个)"),
    ('原调用签名(0, "i32()", 1)', "原调用签名 的实参数量与签名不符(需要 0 个)"),
    ('原调用签名(0, "i32(%s)", %s)' % (",".join(["i64"] * 16), ",".join(["1"] * 16)), "原调用签名 最多 15 个固定参数"),
    ('原调用()', "原调用 需要 1 个地址 + 最多 15 个整数参数"),
    ('原调用(0%s)' % (", 1" * 16), "原调用 需要 1 个地址 + 最多 15 个整数参数"),
    ('原载入库()', "原载入库 需要 1 个参数"),
    ('原取符号(0)', "原取符号 需要 2 个参数"),
    ('原库错误(1)', "原库错误 需要 0 个参数"),
    ('原函数地址()', "原函数地址 需要 1 个参数"),
    ('编译C("x.c")', "原生后端不支持「编译C」(纯 tovik 机器码后端不内置 C 编译器)"),
    ('堆统计(1)', "堆统计 需要 0 个参数"),
    ('确保归档(1, 2)', "「确保归档」需要 1 个参数"),
]


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def compile_to(tovik, src, target, out, cwd):
    r = run([tovik, "--target", target, src, "-o", out], cwd=cwd)
    return r.returncode, r.stderr.decode("utf-8", "replace")


def interp(path):
    """Whether the ELF file has a PT_INTERP program header."""
    with open(path, "rb") as f:
        b = f.read(4096)
    phoff = int.from_bytes(b[32:40], "little")
    n = int.from_bytes(b[56:58], "little")
    return any(int.from_bytes(b[phoff + 56 * i:phoff + 56 * i + 4], "little") == 3 for i in range(n))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--target", required=True, choices=sorted(CC))
    a = ap.parse_args()
    tovik, target = os.path.abspath(a.tovik), a.target
    runner = {"x86_64-linux-gnu": [], "aarch64-linux-gnu": ["qemu-aarch64-static"],
              "x86_64-windows-gnu": ["wine64"]}[target]
    if runner:
        runner = [run_corpus.find_runner(runner[0], target)]
        if target == "aarch64-linux-gnu":
            runner += ["-L", "/usr/aarch64-linux-gnu"]
    failures = []
    with tempfile.TemporaryDirectory(prefix="tovik-ffi-") as d:
        cc, lib = CC[target]
        lib = os.path.join(d, lib)
        r = run(cc + ["-O1", "-o", lib, os.path.join(HERE, "测试库.c")])
        if r.returncode != 0:
            sys.exit("building the test library: " + r.stderr.decode())
        exe = os.path.join(d, "外部" + (".exe" if "windows" in target else ""))
        code, err = compile_to(tovik, os.path.join(HERE, "外部.tk"), target, exe, d)
        if code != 0:
            sys.exit("compile 外部.tk: " + err)
        env = dict(os.environ, TOVIK_FFI_WORD="ffi-ok", TKC_CACHE_DIR=os.path.join(d, ".cache"))
        env.pop("TOVIK_FFI_NONE", None)
        if "windows" in target:
            # a path with "/" separators: the loader gets "\" ones
            env.update(WINEDEBUG="-all", TOVIK_TEST_LIB="Z:" + lib)
            env.setdefault("WINEPREFIX", run_corpus.WINE_PREFIX)
        else:
            env["TOVIK_TEST_LIB"] = lib
        p = run(runner + [exe], env=env, cwd=d, timeout=300)
        got = p.stdout.decode("utf-8", "replace")
        want = WANT.format(**PER_TARGET[target])
        if got != want or p.returncode != 0:
            failures.append("外部.tk: exit %d\n--- want\n%s--- got\n%s%s" % (
                p.returncode, want, got, run_corpus.drop_wine_noise(p.stderr).decode("utf-8", "replace")))

        # a program that uses the loader runs on one worker, whatever TKC_THREADS says
        with open(os.path.join(d, "单线程.tk"), "w") as f:
            f.write("函数 空():\n    返回 0\n函数 从不():\n    返回 原库错误()\n"
                    "启动 空()\n打印(原读64(原全局基(), 0x8020))\n")
        one = os.path.join(d, "单线程" + (".exe" if "windows" in target else ""))
        code, err = compile_to(tovik, "单线程.tk", target, one, d)
        p = run(runner + [one], env=dict(env, TKC_THREADS="3"), cwd=d, timeout=300)
        if code != 0 or p.stdout != b"1\n":
            failures.append("单线程.tk: compile %d %s, output %r" % (code, err, p.stdout))

        if "linux" in target:
            # a shared library reaches the loader through its own stubs (slots before the global area)
            with open(os.path.join(d, "库.tk"), "w") as f:
                f.write('@导出("tk_strlen", "i64(ptr)")\n函数 测长(p):\n'
                        '    返回 原调用签名(原取符号(原载入库("libc.so.6"), "strlen"), "i64(ptr)", p)\n')
            so, host = os.path.join(d, "libtk.so"), os.path.join(d, "宿主")
            c = run([tovik, "--target", target, "--共享库", "库.tk", "-o", so], cwd=d)
            code, err = c.returncode, c.stderr.decode("utf-8", "replace")
            r = run([cc[0], "-o", host, os.path.join(HERE, "宿主.c"), "-ldl"])
            p = run(runner + [host, so], cwd=d, timeout=300) if code == 0 and r.returncode == 0 else None
            if p is None or p.stdout != b"6\n":
                failures.append("shared library calling strlen: %s %s %r" % (err, r.stderr.decode(), p and p.stdout))

        if target == "x86_64-linux-gnu":
            # only the five raw loader names make an image dynamic, even where never called
            for src, dynamic in [("打印(原库错误() == 0)", True), ("函数 从不():\n    原调用(0)\n打印(1)", True),
                                 ("函数 f():\n    返回 1\n打印(原函数地址(f) > 0)", False), ("打印(1)", False)]:
                path = os.path.join(d, "链接.tk")
                with open(path, "w") as f:
                    f.write(src + "\n")
                code, err = compile_to(tovik, "链接.tk", target, os.path.join(d, "链接"), d)
                if code != 0 or interp(os.path.join(d, "链接")) != dynamic:
                    failures.append("%r: compile exit %d %s, dynamic wanted %s" % (src, code, err, dynamic))
            for i, (line, msg) in enumerate(BAD):
                path = os.path.join(d, "坏%d.tk" % i)
                with open(path, "w") as f:
                    f.write('变量 签 = "i32()"\n' + line + "\n")
                code, err = compile_to(tovik, "坏%d.tk" % i, target, os.path.join(d, "坏"), d)
                first = err.split("\n", 1)[0]
                if code != 1 or not first.startswith("坏%d.tk:2:" % i) or first.split(" 错误:", 1)[-1] != msg:
                    failures.append("%s: exit %d, got %r, want %r" % (line[:60], code, first, msg))
    for f in failures:
        print("FAIL", f)
    print("%s: %s" % (target, "ok" if not failures else "%d failures" % len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
