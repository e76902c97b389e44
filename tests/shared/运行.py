#!/usr/bin/python3
"""Shared libraries built by tovik, called by real C hosts.

Each case directory holds a library (库.tk, or the example library) and C
callers with their expected output (<caller>.c and <caller>.期望).  For every
target the case builds the library, builds each caller with gcc (Linux),
x86_64-w64-mingw32-gcc (Windows, run under wine) or aarch64-linux-gnu-gcc
(AArch64, run under qemu-aarch64-static), runs it and compares its output.  The example case also checks the export tables with readelf,
pyelftools and pefile, calls the library from python3 ctypes and reads its
running total from the global area.  `--errors` checks the compile errors of
@导出 instead.
"""
import argparse
import ctypes
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
from run_corpus import drop_wine_noise, find_runner, wine_env  # noqa: E402

LINUX, WINDOWS, AARCH64 = "x86_64-linux-gnu", "x86_64-windows-gnu", "aarch64-linux-gnu"
AARCH64_ROOT = "/usr/aarch64-linux-gnu"  # the cross C library qemu-aarch64-static loads from
EXAMPLE = os.path.join(ROOT, "examples", "共享库", "算术.tk")
# The example library's exports: PE ordinal order (by name) and the order of
# the ELF dynamic symbols (collection order).
ARITH_BY_NAME = ["tk_add", "tk_counter", "tk_divide", "tk_last_error", "tk_scale", "tk_store"]
ARITH_ELF = ["tk_add", "tk_scale", "tk_counter", "tk_store", "tk_divide", "tk_last_error"]

# push rbp; mov rbp, rsp; push rbx, rsi, rdi, r12-r15
LAST_ERROR_SAVE = bytes.fromhex("554889e55356574154415541564157")

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL", what)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, timeout=kw.pop("timeout", 300), **kw)


def build_library(tovik, src, out, target):
    p = run([tovik, "--共享库", "--target", target, src, "-o", out])
    check(p.returncode == 0, "build %s for %s: %s" % (src, target, p.stderr.decode(errors="replace")))
    return p.returncode == 0


def build_caller(src, exe, target, libs=()):
    cc = {LINUX: "gcc", AARCH64: "aarch64-linux-gnu-gcc"}.get(target, "x86_64-w64-mingw32-gcc")
    cmd = [cc, "-O1", "-std=gnu11", "-I", HERE, "-o", exe, src] + list(libs)
    cmd += ["-D__USE_MINGW_ANSI_STDIO=1"] if target == WINDOWS else ["-ldl", "-lpthread", "-lm"]
    p = run(cmd)
    check(p.returncode == 0, "compile %s: %s" % (src, p.stderr.decode(errors="replace")))
    return p.returncode == 0


def run_caller(exe, args, target, cwd, expected, what, wine):
    cmd = ([wine, exe] if target == WINDOWS else
           ["qemu-aarch64-static", "-L", AARCH64_ROOT, exe] if target == AARCH64 else [exe]) + args
    env = wine_env(dict(os.environ, LD_LIBRARY_PATH=cwd))
    p = run(cmd, cwd=cwd, env=env)
    out = p.stdout.decode(errors="replace").replace("\r\n", "\n")
    err = drop_wine_noise(p.stderr).decode(errors="replace")
    check(p.returncode == 0 and out == expected and not err.strip(),
          "%s on %s: exit %d\n--- got\n%s--- expected\n%s--- stderr\n%s" % (what, target, p.returncode, out,
                                                                           expected, err))


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def elf_tables(so):
    from elftools.elf.elffile import ELFFile
    with open(so, "rb") as f:
        e = ELFFile(f)
        syms = [(s.name, s["st_info"]["type"], s["st_info"]["bind"], s["st_shndx"])
                for s in e.get_section_by_name(".dynsym").iter_symbols()]
        dynstr = e.get_section_by_name(".dynstr").data()
        bss = e.get_section_by_name(".bss")["sh_addr"]
        values = {s.name: s["st_value"] for s in e.get_section_by_name(".dynsym").iter_symbols()}
        tags = [t.entry.d_tag for t in e.get_section_by_name(".dynamic").iter_tags()]
    return syms, dynstr, bss, values, tags


