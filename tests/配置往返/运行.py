#!/usr/bin/python3
"""Random round trips of the 配置 module's TOML against Python's tomllib and tomli_w.

With a fixed seed, a few hundred nested documents are made (strings with quotes,
backslashes, control characters and non-ASCII text, keys that need quotes,
big integers, floats with -0.0 and extreme exponents, nested tables, arrays of
tables, inline tables in arrays).  One tovik program is built for every target:
  A  reads the text tomli_w writes for a document (half of them with multi-line
     strings) and prints what it read; it must show what tomllib reads there;
  B  writes a document with 生成TOML and prints the text and its own reading of
     it; tomllib must read the text back as the very document, and the module's
     reading must show the same.
Every target prints the same output.  Run with Debian's python (tomli_w is the
package python3-tomli-w)."""
import argparse
import math
import os
import random
import subprocess
import sys
import tempfile
import tomllib

import tomli_w

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "programs"))
import run_corpus  # noqa: E402
from 期望值文本 import show  # noqa: E402

SEED = 30117
COUNT = 200

CHARS = list("aZ0 _-.=#,[]{}'\"\\\t\n") + ["\r", "\x01", "\x08", "\x0c", "\x1f", "\x7f",
                                            "é", "中", "😀", "\u2028", "\ufeff"]
PIECES = ['"""', "'''", '""', "\\n", "\\u0041", "\r\n", " # x", "[[a]]", "a = 1"]


def rstring(rng, n=10):
    out = []
    for _ in range(rng.randint(0, n)):
        out.append(rng.choice(PIECES) if rng.random() < 0.15 else rng.choice(CHARS))
    return "".join(out)


def rkey(rng):
    r = rng.random()
    if r < 0.5:
        return rng.choice(["a", "b", "name", "x1", "A_b", "k-e-y", "123", "true"]) + str(rng.randint(0, 9))
    if r < 0.6:
        return rng.choice(["键", "clé", "a.b", "a b", "", "#", "'", '"', "\\", "\x01", "=", "[x]"]) + str(rng.randint(0, 9))
    return rstring(rng, 6)


def rfloat(rng):
    r = rng.random()
    if r < 0.3:
        return rng.choice([-0.0, 0.0, 2.0, -3.0, 1e300, -1e-300, 5e-324, 1e16, 0.1, 1.7976931348623157e308, 123456789.0])
    if r < 0.6:
        return rng.uniform(-1e6, 1e6)
    while True:
        f = rng.uniform(-1, 1) * 10.0 ** rng.randint(-300, 300)
        if math.isfinite(f):
            return f


def rint(rng):
    r = rng.random()
    if r < 0.2:
        return rng.choice([0, -1, 2 ** 63 - 1, -2 ** 63, 2 ** 53 + 1, -(2 ** 62)])
    if r < 0.6:
        return rng.randint(-1000, 1000)
    return rng.randint(-2 ** 63, 2 ** 63 - 1)


def rscalar(rng):
    r = rng.random()
    if r < 0.4:
        return rstring(rng)
    if r < 0.65:
        return rint(rng)
    if r < 0.9:
        return rfloat(rng)
    return rng.random() < 0.5


def rvalue(rng, depth):
    r = rng.random()
    if depth >= 3 or r < 0.55:
        return rscalar(rng)
    if r < 0.7:
        return [rvalue(rng, depth + 1) for _ in range(rng.randint(0, 4))]
    if r < 0.85:
        return rtable(rng, depth + 1)
    return [rtable(rng, depth + 1) for _ in range(rng.randint(1, 3))]


def rtable(rng, depth):
    t = {}
    for _ in range(rng.randint(0, 5)):
        k = rkey(rng)
        if k != "":  # 生成TOML refuses the empty key
            t[k] = rvalue(rng, depth)
    return t


def same(a, b):
    """Equal with types kept apart (bool, int, float) and the sign of zero."""
    if type(a) is not type(b):
        return False
    if isinstance(a, float):
        return a == b and math.copysign(1, a) == math.copysign(1, b)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b


def hexs(s):
    return 'T("%s")' % s.encode("utf-8").hex()


def literal(v):
    if v is True:
        return "真"
    if v is False:
        return "假"
    if isinstance(v, int):
        return "(%d - 1)" % (v + 1) if v < 0 else str(v)
    if isinstance(v, float):
        return '转浮点("%r")' % v
    if isinstance(v, str):
        return hexs(v)
    if isinstance(v, list):
        return "[" + ", ".join(literal(x) for x in v) + "]"
    return "{" + ", ".join("%s: %s" % (hexs(k), literal(x)) for k, x in v.items()) + "}"


