#!/usr/bin/env python3
"""The examples of the builtins page do what they show.

The page is made by the documentation generator from src/frontend/内置函数.tk.
In an example, a line that ends in a comment "  # 文本" shows a result: for a
builtin that has a result ("-> 类型" in its declaration) the text is what 打印
writes for the value of the line's call (the line is the call, or
"变量 名 = " and the call); for one without, what the call itself writes.
Every example block that shows a result runs whole, its other lines first as
they come (a struct declaration is lifted to the top level), all blocks in
one program per target.  The printed text must equal the shown one, and the
value's 类型 must fit the declared result type.

--self-test runs the check on a fixture whose cards hold two right results
(one of a builtin without a result), a wrong text, a wrong type, a result of a
builtin declared without one and a result line that is not the card's call,
and fails unless exactly those four faults are reported."""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import run_corpus  # noqa: E402  (the runners and the wine set-up)
import reference_check  # noqa: E402  (the generator run and the page's cards)

BUILTINS = "src/frontend/内置函数.tk"

# 类型 names a declared result type admits.
ADMITS = {"任意": None, "数值": {"整数", "浮点"}}

START, VALUE, END, ERROR = "⟦例 %d⟧", "⟦值⟧", "⟦完⟧", "⟦错⟧"


def outside_literals(text):
    """(index, character) of every character of text outside string literals."""
    quote, escaped = None, False
    for i, c in enumerate(text):
        if quote:
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == quote:
                quote = None
        elif c in "\"`":
            quote = c
        else:
            yield i, c


def split_comment(line):
    """(code, shown) of an example line; shown is None without a "#" comment."""
    for i, c in outside_literals(line):
        if c == "#":
            shown = line[i + 1:]
            return line[:i].rstrip(), shown[1:] if shown.startswith(" ") else shown
    return line, None


def closing(text, start):
    """The index of the bracket that closes the one at start, or -1."""
    depth = 0
    for i, c in outside_literals(text):
        if i < start:
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return i
    return -1


def declared_result(sig):
    """The result type after "->" in a signature, or None."""
    head, arrow, tail = sig.rpartition("->")
    return tail.strip() if arrow and head.rstrip().endswith(")") else None


class Example:
    def __init__(self, card, number, code, shown):
        self.number, self.code, self.shown = number, code, shown
        self.name = card["name"]
        self.result = declared_result(card["sig"])
        self.declared, _, value = code.partition(" = ") if code.startswith("变量 ") else ("", "", code)
        self.call = value.strip()

    def fault(self):
        """Why the line is not a call of its card's builtin, or None."""
        if not self.call.startswith(self.name + "(") or closing(self.call, len(self.name)) != len(self.call) - 1:
            return "the shown result is not that of one call of %s: %s" % (self.name, self.code)
        return None

    def label(self):
        return "%s: %s" % (self.name, self.code)


def blocks(cards):
    """([lines lifted to the top level, [body line or Example]]) of every
    example block that shows a result, numbering the results."""
    found, number = [], 0
    for card in cards:
        if card["example"] is None:
            continue
        lines = card["example"].split("\n")
        indent = min((len(l) - len(l.lstrip()) for l in lines if l.strip()), default=0)
        top, body, lifting = [], [], False
        for l in lines:
            l = l[indent:]
            if not l.strip():
                continue
            code, shown = split_comment(l)
            lifting = shown is None and (l.startswith(("结构体 ", "类 ")) or (lifting and l[0] in " \t"))
            if lifting:
                top.append(l)
            elif shown is not None:
                number += 1
                body.append(Example(card, number, code, shown))
            else:
                body.append(l)
        if any(isinstance(b, Example) for b in body):
            found.append((top, body))
    return found


def program(found):
    """The program that runs every block in a function of its own.  Each
    result is framed: its marker, what the call writes, the value's type
    line, what 打印 writes for the value, the end marker."""
    out = []
    for top, _ in found:
        out += top
    for n, (_, body) in enumerate(found, 1):
        out += ["函数 例%d():" % n, "    尝试:"]
        for b in body:
            if not isinstance(b, Example):
                out.append("        " + b)
                continue
            value = b.declared[len("变量 "):].strip() if b.declared else "结果%d" % b.number
            out += ['        打印("%s")' % (START % b.number), "        变量 %s = %s" % (value, b.call),
                    '        打印("%s", 类型(%s))' % (VALUE, value), "        打印(%s)" % value,
                    '        打印("%s")' % END]
        out += ["    捕捉 错:", '        打印("%s", 错)' % ERROR]
    out += ["例%d()" % n for n in range(1, len(found) + 1)]
    return "\n".join(out) + "\n"


