#!/usr/bin/env python3
"""The HTTP server module driven from outside by curl and http.client.

tests/serve/服务器.tk is compiled for every target and started on a free
port (it listens, prints "端口 N" and serves until GET /stop).  Checked:
routes and methods, headers and header safety, cookies, urlencoded and
multipart forms, static files from a temporary directory (entity tags,
ranges, paths that climb out of the root, a symlink pointing out), chunked
request and response bodies, server-sent events, oversize and malformed
requests, a client that disconnects mid-response, a client that sends one
byte a second while others are served, 1000 concurrent connections, the
access log, and a clean stop.  A second small server (空等.tk) sits idle for
a dozen listener wake-ups and must end with the heap it started with.  A check
that runs far too long is ended by a watchdog that reports the server's
threads (state and CPU time) and kills it, so a wedged server fails with a
reason.  The server process is killed on
every way out.
"""
import argparse
import atexit
import http.client
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TARGETS = {
    "x86_64-linux-gnu": ([], ""),
    "x86_64-windows-gnu": (["/usr/lib/wine/wine64"], ".exe"),
    "aarch64-linux-gnu": (["qemu-aarch64-static"], ""),
}
LIVE = []  # server processes still running


def kill_all():
    for p in LIVE:
        if p.poll() is None:
            p.kill()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                pass


atexit.register(kill_all)
for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    signal.signal(sig, lambda *_: sys.exit(1))


class Server:
    """One running server program; stdout and stderr are drained by threads."""

    def __init__(self, cmd, env):
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        LIVE.append(self.proc)
        self.out, self.err = [], []
        self.port = None
        got = threading.Event()

        def pump(stream, sink, first):
            for raw in iter(stream.readline, b""):
                line = raw.decode("utf-8", "replace").rstrip("\r\n")
                sink.append(line)
                if first and line.startswith("端口 "):
                    self.port = int(line.split()[1])
                    got.set()
            got.set()

        threading.Thread(target=pump, args=(self.proc.stdout, self.out, True), daemon=True).start()
        threading.Thread(target=pump, args=(self.proc.stderr, self.err, False), daemon=True).start()
        if not got.wait(120) or self.port is None:
            raise RuntimeError("server did not start: %s" % "\n".join(self.err))

    def conn(self, timeout=30):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)


def request(srv, method, path, body=None, headers=None):
    c = srv.conn()
    try:
        c.request(method, path, body=body, headers=headers or {})
        r = c.getresponse()
        return r.status, {k.lower(): v for k, v in r.getheaders()}, r.read(), r.getheaders()
    finally:
        c.close()


def raw(srv, data, timeout=30, half_close=True):
    """Sends bytes, reads until the server closes."""
    s = socket.create_connection(("127.0.0.1", srv.port), timeout)
    try:
        s.sendall(data)
        if half_close:
            try:
                s.shutdown(socket.SHUT_WR)
            except OSError:  # the server may already have answered and closed
                pass
        got = b""
        while True:
            try:
                k = s.recv(65536)
            except ConnectionResetError:
                break
            if not k:
                break
            got += k
        return got
    finally:
        s.close()


def curl(srv, *args):
    r = subprocess.run(["curl", "-s", "-S", "--max-time", "60", *args], capture_output=True, timeout=90)
    return r.stdout.decode("utf-8", "replace"), r.returncode


def proc_state(pid):
    """State letter and CPU seconds of a process and its threads, from /proc."""
    try:
        tick = os.sysconf("SC_CLK_TCK")
        rows = []
        for tid in sorted(os.listdir("/proc/%d/task" % pid), key=int):
            with open("/proc/%d/task/%s/stat" % (pid, tid)) as f:
                f = f.read().rsplit(")", 1)[1].split()
            rows.append("%s:%s %.1fs" % (tid, f[0], (int(f[11]) + int(f[12])) / tick))
        return ", ".join(rows)
    except OSError as e:
        return "unreadable (%s)" % e