# The image entry and the start of tk_last_error's host-register save on
# AArch64: movz x0, #1; ret, and stp x29, x30; mov x29, sp; sub sp, sp, #176;
# str x18, [sp, #16].
A64_START = bytes.fromhex("200080d2c0035fd6")
A64_LAST_ERROR_SAVE = bytes.fromhex("fd7bbfa9fd030091ffc302d1f20b00f9")


def check_example_elf(so, target=LINUX):
    syms, dynstr, bss, values, tags = elf_tables(so)
    check(syms[0][0] == "" and [s[0] for s in syms[1:]] == ARITH_ELF, "dynamic symbols %r" % syms)
    check(all(s[1:] == ("STT_FUNC", "STB_GLOBAL", 1) for s in syms[1:]), "symbol kinds %r" % syms)
    want = b"\0" + b"".join(n.encode() + b"\0" for n in ARITH_ELF) + b"tovik-arith.so\0"
    check(dynstr == want, "dynstr %r" % dynstr)
    check(tags == ["DT_SONAME", "DT_HASH", "DT_STRTAB", "DT_SYMTAB", "DT_STRSZ", "DT_SYMENT", "DT_FINI",
                   "DT_FLAGS", "DT_FLAGS_1", "DT_NULL"], "dynamic tags %r" % tags)
    # The image entry (never called) and the host-register save of tk_last_error.
    with open(so, "rb") as f:
        image = f.read()
    start, save = (A64_START, A64_LAST_ERROR_SAVE) if target == AARCH64 else \
        (bytes.fromhex("b801000000c3"), LAST_ERROR_SAVE + bytes.fromhex("4883ec18"))
    check(image[0x200:0x200 + len(start)] == start, "_start %s" % image[0x200:0x200 + len(start)].hex())
    at = values["tk_last_error"]
    check(image[at:at + len(save)] == save, "tk_last_error %s" % image[at:at + len(save)].hex())
    p = run(["readelf", "-W", "--dyn-syms", so])
    names = re.findall(r"FUNC\s+GLOBAL\s+DEFAULT\s+1\s+(\S+)", p.stdout.decode())
    check(names == ARITH_ELF, "readelf --dyn-syms %r" % names)
    return values, bss


def check_example_linux(so):
    values, bss = check_example_elf(so)
    # The running total is the first module variable: global words 0x9030/0x9038.
    lib = ctypes.CDLL(so)
    lib.tk_counter.restype, lib.tk_counter.argtypes = ctypes.c_int64, [ctypes.c_int64]
    base = ctypes.cast(lib.tk_counter, ctypes.c_void_p).value - values["tk_counter"]
    lib.tk_counter(41)
    word = lambda off: ctypes.c_int64.from_address(base + bss + off).value
    check((word(0x9030), word(0x9038), word(0x8260)) == (1, 41, 2),
          "running total at 0x9030: %r" % ((word(0x9030), word(0x9038), word(0x8260)),))


