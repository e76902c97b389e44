#!/usr/bin/env python3
"""The TLS client against real OpenSSL servers on 127.0.0.1.

Starts one `openssl s_server` per case (certificates from 证书/, made by
生成证书.sh), plus a server that closes every connection right after the
ClientHello, then compiles 客户端.tk for each target and runs it once per
target (natively, under wine64, under qemu-aarch64-static): the program
connects to every server in turn, handshakes, sends an HTTP request and
reads the whole answer.  Its output must equal the expected lines below.
Every server is stopped on every way out; nothing listens beyond 127.0.0.1.
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import run_corpus  # noqa: E402  (the corpus runner's wine set-up)
from run_corpus import free_port  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CERTS = os.path.join(HERE, "证书")
TARGETS = {
    "x86_64-linux-gnu": ([], ""),
    "x86_64-windows-gnu": (["wine64"], ".exe"),
    "aarch64-linux-gnu": (["qemu-aarch64-static"], ""),
}
BODY = "hello over tls"
OK = "HTTP/1.0 200 ok | " + BODY

RSA = ["-cert", "服务RSA.pem", "-key", "服务RSA.key"]
EC = ["-cert", "服务EC.pem", "-key", "服务EC.key"]
# name, s_server options (or the mode of the early-closing server), host, entry,
# expected text after "name: "
CASES = [
    ("13-aes-x25519", RSA + ["-tls1_3", "-ciphersuites", "TLS_AES_128_GCM_SHA256", "-groups", "X25519"],
     "localhost", "13", "版本 772 密码 4865 钥长 16 | " + OK),
    ("13-chacha-p256", EC + ["-tls1_3", "-ciphersuites", "TLS_CHACHA20_POLY1305_SHA256", "-groups", "P-256"],
     "localhost", "13", "版本 772 密码 4867 钥长 32 | " + OK),
    ("12-rsa-aes", RSA + ["-tls1_2", "-cipher", "ECDHE-RSA-AES128-GCM-SHA256", "-groups", "X25519"],
     "localhost", "13", "版本 771 密码 49199 钥长 16 | " + OK),
    ("12-rsa-chacha", RSA + ["-tls1_2", "-cipher", "ECDHE-RSA-CHACHA20-POLY1305", "-groups", "P-256"],
     "localhost", "12", "版本 771 密码 52392 钥长 32 | " + OK),
    ("12-ecdsa-aes", EC + ["-tls1_2", "-cipher", "ECDHE-ECDSA-AES128-GCM-SHA256"],
     "localhost", "12", "版本 771 密码 49195 钥长 16 | " + OK),
    ("12-ecdsa-chacha", EC + ["-tls1_2", "-cipher", "ECDHE-ECDSA-CHACHA20-POLY1305", "-no_ticket"],
     "localhost", "13", "版本 771 密码 52393 钥长 32 | " + OK),
    # a server that asks for a client certificate: the client answers without one
    ("13-cert-request", RSA + ["-tls1_3", "-verify", "1"], "localhost", "13", "版本 772 密码 4865 钥长 16 | " + OK),
    ("12-cert-request", EC + ["-tls1_2", "-verify", "1"], "localhost", "13", "版本 771 密码 49195 钥长 16 | " + OK),
    ("12-only-server-13-entry", RSA + ["-tls1_2"], "localhost", "13", "版本 771 密码 49199 钥长 16 | " + OK),
    # OpenSSL answers a ClientHello without supported_versions with an alert
    ("13-server-12-entry", RSA + ["-tls1_3"], "localhost", "12",
     "TLS:服务器告警 protocol_version(70,致命)(服务器不支持 TLS 1.3)"),
    ("untrusted", ["-cert", "服务他.pem", "-key", "服务他.key"], "localhost", "13",
     "TLS:证书链无法验证到受信根(叶 localhost,签发者 tovik untrusted CA)"),
    # the debugging entry checks no certificate
    ("test-entry-untrusted", ["-cert", "服务他.pem", "-key", "服务他.key", "-tls1_2"], "other.example", "测试",
     "版本 771 密码 49199 钥长 16 | " + OK),
    # a leaf that demands a staple: a server with the CA's OCSP response staples it, one without fails
    ("must-staple", ["-cert", "服务必钉.pem", "-key", "服务必钉.key", "-tls1_3", "-status_file", "必钉OCSP.der"],
     "localhost", "13", "版本 772 密码 4865 钥长 16 | " + OK),
    ("must-staple-12", ["-cert", "服务必钉.pem", "-key", "服务必钉.key", "-tls1_2", "-status_file", "必钉OCSP.der"],
     "localhost", "12", "版本 771 密码 49199 钥长 16 | " + OK),
    ("must-staple-unstapled", ["-cert", "服务必钉.pem", "-key", "服务必钉.key", "-tls1_3"], "localhost", "13",
     "TLS:证书要求 OCSP 钉接但服务器未提供"),
    ("wrong-host", RSA, "wrong.example", "13", "TLS:证书主机名不匹配(期望 wrong.example,证书 CN=localhost)"),
    ("early-close", "close", "localhost", "13", "TLS:期待 ServerHello 记录(收到记录类型 0)"),
    ("early-close-12", "close", "localhost", "12", "TLS:期待 ServerHello 记录(收到记录类型 0)"),
    ("close-after-hello12", "hello12", "localhost", "13", "TLS1.2:期待握手记录(收到记录类型 0)"),
]



def start_openssl(options, port, www):
    cmd = ["openssl", "s_server", "-accept", "127.0.0.1:%d" % port, "-WWW", "-quiet"] + options
    cmd = [os.path.join(CERTS, a) if a.endswith((".pem", ".key", ".der")) else a for a in cmd]
    p = subprocess.Popen(cmd, cwd=www, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE)
    deadline = time.time() + 10
    while time.time() < deadline:
        if p.poll() is not None:
            raise RuntimeError("openssl s_server ended: %s" % p.stderr.read().decode(errors="replace"))
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return p
        except OSError:
            time.sleep(0.05)
    p.kill()
    raise RuntimeError("openssl s_server did not start on port %d" % port)


def server_hello12():
    """A TLS 1.2 ServerHello record: suite 0xC02F, no extensions."""
    body = b"\x03\x03" + bytes(range(32)) + b"\x00\xc0\x2f\x00"
    msg = b"\x02" + len(body).to_bytes(3, "big") + body
    return b"\x16\x03\x03" + len(msg).to_bytes(2, "big") + msg


class EarlyClose:
    """Accepts, reads the ClientHello record and closes; in the mode "hello12"
    it first answers with a TLS 1.2 ServerHello."""

    def __init__(self, mode):
        self.mode = mode
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        self.stopped = False
        threading.Thread(target=self.run, daemon=True).start()

    def run(self):
        while not self.stopped:
            try:
                c, _ = self.sock.accept()
            except OSError:
                return
            try:
                c.settimeout(5)
                head = c.recv(5, socket.MSG_WAITALL)
                if len(head) == 5:
                    c.recv(int.from_bytes(head[3:5], "big"), socket.MSG_WAITALL)
                if self.mode == "hello12":
                    c.sendall(server_hello12())
            except OSError:
                pass
            c.close()

    def stop(self):
        self.stopped = True
        self.sock.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default=",".join(TARGETS))
    args = ap.parse_args()
    if shutil.which("openssl") is None:
        sys.exit("openssl is missing: install the Debian package openssl (scripts/test.sh does)")
    work = tempfile.mkdtemp(prefix="tovik-tls-")
    servers, early = [], {}
    failed = 0
    try:
        with open(os.path.join(work, "hello.txt"), "w") as f:
            f.write(BODY)
        specs = []
        for name, options, host, entry, _ in CASES:
            if isinstance(options, str):
                if options not in early:
                    early[options] = EarlyClose(options)
                port = early[options].port
            else:
                port = free_port()
                servers.append(start_openssl(options, port, work))
            specs.append("%s,%d,%s,%s" % (name, port, host, entry))
        env = dict(os.environ, WINEPREFIX=os.environ.get("WINEPREFIX", run_corpus.WINE_PREFIX), WINEDEBUG="-all")
        for target in args.targets.split(","):
            runner, suffix = TARGETS[target]
            if runner:
                runner = [run_corpus.find_runner(runner[0], target)]
            exe = os.path.join(work, "client-" + target + suffix)
            c = subprocess.run([args.tovik, os.path.join(HERE, "客户端.tk"), "--target", target, "-o", exe],
                               capture_output=True, text=True)
            if c.returncode != 0:
                print("FAIL compile [%s]\n%s%s" % (target, c.stdout, c.stderr))
                failed += 1
                continue
            started = time.time()
            r = subprocess.run(runner + [exe, os.path.join(CERTS, "测试CA.pem")] + specs, capture_output=True,
                               text=True, env=env, timeout=900)
            lines = [l for l in r.stdout.replace("\r\n", "\n").split("\n") if l]
            for i, (name, _, _, _, want) in enumerate(CASES):
                line = lines[i] if i < len(lines) else "(no output)"
                if line == name + ": " + want:
                    print("ok   [%s] %s" % (target, line))
                else:
                    print("FAIL [%s] %s\n     want: %s" % (target, line, want))
                    failed += 1
            if r.returncode != 0 or len(lines) != len(CASES):
                print("FAIL [%s] exit %d, %d lines\n%s" % (target, r.returncode, len(lines), r.stderr))
                failed += 1
            print("     [%s] %.1f s" % (target, time.time() - started))
    finally:
        for p in servers:
            p.kill()
            p.wait()
        for e in early.values():
            e.stop()
        shutil.rmtree(work, ignore_errors=True)
    print("tls: %d failed" % failed)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
