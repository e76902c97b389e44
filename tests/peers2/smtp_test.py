#!/usr/bin/python3
"""The SMTP module against an aiosmtpd sink on 127.0.0.1, on every target.

Three sinks run in this process: plain with AUTH LOGIN, STARTTLS and implicit
TLS (the localhost test certificate of tests/tls).  smtp客户端.tk logs in,
sends mail through each, tries header and command injection through the
subject, an extra header and a recipient, and a wrong password.  What the
sinks recorded is compared, and the password must appear in no output of the
program.  The sinks stop on every way out.
"""
import argparse
import email
import email.header
import email.policy
import logging
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ws_test  # noqa: E402  (targets, runners and builds shared with the WebSocket test)
from run_corpus import free_port  # noqa: E402

CERTS = ws_test.CERTS
USER, PASSWORD = "用户", "口令秘密"

OUT_WANT = """登录 真
发送 真
注入的收件人 SMTP:501 Syntax: RCPT TO: <address> [SP <mail-parameters>]
退出 真
错口令 SMTP:535 5.7.8 Authentication credentials invalid
STARTTLS STARTTLS 真 字典
发送 真
SSL SSL 真
发送 真
"""



class Sink:
    def __init__(self):
        self.mails = []

    async def handle_DATA(self, server, session, envelope):
        self.mails.append((envelope.mail_from, list(envelope.rcpt_tos), envelope.original_content))
        return "250 OK"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = mechanism == "LOGIN" and auth_data.login == USER.encode() and auth_data.password == PASSWORD.encode()
    return AuthResult(success=ok, handled=False)


def describe(mails):
    """One line per mail: envelope, the headers that matter, the body."""
    out = []
    for frm, rcpts, raw in mails:
        m = email.message_from_bytes(raw, policy=email.policy.compat32)
        subject = "".join(b.decode(c or "ascii") if isinstance(b, bytes) else b
                          for b, c in email.header.decode_header(m["Subject"]))
        body = m.get_payload(decode=True).decode()
        out.append("%s %s subject=%r raw-subject-encoded=%s bcc=%s x-tag=%r reply-to=%s cc=%s body=%r" % (
            frm, rcpts, subject, m["Subject"].startswith("=?UTF-8?B?"), m["Bcc"], m["X-Tag"], m["Reply-To"],
            m["Cc"], body))
    return out


MAILS_WANT = [
    "甲@example.org ['b@example.org', 'c@example.org', 'd@example.org'] subject='你好\\r\\nBcc: evil@example.org' "
    "raw-subject-encoded=True bcc=None x-tag='v  Bcc: evil@example.org' reply-to=r@example.org cc=d@example.org "
    "body='第一行\\r\\n.以点开头\\r\\nx\\r\\n.\\r\\nMAIL FROM:<smuggle@example.org>\\r\\n末行\\r\\n'",
    "s@example.org ['t@example.org'] subject='Hello' raw-subject-encoded=False bcc=None x-tag=None reply-to=None "
    "cc=None body='经 STARTTLS\\r\\n'",
    "s@example.org ['u@example.org'] subject='Hello' raw-subject-encoded=False bcc=None x-tag=None reply-to=None "
    "cc=None body='经隐式 TLS\\r\\n'",
]


def main():
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    warnings.simplefilter("ignore", DeprecationWarning)
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default=",".join(ws_test.TARGETS))
    a = ap.parse_args()
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(os.path.join(CERTS, "服务EC.pem"), os.path.join(CERTS, "服务EC.key"))
    sink = Sink()
    ports = [free_port(), free_port(), free_port()]
    controllers = [
        Controller(sink, hostname="127.0.0.1", port=ports[0], authenticator=authenticator, auth_require_tls=False),
        Controller(sink, hostname="127.0.0.1", port=ports[1], tls_context=ctx, require_starttls=True),
        Controller(sink, hostname="127.0.0.1", port=ports[2], ssl_context=ctx),
    ]
    failures = 0
    started = []
    try:
        for c in controllers:
            c.start()
            started.append(c)
        with tempfile.TemporaryDirectory() as d:
            for target in a.targets.split(","):
                runner = ws_test.runner_for(target)
                slow = ws_test.run_corpus.limit(1, target)  # seconds per second on a quiet machine
                exe = ws_test.build(a.tovik, target, "smtp客户端", d)
                env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=ws_test.run_corpus.WINE_PREFIX,
                           TOVIK_CA_FILE=os.path.join(CERTS, "测试CA.pem"))
                sink.mails.clear()
                try:
                    r = subprocess.run(runner + [exe] + [str(p) for p in ports], capture_output=True, env=env,
                                       timeout=90 * slow)
                    out, err = r.stdout.decode(), ws_test.run_corpus.drop_wine_noise(r.stderr).decode()
                except subprocess.TimeoutExpired:
                    out, err = "(timed out)\n", ""
                mails = describe(sink.mails)
                leaked = PASSWORD in out or PASSWORD in err
                if out != OUT_WANT or mails != MAILS_WANT or leaked:
                    failures += 1
                    print("FAIL %s%s\n--- want\n%s%s\n--- got\n%s%s\n%s" % (
                        target, " (password shown)" if leaked else "", OUT_WANT, "\n".join(MAILS_WANT), out,
                        "\n".join(mails), err[-600:]))
                else:
                    print("ok   %s" % target)
    finally:
        for c in started:
            c.stop()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
