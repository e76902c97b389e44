#!/usr/bin/env python3
"""The TLS client on the groups P-384/P-521 and on HelloRetryRequest.

Real peers on 127.0.0.1: `openssl s_server` limited to one group (TLS 1.3
answers the client's X25519/P-256 shares with a HelloRetryRequest; with
-stateless the request carries a cookie), python3 ssl TLS 1.2 servers on one
curve, and a small relay that answers the ClientHello with crafted
HelloRetryRequests the client must refuse.  The relay checks the second
ClientHello (one share of the requested group, the cookie echoed, all else as
in the first) and only then goes on.  客户端.tk runs every case once per
target (natively, wine64, qemu-aarch64-static).  Every server is stopped on
every way out.
"""
import contextlib
import hashlib
import os
import socket
import ssl
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tls_peers as tp  # noqa: E402
from tls_peers import BODY, CERTS, EC, HERE, OK, RSA, free_port  # noqa: E402

HRR_RANDOM = hashlib.sha256(b"HelloRetryRequest").digest()
V13 = "版本 772 密码 4865 钥长 16 | " + OK
V12 = "版本 771 密码 49199 钥长 16 | " + OK
V12EC = "版本 771 密码 49195 钥长 16 | " + OK

# name, peer, host, entry, expected text after "name: ".  A peer is a list of
# s_server options, ("py12", curve) for a python3 TLS 1.2 server,
# ("stateless", options) for an s_server -stateless, or ("relay", script) for
# the crafted-HelloRetryRequest relay.
CASES = [
    # ECDHE on P-384 and P-521, both versions
    ("12-p384", RSA + ["-tls1_2", "-groups", "P-384"], "localhost", "13", V12),
    ("12-p521", EC + ["-tls1_2", "-groups", "P-521"], "localhost", "12", V12EC),
    ("12-p384-entry12", RSA + ["-tls1_2", "-groups", "P-384"], "localhost", "12", V12),
    ("py12-secp384r1", ("py12", "secp384r1"), "localhost", "13", V12),
    ("py12-secp521r1", ("py12", "secp521r1"), "localhost", "12", V12),
    # TLS 1.3 on a group without a share in the first ClientHello: HelloRetryRequest
    ("13-hrr-p384", RSA + ["-tls1_3", "-groups", "P-384"], "localhost", "13", V13),
    ("13-hrr-p521-chacha", EC + ["-tls1_3", "-groups", "P-521", "-ciphersuites", "TLS_CHACHA20_POLY1305_SHA256"],
     "localhost", "13", "版本 772 密码 4867 钥长 32 | " + OK),
    # -stateless: a HelloRetryRequest with a cookie only, then with cookie and group
    ("13-cookie", ("stateless", RSA + ["-tls1_3"]), "localhost", "13", V13),
    ("13-cookie-p384", ("stateless", EC + ["-tls1_3", "-groups", "P-384"]), "localhost", "13", V13),
    # requests the client refuses, before any key is made for them
    ("hrr-unoffered", ("relay", [("hrr", 0x1301, 30, b"")]), "localhost", "13",
     "TLS:HelloRetryRequest 要求未提供的组 30"),
    ("hrr-already-sent", ("relay", [("hrr", 0x1301, 23, b"")]), "localhost", "13",
     "TLS:HelloRetryRequest 要求的组 23 已在 key_share 中"),
    ("hrr-no-change", ("relay", [("hrr", 0x1301, None, b"")]), "localhost", "13",
     "TLS:HelloRetryRequest 不要求任何改动"),
    ("hrr-suite", ("relay", [("hrr", 0x1302, 24, b"")]), "localhost", "13",
     "TLS:HelloRetryRequest 选择了不支持的密码套件 4866"),
    ("hrr-twice", ("relay", [("hrr", 0x1301, 24, b"c00kie"), ("ccs",), ("hrr", 0x1301, 25, b"")]),
     "localhost", "13", "TLS:服务器第二次发送 HelloRetryRequest"),
    ("hrr-then-other-suite", ("relay", [("hrr", 0x1301, 25, b""), ("sh", 0x1303, 25, 133)]), "localhost", "13",
     "TLS:ServerHello 的密码套件 4867 与 HelloRetryRequest 的 4865 不符"),
    ("hrr-then-other-group", ("relay", [("hrr", 0x1301, 24, b""), ("sh", 0x1301, 29, 32)]), "localhost", "13",
     "TLS:ServerHello 的 key_share 组 29 与 HelloRetryRequest 要求的 24 不符"),
    ("hrr-then-bad-point", ("relay", [("hrr", 0x1301, 24, b"xy"), ("ccs",), ("sh", 0x1301, 24, 97)]),
     "localhost", "13", "TLS1.2:P-384 公钥不在曲线上"),
]


