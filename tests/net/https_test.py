#!/usr/bin/env python3
"""HTTPS transports against a real openssl s_server on 127.0.0.1.

A throw-away CA signs a certificate for 127.0.0.1; s_server answers with its
-www status page.  Checked here: the built-in TLS client on every target
(trusting the test CA through TOVIK_CA_FILE, refusing a chain to another
root, against a TLS 1.2-only server, and its one TLS 1.2 retry on a new
connection after a server that closes on the first ClientHello, which a TLS
1.3 server behind it refuses for its TLS_FALLBACK_SCSV);
TOVIK_HTTPS=curl on the Linux targets (the curl process trusts the test CA,
then a store without it); and on Windows under wine the WinHTTP transport,
which trusts only the system store and so refuses the test certificate.
Environment variables that select a transport or a trust store are cleared
unless a case sets them.
"""
import argparse
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from run_corpus import WINE_PREFIX, free_port  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WINE = "/usr/lib/wine/wine64"



def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True)


def make_certs(d):
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
            "-days", "2", "-subj", "/CN=tovik test CA", cwd=d)
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out", "srv.csr",
            "-subj", "/CN=127.0.0.1", cwd=d)
    with open(os.path.join(d, "ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "srv.pem", "-days", "2", "-extfile", "ext", cwd=d)


def wait_port(port):
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return
        except OSError:
            time.sleep(0.05)
    raise SystemExit("s_server did not start")


def closing_proxy(listener, target_port, stop):
    """Closes the first connection of every run as soon as its ClientHello
    arrives and relays the retry that follows to the real server: every
    other connection, as each run makes two."""
    first = True
    listener.settimeout(0.2)
    while not stop.is_set():
        try:
            c, _ = listener.accept()
        except socket.timeout:
            continue
        if first:
            first = False
            c.recv(4096)
            c.close()
            continue
        first = True
        u = socket.create_connection(("127.0.0.1", target_port))

        def pipe(a, b):
            try:
                while True:
                    d = a.recv(65536)
                    if not d:
                        break
                    b.sendall(d)
            except OSError:
                pass
            for x in (a, b):
                try:
                    x.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
        threading.Thread(target=pipe, args=(c, u), daemon=True).start()
        threading.Thread(target=pipe, args=(u, c), daemon=True).start()


def request_case(tovik, d, prefix, target, runner, env, port, want, label, timeout):
    """Builds 请求.tk for the target once (per prefix), fetches from the port
    and compares the output; returns 1 for a failure.  curl's own reason text
    after "网页请求失败:curl: " varies between versions and is dropped."""
    exe = os.path.join(d, prefix + target + (".exe" if "windows" in target else ""))
    if not os.path.exists(exe):
        r = subprocess.run([tovik, "--target", target, os.path.join(HERE, "请求.tk"), "-o", exe],
                           capture_output=True, env=env)
        if r.returncode != 0:
            raise SystemExit(r.stderr.decode())
    out = subprocess.run(runner + [exe, str(port)], capture_output=True, env=env, timeout=timeout)
    got = out.stdout.decode()
    if got.startswith("网页请求失败:curl: "):
        got = "网页请求失败:curl: \n"
    if got != want:
        print(f"FAIL {label}\n--- want\n{want}--- got\n{got}{out.stderr.decode()[-400:]}")
        return 1
    print(f"ok   {label}")
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    if subprocess.run(["which", "openssl"], capture_output=True).returncode != 0:
        raise SystemExit("openssl is missing (the test command installs it)")
    failures = 0
    with tempfile.TemporaryDirectory() as d:
        make_certs(d)
        port = free_port()
        srv = subprocess.Popen(["openssl", "s_server", "-accept", f"127.0.0.1:{port}", "-cert", "srv.pem",
                                "-key", "srv.key", "-www", "-quiet"], cwd=d,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port12 = free_port()
        srv12 = subprocess.Popen(["openssl", "s_server", "-accept", f"127.0.0.1:{port12}", "-cert", "srv.pem",
                                  "-key", "srv.key", "-www", "-quiet", "-tls1_2"], cwd=d,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        lst = socket.socket()
        lst.bind(("127.0.0.1", 0))
        lst.listen(8)
        port_proxy = lst.getsockname()[1]
        stop = threading.Event()
        threading.Thread(target=closing_proxy, args=(lst, port12, stop), daemon=True).start()
        # the same in front of the TLS 1.3 server: the retry carries TLS_FALLBACK_SCSV, which it refuses
        lst13 = socket.socket()
        lst13.bind(("127.0.0.1", 0))
        lst13.listen(8)
        port_proxy13 = lst13.getsockname()[1]
        threading.Thread(target=closing_proxy, args=(lst13, port, stop), daemon=True).start()
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "other.key", "-out", "other.pem",
                "-days", "2", "-subj", "/CN=another CA", cwd=d)
        try:
            wait_port(port)
            wait_port(port12)
            base = {k: v for k, v in os.environ.items()
                    if k not in ("SSL_CERT_FILE", "TOVIK_CA_FILE", "TOVIK_CA_EMBEDDED", "CURL_CA_BUNDLE",
                                 "TOVIK_HTTP", "TOVIK_HTTPS")}
            ca = os.path.join(d, "ca.pem")
            wine_ca = "Z:" + ca.replace("/", "\\")
            linux = [("x86_64-linux-gnu", []), ("aarch64-linux-gnu", ["qemu-aarch64-static"])]
            wine = ("x86_64-windows-gnu", [WINE])
            wenv = {"WINEDEBUG": "-all", "WINEPREFIX": WINE_PREFIX}
            builtin = []
            for target, runner in linux + [wine]:
                e = dict(wenv) if runner == [WINE] else {}
                c = wine_ca if runner == [WINE] else ca
                other = c.replace("ca.pem", "other.pem")
                builtin += [
                    (target, runner, dict(e, TOVIK_CA_FILE=c), port, "200 真\n"),
                    (target, runner, dict(e, TOVIK_CA_FILE=other), port, "TLS:证书链无法验证到受信根\n"),
                    (target, runner, dict(e, TOVIK_CA_FILE=c), port12, "200 真\n"),
                    (target, runner, dict(e, TOVIK_CA_FILE=c), port_proxy, "200 真\n"),
                    (target, runner, dict(e, TOVIK_CA_FILE=c), port_proxy13, "TLS:服务器告警 inappropriate_fallback\n"),
                ]
            for target, runner, extra, p, want in builtin:
                what = {port: "TLS 1.3", port12: "TLS 1.2 only", port_proxy: "closes first, then TLS 1.2 only",
                        port_proxy13: "closes first, then TLS 1.3"}[p]
                label = f"{target} built-in {what} CA={os.path.basename(extra['TOVIK_CA_FILE'].replace(chr(92), '/'))}"
                failures += request_case(a.tovik, d, "tls-", target, runner, dict(base, **extra), p, want, label, 180)
            base["TKC_MINIMAL_HTTP"] = "1"  # the transports below need no built-in TLS client
            cases = [
                ("x86_64-linux-gnu", [], {"TOVIK_HTTPS": "curl", "CURL_CA_BUNDLE": os.path.join(d, "ca.pem")}, "200 真\n"),
                ("aarch64-linux-gnu", ["qemu-aarch64-static"], {"TOVIK_HTTPS": "curl", "CURL_CA_BUNDLE": os.path.join(d, "ca.pem")}, "200 真\n"),
                ("x86_64-linux-gnu", [], {"TOVIK_HTTPS": "curl", "CURL_CA_BUNDLE": os.path.join(d, "srv.key")}, "网页请求失败:curl: \n"),
                ("x86_64-windows-gnu", [WINE], {"WINEDEBUG": "-all", "WINEPREFIX": WINE_PREFIX},
                 f"证书验证失败「127.0.0.1:{port}」\n"),
            ]
            for target, runner, extra, want in cases:
                label = f"{target} {' '.join(k + '=' + os.path.basename(v) for k, v in extra.items() if k.startswith(('TOVIK', 'CURL')))}"
                failures += request_case(a.tovik, d, "req-", target, runner, dict(base, **extra), port, want, label, 120)
        finally:
            stop.set()
            lst.close()
            lst13.close()
            for p in (srv, srv12):
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
