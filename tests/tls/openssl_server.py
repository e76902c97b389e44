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
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tls_peers as tp  # noqa: E402
from tls_peers import CERTS, EC, HERE, OK, RSA  # noqa: E402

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
     "TLS:服务器告警 protocol_version(70,致命)(服务器不支持 TLS 1.2)"),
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
    ("wrong-host", RSA, "wrong.example", "13", "TLS:证书主机名不匹配(期望 wrong.example,证书 SAN=localhost,127.0.0.1)"),
    ("early-close", "close", "localhost", "13", "TLS:期待 ServerHello 记录(收到记录类型 0)"),
    ("early-close-12", "close", "localhost", "12", "TLS:期待 ServerHello 记录(收到记录类型 0)"),
    ("close-after-hello12", "hello12", "localhost", "13", "TLS1.2:期待握手记录(收到记录类型 0)"),
]


def main():
    args = tp.parse_args()
    failed = 0
    with tp.Work("tovik-tls-") as work:
        early = {}
        case_args = []
        for name, options, host, entry, _ in CASES:
            if isinstance(options, str):
                if options not in early:
                    early[options] = work.add(tp.EarlyClose(options))
                port = early[options].port
            else:
                port = work.openssl(options)
            case_args.append(tp.case_arg(name, port, host, entry))
        expected = [(name, want) for name, _, _, _, want in CASES]
        for target in args.targets.split(","):
            failed += tp.run_cases(args.tovik, os.path.join(HERE, "客户端.tk"), work.dir, target,
                                   [os.path.join(CERTS, "测试CA.pem")] + case_args, expected, tp.client_env(), 900)[0]
    tp.finish("tls", failed)


if __name__ == "__main__":
    main()