def ext(t, data):
    return t.to_bytes(2, "big") + len(data).to_bytes(2, "big") + data


def server_hello(random, session, suite, exts):
    body = b"\x03\x03" + random + bytes([len(session)]) + session + suite.to_bytes(2, "big") + b"\x00"
    e = b"".join(exts)
    body += len(e).to_bytes(2, "big") + e
    msg = b"\x02" + len(body).to_bytes(3, "big") + body
    return b"\x16\x03\x03" + len(msg).to_bytes(2, "big") + msg


def read_record(c):
    head = c.recv(5, socket.MSG_WAITALL)
    if len(head) < 5:
        raise OSError("closed")
    return head[0], c.recv(int.from_bytes(head[3:5], "big"), socket.MSG_WAITALL)


def client_hello(c):
    """One ClientHello (possibly in several records): (session id, {type: data}, [types in order])."""
    buf = b""
    while len(buf) < 4 or len(buf) < 4 + int.from_bytes(buf[1:4], "big"):
        t, data = read_record(c)
        if t != 22:
            raise OSError("record type %d" % t)
        buf += data
    b = buf[4:]
    p = 34
    session = b[p + 1:p + 1 + b[p]]
    p += 1 + b[p]
    p += 2 + int.from_bytes(b[p:p + 2], "big")
    p += 1 + b[p]
    end = p + 2 + int.from_bytes(b[p:p + 2], "big")
    p += 2
    exts, order = {}, []
    while p < end:
        t, n = int.from_bytes(b[p:p + 2], "big"), int.from_bytes(b[p + 2:p + 4], "big")
        exts[t] = b[p + 4:p + 4 + n]
        order.append(t)
        p += 4 + n
    return session, exts, order


class Relay(tp.Listener):
    """Answers each connection with the steps of its script; before every step after
    a HelloRetryRequest it reads the second ClientHello and checks it against the first."""

    def __init__(self, script):
        self.script = script
        self.errors = []
        super().__init__()

    def handle(self, c):
        try:
            c.settimeout(600)
            self.serve(c)
        except OSError:
            pass
        c.close()

    def serve(self, c):
        session, first, order = client_hello(c)
        want = None
        for step in self.script:
            if want is not None:
                _, second, order2 = client_hello(c)
                problem = self.compare(first, order, second, order2, *want)
                if problem:
                    self.errors.append(problem)
                    c.sendall(b"\x15\x03\x03\x00\x02\x02\x2f")
                    return
                want = None
            if step[0] == "ccs":
                c.sendall(b"\x14\x03\x03\x00\x01\x01")
            elif step[0] == "hrr":
                _, suite, group, cookie = step
                exts = [ext(43, b"\x03\x04")]
                if group is not None:
                    exts.append(ext(51, group.to_bytes(2, "big")))
                if cookie:
                    exts.append(ext(44, len(cookie).to_bytes(2, "big") + cookie))
                c.sendall(server_hello(HRR_RANDOM, session, suite, exts))
                want = (group, cookie)
            else:
                _, suite, group, n = step
                share = b"\x04" + bytes(range(1, n)) if n > 32 else bytes(n)
                key = ext(51, group.to_bytes(2, "big") + n.to_bytes(2, "big") + share)
                c.sendall(server_hello(os.urandom(32), session, suite, [ext(43, b"\x03\x04"), key]))
        c.recv(1)

    @staticmethod
    def compare(first, order, second, order2, group, cookie):
        size = {24: 97, 25: 133}[group]
        ks = second.get(51, b"")
        if len(ks) != 6 + size or int.from_bytes(ks[0:2], "big") != 4 + size or \
                int.from_bytes(ks[2:4], "big") != group or ks[6] != 4:
            return "second key_share %s" % ks[:6].hex()
        if cookie and second.get(44) != len(cookie).to_bytes(2, "big") + cookie:
            return "cookie not echoed"
        if not cookie and 44 in second:
            return "cookie sent unasked"
        rest = [t for t in order2 if t != 44]
        if rest != order or any(second[t] != first[t] for t in order if t != 51):
            return "second ClientHello differs beyond key_share and cookie"
        return None


