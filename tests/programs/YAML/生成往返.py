"""Random round trips between the YAML module and PyYAML, with a fixed seed.

Run in this directory with /usr/bin/python3 after building tovik (the compiler path
may be given as the first argument; default ../../../build/tovik). Writes
库/往返样本.tk and YAML往返.out.

甲: values PyYAML writes (yaml.safe_dump, default_flow_style=False, as PyYAML writes
    by default; allow_unicode alternates) are read by the module. Values are kept to
    what the subset can hold: strings without line breaks (PyYAML writes those as
    multi-line quoted scalars), no empty key over a collection (written as a
    complex key), and no quoted scalar PyYAML folds over lines (丙 holds those); a
    string PyYAML
    leaves plain that the module's reduced 1.2 rules read as a number (1e3, 0o17) or
    refuse (0x[) is drawn again. The expected value is the document built by the module's rules
    (生成期望.load), checked equal to the value written.
丙: values PyYAML writes with strings that hold line breaks or are long, which it
    writes as single- or double-quoted scalars continued over several lines (line
    folding, escaped line ends); every document holds at least one such scalar.
    Documents with a raw U+0085/U+2028/U+2029 (refused by the module) are drawn again.
丁: values with long strings of words joined by spaces, which PyYAML folds as plain
    scalars over several lines (continuation lines may start with "-", "[", "'",
    "&" and other indicators, which are text there); every document holds at least
    one such scalar.
乙: values the module writes are read by yaml.safe_load and must come back equal;
    the module reads its own text back too. The texts are the module's output, taken
    from a native run of the program here and checked with PyYAML before they are
    written as expected output."""
import os, random, re, subprocess, sys, tempfile
import yaml
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from 期望值文本 import show  # noqa: E402
from 生成期望 import load, same  # noqa: E402

N = 200
rng = random.Random(30)
CHARS = list("abcxyz AZ019_-.:#'\"\\,[]{}&*!|>%@`?~=<+/") + [
    "é", "中", "文", "\t", "\U0001F600", "\x00", "\x01", "\x1f", "\x7f", "\x85",
    "\u00a0", "\u2028", "\u2029", "\ufeff", "\ufffe", "\u3000", "\n", "\r"]
WORDS = ["yes", "No", "on", "OFF", "null", "true", "False", "~", "1", "-1", "1.5", "1e3",
         "0x1F", "0o17", "0b11", "1_000", ".inf", "-.inf", ".nan", "2024-01-01", "12:30",
         "+5", "-", "?", "...", "---", "<<", "=", "", " ", "a b", "- x", "# c", "k: v",
         "it's", "\"q\"", "a\nb", "a\n", "\nx", "x\n\n", "  a\nb", "a\n  b", "|", ">-",
         "%YAML", "@x", "`x", "&a", "*a", "!x", "[]", "{}", "y", "n", "é", "中文"]
BREAKS = "\n\r\x85\u2028\u2029"


def rstr(breaks):
    if rng.random() < 0.35:
        s = rng.choice(WORDS)
    else:
        s = "".join(rng.choice(CHARS) for _ in range(rng.randint(0, 8)))
    if not breaks:
        s = "".join(c for c in s if c not in BREAKS)
    return s


def rscalar(breaks):
    r = rng.random()
    if r < 0.06: return None
    if r < 0.12: return rng.random() < 0.5
    if r < 0.25:
        return rng.choice([0, 1, -1, 7, 2**63 - 1, -2**63, rng.randint(-10**6, 10**6),
                           rng.randint(-2**63, 2**63 - 1)])
    if r < 0.38:
        return rng.choice([0.0, -0.0, 2.0, 0.1, -1.5, 1e20, 1.5e-7, 5e-324, 1e308,
                           float("inf"), float("-inf"), float("nan"),
                           rng.uniform(-1e6, 1e6), rng.random()])
    return rstr(breaks)


def rval(depth, breaks):
    r = rng.random()
    if depth >= 3 or r < 0.3:
        return rscalar(breaks)
    if r < 0.6:
        return [rval(depth + 1, breaks) for _ in range(rng.randint(0, 4))]
    d = {}
    for _ in range(rng.randint(0, 4)):
        d[rstr(breaks)] = rval(depth + 1, breaks)
    return d


def complex_key(text):
    """PyYAML writes an empty key over a collection as a complex key ("? ''"), outside
    the subset (a "?" that starts a continuation line of a scalar is text)."""
    return any(isinstance(t, yaml.KeyToken) and text[t.start_mark.index:t.start_mark.index + 2]
               in ("? ", "?\n") for t in yaml.scan(text, Loader=yaml.SafeLoader))