class Watchdog:
    """Ends a check that runs too long: prints what the server was doing and kills it,
    so that the hung socket calls of the check return and the test fails with a reason."""

    def __init__(self, c, srv):
        self.c, self.srv = c, srv
        self.timer = None

    def start(self, name, limit):
        self.cancel()
        self.timer = threading.Timer(limit, self.fire, (name, limit))
        self.timer.daemon = True
        self.timer.start()

    def cancel(self):
        if self.timer:
            self.timer.cancel()
            self.timer = None

    def fire(self, name, limit):
        p = self.srv.proc
        state = "exited with %r" % p.poll() if p.poll() is not None else "threads " + proc_state(p.pid)
        self.c.ok("check %s finished within %d s" % (name, limit), False,
                  "\n  server %s\n  last stdout: %r\n  last stderr: %r" % (state, self.srv.out[-3:], self.srv.err[-3:]))
        if p.poll() is None:
            p.kill()


class Checker:
    def __init__(self, target):
        self.target = target
        self.failures = 0

    def eq(self, what, got, want):
        if got != want:
            self.failures += 1
            print("FAIL [%s] %s:\n  got  %r\n  want %r" % (self.target, what, got, want))

    def ok(self, what, cond, detail=""):
        if not cond:
            self.failures += 1
            print("FAIL [%s] %s %s" % (self.target, what, detail))


def make_root(d):
    root = os.path.join(d, "root")
    os.makedirs(os.path.join(root, "sub"))
    with open(os.path.join(root, "index.html"), "w") as f:
        f.write("<h1>index</h1>")
    with open(os.path.join(root, "sub", "数据.json"), "w", encoding="utf-8") as f:
        f.write('{"a": 1}')
    big = bytes((i * 7 + (i >> 8)) & 255 for i in range(300000))
    with open(os.path.join(root, "big.bin"), "wb") as f:
        f.write(big)
    with open(os.path.join(d, "secret.txt"), "w") as f:
        f.write("secret")
    os.symlink(os.path.join(d, "secret.txt"), os.path.join(root, "out-link.txt"))
    os.symlink(os.path.join(root, "index.html"), os.path.join(root, "in-link.html"))
    return root, big


def check_routes(c, srv):
    st, h, b, _ = request(srv, "GET", "/")
    c.eq("GET /", (st, b, h.get("content-type"), h.get("server")), (200, b"hello", "text/plain; charset=utf-8", "tovik-web"))
    st, h, b, _ = request(srv, "GET", "/%E7%94%A8%E6%88%B7/42?x=1&y=a+b")
    c.eq("route parameter", (st, b.decode()), (200, '{"id":"42","查询":{"x":"1","y":"a b"}}'))
    st, h, b, _ = request(srv, "HEAD", "/")
    c.eq("HEAD", (st, b, h.get("content-length")), (200, b"", "5"))
    st, h, b, _ = request(srv, "PUT", "/item/7", body=b"")
    c.eq("PUT", (st, b), (201, b"put 7"))
    st, h, b, _ = request(srv, "DELETE", "/item/7")
    c.eq("DELETE 204", (st, b, h.get("content-length")), (204, b"", "0"))
    st, h, b, _ = request(srv, "PATCH", "/item/7")
    c.eq("405", (st, h.get("allow"), b.decode()), (405, "PUT, DELETE, OPTIONS", "方法不允许"))
    st, h, b, _ = request(srv, "OPTIONS", "/item/7")
    c.eq("OPTIONS", (st, h.get("allow")), (204, "PUT, DELETE, OPTIONS"))
    st, h, b, _ = request(srv, "GET", "/nowhere")
    c.eq("404", (st, b.decode()), (404, "未找到"))
    st, h, b, _ = request(srv, "GET", "/boom")
    c.eq("500", (st, b.decode()), (500, "内部错误"))
    out, rc = curl(srv, "-X", "POST", "-H", "Content-Type: text/x-t", "--data-binary", "体 body",
                   "http://127.0.0.1:%d/echo" % srv.port)
    c.eq("curl POST", (rc, out), (0, '{"方法":"POST","体长":8,"体":"体 body","类型":"text/x-t"}'))
    out, rc = curl(srv, "-0", "-i", "http://127.0.0.1:%d/" % srv.port)
    c.ok("HTTP/1.0 close", rc == 0 and "Connection: close" in out and out.endswith("hello"), repr(out))
    # keep-alive: several requests on one connection
    k = srv.conn()
    try:
        bodies = []
        for i in range(5):
            k.request("GET", "/用户/%d" % i if False else "/hello")
            r = k.getresponse()
            bodies.append((r.status, r.getheader("Connection"), r.read()))
        c.eq("keep-alive", bodies, [(200, "keep-alive", b"hello world")] * 5)
    finally:
        k.close()
    got = raw(srv, b"GET / HTTP/1.1\r\n\r\nGET /hello HTTP/1.1\r\nConnection: close\r\n\r\n")
    c.ok("pipelined", got.count(b"HTTP/1.1 200 OK") == 2 and got.endswith(b"hello world"), repr(got))


