#!/usr/bin/env python3
"""Certificate status over TLS 1.2 and 1.3, and the client's texts for peers
that do not speak TLS, that lack TLS 1.2 or that present another host name.

Certificates and OCSP responses are made at run time into a temporary
directory with the openssl command line: a CA, a leaf for localhost with
DNS and IP SANs, a must-staple leaf (TLS feature status_request), a leaf
without SANs and one more leaf whose serial the "other" response names.
`openssl ocsp` signs the good and revoked responses with the CA's key; the
expired one is the good response with its times moved into the past and
signed again.  Each case is one `openssl s_server` (or a small python3
server) on 127.0.0.1; 客户端.tk connects to each in turn on every target.
Then the runtime's own HTTPS request (tests/net/请求.tk) meets the
plain-HTTP server: the refusal must not be retried, so that server sees one
connection per target.  Every server is stopped on every way out.
"""
import datetime
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tls_peers as tp  # noqa: E402
from tls_peers import HERE  # noqa: E402

OK12 = "版本 771 密码 49199 钥长 16 | " + tp.OK
OK13 = "版本 772 密码 4865 钥长 16 | " + tp.OK
V = {"13": ["-tls1_3"], "12": ["-tls1_2"]}


def leaf(name):
    return ["-cert", name + ".pem", "-key", name + ".key"]


# name, s_server options (or the mode of a python3 server), host, client entry, expected text.
# Stapled status: TLS 1.3 and TLS 1.2 side by side, the same texts.
STATUS = []
for v in ("13", "12"):
    ok = OK13 if v == "13" else OK12
    STATUS += [
        ("good-" + v, leaf("leaf") + V[v] + ["-status_file", "good.der"], "localhost", "13", ok),
        ("revoked-" + v, leaf("leaf") + V[v] + ["-status_file", "revoked.der"], "localhost", "13",
         "TLS:OCSP 显示证书已吊销"),
        ("other-cert-" + v, leaf("leaf") + V[v] + ["-status_file", "other.der"], "localhost", "13",
         "TLS:OCSP 响应不包含本证书的序列号"),
        ("expired-" + v, leaf("leaf") + V[v] + ["-status_file", "expired.der"], "localhost", "13",
         "TLS:OCSP 响应已过期"),
        ("must-staple-" + v, leaf("must") + V[v] + ["-status_file", "must.der"], "localhost", "13", ok),
        ("must-unstapled-" + v, leaf("must") + V[v], "localhost", "13", "TLS:证书要求 OCSP 钉接但服务器未提供"),
        ("unstapled-" + v, leaf("leaf") + V[v], "localhost", "13", ok),
    ]
STATUS += [
    # the TLS 1.2-only ClientHello of the retry
    ("revoked-12-entry", leaf("leaf") + ["-status_file", "revoked.der"], "localhost", "12",
     "TLS:OCSP 显示证书已吊销"),
    ("must-unstapled-12-entry", leaf("must"), "localhost", "12", "TLS:证书要求 OCSP 钉接但服务器未提供"),
]

NEITHER = "TLS:服务器告警 protocol_version(70,致命)(服务器既不支持 TLS 1.3 也不支持 TLS 1.2)"
OLD = ["-cipher", "DEFAULT@SECLEVEL=0"]
MESSAGES = [
    # the SANs decide the host name, so they are what the text names; CN only without SANs
    ("wrong-host-san-13", leaf("leaf") + V["13"], "wrong.example", "13",
     "TLS:证书主机名不匹配(期望 wrong.example,证书 SAN=localhost,127.0.0.1)"),
    ("wrong-host-san-12", leaf("leaf") + V["12"], "wrong.example", "13",
     "TLS:证书主机名不匹配(期望 wrong.example,证书 SAN=localhost,127.0.0.1)"),
    ("wrong-host-cn", leaf("nosan"), "wrong.example", "13",
     "TLS:证书主机名不匹配(期望 wrong.example,证书 CN=localhost)"),
    ("cn-only-localhost", leaf("nosan"), "localhost", "13", OK13),
    ("plain-http", "http", "localhost", "13", "TLS:对端不是 TLS 服务器(收到明文 HTTP 回应)"),
    ("plain-http-12", "http", "localhost", "12", "TLS:对端不是 TLS 服务器(收到明文 HTTP 回应)"),
    ("ssh-banner", "ssh", "localhost", "13", "TLS:对端不是 TLS 服务器(收到的不是 TLS 记录)"),
    # a closed connection keeps its text, on which the retry depends
    ("early-close", "close", "localhost", "13", "TLS:期待 ServerHello 记录(收到记录类型 0)"),
    ("tls11-only", leaf("leaf") + ["-tls1_1"] + OLD, "localhost", "13", NEITHER),
    ("tls10-only", leaf("leaf") + ["-tls1"] + OLD, "localhost", "13", NEITHER),
    ("tls11-only-12-entry", leaf("leaf") + ["-tls1_1"] + OLD, "localhost", "12",
     "TLS:服务器告警 handshake_failure(40,致命)(服务器拒绝握手:可能没有共同 TLS 版本/密码套件;"
     "本客户端支持 TLS 1.3/1.2 的 AES-128-GCM 与 ChaCha20-Poly1305)"),
    ("tls13-only-12-entry", leaf("leaf") + V["13"], "localhost", "12",
     "TLS:服务器告警 protocol_version(70,致命)(服务器不支持 TLS 1.2)"),
]
CASES = STATUS + MESSAGES


