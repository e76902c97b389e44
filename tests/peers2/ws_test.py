#!/usr/bin/python3
"""The WebSocket module against the python3 websockets package, both ways.

ws客户端.tk talks to a websockets server run here on 127.0.0.1 (echo,
fragments and ping from the peer, a close from the peer, a refused handshake,
a connection dropped in the middle of a frame, invalid UTF-8) and over
wss:// to a second one with the test certificate of tests/tls (trusted, then
with another CA as the trust store); its output and what the servers saw are
compared.  ws服务端.tk upgrades connections of a
websockets client and of a raw socket (the first frame sent together with the
request) and echoes.  Each program is built and run for every target
(natively, under wine64, under qemu-aarch64-static).  The server runs in a
thread of this process and stops on every way out; the tovik programs are
killed when they overrun.
"""
import argparse
import asyncio
import base64
import hashlib
import logging
import http
import os
import select
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

import websockets

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import run_corpus  # noqa: E402  (the corpus runner's wine set-up)
from run_corpus import free_port  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CERTS = os.path.join(os.path.dirname(HERE), "tls", "证书")  # test CA and a localhost certificate
TARGETS = {
    "x86_64-linux-gnu": ([], ""),
    "x86_64-windows-gnu": (["wine64"], ".exe"),
    "aarch64-linux-gnu": (["qemu-aarch64-static"], ""),
}
GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"

TLS_WANT = """wss 真 字典
wss 回声 {"类型": "文本", "数据": "密语"}
wss 跨记录 真
"""
UNTRUSTED_WANT = "TLS:证书链无法验证到受信根(叶 localhost,签发者 tovik test CA)\n"
CLIENT_WANT = """回声 {"类型": "文本", "数据": "你好,世界"}
二进制 二进制 [0, 255, 128, 10]
长 125 真
长 126 真
长 65535 真
长 65536 真
长 70000 真
分片 {"类型": "文本", "数据": "分片消息"}
已关闭 真
对端分片 {"类型": "文本", "数据": "对端分片"}
pong 之后 {"类型": "文本", "数据": "收到 pong 探测"}
对端关闭 关闭 [15, 160, 229, 134, 141, 232, 167, 129]
再关闭 真
WebSocket:握手被拒绝:HTTP/1.1 403 Forbidden
中途断开 WebSocket:连接已关闭
坏 UTF-8 关闭 [3, 239]
"""
# what the server saw: (path, close code, close reason) per connection, in order; after
# invalid UTF-8 websockets sends its close (1007) and drops the connection at once (1006)
SEEN_WANT = [("/echo?q=1", 1001, "走了"), ("/frag", 1000, ""), ("/close", 4000, "再见"),
             ("/drop", None, None), ("/echo", 1006, "")]



class Server:
    """A websockets server on its own event loop in a thread."""

    def __init__(self, ssl_context=None):
        self.ssl = ssl_context
        self.port = free_port()
        self.seen = []
        self.loop = asyncio.new_event_loop()
        self.ready = threading.Event()
        self.stop = None
        self.thread = threading.Thread(target=self.run, daemon=True)

    async def handler(self, ws, path):
        try:
            await self.serve(ws, path)
        except websockets.ConnectionClosed:
            pass
        finally:
            await ws.wait_closed()
            self.seen.append((path, ws.close_code, ws.close_reason) if path != "/drop" else (path, None, None))

    async def serve(self, ws, path):
        if path.startswith("/echo"):
            async for m in ws:
                await ws.send(m)
        elif path == "/frag":
            await ws.send(["对端", "分", "片"])
            pong = await ws.ping(b"probe")
            await asyncio.wait_for(pong, 20)
            await ws.send("收到 pong 探测")
            await ws.wait_closed()
        elif path == "/close":
            await ws.close(4000, "再见")
        elif path == "/drop":
            # a binary frame header announcing 10 bytes, 3 of them, then the TCP close
            ws.transport.write(bytes([0x82, 10, 1, 2, 3]))
            await asyncio.sleep(0.2)
            ws.transport.close()

    async def process_request(self, path, headers):
        if path == "/reject":
            return http.HTTPStatus.FORBIDDEN, [], b"no\n"
        return None

    async def main(self):
        self.stop = asyncio.Event()
        async with websockets.serve(self.handler, "127.0.0.1", self.port, process_request=self.process_request,
                                    ssl=self.ssl, ping_interval=None, max_size=2 ** 22):
            self.ready.set()
            await self.stop.wait()

    def run(self):
        asyncio.set_event_loop(self.loop)
        self.loop.run_until_complete(self.main())

    def __enter__(self):
        self.thread.start()
        if not self.ready.wait(10):
            raise SystemExit("websockets server did not start")
        return self

    def __exit__(self, *exc):
        self.loop.call_soon_threadsafe(self.stop.set)
        self.thread.join(10)