def check_headers_cookies_forms(c, srv):
    st, h, b, hs = request(srv, "GET", "/hdr?v=a%0d%0aSet-Cookie:%20evil=1%0d%0a%0d%0ainjected")
    names = [k.lower() for k, _ in hs]
    c.ok("header injection refused", "set-cookie" not in names and st == 200 and b == b"h", repr(hs))
    c.eq("header value flattened", h.get("x-echo"), "a  Set-Cookie: evil=1    injected")
    st, h, b, _ = request(srv, "GET", "/hdr?v=%E5%80%BC")
    c.eq("non-ASCII header value", h.get("x-echo"), "%E5%80%BC")
    jar = os.path.join(tempfile.mkdtemp(), "jar")
    try:
        out, rc = curl(srv, "-c", jar, "http://127.0.0.1:%d/cookie" % srv.port)
        c.eq("cookie first", out, "seen=none")
        out, rc = curl(srv, "-b", jar, "-c", jar, "http://127.0.0.1:%d/cookie" % srv.port)
        c.eq("cookie sent back (value kept encoded)", out, "seen=abc%20123")
    finally:
        shutil.rmtree(os.path.dirname(jar))
    st, h, b, hs = request(srv, "GET", "/cookie")
    cookies = [v for k, v in hs if k.lower() == "set-cookie"]
    c.eq("Set-Cookie lines", cookies, ["sid=abc%20123; Path=/; Max-Age=3600; HttpOnly; SameSite=Lax",
                                       "theme=dark; Path=/; HttpOnly; SameSite=Lax"])
    st, h, b, hs = request(srv, "GET", "/logout")
    c.eq("deleting cookie", h.get("set-cookie"),
         "sid=; Path=/; Max-Age=0; Expires=Thu, 01 Jan 1970 00:00:00 GMT; HttpOnly; SameSite=Lax")
    out, rc = curl(srv, "-d", "a=1&b=x+y&c=%E4%B8%AD", "http://127.0.0.1:%d/form" % srv.port)
    c.eq("urlencoded form", out, '{"a":"1","b":"x y","c":"中"}')
    d = tempfile.mkdtemp()
    try:
        up = os.path.join(d, "up.bin")
        with open(up, "wb") as f:
            f.write(bytes(range(256)) * 40)
        out, rc = curl(srv, "-F", "name=张三", "-F", "file=@%s;type=application/x-test" % up,
                       "http://127.0.0.1:%d/upload" % srv.port)
        c.eq("multipart", out, '{"字段":{"name":"张三"},"文件":[{"字段":"file","文件名":"up.bin",'
                               '"类型":"application/x-test","长":10240}]}')
    finally:
        shutil.rmtree(d)