def openssl(d, *args):
    r = subprocess.run(["openssl", *args], cwd=d, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("openssl %s: %s" % (args[0], r.stderr))
    return r.stdout


def make_certs(d):
    def ext(name, text):
        with open(os.path.join(d, name), "w") as f:
            f.write(text)
    common = ("basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\nsubjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n")
    san = "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
    ext("leaf.ext", common + san)
    ext("must.ext", common + san + "tlsfeature=status_request\n")
    ext("nosan.ext", common)
    with open(os.path.join(d, "req.cnf"), "w") as f:
        f.write("[req]\ndistinguished_name=dn\n[dn]\n[v3]\nbasicConstraints=critical,CA:TRUE\n"
                "keyUsage=critical,keyCertSign,cRLSign\nsubjectKeyIdentifier=hash\n")
    openssl(d, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
            "-days", "30", "-subj", "/CN=tovik status test CA", "-config", "req.cnf", "-extensions", "v3")
    for name, e in (("leaf", "leaf.ext"), ("must", "must.ext"), ("nosan", "nosan.ext"), ("another", "leaf.ext")):
        openssl(d, "req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".csr",
                "-subj", "/CN=localhost", "-config", "req.cnf")
        openssl(d, "x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                "-out", name + ".pem", "-days", "30", "-sha256", "-extfile", e)
    end = (datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(days=30)).strftime("%y%m%d%H%M%SZ")
    gone = (datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(days=1)).strftime("%y%m%d%H%M%SZ")

    def respond(cert, out, revoked):
        serial = openssl(d, "x509", "-in", cert, "-noout", "-serial").strip().split("=")[1]
        line = "R\t%s\t%s\t%s\tunknown\t/CN=localhost\n" % (end, gone, serial) if revoked else \
            "V\t%s\t\t%s\tunknown\t/CN=localhost\n" % (end, serial)
        with open(os.path.join(d, "index.txt"), "w") as f:
            f.write(line)
        openssl(d, "ocsp", "-index", "index.txt", "-rsigner", "ca.pem", "-rkey", "ca.key", "-CA", "ca.pem",
                "-issuer", "ca.pem", "-cert", cert, "-respout", out, "-ndays", "7")
    respond("leaf.pem", "good.der", False)
    respond("leaf.pem", "revoked.der", True)
    respond("another.pem", "other.der", False)
    respond("must.pem", "must.der", False)
    expire(d, "good.der", "expired.der")


def der(b, p):
    """(content start, end) of the DER element at p."""
    n = b[p + 1]
    q = p + 2
    if n & 0x80:
        k = n & 0x7F
        n = int.from_bytes(b[q:q + k], "big")
        q += k
    return q, q + n


def expire(d, src, dst):
    """The response of src with producedAt, thisUpdate and nextUpdate ten,
    ten and three days back, its ResponseData signed again with the CA key
    (sha256WithRSAEncryption, as `openssl ocsp` signed it)."""
    b = bytearray(open(os.path.join(d, src), "rb").read())
    q, _ = der(b, 0)                    # OCSPResponse
    _, q = der(b, q)                    # past responseStatus
    q, _ = der(b, q)                    # [0] responseBytes
    q, _ = der(b, q)                    # ResponseBytes
    _, q = der(b, q)                    # past responseType
    q, _ = der(b, q)                    # OCTET STRING: BasicOCSPResponse
    q, _ = der(b, q)                    # BasicOCSPResponse
    tbs0, (_, tbs1) = q, der(b, q)      # tbsResponseData
    _, alg1 = der(b, tbs1)
    sig_content, sig_end = der(b, alg1)
    now = datetime.datetime.now(datetime.timezone.utc)
    times = [now - datetime.timedelta(days=10), now - datetime.timedelta(days=10), now - datetime.timedelta(days=3)]
    tbs = bytes(b[tbs0:tbs1])
    found = list(re.finditer(rb"\x18\x0f\d{14}Z", tbs))
    if len(found) != 3:
        raise RuntimeError("expected three times in the OCSP response, found %d" % len(found))
    for m, t in zip(found, times):
        b[tbs0 + m.start() + 2:tbs0 + m.end()] = t.strftime("%Y%m%d%H%M%SZ").encode()
    with open(os.path.join(d, "tbs.bin"), "wb") as f:
        f.write(b[tbs0:tbs1])
    sig = subprocess.run(["openssl", "dgst", "-sha256", "-sign", "ca.key", "tbs.bin"], cwd=d, check=True,
                         capture_output=True).stdout
    if len(sig) != sig_end - sig_content - 1:
        raise RuntimeError("re-signed OCSP signature has another length")
    b[sig_content + 1:sig_end] = sig
    with open(os.path.join(d, dst), "wb") as f:
        f.write(bytes(b))


class Plain(tp.Listener):
    """Answers every connection with a fixed non-TLS text and closes; counts
    the connections."""

    ANSWERS = {"http": b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
               "ssh": b"SSH-2.0-OpenSSH_9.2\r\n"}

    def __init__(self, mode):
        self.answer = self.ANSWERS[mode]
        self.count = 0
        super().__init__()

    def handle(self, c):
        self.count += 1
        try:
            c.settimeout(5)
            c.recv(4096)
            c.sendall(self.answer)
        except OSError:
            pass
        c.close()


def main():
    args = tp.parse_args()
    failed = 0
    with tp.Work("tovik-tls-status-") as work:
        make_certs(work.dir)
        own = {}
        case_args = []
        for name, options, host, entry, _ in CASES:
            if isinstance(options, str):
                if options not in own:
                    own[options] = work.add(tp.EarlyClose(options) if options == "close" else Plain(options))
                port = own[options].port
            else:
                port = work.openssl(options, certs=work.dir)
            case_args.append(tp.case_arg(name, port, host, entry))
        env = tp.client_env()
        for k in ("SSL_CERT_FILE", "TOVIK_CA_FILE", "TOVIK_CA_EMBEDDED", "TOVIK_HTTP", "TOVIK_HTTPS"):
            env.pop(k, None)
        ca = os.path.join(work.dir, "ca.pem")
        expected = [(name, want) for name, _, _, _, want in CASES]
        for target in args.targets.split(","):
            n, built = tp.run_cases(args.tovik, os.path.join(HERE, "客户端.tk"), work.dir, target, [ca] + case_args,
                                    expected, env, 900)
            failed += n
            if not built:
                continue
            # the runtime's HTTPS request: a plain-HTTP answer is refused once, without the TLS 1.2 retry
            runner, suffix = tp.runner_for(target)
            exe = os.path.join(work.dir, "request-" + target + suffix)
            err = tp.build(args.tovik, os.path.join(os.path.dirname(HERE), "net", "请求.tk"), target, exe)
            if err is not None:
                print("FAIL compile 请求.tk [%s]\n%s" % (target, err))
                failed += 1
                continue
            plain = own["http"]
            before = plain.count
            target_ca = "Z:" + ca.replace("/", "\\") if "windows" in target else ca
            r = subprocess.run(runner + [exe, str(plain.port)], capture_output=True, text=True,
                               env=dict(env, TOVIK_CA_FILE=target_ca), timeout=300)
            got = r.stdout.replace("\r\n", "\n")
            seen = plain.count - before
            if got == "TLS:对端不是 TLS 服务器\n" and seen == 1:
                print("ok   [%s] https request to plain HTTP: %s, %d connection" % (target, got.strip(), seen))
            else:
                print("FAIL [%s] https request to plain HTTP: %r, %d connections (want one)\n%s"
                      % (target, got, seen, r.stderr[-400:]))
                failed += 1
    tp.finish("tls status", failed)


if __name__ == "__main__":
    main()
