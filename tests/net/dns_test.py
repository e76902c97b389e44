#!/usr/bin/env python3
"""The runtime's own DNS client against real name servers on 127.0.0.1.

dnsmasq serves a few records on a free port; 解析.tk resolves them through
TKC_DNS on the two Linux targets (Windows asks its system resolver, not
TKC_DNS).  A small forging server checks that datagrams that do not answer
the query (wrong id, wrong question, truncated message) are dropped and the
real answer is used, and that a silent server ends in the no-answer error.
A name with 40 A records gets a truncated UDP answer and is asked again over
TCP; the forging server's TCP answer with another id is refused.
"""
import argparse
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from run_corpus import free_port  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TARGETS = {"x86_64-linux-gnu": [], "aarch64-linux-gnu": ["qemu-aarch64-static"]}

WANT_RESOLVE = """单 ["10.1.2.3"]
多 ["10.0.0.1", "10.0.0.2"]
大写 ["10.1.2.3"]
别名 ["10.1.2.3"]
只有六 错误:无法解析主机「six.test」
不存在 错误:无法解析主机「nothing.test」(DNS 服务器否定应答)
坏名 错误:DNS:主机名不合法(标签 1..63 字节、总长 ≤253) 错误:DNS:主机名不合法(标签 1..63 字节、总长 ≤253)
连接 经名字连上
UDP绑定 127.0.0.1
四十 真
"""
WANT_FORGED = """["10.9.8.7"]
无法解析主机「silent.test」(DNS 无响应)
无法解析主机「tc.test」(DNS 响应格式错误)
"""



def question(msg):
    i = 12
    labels = []
    while msg[i]:
        labels.append(msg[i + 1:i + 1 + msg[i]].decode())
        i += 1 + msg[i]
    return ".".join(labels), msg[12:i + 5]


def forger(sock, stop):
    # answers real.test after three forgeries; never answers silent.test
    while not stop.is_set():
        try:
            q, addr = sock.recvfrom(512)
        except socket.timeout:
            continue
        name, qsec = question(q)
        qid = q[:2]
        hdr = lambda i, fl, an: i + struct.pack(">HHHHH", fl, 1, an, 0, 0)
        if name == "tc.test":  # truncated: the client asks again over TCP
            sock.sendto(hdr(qid, 0x8380, 0) + qsec, addr)
            continue
        if name != "real.test":
            continue
        ans = b"\xc0\x0c" + struct.pack(">HHIH", 1, 1, 60, 4) + bytes([10, 9, 8, 7])
        wrong_id = bytes([q[0] ^ 0xFF, q[1]])
        other = b"\x05other\x04test\x00\x00\x01\x00\x01"
        bad = b"\xc0\x0c" + struct.pack(">HHIH", 1, 1, 60, 4) + bytes([6, 6, 6, 6])
        sock.sendto(hdr(wrong_id, 0x8180, 1) + qsec + bad, addr)       # another id
        sock.sendto(hdr(qid, 0x8180, 1) + other + bad, addr)           # another question
        sock.sendto(b"\x00", addr)                                      # not a message
        sock.sendto(hdr(qid, 0x8180, 1) + qsec + ans, addr)            # the answer


def tcp_forger(lst, stop):
    # answers every TCP query with another id
    lst.settimeout(0.2)
    while not stop.is_set():
        try:
            c, _ = lst.accept()
        except socket.timeout:
            continue
        except OSError:
            return
        with c:
            c.settimeout(10)
            try:
                n = struct.unpack(">H", c.recv(2))[0]
                q = b""
                while len(q) < n:
                    q += c.recv(n - len(q))
                _, qsec = question(q)
                ans = bytes([q[0] ^ 0xFF, q[1]]) + struct.pack(">HHHHH", 0x8180, 1, 1, 0, 0) + qsec + \
                    b"\xc0\x0c" + struct.pack(">HHIH", 1, 1, 60, 4) + bytes([6, 6, 6, 6])
                c.sendall(struct.pack(">H", len(ans)) + ans)
                c.recv(1)
            except OSError:
                pass


def compile_for(tovik, src, target, out):
    r = subprocess.run([tovik, "--target", target, src, "-o", out], capture_output=True)
    if r.returncode != 0:
        raise SystemExit(f"compile {src} for {target}: {r.stderr.decode()}")


def run(runner, exe, env, args=()):
    r = subprocess.run(runner + [exe, *args], capture_output=True, env=env, timeout=120)
    return r.stdout.decode() + r.stderr.decode()


def udp_tcp_pair():
    """A UDP socket and a TCP socket bound to one free port of 127.0.0.1 (the
    port the system gives the first may be taken for the second: try again)."""
    for _ in range(100):
        u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        u.bind(("127.0.0.1", 0))
        t = socket.socket()
        try:
            t.bind(("127.0.0.1", u.getsockname()[1]))
            return u, t
        except OSError:
            u.close()
            t.close()
    raise RuntimeError("no port free for both UDP and TCP")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    dnsmasq = shutil.which("dnsmasq") or ("/usr/sbin/dnsmasq" if os.path.exists("/usr/sbin/dnsmasq") else None)
    if not dnsmasq:
        raise SystemExit("dnsmasq is missing (Debian package dnsmasq-base; the test command installs it)")
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        port = free_port(socket.SOCK_DGRAM)
        d = subprocess.Popen([dnsmasq, "--keep-in-foreground", "--no-daemon", f"--port={port}",
                              "--listen-address=127.0.0.1", "--bind-interfaces", "--no-resolv", "--no-hosts",
                              "--conf-file=/dev/null", f"--pid-file={tmp}/pid", "--user=root", "--local=/test/",
                              "--host-record=one.test,10.1.2.3", "--address=/local.test/127.0.0.1",
                              "--host-record=multi.test,10.0.0.1", "--host-record=multi.test,10.0.0.2",
                              "--cname=alias.test,one.test", "--host-record=six.test,::1",
                              # too many for a 512-byte datagram: dnsmasq sets TC and answers over TCP
                              *[f"--host-record=many.test,10.2.0.{i}" for i in range(1, 41)]],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        fsock, tlst = udp_tcp_pair()
        fsock.settimeout(0.2)
        stop = threading.Event()
        t = threading.Thread(target=forger, args=(fsock, stop), daemon=True)
        t.start()
        tlst.listen(4)
        threading.Thread(target=tcp_forger, args=(tlst, stop), daemon=True).start()
        try:
            for target, runner in TARGETS.items():
                for name, server, want in (("解析", f"127.0.0.1:{port}", WANT_RESOLVE),
                                           ("伪造", f"127.0.0.1:{fsock.getsockname()[1]}", WANT_FORGED)):
                    exe = os.path.join(tmp, f"{name}-{target}")
                    compile_for(a.tovik, os.path.join(HERE, name + ".tk"), target, exe)
                    env = dict(os.environ, TKC_DNS=server)
                    got = run(runner, exe, env)
                    if got != want:
                        failures += 1
                        print(f"FAIL {name} [{target}]\n--- want\n{want}--- got\n{got}")
                    else:
                        print(f"ok   {name} [{target}]")
        finally:
            stop.set()
            d.terminate()
            try:
                d.wait(5)
            except subprocess.TimeoutExpired:
                d.kill()
            fsock.close()
            tlst.close()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