def check_static(c, srv, big, target):
    base = "http://127.0.0.1:%d" % srv.port
    out, rc = curl(srv, base + "/static/")
    c.eq("static index", out, "<h1>index</h1>")
    st, h, b, _ = request(srv, "GET", "/static/sub/%E6%95%B0%E6%8D%AE.json")
    c.eq("static json", (st, h.get("content-type"), b), (200, "application/json; charset=utf-8", b'{"a": 1}'))
    st, h, b, _ = request(srv, "GET", "/static/big.bin")
    c.eq("static big", (st, h.get("content-type"), len(b), b == big), (200, "application/octet-stream", len(big), True))
    tag = h.get("etag")
    st, h, b, _ = request(srv, "GET", "/static/big.bin", headers={"If-None-Match": tag})
    c.eq("304", (st, b), (304, b""))
    st, h, b, _ = request(srv, "GET", "/static/big.bin", headers={"Range": "bytes=1000-1999"})
    c.eq("range", (st, h.get("content-range"), b == big[1000:2000]), (206, "bytes 1000-1999/%d" % len(big), True))
    # a changed file gets a new tag, also after its old tag was remembered
    f = os.path.join(srv.root, "changing.txt")
    for i, text in enumerate(["first", "other"]):
        with open(f, "w") as fh:
            fh.write(text)
        os.utime(f, (time.time() - 100 + i * 10,) * 2)
        tags = set()
        for _ in range(2):
            st, h, b, _ = request(srv, "GET", "/static/changing.txt")
            c.eq("changed file %d" % i, (st, b), (200, text.encode()))
            tags.add(h.get("etag"))
        c.ok("one tag per version", len(tags) == 1, repr(tags))
        if i == 0:
            first = tags
        else:
            c.ok("new tag after a change", tags != first, repr((first, tags)))
    st, h, b, _ = request(srv, "GET", "/static/big.bin", headers={"Range": "bytes=400000-"})
    c.eq("416", (st, h.get("content-range")), (416, "bytes */%d" % len(big)))
    for path in ["/static/../secret.txt", "/static/%2e%2e/secret.txt", "/static/%2E%2E%2Fsecret.txt",
                 "/static/sub/..%2f..%2fsecret.txt", "/static/..%5csecret.txt", "/static/%00x"]:
        got = raw(srv, b"GET " + path.encode() + b" HTTP/1.1\r\nConnection: close\r\n\r\n")
        c.ok("climbing out " + path, got.startswith(b"HTTP/1.1 403 ") and b"secret" not in got.split(b"\r\n\r\n", 1)[1],
             repr(got[:80]))
    got = raw(srv, b"GET /static//" + os.path.dirname(os.path.dirname(big_path(srv))).encode()
              + b"/secret.txt HTTP/1.1\r\nConnection: close\r\n\r\n")
    c.ok("absolute path stays inside", got.startswith(b"HTTP/1.1 404 "), repr(got[:80]))
    if target != "x86_64-windows-gnu":
        st, h, b, _ = request(srv, "GET", "/static/out-link.txt")
        c.eq("symlink pointing out", (st, b"secret" in b), (403, False))
        st, h, b, _ = request(srv, "GET", "/static/in-link.html")
        c.eq("symlink inside", (st, b), (200, b"<h1>index</h1>"))


def big_path(srv):
    return srv.root + "/big.bin"