PROGRAM = r'''@引入 配置

函数 T(h):
    返回 解码十六进制(h)

函数 显串(s):
    变量 片 = ["\""]
    循环 c 在 字节数组(s):
        如果 c == 34:
            追加(片, "\\\"")
        否则如果 c == 92:
            追加(片, "\\\\")
        否则如果 c == 10:
            追加(片, "\\n")
        否则如果 c == 13:
            追加(片, "\\r")
        否则如果 c == 9:
            追加(片, "\\t")
        否则如果 c < 32 或 c >= 127:
            追加(片, "\\x" + 编码十六进制(字节串([c], 0, 1)))
        否则:
            追加(片, 字节串([c], 0, 1))
    追加(片, "\"")
    返回 连接(片, "")

函数 显示(v):
    变量 t = 类型(v)
    如果 t == "布尔":
        如果 v:
            返回 "true"
        返回 "false"
    如果 t == "整数":
        返回 转字符串(v)
    如果 t == "浮点":
        返回 "f" + 转字符串(v)
    如果 t == "字符串":
        返回 显串(v)
    变量 片 = []
    如果 t == "数组":
        循环 x 在 v:
            追加(片, 显示(x))
        返回 "[" + 连接(片, ", ") + "]"
    循环 k 在 键(v):
        追加(片, 显串(k) + ": " + 显示(v[k]))
    返回 "{" + 连接(片, ", ") + "}"

函数 文档():
    返回 [
%s
    ]

函数 值们():
    返回 [
%s
    ]

循环 t 在 文档():
    尝试:
        打印("A", 显示(配置.解析TOML(t)))
    捕捉 错:
        打印("A", "错误", 错)
循环 v 在 值们():
    尝试:
        变量 t = 配置.生成TOML(v)
        打印("B", 编码十六进制(t), 显示(配置.解析TOML(t)))
    捕捉 错:
        打印("B", "错误", 错)
'''


def make(rng):
    docs = [rtable(rng, 0) for _ in range(COUNT)]
    texts = [tomli_w.dumps(d, multiline_strings=bool(i % 2)) for i, d in enumerate(docs)]
    values = [rtable(rng, 0) for _ in range(COUNT)]
    src = PROGRAM % (",\n".join("        " + hexs(t) for t in texts),
                     ",\n".join("        " + literal(v) for v in values))
    return texts, values, src


def check(out, texts, values):
    problems = []
    got = out.decode("utf-8", "replace").split("\n")
    if got and got[-1] == "":
        got.pop()
    if len(got) != len(texts) + len(values):
        return ["%d lines, want %d" % (len(got), len(texts) + len(values))]
    for i, t in enumerate(texts):
        want = "A " + show(tomllib.loads(t))
        if got[i] != want:
            problems.append("A%d: tomli_w wrote\n%s\nread as  %s\ntomllib: %s" % (i, t, got[i], want))
    for i, v in enumerate(values):
        line = got[len(texts) + i].split(" ", 2)
        if len(line) != 3 or line[0] != "B" or line[1] == "错误":
            problems.append("B%d: %s (value %r)" % (i, got[len(texts) + i], v))
            continue
        text = bytes.fromhex(line[1]).decode("utf-8")
        try:
            back = tomllib.loads(text)
        except tomllib.TOMLDecodeError as e:
            problems.append("B%d: tomllib refuses %r: %s" % (i, text, e))
            continue
        if not same(back, v):
            problems.append("B%d: wrote %r\ntomllib reads %r\nwant %r" % (i, text, back, v))
        if line[2] != show(back):
            problems.append("B%d: wrote %r\nread back as %s\ntomllib: %s" % (i, text, line[2], show(back)))
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default="x86_64-linux-gnu")
    a = ap.parse_args()
    texts, values, src = make(random.Random(SEED))
    failed = 0
    outputs = {}
    with tempfile.TemporaryDirectory(prefix="tovik-toml-") as root:
        with open(os.path.join(root, "往返.tk"), "w", encoding="utf-8") as f:
            f.write(src)
        for target in [t for t in a.targets.split(",") if t]:
            tinfo = run_corpus.TARGETS[target]
            runner = list(tinfo["runner"])
            env = dict(os.environ)
            if runner:
                runner[0] = run_corpus.find_runner(runner[0], target)
            if target == "x86_64-windows-gnu":
                env = run_corpus.wine_env()
            exe = os.path.join(root, "往返-" + target + tinfo["suffix"])
            c = subprocess.run([os.path.abspath(a.tovik), "--target", target, "往返.tk", "-o", exe],
                               cwd=root, capture_output=True)
            if c.returncode != 0:
                print("FAIL %s: compile\n%s" % (target, c.stderr.decode("utf-8", "replace")))
                failed += 1
                continue
            p = subprocess.run(runner + [exe], cwd=root, env=env, capture_output=True, timeout=600)
            problems = check(p.stdout, texts, values)
            if p.returncode != 0:
                problems.append("exit code %d: %s" % (p.returncode, p.stderr.decode("utf-8", "replace")))
            outputs[target] = p.stdout
            if problems:
                failed += 1
                print("FAIL %s (%d problems)" % (target, len(problems)))
                for q in problems[:20]:
                    print("  " + q.replace("\n", "\n  "))
            else:
                print("ok %s: %d documents read, %d written" % (target, len(texts), len(values)))
    if len(set(outputs.values())) > 1:
        print("FAIL: the targets print different outputs")
        failed += 1
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