def check_example_windows(dll):
    import pefile
    pe = pefile.PE(dll)
    d = pe.DIRECTORY_ENTRY_EXPORT
    check(d.name == b"tovik-arith.dll", "DLL name %r" % d.name)
    check((d.struct.Base, d.struct.NumberOfFunctions, d.struct.NumberOfNames, d.struct.TimeDateStamp) == (1, 6, 6, 0),
          "export directory %r" % d.struct)
    got = [(s.ordinal, s.name.decode()) for s in d.symbols]
    check(got == [(i + 1, n) for i, n in enumerate(ARITH_BY_NAME)], "exports %r" % got)
    text = next(s for s in pe.sections if s.Name.rstrip(b"\0") == b".text")
    addrs = [s.address for s in d.symbols]
    check(len(set(addrs)) == 6 and all(text.VirtualAddress <= a < text.VirtualAddress + text.Misc_VirtualSize
                                       for a in addrs), "export addresses %r" % addrs)
    # The DLL entry runs lib:fini on FreeLibrary only; tk_last_error saves the
    # host's registers, xmm6 first at [rsp+0x10].
    entry = pe.get_data(pe.OPTIONAL_HEADER.AddressOfEntryPoint, 37)
    check(pe.OPTIONAL_HEADER.AddressOfEntryPoint == text.VirtualAddress and entry[:3] == bytes.fromhex("4885d2")
          and entry[9:12] == bytes.fromhex("4d85c0") and entry[-6:] == bytes.fromhex("b801000000c3"),
          "DLL entry %s" % entry.hex())
    save = pe.get_data(dict((s.name, s.address) for s in d.symbols)[b"tk_last_error"], 31)
    check(save == LAST_ERROR_SAVE + bytes.fromhex("4881ecb8000000f30f7fb42410000000"), "tk_last_error %s" % save.hex())
    ordinals = pe.get_data(d.struct.AddressOfNameOrdinals, 12)
    check(ordinals == bytes([0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0]), "ordinal table %r" % ordinals)
    check(pe.FILE_HEADER.Characteristics & 0x2000, "not marked as a DLL")


def case(tovik, name, target, wine, tmp):
    d = os.path.join(HERE, name)
    # A case that needs a primitive only some targets have names them in 目标.
    only = os.path.join(d, "目标")
    if os.path.exists(only) and target not in read(only).split():
        print("skip %s on %s: the case runs on %s only" % (name, target, read(only).strip()))
        return
    example = name == "算术"
    # ASCII file names: LoadLibraryA reads its argument in the ANSI code page.
    so = ("tovik-arith" if example else "libcase%d" % sorted(os.listdir(HERE)).index(name)) + \
        (".dll" if target == WINDOWS else ".so")
    lib = os.path.join(tmp, so)
    if not build_library(tovik, EXAMPLE if example else os.path.join(d, "库.tk"), lib, target):
        return
    if example:
        if target == AARCH64:
            check_example_elf(lib, target)
        else:
            (check_example_linux if target == LINUX else check_example_windows)(lib)
    for c in sorted(f for f in os.listdir(d) if f.endswith(".c")):
        stem = c[:-2]
        exe = os.path.join(tmp, stem + (".exe" if target == WINDOWS else ""))
        linked = stem == "链接"
        if not build_caller(os.path.join(d, c), exe, target, [lib] if linked else []):
            continue
        args = [] if linked else [so if target == WINDOWS else lib]
        run_caller(exe, args, target, tmp, read(os.path.join(d, stem + ".期望")), name + "/" + c, wine)
    if target == LINUX:
        for py in sorted(f for f in os.listdir(d) if f.endswith(".py")):
            p = run([sys.executable, os.path.join(d, py), lib])
            want = read(os.path.join(d, py[:-3] + ".期望"))
            check(p.returncode == 0 and p.stdout.decode() == want,
                  "%s/%s: %s%s" % (name, py, p.stdout.decode(), p.stderr.decode()))


# The compile errors of @导出: source, shared-library build, the text expected
# on standard error (None: the compile succeeds).
def fn(annot, params="a, b", body="返回 a"):
    return '%s\n函数 f(%s):\n    %s\n' % (annot, params, body)