def check_bodies(c, srv):
    d = tempfile.mkdtemp()
    try:
        f = os.path.join(d, "in.txt")
        with open(f, "wb") as fh:
            fh.write("分块".encode() * 5000)
        out, rc = curl(srv, "-H", "Transfer-Encoding: chunked", "--data-binary", "@" + f,
                       "http://127.0.0.1:%d/echo" % srv.port)
        c.ok("chunked upload", rc == 0 and '"体长":30000' in out, out[:100])
    finally:
        shutil.rmtree(d)
    st, h, b, _ = request(srv, "GET", "/stream?n=50")
    c.eq("chunked response", (st, h.get("transfer-encoding"), len(b), b[:10]), (200, "chunked", 500000, b"0123456789"))
    out, rc = curl(srv, "-0", "-i", "http://127.0.0.1:%d/stream?n=3" % srv.port)
    c.ok("streamed to HTTP/1.0 is collected", "Content-Length: 30000" in out and "chunked" not in out, out[:300])
    out, rc = curl(srv, "-N", "http://127.0.0.1:%d/sse" % srv.port)
    c.eq("server-sent events", out, "".join("id: %d\nevent: tick\ndata: 第%d\ndata: 行\n\n" % (i, i) for i in (1, 2, 3)))
    bad = [
        (b"GET /" + b"a" * 9000 + b" HTTP/1.1\r\n\r\n", b"431 "),
        (b"GET / HTTP/1.1\r\nX: " + b"a" * 20000, b"431 "),
        (b"POST /echo HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n", b"413 "),
        (b"POST /echo HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", b"400 "),
        (b"POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", b"400 "),
        (b"POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcdeXX0\r\n\r\n", b"400 "),
        (b"POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n200000\r\n", b"413 "),
        (b"POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffffffffffff\r\n", b"413 "),
        (b"POST /echo HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", b"400 "),
        (b"BROKEN\r\n\r\n", b"400 "),
    ]
    for req, want in bad:
        got = raw(srv, req)
        c.ok("bad request %r" % req[:40], got.startswith(b"HTTP/1.1 " + want) and b"Connection: close" in got, repr(got[:60]))
    # a client that goes away in the middle of a long response
    s = socket.create_connection(("127.0.0.1", srv.port), 30)
    s.sendall(b"GET /stream?n=2000 HTTP/1.1\r\n\r\n")
    s.recv(1000)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
    s.close()
    s = socket.create_connection(("127.0.0.1", srv.port), 30)
    s.sendall(b"GET /static/big.bin HTTP/1.1\r\n\r\n")
    s.recv(100)
    s.close()
    time.sleep(0.5)
    st, h, b, _ = request(srv, "GET", "/hello")
    c.eq("served after a client left mid-response", (st, b), (200, b"hello world"))


FOLLOW = b"GET /hello HTTP/1.1\r\n\r\n"
WIKI = b"4\r\nWiki\r\n0\r\n\r\n"
# Framing that two parsers could read differently: request head lines (after the request line) and
# body, the status wanted, and whether the connection goes on to answer the pipelined follow-up.
FRAMING = [
    ([b"Content-Length: 5", b"Content-Length: 6"], b"hello", 400, False),
    ([b"Content-Length: 5, 6"], b"hello", 400, False),
    ([b"Content-Length: 5", b"Content-Length: 5"], b"hello", 200, True),
    ([b"Content-Length: 5, 5"], b"hello", 200, True),
    ([b"Content-Length: 005"], b"hello", 200, True),
    ([b"Content-Length: +5"], b"hello", 400, False),
    ([b"Content-Length: 0x5"], b"hello", 400, False),
    ([b"Content-Length: 5 5"], b"hello", 400, False),
    ([b"Content-Length: 99999999999999999999"], b"hello", 400, False),
    ([b"Content-Length: 3", b"Transfer-Encoding: chunked"], WIKI, 200, False),
    ([b"Transfer-Encoding: chunked", b"Content-Length: 3"], WIKI, 200, False),
    ([b"Transfer-Encoding: chunked"], WIKI, 200, True),
    ([b"Transfer-Encoding: xchunked"], WIKI, 501, False),
    ([b"Transfer-Encoding: chunked, identity"], WIKI, 501, False),
    ([b"Transfer-Encoding: gzip"], WIKI, 501, False),
    ([b"Transfer-Encoding: gzip, chunked"], WIKI, 501, False),
    ([b"Transfer-Encoding: gzip", b"Transfer-Encoding: chunked"], WIKI, 501, False),
    ([b"Transfer-Encoding: chunked", b"Transfer-Encoding: chunked"], WIKI, 501, False),
    ([b"Transfer-Encoding:"], WIKI, 501, False),
    ([b"Content-Length : 5"], b"hello", 400, False),
    ([b"Transfer-Encoding\t: chunked"], WIKI, 400, False),
    ([b"X-A: 1", b" Transfer-Encoding: chunked"], WIKI, 400, False),
]


