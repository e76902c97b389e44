#!/usr/bin/env python3
"""The reference pages in headless Chromium.

scripts/reference.sh writes the pages into a temporary directory; Chromium,
driven over its DevTools pipe (file://, nothing leaves the machine), loads each
page, and the test fails on any script exception or console error.  On two of
the pages a name is typed into the search box: the card of that function stays
visible, an unrelated one is hidden, and the status line counts what is shown."""
import argparse
import fcntl
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# page, name to search for, a name the search must hide
SEARCHES = [("内置函数.html", "正则全部", "打印"), ("文本处理.html", "美化缩进", "去空白")]


class Browser:
    """Chromium with --remote-debugging-pipe: JSON messages ended by NUL on fds 3 and 4."""

    def __init__(self, chromium, profile):
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()
        # copies above the range of 3 and 4, so the dup2 calls cannot clobber each other
        a = fcntl.fcntl(to_child_r, fcntl.F_DUPFD, 100)
        b = fcntl.fcntl(from_child_w, fcntl.F_DUPFD, 100)

        def fds():
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.proc = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--remote-debugging-pipe",
             f"--user-data-dir={profile}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=fds, pass_fds=(3, 4), start_new_session=True)
        for fd in (to_child_r, from_child_w, a, b):
            os.close(fd)
        self.buf = b""
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            os.killpg(self.proc.pid, 9)
        except ProcessLookupError:
            pass
        self.proc.wait()
        os.close(self.to_child)
        os.close(self.from_child)

    def _read(self, deadline):
        while b"\0" not in self.buf:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_child], [], [], left)[0]:
                raise TimeoutError("no answer from Chromium")
            chunk = os.read(self.from_child, 1 << 16)
            if not chunk:
                raise EOFError("Chromium closed its pipe")
            self.buf += chunk
        msg, self.buf = self.buf.split(b"\0", 1)
        return json.loads(msg)

    def call(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self.to_child, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            m = self._read(deadline)
            if m.get("id") == self.next_id:
                if "error" in m:
                    raise RuntimeError(f"{method}: {m['error']}")
                return m["result"]
            self.events.append(m)

    def wait_event(self, method, session, timeout=60):
        deadline = time.monotonic() + timeout
        for i, m in enumerate(self.events):
            if m.get("method") == method and m.get("sessionId") == session:
                return self.events.pop(i)
        while True:
            m = self._read(deadline)
            if m.get("method") == method and m.get("sessionId") == session:
                return m
            self.events.append(m)


def script_errors(events, session):
    errors = []
    for m in events:
        if m.get("sessionId") != session:
            continue
        p = m.get("params", {})
        if m.get("method") == "Runtime.exceptionThrown":
            errors.append(json.dumps(p.get("exceptionDetails", {}), ensure_ascii=False)[:400])
        elif m.get("method") == "Runtime.consoleAPICalled" and p.get("type") == "error":
            errors.append("console.error " + json.dumps(p.get("args", []), ensure_ascii=False)[:400])
        elif m.get("method") == "Log.entryAdded" and p.get("entry", {}).get("level") == "error":
            errors.append("log " + p["entry"].get("text", ""))
    return errors


SEARCH_JS = """(function (query) {
  var q = document.getElementById('q');
  q.value = query;
  q.dispatchEvent(new Event('input'));
  var names = function (sel) {
    return Array.prototype.map.call(document.querySelectorAll(sel), function (c) { return c.getAttribute('data-name'); });
  };
  return { shown: names('.sym:not(.hidden)'), all: names('.sym').length,
           status: document.getElementById('搜索结果').textContent,
           counted: document.querySelectorAll('.nav-title .count').length };
})(%s)"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        raise SystemExit("chromium is needed (the test command installs it)")
    failures = []
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "参考")
        env = dict(os.environ, TOVIK=os.path.abspath(a.tovik))
        r = subprocess.run([os.path.join(ROOT, "scripts", "reference.sh"), out], env=env,
                           capture_output=True, text=True, timeout=300)
        if r.returncode != 0:
            raise SystemExit("reference.sh failed:\n" + r.stdout + r.stderr)
        pages = sorted(os.listdir(out))
        categories = sorted(os.listdir(os.path.join(ROOT, "标准库")))
        if pages != sorted([c + ".html" for c in categories] + ["内置函数.html"]):
            failures.append(f"reference.sh wrote {pages}")
        browser = Browser(chromium, os.path.join(d, "profile"))
        try:
            searches = {p: (name, other) for p, name, other in SEARCHES}
            for page in pages:
                target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
                s = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
                for domain in ("Runtime", "Log", "Page"):
                    browser.call(domain + ".enable", session=s)
                browser.call("Page.navigate", {"url": "file://" + os.path.join(out, page)}, session=s)
                browser.wait_event("Page.loadEventFired", s)
                if page in searches:
                    name, other = searches[page]
                    v = browser.call("Runtime.evaluate", {"expression": SEARCH_JS % json.dumps(name),
                                                          "returnByValue": True}, session=s)["result"]["value"]
                    if name not in v["shown"] or other in v["shown"] or len(v["shown"]) >= v["all"]:
                        failures.append(f"{page}: search {name} shows {v['shown']} of {v['all']} cards")
                    if v["status"] != f"找到 {len(v['shown'])} 个符号":
                        failures.append(f"{page}: status line {v['status']!r} after searching {name}")
                    if v["counted"] == 0:
                        failures.append(f"{page}: the script did not count the sidebar groups")
                for e in script_errors(browser.events, s):
                    failures.append(f"{page}: {e}")
                browser.call("Target.closeTarget", {"targetId": target})
        finally:
            browser.close()
    for f in failures:
        print("FAIL " + f)
    print("reference pages: %d problems" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