ERRORS = [
    (fn('@导出("9a", "i64(i64, i64)")'), True, "@导出 的名字须为 ASCII 标识符「9a」"),
    (fn('@导出("a-b", "i64(i64, i64)")'), True, "@导出 的名字须为 ASCII 标识符「a-b」"),
    (fn('@导出("加法", "i64(i64, i64)")'), True, "@导出 的名字须为 ASCII 标识符「加法」"),
    (fn('@导出("", "i64(i64, i64)")'), True, "@导出 的名字须为 1..127 字节的 ASCII 标识符"),
    (fn('@导出("%s", "i64(i64, i64)")' % ("x" * 128)), True, "@导出 的名字须为 1..127 字节的 ASCII 标识符"),
    (fn('@导出("%s", "i64(i64, i64)")' % ("x" * 127)), True, None),
    (fn('@导出("_x9", "i64(i64, i64)")'), True, None),
    (fn('@导出("f", "i64(i64, i64)")') + fn('@导出("f", "i64(i64)")', "a").replace("函数 f", "函数 g"), True,
     "重复或保留的导出名「f」"),
    (fn('@导出("tk_last_error", "i64(i64, i64)")'), True, "重复或保留的导出名「tk_last_error」"),
    (fn('@导出("f", "i64(i64, i64)")', "a, b = 1"), True, "@导出 只支持固定参数，不支持默认值或变参"),
    (fn('@导出("f", "i32(i32)")'), True, "@导出 的实参数量与签名不符(需要 1 个)"),
    (fn('@导出("f", "i32(void, i32)")'), True, "@导出 的参数不能是 void"),
    (fn('@导出("f", "int(i32, i32)")'), True, "@导出 不支持类型「int」；可用 void/i32/u32/i64/u64/ptr/f32/f64"),
    (fn('@导出("f", "(i32, i32)")'), True, "@导出 格式应为「返回类型(参数类型,...)」"),
    (fn('@导出("f", "i64(%s)")' % ", ".join(["i64"] * 16), ", ".join("p%d" % i for i in range(16))), True,
     "@导出 最多 15 个固定参数"),
    (fn('@导出("f", " 整数 ( 指针 , 双精度 ) ")'), True, None),
    (fn('@导出("f", "i64(i64, i64)")'), False, "@导出 需要 --共享库/--shared"),
    ('函数 f(a):\n    返回 a\n', True, '共享库至少需要一个 @导出("名字", "返回类型(参数类型,...)") 函数'),
    # the library primitives: counted in every build, compiled to false outside a library
    ('打印(原是共享库(1))\n', False, "原是共享库 需要 0 个参数"),
    (fn('@导出("f", "i64(i64, i64)")') + '原库模板初始化(1)\n', True, "原库模板初始化 需要 0 个参数"),
    (fn('@导出("f", "i64(i64, i64)")') + '原库写错误()\n', True, "原库写错误 需要 1 个参数"),
    ('函数 g():\n    返回 1\n打印(原库中止(g()), 原库调用目标())\n', False, None),
]


def errors(tovik, tmp):
    for i, (src, shared, want) in enumerate(ERRORS):
        path = os.path.join(tmp, "e%d.tk" % i)
        with open(path, "w", encoding="utf-8") as f:
            f.write(src)
        cmd = [tovik] + (["--共享库"] if shared else []) + [path, "-o", os.path.join(tmp, "e%d.so" % i)]
        p = run(cmd)
        err = p.stderr.decode(errors="replace") + p.stdout.decode(errors="replace")
        if want is None:
            check(p.returncode == 0, "case %d should compile: %s" % (i, err))
        else:
            check(p.returncode != 0 and want in err, "case %d: expected %r, got %r" % (i, want, err))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default=LINUX + "," + WINDOWS)
    ap.add_argument("--errors", action="store_true")
    ap.add_argument("cases", nargs="*")
    a = ap.parse_args()
    tovik = os.path.abspath(a.tovik)
    with tempfile.TemporaryDirectory(prefix="tovik-shared-") as tmp:
        if a.errors:
            errors(tovik, tmp)
        targets = [t for t in a.targets.split(",") if t]
        wine = find_runner("wine64", WINDOWS) if WINDOWS in targets and a.cases else None
        for name in a.cases:
            for t in targets:
                sub = os.path.join(tmp, name + "-" + t)
                os.makedirs(sub)
                case(tovik, name, t, wine, sub)
    print("%d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
