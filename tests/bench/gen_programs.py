#!/usr/bin/env python3
"""Writes the generated benchmark program: N functions of 10 lines each in
tovik and, when a second file is named, the same functions in C.
  gen_programs.py N TK-FILE [C-FILE]"""
import sys


def tovik(n):
    out = []
    for i in range(n):
        tail = f" + f{i - 1}(a, b)" if i else ""
        out.append(f"函数 f{i}(a, b):\n    变量 x = a + b * 0\n    变量 y = x * 2 - a\n"
                   f"    如果 y > 10:\n        y = y - 3\n    否则:\n        y = y + 1\n"
                   f"    当 x < 20:\n        x = x + 1\n    返回 x + y{tail}\n")
    out.append(f"打印(f{n - 1}(1, 2))\n")
    return "".join(out)


def c(n):
    out = ["#include <stdio.h>\n"]
    for i in range(n):
        tail = f" + f{i - 1}(a, b)" if i else ""
        out.append(f"long f{i}(long a, long b) {{\n    long x = a + b * 0;\n    long y = x * 2 - a;\n"
                   f"    if (y > 10)\n        y = y - 3;\n    else\n        y = y + 1;\n"
                   f"    while (x < 20)\n        x = x + 1;\n    return x + y{tail}; }}\n")
    out.append(f'int main(void) {{ printf("%ld\\n", f{n - 1}(1, 2)); return 0; }}\n')
    return "".join(out)


if __name__ == "__main__":
    n = int(sys.argv[1])
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(tovik(n))
    if len(sys.argv) > 3:
        with open(sys.argv[3], "w", encoding="utf-8") as f:
            f.write(c(n))