def module_reads(d, v):
    """The module's rules read v back from d (a plain "0x[" is a 解析进制 error there)."""
    try:
        return same(load(d), v)
    except ValueError:
        return False


def tk(v):
    """The value as a tovik expression (strings through hex, floats through 转浮点)."""
    if v is None: return "nil"
    if v is True: return "真"
    if v is False: return "假"
    if isinstance(v, int): return "(-9223372036854775807 - 1)" if v == -2**63 else str(v)
    if isinstance(v, float):
        if v != v: return "非数()"
        if v in (float("inf"), float("-inf")): return '转浮点("%s1e999")' % ("-" if v < 0 else "")
        return '转浮点("%r")' % v
    if isinstance(v, str): return '串("%s")' % v.encode("utf-8").hex()
    if isinstance(v, list): return "[" + ", ".join(tk(x) for x in v) + "]"
    return "表([" + ", ".join(tk(k) + ", " + tk(x) for k, x in v.items()) + "])"


def unq(s):
    """Inverse of 期望值文本.qstr."""
    assert s[0] == '"' and s[-1] == '"'
    o, i = bytearray(), 1
    while i < len(s) - 1:
        c = s[i]
        if c == "\\":
            e = s[i + 1]
            if e == "x":
                o.append(int(s[i + 2:i + 4], 16)); i += 4; continue
            o += {"n": b"\n", "r": b"\r", "t": b"\t", '"': b'"', "\\": b"\\"}[e]
            i += 2
        else:
            o += c.encode(); i += 1
    return o.decode("utf-8")


def rstr3(uni):
    """A string for 丙: long (pieces joined by spaces) or short, with line breaks."""
    if rng.random() < 0.5:
        s = " ".join(rstr(True) for _ in range(rng.randint(8, 30)))
    else:
        s = rstr(True)
    return "".join(c for c in s if c not in "\x85\u2028\u2029") if uni else s


def rval3(depth, uni):
    r = rng.random()
    if depth >= 3 or r < 0.3:
        return rstr3(uni) if rng.random() < 0.6 else rscalar(False)
    if r < 0.6:
        return [rval3(depth + 1, uni) for _ in range(rng.randint(0, 4))]
    d = {}
    for _ in range(rng.randint(0, 4)):
        d[rstr(False)] = rval3(depth + 1, uni)
    return d


# Pieces of 丁's strings: words, and text that is plain inside a scalar but an
# indicator at the start of a line.
PIECES = ["word", "ab", "x1", "中文", "é", "1", "-1", "1.5", "null", "true", "yes", "~",
          "-", "- x", "?", "[x]", "{y}", "a,b", "&a", "*a", "!x", "|", ">", "'q", '"q"',
          "%", "@x", "`x", "=", "<<", "x:y", "a#b", "...", "---", "1_000", "a  b"]


def rstr4(uni):
    """A long string of pieces joined by single spaces (PyYAML folds it at a space),
    starting with a word; now and then a random piece, which may make PyYAML quote
    the string."""
    pieces = PIECES if uni else [p for p in PIECES if p.isascii()]
    return " ".join([rng.choice(pieces[:5 if uni else 3])] + [
        rng.choice(pieces) if rng.random() < 0.95 else rstr(False).strip(" ") or "z"
        for _ in range(rng.randint(15, 45))])


def rval4(depth, uni):
    r = rng.random()
    if depth >= 3 or r < 0.3:
        return rstr4(uni) if rng.random() < 0.7 else rscalar(False)
    if r < 0.6:
        return [rval4(depth + 1, uni) for _ in range(rng.randint(0, 4))]
    d = {}
    for _ in range(rng.randint(0, 4)):
        d[rstr(False) or "k"] = rval4(depth + 1, uni)
    return d


def continuations(text):
    """The first characters of the continuation lines of plain scalars."""
    out, stack = set(), [yaml.compose(text, Loader=yaml.SafeLoader)]
    lines = text.split("\n")
    while stack:
        n = stack.pop()
        if n is None: continue
        if isinstance(n, yaml.ScalarNode):
            if n.style is None:
                for k in range(n.start_mark.line + 1, n.end_mark.line + 1):
                    out.add(lines[k].lstrip(" ")[:1])
        elif isinstance(n, yaml.SequenceNode):
            stack.extend(n.value)
        else:
            for k, v in n.value: stack.extend((k, v))
    return out