class Stateless:
    """`openssl s_server -stateless` (its -WWW mode sends no cookie, so this one answers
    from standard input): the HTTP answer is written once the request shows on its
    output, and closing standard input ends the connection.  One server serves one
    connection, so start() runs a new one for each client run."""

    def __init__(self, options):
        self.options = options
        self.port = free_port()
        self.p = None

    def start(self):
        cmd = ["openssl", "s_server", "-accept", "127.0.0.1:%d" % self.port, "-stateless"] + self.options
        cmd = tp.in_dir(cmd, CERTS, (".pem", ".key"))
        self.p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        ready = threading.Event()
        threading.Thread(target=self.answer, args=(self.p, ready), daemon=True).start()
        if not ready.wait(10):
            raise RuntimeError("openssl s_server -stateless did not start on port %d" % self.port)

    @staticmethod
    def answer(p, ready):
        for line in p.stdout:
            if line.startswith(b"ACCEPT"):
                ready.set()
            if b"GET /hello.txt" in line:
                p.stdin.write(("HTTP/1.0 200 ok\r\n\r\n" + BODY).encode())
                p.stdin.close()

    def stop(self):
        if self.p is not None:
            self.p.kill()
            self.p.wait()
            self.p = None


class Py12(tp.Listener):
    """A python3 ssl TLS 1.2 server on one ECDHE curve, answering like s_server -WWW."""

    def __init__(self, curve):
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.maximum_version = ssl.TLSVersion.TLSv1_2
        ctx.set_ciphers("ECDHE-RSA-AES128-GCM-SHA256")
        ctx.set_ecdh_curve(curve)
        ctx.load_cert_chain(os.path.join(CERTS, "服务RSA.pem"), os.path.join(CERTS, "服务RSA.key"))
        self.ctx = ctx
        super().__init__()

    def handle(self, c):
        try:
            c.settimeout(600)
            s = self.ctx.wrap_socket(c, server_side=True)
            req = b""
            while b"\r\n\r\n" not in req:
                d = s.recv(4096)
                if not d:
                    break
                req += d
            s.sendall(("HTTP/1.0 200 ok\r\nContent-Type: text/plain\r\n\r\n" + BODY).encode())
            s.close()
        except (OSError, ssl.SSLError):
            c.close()


def main():
    args = tp.parse_args()
    failed = 0
    with tp.Work("tovik-tls-groups-") as work:
        case_args = []
        for name, peer, host, entry, _ in CASES:
            if isinstance(peer, tuple):
                port = work.add({"py12": Py12, "stateless": Stateless, "relay": Relay}[peer[0]](peer[1])).port
            else:
                port = work.openssl(peer)
            case_args.append(tp.case_arg(name, port, host, entry))
        stateless = [s for s in work.peers if isinstance(s, Stateless)]

        @contextlib.contextmanager
        def around():
            # one -stateless server serves one connection: a new one for each client run
            try:
                for s in stateless:
                    s.start()
                yield
            finally:
                for s in stateless:
                    s.stop()
        expected = [(name, want) for name, _, _, _, want in CASES]
        for target in args.targets.split(","):
            failed += tp.run_cases(args.tovik, os.path.join(HERE, "客户端.tk"), work.dir, target,
                                   [os.path.join(CERTS, "测试CA.pem")] + case_args, expected, tp.client_env(), 1200,
                                   around)[0]
        for s in work.peers:
            for e in getattr(s, "errors", []):
                print("FAIL relay: %s" % e)
                failed += 1
    tp.finish("tls groups", failed)


if __name__ == "__main__":
    main()
