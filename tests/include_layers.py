#!/usr/bin/env python3
"""Every folder of src/ includes only from its own folder and the layers below.

The layers are the picture under "## Layers of src/" in docs/ARCHITECTURE.md:
the first fenced block after that heading, one layer per line from the top
down; a line starts with its units (folders ending in "/", relative to src/,
or files directly in src/), the rest of the line describes them.  A file
belongs to the unit that is the longest prefix of its path.  Units on one
line share a layer and must not include each other.  Every quoted include
that names a file of src/ is checked; a file of src/ in no unit is an error
too, so a new folder has to be placed in the picture.

  tests/include_layers.py [--root REPO]

Exit code 0 when every include points down, 1 with one line per fault.
"""
import argparse
import os
import re
import sys

SOURCE = re.compile(r"\.(h|hpp|cpp|tpp|inc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(doc_text):
    """[(rank, unit)], rank 0 the bottom layer."""
    lines = doc_text.split("\n")
    try:
        i = next(n for n, l in enumerate(lines) if l.strip() == "## Layers of src/")
    except StopIteration:
        raise SystemExit("docs/ARCHITECTURE.md has no section \"## Layers of src/\"")
    while i < len(lines) and not lines[i].startswith("```"):
        i += 1
    rows = []
    for l in lines[i + 1:]:
        if l.startswith("```"):
            break
        units = []
        for tok in l.split():
            if tok.endswith("/") or re.fullmatch(r"[\w.]+\.(cpp|h)", tok):
                units.append(tok)
            else:
                break
        if units:
            rows.append(units)
    if not rows:
        raise SystemExit("the layer picture in docs/ARCHITECTURE.md is empty")
    rows.reverse()
    return [(rank, u) for rank, units in enumerate(rows) for u in units]


def unit_of(path, layers):
    """(rank, unit) of a path relative to src/, or None."""
    best = None
    for rank, u in layers:
        if (path == u or (u.endswith("/") and path.startswith(u))) and (best is None or len(u) > len(best[1])):
            best = (rank, u)
    return best


def faults(files, layers):
    """files: {path relative to src/: [(line number, include text)]}."""
    out = []
    for path in sorted(files):
        own = unit_of(path, layers)
        if own is None:
            out.append("src/%s: in no layer of docs/ARCHITECTURE.md" % path)
            continue
        for line, inc in files[path]:
            near = os.path.normpath(os.path.join(os.path.dirname(path), inc))
            target = inc if inc in files else near if near in files else None
            if target is None:
                continue  # a generated or system header
            to = unit_of(target, layers)
            if to is None or to[1] == own[1]:
                continue  # reported as a file in no layer, or the same unit
            if to[0] > own[0]:
                out.append("src/%s:%d: includes %s from %s, a layer above %s" % (path, line, inc, to[1], own[1]))
            elif to[0] == own[0]:
                out.append("src/%s:%d: includes %s from %s, beside %s in one layer" % (path, line, inc, to[1], own[1]))
    return out


def scan(src):
    files = {}
    for d, dirs, names in os.walk(src):
        dirs.sort()
        for n in sorted(names):
            if not SOURCE.search(n):
                continue
            p = os.path.join(d, n)
            incs = []
            with open(p, encoding="utf-8") as f:
                for k, l in enumerate(f, 1):
                    m = INCLUDE.match(l)
                    if m:
                        incs.append((k, m.group(1)))
            files[os.path.relpath(p, src).replace(os.sep, "/")] = incs
    return files


def self_check():
    """The check itself finds an upward and a sideways include, and passes a downward one."""
    layers = read_layers("## Layers of src/\n```\nmain.cpp   entry\na/b/ a/c/  two\na/  one\nz/  bottom\n```\n")
    files = {
        "main.cpp": [(1, "a/b/x.h")],
        "a/b/x.h": [(1, "a/y.h"), (2, "z/w.h"), (3, "a/c/v.h"), (4, "<none>")],
        "a/c/v.h": [(1, "v2.h")],
        "a/c/v2.h": [],
        "a/y.h": [(7, "a/b/x.h")],
        "z/w.h": [(1, "a/y.h")],
        "q/u.h": [],
    }
    got = faults(files, layers)
    want = [
        "src/a/b/x.h:3: includes a/c/v.h from a/c/, beside a/b/ in one layer",
        "src/a/y.h:7: includes a/b/x.h from a/b/, a layer above a/",
        "src/q/u.h: in no layer of docs/ARCHITECTURE.md",
        "src/z/w.h:1: includes a/y.h from a/, a layer above z/",
    ]
    if got != want:
        raise SystemExit("include_layers.py self-check failed:\n  " + "\n  ".join(got))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    a = ap.parse_args()
    self_check()
    with open(os.path.join(a.root, "docs", "ARCHITECTURE.md"), encoding="utf-8") as f:
        layers = read_layers(f.read())
    bad = faults(scan(os.path.join(a.root, "src")), layers)
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
