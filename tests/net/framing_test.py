#!/usr/bin/env python3
"""Response framing of the HTTP client against raw-socket servers on 127.0.0.1.

A python3 server answers each path with fixed bytes: bodies cut short of
their Content-Length or before the last chunk (then the connection closes),
close-delimited bodies, and complete bodies after which the connection stays
open in silence (the client must stop at the end of the framing instead of
waiting for the close and its receive limit).  The same answers come over TLS
(python3 ssl) with and without close_notify at the end.  帧.tk fetches every
path on every target (wine64 runs the Windows build over its own sockets and,
with TOVIK_CA_FILE, its built-in TLS client) and through TOVIK_HTTP=curl on
Linux; curl itself checks the fixtures (exit 18 on the truncated ones).
"""
import argparse
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from run_corpus import WINE_PREFIX  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WINE = "/usr/lib/wine/wine64"

# path: (bytes sent, how the server ends: "close", "keep" (stays open until the client closes),
#        "notify" (TLS close_notify, then close); over plain TCP "notify" is a close)
ANSWERS = {
    "/short": (b"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", "notify"),
    "/cut-chunk": (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", "notify"),
    "/cut-trailer": (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX-A: 1\r\n", "notify"),
    "/close-notify": (b"HTTP/1.1 200 OK\r\n\r\nclose-delimited", "notify"),
    "/close-bare": (b"HTTP/1.1 200 OK\r\n\r\nclose-delimited", "close"),
    "/keep-len": (b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "keep"),
    "/keep-len0": (b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "keep"),
    "/keep-chunk": (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                    b"5;x=\"a\"\r\nhello\r\n1\r\n!\r\n0\r\n\r\n", "keep"),
    "/keep-trailer": (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
                      b"2\r\nhi\r\n0\r\nX-T: 1\r\nX-U: 2\r\n\r\n", "keep"),
    "/keep-204": (b"HTTP/1.1 204 No Content\r\n\r\n", "keep"),
    "/keep-head": (b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", "keep"),
    "/keep-continue": (b"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "keep"),
    # a complete body is whole without close_notify, and bytes after it are not part of it
    "/len-bare": (b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", "close"),
    "/bad-length": (b"HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello", "close"),
    # two lengths: differing ones are refused, one repeated (as fields or as a list) is the length
    "/two-lengths": (b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\nhelloEX", "close"),
    "/same-lengths": (b"HTTP/1.1 200 OK\r\nContent-Length: 5, 5\r\nContent-Length: 5\r\n\r\nhello", "keep"),
}
PATHS = ["/short", "/cut-chunk", "/cut-trailer", "/close-notify", "/close-bare", "/keep-len", "/keep-len0",
         "/keep-chunk", "/keep-trailer", "/keep-204", "HEAD:/keep-head", "/keep-continue", "/len-bare",
         "/bad-length", "/two-lengths", "/same-lengths"]
# curl judges these itself: it writes trailers after the body, reads the leading digits of a bad
# Content-Length and repeated ones by its own rules, and accepts a TLS close without close_notify
CURL_SKIP = {"/keep-trailer", "/bad-length", "/two-lengths", "/same-lengths"}
CURL_TLS_SKIP = {"/close-bare"}
CUT = "错误:HTTP 响应体不完整(连接在响应结束前关闭)"


def want(tls, paths):
    rows = {
        "/short": CUT, "/cut-chunk": CUT, "/cut-trailer": CUT,
        "/close-notify": '200 "close-delimited"',
        "/close-bare": CUT if tls else '200 "close-delimited"',
        "/keep-len": '200 "hello"', "/keep-len0": '200 ""', "/keep-chunk": '200 "hello!"',
        "/keep-trailer": '200 "hi"', "/keep-204": '204 ""', "/keep-head": '200 ""',
        "/keep-continue": '100 "HTTP/1.1 200 OK\\r\\nContent-Length: 2\\r\\n\\r\\nok"',
        "/len-bare": '200 "hello"', "/bad-length": "错误:HTTP 响应的 Content-Length 无效「5x」",
        "/two-lengths": "错误:HTTP 响应的 Content-Length 无效「5, 7」", "/same-lengths": '200 "hello"',
    }
    return "".join(f"{p.replace('HEAD:', '')} {rows[p.replace('HEAD:', '')]}\n" for p in paths)


def serve(listener, ctx, stop):
    listener.settimeout(0.2)
    while not stop.is_set():
        try:
            c, _ = listener.accept()
        except socket.timeout:
            continue
        except OSError:  # closed at the end of the run
            return
        threading.Thread(target=answer, args=(c, ctx), daemon=True).start()


def answer(c, ctx):
    try:
        c.settimeout(60)
        if ctx:
            c = ctx.wrap_socket(c, server_side=True)
        req = b""
        while b"\r\n\r\n" not in req:
            d = c.recv(4096)
            if not d:
                return
            req += d
        path = req.split(b" ")[1].decode()
        data, end = ANSWERS.get(path, (b"HTTP/1.1 404 X\r\nContent-Length: 0\r\n\r\n", "notify"))
        c.sendall(data)
        if end == "keep":
            while c.recv(4096):  # until the client closes
                pass
        if end == "notify" and ctx:
            c = c.unwrap()
        elif ctx:
            c.shutdown(socket.SHUT_RDWR)  # the TCP close, no close_notify
    except (OSError, ssl.SSLError):
        pass
    finally:
        c.close()


def listen(ctx, stop):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    threading.Thread(target=serve, args=(s, ctx, stop), daemon=True).start()
    return s


def make_certs(d):
    def openssl(*args):
        subprocess.run(["openssl", *args], cwd=d, check=True, capture_output=True)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
            "-days", "2", "-subj", "/CN=tovik test CA")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out", "srv.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(d, "ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "srv.pem", "-days", "2", "-extfile", "ext")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    failures = 0
    stop = threading.Event()
    socks = []
    with tempfile.TemporaryDirectory() as d:
        try:
            make_certs(d)
            ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            ctx.load_cert_chain(os.path.join(d, "srv.pem"), os.path.join(d, "srv.key"))
            plain = listen(None, stop)
            tls = listen(ctx, stop)
            socks = [plain, tls]
            http = f"http://127.0.0.1:{plain.getsockname()[1]}"
            https = f"https://127.0.0.1:{tls.getsockname()[1]}"
            ca = os.path.join(d, "ca.pem")
            # the reference client agrees that these bodies are cut short
            for base in (http, https):
                for p in ("/short", "/cut-chunk"):
                    r = subprocess.run(["curl", "-sS", "--cacert", ca, "-o", os.devnull, base + p],
                                       capture_output=True, timeout=60)
                    if r.returncode != 18:
                        failures += 1
                        print(f"FAIL curl {base}{p}: exit {r.returncode}, not 18")
            env = {k: v for k, v in os.environ.items()
                   if k not in ("TOVIK_HTTP", "TOVIK_HTTPS", "TOVIK_CA_EMBEDDED", "SSL_CERT_FILE")}
            runs = [("x86_64-linux-gnu", [], {}), ("aarch64-linux-gnu", ["qemu-aarch64-static"], {}),
                    ("x86_64-windows-gnu", [WINE], {"WINEDEBUG": "-all", "WINEPREFIX": WINE_PREFIX})]
            for target, runner, extra in runs:
                exe = os.path.join(d, "帧-" + target + (".exe" if "windows" in target else ""))
                r = subprocess.run([a.tovik, "--target", target, os.path.join(HERE, "帧.tk"), "-o", exe],
                                   capture_output=True)
                if r.returncode != 0:
                    raise SystemExit(r.stderr.decode())
                c = "Z:" + ca.replace("/", "\\") if runner == [WINE] else ca
                cases = [("own sockets", http, {}), ("built-in TLS", https, {"TOVIK_CA_FILE": c})]
                if target == "x86_64-linux-gnu":
                    cases += [("curl", http, {"TOVIK_HTTP": "curl"}),
                              ("curl TLS", https, {"TOVIK_HTTP": "curl", "CURL_CA_BUNDLE": ca})]
                for label, base, more in cases:
                    tls = base.startswith("https")
                    paths = PATHS
                    if label.startswith("curl"):
                        paths = [p for p in PATHS if p not in CURL_SKIP and not (tls and p in CURL_TLS_SKIP)]
                    out = subprocess.run(runner + [exe, base, *paths], capture_output=True,
                                         env=dict(env, **extra, **more), timeout=300)
                    got = out.stdout.decode()
                    exp = want(tls, paths)
                    if got != exp:
                        failures += 1
                        print(f"FAIL {target} {label}\n--- want\n{exp}--- got\n{got}{out.stderr.decode()[-400:]}")
                    else:
                        print(f"ok   {target} {label}")
        finally:
            stop.set()
            for s in socks:
                s.close()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