def check_framing(c, srv):
    """Request-smuggling vectors, each with a pipelined follow-up in the same packet."""
    for lines, body, want, more in FRAMING:
        req = b"POST /echo HTTP/1.1\r\n" + b"".join(l + b"\r\n" for l in lines) + b"\r\n" + body + FOLLOW
        got = raw(srv, req)
        first = got.split(b"\r\n\r\n", 1)[0]
        answers = got.count(b"HTTP/1.1 ")
        c.ok("framing %r" % lines, got.startswith(b"HTTP/1.1 %d " % want) and answers == (2 if more else 1)
             and (more or b"\r\nConnection: close\r\n" in first + b"\r\n"), repr(got[:300]))
        if want == 200:
            c.ok("framing %r body" % lines, b'"\xe4\xbd\x93":"' + (b"Wiki" if body == WIKI else body) + b'"' in got,
                 repr(got[:300]))
    for version, want in ((b"HTTP/9.9", 505), (b"HTTP/2.0", 505), (b"HTTP/0.9", 505), (b"HTTP/1.1x", 400),
                          (b"HTTP/1", 400), (b"http/1.1", 400), (b"HTTP/1.2", 200)):
        got = raw(srv, b"GET /hello " + version + b"\r\n\r\n" + FOLLOW)
        c.ok("version %r" % version, got.startswith(b"HTTP/1.1 %d " % want)
             and got.count(b"HTTP/1.1 ") == (2 if want == 200 else 1), repr(got[:200]))