def build(tovik, target, name, d):
    exe = os.path.join(d, name + "-" + target + TARGETS[target][1])
    r = subprocess.run([tovik, "--target", target, os.path.join(HERE, name + ".tk"), "-o", exe],
                       capture_output=True)
    if r.returncode != 0:
        raise SystemExit("compile %s for %s:\n%s" % (name, target, r.stderr.decode()))
    return exe


def accept_value(key):
    return base64.b64encode(hashlib.sha1((key + GUID).encode()).digest()).decode()


async def drive_server(port):
    """Sessions against ws服务端; returns the lines that describe them."""
    out = []
    async with websockets.connect("ws://127.0.0.1:%d/回声" % port, ping_interval=None, max_size=2 ** 22) as ws:
        await ws.send("你好")
        out.append("text %s" % await ws.recv())
        await ws.send(b"\x00\xff")
        out.append("binary %r" % await ws.recv())
        await ws.send(["a", "b", "c"])
        out.append("fragments %s" % await ws.recv())
        await asyncio.wait_for(await ws.ping(b"p"), 20)
        out.append("pong")
        big = "x" * 70000
        await ws.send(big)
        out.append("big %s" % (await ws.recv() == big))
        await ws.close(1000, "完")
        out.append("closed %s %s" % (ws.close_code, ws.close_reason))
    # a raw client: the first frame travels with the request; then a bad version
    key = base64.b64encode(os.urandom(16)).decode()
    frame = bytes([0x81, 0x82, 1, 2, 3, 4, ord("h") ^ 1, ord("i") ^ 2])
    close = bytes([0x88, 0x82, 0, 0, 0, 0, 3, 232])
    with socket.create_connection(("127.0.0.1", port), 20) as s:
        s.sendall(("GET / HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % key).encode() + frame)
        got = b""
        while got.count(b"\r\n\r\n") == 0 or len(got) < got.index(b"\r\n\r\n") + 4 + 4:
            b = s.recv(4096)
            if not b:
                break
            got += b
        head, _, rest = got.partition(b"\r\n\r\n")
        out.append("raw accept %s" % (("Sec-WebSocket-Accept: " + accept_value(key)).encode() in head))
        out.append("raw echo %r" % rest[:4])
        s.sendall(close)
    with socket.create_connection(("127.0.0.1", port), 20) as s:
        s.sendall(("GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 8\r\n\r\n" % key).encode())
        out.append("version 8 %s" % s.recv(4096).split(b"\r\n")[0].decode())
    return out


SERVER_WANT = ["text 你好", "binary b'\\x00\\xff'", "fragments abc", "pong", "big True", "closed 1000 完",
               "raw accept True", "raw echo b'\\x81\\x02hi'", "version 8 HTTP/1.1 400 Bad Request"]
SERVER_OUT_WANT = """收到 文本 6
收到 二进制 2
收到 文本 3
收到 文本 70000
关闭 [3, 232, 229, 174, 140]
收到 文本 2
关闭 [3, 232]
升级失败 WebSocket:只支持版本 13
"""


def runner_for(target):
    runner = TARGETS[target][0]
    if not runner:
        return []
    found = shutil.which(runner[0])
    # Debian's wine64 package keeps the loader out of PATH.
    if found is None and runner[0] == "wine64" and os.path.exists("/usr/lib/wine/wine64"):
        found = "/usr/lib/wine/wine64"
    if found is None:
        raise SystemExit("runner %s for %s is not installed" % (runner[0], target))
    if target == "x86_64-windows-gnu":
        run_corpus.prepare_wine(found)
    return [found]


def first_line(proc, seconds):
    """The program's first output line, or "" when it does not come in time."""
    got = b""
    deadline = time.time() + seconds
    while b"\n" not in got and time.time() < deadline:
        r, _, _ = select.select([proc.stdout], [], [], max(0, deadline - time.time()))
        if not r:
            break
        b = os.read(proc.stdout.fileno(), 1)
        if not b:
            break
        got += b
    return got.decode(errors="replace").strip()


def main():
    logging.getLogger("websockets").setLevel(logging.CRITICAL)
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default=",".join(TARGETS))
    a = ap.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory() as d:
        for target in a.targets.split(","):
            runner = runner_for(target)
            env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=run_corpus.WINE_PREFIX)
            slow = run_corpus.limit(1, target)  # seconds per second on a quiet machine
            # the client against the websockets server
            exe = build(a.tovik, target, "ws客户端", d)
            ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            ctx.load_cert_chain(os.path.join(CERTS, "服务EC.pem"), os.path.join(CERTS, "服务EC.key"))
            with Server() as srv, Server(ctx) as tls:
                wss = "wss://localhost:%d" % tls.port
                for label, args, ca, want, want_seen in [
                        ("client", ["ws://127.0.0.1:%d" % srv.port, wss], "测试CA.pem", TLS_WANT + CLIENT_WANT,
                         SEEN_WANT + [("/echo", 1000, "完")]),
                        ("untrusted", ["-", wss], "他CA.pem", UNTRUSTED_WANT, [])]:
                    srv.seen.clear()
                    tls.seen.clear()
                    try:
                        r = subprocess.run(runner + [exe] + args, capture_output=True, timeout=90 * slow,
                                           env=dict(env, TOVIK_CA_FILE=os.path.join(CERTS, ca)))
                        got, err = r.stdout.decode(), run_corpus.drop_wine_noise(r.stderr).decode()
                    except subprocess.TimeoutExpired:
                        got, err = "(timed out)\n", ""
                    time.sleep(0.3)
                    seen = srv.seen + tls.seen
                    if got != want or seen != want_seen:
                        failures += 1
                        print("FAIL %s %s\n--- want\n%s%s\n--- got\n%s%s\n%s" % (label, target, want, want_seen, got,
                                                                             seen, err[-600:]))
                    else:
                        print("ok   %s %s" % (label, target))
            # the server side against a websockets client and raw sockets
            exe = build(a.tovik, target, "ws服务端", d)
            port = free_port()
            p = subprocess.Popen(runner + [exe, str(port), "3"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 env=env)
            try:
                lines = ["(server did not listen)"]
                if first_line(p, 30 * slow) == "监听中":
                    lines = asyncio.run(asyncio.wait_for(drive_server(port), 60 * slow))
                out, err = p.communicate(timeout=30 * slow)
                out, err = out.decode(), run_corpus.drop_wine_noise(err).decode()
            except (subprocess.TimeoutExpired, asyncio.TimeoutError, OSError) as e:
                lines, out, err = ["(%s)" % type(e).__name__], "", ""
            finally:
                if p.poll() is None:
                    p.kill()
                    p.wait()
            if lines != SERVER_WANT or out != SERVER_OUT_WANT:
                failures += 1
                print("FAIL server %s\n--- want\n%s\n%s--- got\n%s\n%s%s" % (target, SERVER_WANT, SERVER_OUT_WANT,
                                                                         lines, out, err[-600:]))
            else:
                print("ok   server %s" % target)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
