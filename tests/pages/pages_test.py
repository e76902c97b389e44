#!/usr/bin/env python3
"""Pages built with the 网页, 样式 and JS modules in a real browser.

A tovik program writes an HTML page whose style sheet comes from 样式 and
whose script comes from JS, and the same script as two files (multi-line and
compact).  node --check accepts both scripts; headless Chromium loads the page
from a temporary directory (file://, nothing leaves the machine) and the
rendered DOM shows the escaped text, the table, and that the script ran."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    node = shutil.which("node") or shutil.which("nodejs")
    if not chromium or not node:
        raise SystemExit("chromium and node are needed (the test command installs them)")
    failures = []
    with tempfile.TemporaryDirectory() as d:
        exe = os.path.join(d, "页面")
        r = subprocess.run([a.tovik, os.path.join(HERE, "页面.tk"), "-o", exe], capture_output=True)
        if r.returncode != 0:
            raise SystemExit(r.stderr.decode())
        out = subprocess.run([exe, d], capture_output=True, text=True, timeout=60)
        if out.stdout != "已写出\n":
            raise SystemExit("page program: " + out.stdout + out.stderr)
        for js in ("多行.js", "紧凑.js"):
            c = subprocess.run([node, "--check", os.path.join(d, js)], capture_output=True, text=True)
            if c.returncode != 0:
                failures.append(f"node --check {js}: {c.stderr}")
        prof = os.path.join(d, "profile")
        dom = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                              f"--user-data-dir={prof}", "--dump-dom", "file://" + os.path.join(d, "页.html")],
                             capture_output=True, text=True, timeout=120).stdout
        for want in ('<h1>测&lt;试&gt;页</h1>', '转义 a&lt;b &amp; "c"', '<p id="计数">脚本已运行:3</p>',
                     '<li>第1项</li><li>第2项</li><li>第3项</li>', '<th>名</th>', '<td>乙</td><td>2</td>',
                     'padding: 12px 16px;', '<html lang="zh-CN">'):
            if want not in dom:
                failures.append("DOM lacks " + want)
    for f in failures:
        print("FAIL " + f)
    print("pages: %d problems" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