def check_many_chunks(c, srv):
    """40,000 one-byte chunks, and the same bytes in runs of one-byte chunks broken by longer ones,
    arrive whole and in order (the same body with Content-Length as control)."""
    body = bytes(97 + (i * 7 + i // 26) % 26 for i in range(40000))
    chunked = b"".join(b"1\r\n" + body[i:i + 1] + b"\r\n" for i in range(len(body))) + b"0\r\n\r\n"
    # runs of one-byte chunks of every length from 0 to 9, broken by longer chunks and extensions
    mixed, i, run = [], 0, 0
    while i < len(body):
        for _ in range(min(run % 10, len(body) - i)):
            mixed.append(b"1\r\n" + body[i:i + 1] + b"\r\n")
            i += 1
        k = min(1 + run % 17, len(body) - i)
        if k > 0:
            mixed.append(b"%x%s\r\n" % (k, b";e=1" if run % 3 == 0 else b"") + body[i:i + k] + b"\r\n")
            i += k
        run += 1
    mixed = b"".join(mixed) + b"0\r\n\r\n"
    want = b'"\xe4\xbd\x93\xe9\x95\xbf":40000,"\xe4\xbd\x93":"' + body + b'"'
    for name, head, data in (("Content-Length", b"Content-Length: 40000", body),
                             ("one-byte chunks", b"Transfer-Encoding: chunked", chunked),
                             ("mixed chunks", b"Transfer-Encoding: chunked", mixed)):
        got = raw(srv, b"POST /echo HTTP/1.1\r\nConnection: close\r\n" + head + b"\r\n\r\n" + data, timeout=120)
        c.ok("40000-byte body, " + name, got.startswith(b"HTTP/1.1 200 ") and want in got, repr(got[:200]))


def check_slow_client(c, srv):
    """One byte a second: cut off after the read time-out (2 s) while others are served."""
    s = socket.create_connection(("127.0.0.1", srv.port), 30)
    start = time.time()
    cut = [None]

    def trickle():
        try:
            for ch in b"GET /hello HTTP/1.1\r\nX-Slow: " + b"y" * 30:
                s.send(bytes([ch]))
                time.sleep(1)
        except OSError:
            pass
        cut[0] = time.time() - start

    t = threading.Thread(target=trickle, daemon=True)
    t.start()
    times = []
    for _ in range(5):
        t0 = time.time()
        st, h, b, _ = request(srv, "GET", "/hello")
        times.append(time.time() - t0)
        c.eq("other client during slow one", st, 200)
    # served while the slow client is still connected; the bound only allows for a loaded machine
    c.ok("others not held up", max(times) < 20, repr(times))
    try:
        s.settimeout(15)
        data = s.recv(100)
    except OSError:
        data = b""
    c.eq("slow client closed without an answer", data, b"")
    t.join(40)
    c.ok("slow client cut off within the time-out", cut[0] is not None and cut[0] < 12, repr(cut[0]))
    s.close()


def check_concurrent(c, srv, n):
    """n client threads, released together, each connect, send and read its own answer."""
    results = []
    lock = threading.Lock()
    go = threading.Barrier(n)

    def talk(i):
        try:
            go.wait(60)
            s = socket.create_connection(("127.0.0.1", srv.port), 60)
            try:
                s.sendall(("GET /%%E7%%94%%A8%%E6%%88%%B7/%d HTTP/1.1\r\nConnection: close\r\n\r\n" % i).encode())
                got = b""
                while True:
                    k = s.recv(4096)
                    if not k:
                        break
                    got += k
            finally:
                s.close()
            ok = got.startswith(b"HTTP/1.1 200 ") and got.endswith(('"id":"%d","查询":{}}' % i).encode())
        except (OSError, threading.BrokenBarrierError) as e:
            ok = repr(e)
        with lock:
            results.append(ok)

    threads = [threading.Thread(target=talk, args=(i,)) for i in range(n)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    bad = [r for r in results if r is not True]
    c.eq("%d concurrent connections" % n, (len(results), len(bad), bad[:3]), (n, 0, []))
    if bad:
        print("  server threads after the burst: " + proc_state(srv.proc.pid))


def check_ab(c, srv, conc):
    if shutil.which("ab") is None:
        return
    # A new connection per request: a kept-alive connection that the client leaves idle past the
    # server's 2 s read time-out (as a starved ab does on a loaded machine) is closed by design, and
    # ab gives up at the first reset. Keep-alive itself is checked with the routes.
    r = subprocess.run(["ab", "-q", "-n", "2000", "-c", str(conc), "-s", "120", "http://127.0.0.1:%d/hello" % srv.port],
                       capture_output=True, text=True, timeout=600)
    m = re.search(r"Failed requests:\s+(\d+)", r.stdout)
    m2 = re.search(r"Complete requests:\s+(\d+)", r.stdout)
    c.ok("ab", r.returncode == 0 and m and m.group(1) == "0" and m2 and m2.group(1) == "2000", r.stdout[-1600:] + r.stderr)


def check_log(c, srv):
    lines = [l for l in srv.out if l.startswith("服务:GET /hello ")]
    c.ok("access log", lines and re.fullmatch(r"服务:GET /hello \[200\] \d+ms 11B 127\.0\.0\.1:\d+ UA=.*", lines[0]),
         repr(lines[:1]))
    c.ok("listening line", any(re.fullmatch(r"服务:监听 0\.0\.0\.0:\d+,路由 \d+ 条,最大连接 2000,读超时 2s", l) for l in srv.out),
         repr(srv.out[:3]))


def run_target(tovik, target, work, concurrent):
    runner, suffix = TARGETS[target]
    exe = os.path.join(work, "server-" + target + suffix)
    env = dict(os.environ, TKC_MINIMAL_HTTP="1")
    r = subprocess.run([tovik, os.path.join(HERE, "服务器.tk"), "--target", target, "-o", exe],
                       capture_output=True, text=True, env=env)
    c = Checker(target)
    if r.returncode != 0:
        c.ok("compile", False, r.stdout + r.stderr)
        return c.failures
    d = tempfile.mkdtemp(dir=work)
    root, big = make_root(d)
    renv = dict(env)
    if target == "x86_64-windows-gnu":
        renv.setdefault("WINEPREFIX", os.path.join(tempfile.gettempdir(), "tovik-wineprefix"))
        renv["WINEDEBUG"] = "-all"
    srv = Server([*runner, exe, "0", root], renv)
    srv.root = root
    dog = Watchdog(c, srv)
    try:
        for name, check in (("routes", lambda: check_routes(c, srv)),
                            ("headers", lambda: check_headers_cookies_forms(c, srv)),
                            ("static", lambda: check_static(c, srv, big, target)),
                            ("bodies", lambda: check_bodies(c, srv)),
                            ("framing", lambda: check_framing(c, srv)),
                            ("many chunks", lambda: check_many_chunks(c, srv)),
                            ("slow client", lambda: check_slow_client(c, srv)),
                            ("concurrent", lambda: check_concurrent(c, srv, concurrent)),
                            ("ab", lambda: check_ab(c, srv, 4 if target == "x86_64-windows-gnu" else 50))):
            if srv.proc.poll() is not None:
                c.ok("server alive before check " + name, False, "exit %r" % srv.proc.poll())
                break
            # each check needs a few seconds natively; the limit allows for a loaded machine and emulators
            dog.start(name, 150 if target == "x86_64-linux-gnu" else 450)
            try:
                check()
            except Exception as e:  # a broken check must not hide the others
                c.ok("check %s raised" % name, False, repr(e))
            dog.cancel()
        dog.start("stop", 120)
        try:
            st, h, b, _ = request(srv, "GET", "/stop")
            c.eq("stop", (st, b), (200, b"stopping"))
        except OSError as e:
            c.ok("stop", False, repr(e))
        try:
            rc = srv.proc.wait(60)
        except subprocess.TimeoutExpired:
            rc = None
        dog.cancel()
        c.eq("exit after stop", rc, 0)
        time.sleep(0.2)
        check_log(c, srv)
        c.ok("stop log", "已退出" in srv.out and any(l.endswith("已停止") for l in srv.out), repr(srv.out[-4:]))
        noise = [l for l in srv.err if "连接异常" in l or "接受连接失败" in l]
        c.eq("no connection errors on stderr", noise, [])
    finally:
        dog.cancel()
        if srv.proc.poll() is None:
            srv.proc.kill()
            srv.proc.wait(10)
    print("serve [%s]: %s" % (target, "ok" if c.failures == 0 else "%d failed" % c.failures))
    return c.failures


def run_idle(tovik, target, work, seconds=12):
    """An idle server wakes on its listener time-out once a second and must not allocate:
    the heap's byte count after `seconds` wake-ups is the one before (a little slack for
    the measuring coroutine).  Fewer wake-ups on a loaded machine only make the check weaker."""
    runner, suffix = TARGETS[target]
    exe = os.path.join(work, "idle-" + target + suffix)
    c = Checker(target)
    r = subprocess.run([tovik, os.path.join(HERE, "空等.tk"), "--target", target, "-o", exe],
                       capture_output=True, text=True)
    if r.returncode != 0:
        c.ok("compile idle server", False, r.stdout + r.stderr)
        return c.failures
    env = dict(os.environ)
    if target == "x86_64-windows-gnu":
        env.setdefault("WINEPREFIX", os.path.join(tempfile.gettempdir(), "tovik-wineprefix"))
        env["WINEDEBUG"] = "-all"
    try:
        r = subprocess.run([*runner, exe, str(seconds)], capture_output=True, timeout=300, env=env,
                           stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        c.ok("idle server stops", False)
        return c.failures
    out = r.stdout.decode("utf-8", "replace")
    m = re.search(r"空等堆增长 (-?\d+)", out)
    c.ok("idle server heap", r.returncode == 0 and m and int(m.group(1)) <= 256 and "已退出" in out,
         "exit %d, %r %r" % (r.returncode, out[-300:], r.stderr[-300:]))
    print("serve idle [%s]: %s" % (target, "ok" if c.failures == 0 else "failed"))
    return c.failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default=",".join(TARGETS))
    ap.add_argument("--concurrent", type=int, default=1000)
    a = ap.parse_args()
    if shutil.which("curl") is None:
        raise SystemExit("curl is missing")
    failures = 0
    work = tempfile.mkdtemp(prefix="tovik-serve-")
    try:
        for t in a.targets.split(","):
            failures += run_target(a.tovik, t, work, a.concurrent)
            failures += run_idle(a.tovik, t, work)
    finally:
        kill_all()
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