def multiline_styles(text):
    """The styles of the scalars that span lines ('"' or "'", None for plain)."""
    out, stack = set(), [yaml.compose(text, Loader=yaml.SafeLoader)]
    while stack:
        n = stack.pop()
        if n is None: continue
        if isinstance(n, yaml.ScalarNode):
            if n.start_mark.line != n.end_mark.line: out.add(n.style)
        elif isinstance(n, yaml.SequenceNode):
            stack.extend(n.value)
        else:
            for k, v in n.value: stack.extend((k, v))
    return out


def main():
    tovik = sys.argv[1] if len(sys.argv) > 1 else "../../../build/tovik"
    jia, drawn = [], 0
    while len(jia) < N:
        v = rval(0, False)
        drawn += 1
        d = yaml.safe_dump(v, default_flow_style=False, allow_unicode=len(jia) % 2 == 1)
        if complex_key(d) or multiline_styles(d) - {None} or not module_reads(d, v):
            continue
        jia.append(d)
    assert drawn < 2 * N, drawn
    yi = [rval(0, True) for _ in range(N)]
    bing, drawn, styles = [], 0, set()
    while len(bing) < N // 2:
        uni = len(bing) % 2 == 1
        v = rval3(0, uni)
        drawn += 1
        d = yaml.safe_dump(v, default_flow_style=False, allow_unicode=uni)
        m = multiline_styles(d)
        if complex_key(d) or any(c in d for c in "\x85\u2028\u2029") or not m - {None} \
                or not module_reads(d, v):
            continue
        styles |= m
        bing.append(d)
    assert drawn < 20 * N, drawn
    assert {"'", '"'} <= styles, styles
    assert any(re.search(r'\\\n', d) for d in bing), "no escaped line end"
    ding, drawn, starts = [], 0, set()
    while len(ding) < N // 2:
        uni = len(ding) % 2 == 1
        v = rval4(0, uni)
        drawn += 1
        d = yaml.safe_dump(v, default_flow_style=False, allow_unicode=uni)
        m = multiline_styles(d)
        if complex_key(d) or any(c in d for c in "\x85\u2028\u2029") or None not in m \
                or not module_reads(d, v):
            continue
        starts |= continuations(d)
        ding.append(d)
    assert drawn < 20 * N, drawn
    assert set("-['&*!|>%@`?{") <= starts, starts
    S = ["# 由 生成往返.py 生成:PyYAML 写出的文档(十六进制)与交给 生成YAML 的值。", "",
         "函数 串(h):", "    返回 解码十六进制(h)", "",
         "函数 非数():", '    变量 无穷 = 转浮点("1e999")', "    返回 无穷 - 无穷", "",
         "函数 表(对):", "    变量 m = {}", "    变量 i = 0", "    当 i < 长度(对):",
         "        m[对[i]] = 对[i + 1]", "        i += 2", "    返回 m", "",
         "函数 甲表():", "    返回 ["]
    S += ['        "%s",' % d.encode("utf-8").hex() for d in jia]
    S += ["    ]", "", "函数 丙表():", "    返回 ["]
    S += ['        "%s",' % d.encode("utf-8").hex() for d in bing]
    S += ["    ]", "", "函数 丁表():", "    返回 ["]
    S += ['        "%s",' % d.encode("utf-8").hex() for d in ding]
    S += ["    ]", "", "函数 乙表():", "    返回 ["]
    S += ["        %s," % tk(v) for v in yi]
    S += ["    ]", ""]
    open("库/往返样本.tk", "w").write("\n".join(S))

    with tempfile.TemporaryDirectory() as tmp:
        exe = os.path.join(tmp, "往返")
        subprocess.run([tovik, "YAML往返.tk", "-o", exe], check=True)
        got = subprocess.run([exe], check=True, capture_output=True).stdout.decode("utf-8", "surrogateescape").split("\n")
    L, texts = [], {}
    for line in got:
        f = line.split(" ", 2)
        if f[0] == "乙": texts[int(f[1])] = f[2]
    for i, d in enumerate(jia):
        L.append("甲 %d %s" % (i, show(load(d))))
    for i, v in enumerate(yi):
        t = unq(texts[i])
        assert same(yaml.safe_load(t), v), (i, v, t)
        assert same(load(t), v), (i, v, t)
        L.append("乙 %d %s" % (i, texts[i]))
        L.append("乙回 %d %s" % (i, show(v)))
    for i, d in enumerate(bing):
        L.append("丙 %d %s" % (i, show(load(d))))
    for i, d in enumerate(ding):
        L.append("丁 %d %s" % (i, show(load(d))))
    open("YAML往返.out", "w").write("\n".join(L) + "\n")
    assert got == L + [""], "the program's output differs from the expectation"


if __name__ == "__main__":
    main()
