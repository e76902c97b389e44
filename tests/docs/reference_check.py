#!/usr/bin/env python3
"""Every public declaration of the library modules and of the builtins file has
a doc comment.

The documentation generator writes one page per category (the builtins file on
a page of its own); a symbol card that says "暂无文档说明" is undocumented.  The
count of such cards must match what the generator's own summary lines say (the
symbols of a run without --仅文档 less those of a run with it).  Each one is
reported as "模块 文件:行 名字"; the line is found by the card's signature.

--self-test runs the check on a fixture with one undocumented function and one
undocumented method and fails unless exactly those two are named."""
import argparse
import glob
import html.parser
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
UNDOCUMENTED = "暂无文档说明"


class Cards(html.parser.HTMLParser):
    """Cards of a generated page: (source path, name, class, signature, documented,
    example text or None)."""

    def __init__(self):
        super().__init__()
        self.cards = []
        self.path = None
        self.field = None  # "path", "where", "sig", "muted" or "example": text being collected
        self.text = ""
        self.card = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        cls = (a.get("class") or "").split()
        if tag == "div" and "path" in cls:
            self.field, self.text = "path", ""
        elif tag == "article" and "sym" in cls:
            self.card = {"path": self.path, "name": a.get("data-name", ""), "class": "", "sig": "", "doc": True,
                         "example": None}
        elif self.card is not None and tag == "div" and ("where" in cls or "sig" in cls):
            self.field, self.text = cls[0], ""
        elif self.card is not None and tag == "p" and "muted" in cls:
            self.field, self.text = "muted", ""
        elif self.card is not None and tag == "pre" and "example" in cls:
            self.field, self.text = "example", ""

    def handle_data(self, data):
        if self.field:
            self.text += data

    def handle_endtag(self, tag):
        if self.field == "path" and tag == "div":
            self.path = self.text
        elif self.field == "where" and tag == "div":
            self.card["class"] = self.text.removeprefix("类 ")
        elif self.field == "sig" and tag == "div":
            self.card["sig"] = self.text
        elif self.field == "muted" and tag == "p":
            if self.text == UNDOCUMENTED:
                self.card["doc"] = False
        elif self.field == "example" and tag == "pre":
            self.card["example"] = self.text
        else:
            if tag == "article" and self.card is not None:
                self.cards.append(self.card)
                self.card = None
            return
        self.field = None


def read_cards(page):
    """The cards of a generated page file."""
    p = Cards()
    with open(page, encoding="utf-8") as f:
        p.feed(f.read())
    return p.cards


def symbol_count(tovik, files, out, documented_only):
    args = [tovik, "文档", *files, "-o", out] + (["--仅文档"] if documented_only else [])
    r = subprocess.run(args, cwd=ROOT, capture_output=True, text=True, timeout=300)
    if r.returncode != 0:
        raise SystemExit("generator failed: " + " ".join(args) + "\n" + r.stdout + r.stderr)
    m = re.search(r"(\d+) 个符号", r.stdout)
    if not m:
        raise SystemExit("no summary line: " + r.stdout)
    return int(m.group(1))


def line_of(path, card, taken):
    """The 1-based line whose declaration text is the card's signature (the
    first one not yet reported, for overloads), or "?"."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        lines = f.read().split("\n")
    for i, raw in enumerate(lines):
        t = raw.strip()
        for word in ("@公共 ", "@public "):
            t = t.removeprefix(word).strip()
        t = t.removesuffix(":").rstrip()
        if t == card["sig"] and (path, i) not in taken:
            taken.add((path, i))
            return str(i + 1)
    return "?"


def undocumented(tovik, groups):
    """(module, file:line, name) of every undocumented public declaration."""
    found, problems = [], []
    with tempfile.TemporaryDirectory() as d:
        for n, files in enumerate(groups):
            page = os.path.join(d, f"{n}.html")
            documented = symbol_count(tovik, files, os.path.join(d, f"{n}-仅文档.html"), True)
            total = symbol_count(tovik, files, page, False)
            cards = read_cards(page)
            missing = [c for c in cards if not c["doc"]]
            if len(cards) != total or total - documented != len(missing):
                problems.append(f"{files[0]}…: page has {len(cards)} cards, {len(missing)} undocumented; "
                                f"summary lines say {total} and {total - documented}")
            taken = set()
            for c in missing:
                module = os.path.splitext(os.path.basename(c["path"]))[0]
                name = c["class"] + "." + c["name"] if c["class"] else c["name"]
                found.append((module, c["path"] + ":" + line_of(c["path"], c, taken), name))
    return found, problems


def library_groups():
    groups = [["src/frontend/内置函数.tk"]]
    for cat in sorted(glob.glob(os.path.join(ROOT, "标准库", "*", ""))):
        groups.append(sorted(os.path.relpath(f, ROOT) for f in glob.glob(os.path.join(cat, "*.tk"))))
    return groups


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--self-test", action="store_true")
    a = ap.parse_args()
    tovik = os.path.abspath(a.tovik)
    if a.self_test:
        fixture = os.path.relpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture", "缺文档.tk"), ROOT)
        found, problems = undocumented(tovik, [[fixture]])
        want = [("缺文档", fixture + ":16", "无注释"), ("缺文档", fixture + ":25", "计数器.读数")]
        if found != want or problems:
            print("checker named", found, "expected", want, *problems)
            sys.exit(1)
        print("checker: names exactly the undocumented declarations of the fixture")
        return
    found, problems = undocumented(tovik, library_groups())
    for p in problems:
        print("FAIL " + p)
    for m, where, name in found:
        print(f"{m} {where} {name}")
    print(f"docs.reference: {len(found)} public declarations without a doc comment")
    sys.exit(1 if found or problems else 0)


if __name__ == "__main__":
    main()