def outputs(text):
    """{number: (written, type, printed)} and {number: error} from the program's output."""
    got, errors, current, lines = {}, {}, None, []
    for line in text.split("\n"):
        if line.startswith("⟦例 ") and line.endswith("⟧"):
            current, lines = int(line[3:-1]), []
        elif line == END and current is not None:
            typed = [i for i, l in enumerate(lines) if l.startswith(VALUE + " ")]
            if typed:
                i = typed[-1]
                got[current] = ("\n".join(lines[:i]), lines[i][len(VALUE) + 1:], "\n".join(lines[i + 1:]))
            current = None
        elif line.startswith(ERROR) and current is not None:
            errors[current] = line[len(ERROR):].strip()
            current = None
        elif current is not None:
            lines.append(line)
    return got, errors


def check(tovik, target, source):
    """The faults of the page made from source (relative to the repository)."""
    faults = []
    with tempfile.TemporaryDirectory(prefix="tovik-examples-") as d:
        page = os.path.join(d, "page.html")
        reference_check.symbol_count(tovik, [source], page, False)
        found = blocks(reference_check.read_cards(page))
        examples = [b for _, body in found for b in body if isinstance(b, Example)]
        bad = {e.number for e in examples if e.fault()}
        faults += [e.fault() for e in examples if e.number in bad]
        found = [(top, body) for top, body in found
                 if not any(isinstance(b, Example) and b.number in bad for b in body)]
        if not found:
            return faults
        src = os.path.join(d, "例.tk")
        with open(src, "w", encoding="utf-8") as f:
            f.write(program(found))
        exe = os.path.join(d, "例" + run_corpus.TARGETS[target]["suffix"])
        r = subprocess.run([tovik, "--target", target, src, "-o", exe], capture_output=True, text=True,
                           timeout=run_corpus.TIMEOUT, env=dict(os.environ, TKC_CACHE_DIR=os.path.join(d, ".cache")))
        if r.returncode != 0:
            return faults + ["compiling the examples failed:\n" + r.stdout + r.stderr]
        runner, env = run_corpus.TARGETS[target]["runner"], dict(os.environ)
        if runner:
            runner = [run_corpus.find_runner(runner[0], target)]
        if target == "x86_64-windows-gnu":
            env = run_corpus.wine_env(env)
        work = os.path.join(d, "work")
        os.mkdir(work)
        p = subprocess.run(runner + [exe], cwd=work, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=run_corpus.TIMEOUT * run_corpus.TARGETS[target].get("slower", 1))
        text = p.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        got, errors = outputs(text)
        if p.returncode != 0:
            faults.append("the examples' program exited with %d:\n%s" % (
                p.returncode, run_corpus.drop_wine_noise(p.stderr).decode("utf-8", "replace")))
        for e in (b for _, body in found for b in body if isinstance(b, Example)):
            if e.number in errors:
                faults.append("%s raised %s" % (e.label(), errors[e.number]))
                continue
            if e.number not in got:
                faults.append("%s printed nothing" % e.label())
                continue
            written, kind, printed = got[e.number]
            if e.result is None:
                # a builtin without a result gives 假, as a function without 返回 does
                if (kind, printed) != ("布尔", "假"):
                    faults.append("%s gave %s %s, declared without a result" % (e.label(), kind, printed))
                printed = written
            else:
                admits = ADMITS.get(e.result, {e.result})
                if admits is not None and kind not in admits:
                    faults.append("%s gave a value of type %s, declared %s" % (e.label(), kind, e.result))
            if printed != e.shown:
                faults.append("%s printed %r, the card shows %r" % (e.label(), printed, e.shown))
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--target", default="x86_64-linux-gnu", choices=sorted(run_corpus.TARGETS))
    ap.add_argument("--self-test", action="store_true")
    a = ap.parse_args()
    tovik = os.path.abspath(a.tovik)
    if a.self_test:
        fixture = os.path.relpath(os.path.join(HERE, "fixture", "示例.tk"), reference_check.ROOT)
        faults = check(tovik, a.target, fixture)
        want = ["长度: 长度(\"abc\") printed '3', the card shows '4'",
                "类型: 类型(1) gave a value of type 字符串, declared 整数",
                "休息: 休息(1) gave 布尔 真, declared without a result",
                "the shown result is not that of one call of 转大写: 转大写(\"a\") + \"b\""]
        if sorted(faults) != sorted(want):
            print("checker reported", faults, "expected", want)
            sys.exit(1)
        print("checker: reports exactly the faults of the fixture")
        return
    faults = check(tovik, a.target, BUILTINS)
    for f in faults:
        print("FAIL " + f)
    print("docs.examples [%s]: %s" % (a.target, "ok" if not faults else "%d faults" % len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
