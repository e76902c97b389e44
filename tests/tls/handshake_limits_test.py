#!/usr/bin/env python3
"""Handshake limits, limits on the records after it, and downgrade protection
of the TLS client, against real peers.

Scripted peers and relays on 127.0.0.1 (in front of `openssl s_server` where a
real server is needed) misbehave in one way each; 限制客户端.tk, built for each
target and run natively, under wine64 and under qemu-aarch64-static, connects to
them in turn and prints the result or the error.  Four parts:

- limits: ChangeCipherSpec before the ServerHello, two after it, 65 empty
  records in a TLS 1.2 handshake (64 pass), endless empty records and warning
  alerts, a ServerHello trickled a byte a second and a message trickled in
  one-byte records, CertificateRequest messages sent as fast as the client
  reads: each ends with its "TLS:" error (the time-outs at the deadline of the
  whole handshake, TOVIK_TLS_TIMEOUT=3, in a run of their own: the other
  cases keep the clients' long time-out, which a slow handshake never meets);
- application: once the handshake is over, a relay in front of `openssl
  s_server` sends the client ChangeCipherSpec records, warning alerts or empty
  application-data records without pause: the read ends at once with its
  error, and after a ChangeCipherSpec the server gets an unexpected_message
  alert from the client (TLS 1.3 and TLS 1.2);
- downgrade: the runtime's TLS 1.2 retry after a closed first connection sends
  TLS_FALLBACK_SCSV (only there) and refuses the downgrade marker; a server that
  supports TLS 1.3 answers the retry with inappropriate_fallback; a direct
  connection whose ServerHello random a relay rewrites into either marker is
  refused; the explicit TLS 1.2 entry accepts the marker that a TLS 1.3 server
  rightly sets when it negotiates TLS 1.2 with a TLS 1.2-only client;
- waiting: the CPU time that a client spends waiting on a silent server is
  bounded (compared between a short and a long time-out, same work otherwise).

Every peer and server is stopped on every way out.
"""
import os
import resource
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tls_peers as tp  # noqa: E402
from tls_peers import BODY, CERTS, HERE, RSA, read_record, server_hello12  # noqa: E402

CCS = b"\x14\x03\x03\x00\x01\x01"
EMPTY = b"\x16\x03\x03\x00\x00"
EMPTY_DATA = b"\x17\x03\x03\x00\x00"
WARNING = b"\x15\x03\x03\x00\x02\x01\x5a"  # user_canceled, warning
MARKER12 = bytes.fromhex("444f574e47524401")
MARKER11 = bytes.fromhex("444f574e47524400")
UNEXPECTED_CCS = "TLS:期待应用数据记录(收到记录类型 20)"
MARKER_TEXT = "TLS:服务器随机数带降级标记,可能遭到降级攻击"
OK13 = "版本 772 | " + BODY
OK12 = "版本 771 | " + BODY
# how long a CPU-check wait lasts, and the bound on the CPU seconds spent in it
WAIT_SHORT, WAIT_LONG, WAIT_CPU_BOUND = 1, 9, 0.5


def offers_scsv(record):
    """Whether the ClientHello in this record lists TLS_FALLBACK_SCSV."""
    return 0x5600 in tp.client_hello(record[5:])[1]


class Peer(tp.Connections):
    """Listens on 127.0.0.1; each connection runs `handler(peer, conn, index, hello)` in a
    thread once its ClientHello record has arrived.  The ClientHello records are kept in
    `hellos`, by connection; emptying it starts the count of connections anew."""

    def __init__(self, handler, upstream=None, **options):
        self.handler, self.upstream, self.options = handler, upstream, options
        self.hellos = []
        super().__init__()

    def serve(self, c):
        try:
            c.settimeout(60)
            hello = read_record(c)
            if hello is None:
                return
            # the index counts the connections since `hellos` was last emptied
            self.hellos.append(hello)
            self.handler(self, c, len(self.hellos) - 1, hello)
        except OSError:
            pass
        finally:
            c.close()


def repeat(data, every):
    """A fake server that sends `data` every `every` seconds until the client goes away."""
    def handler(peer, c, i, hello):
        end = time.time() + 60
        while time.time() < end and not peer.stopped:
            c.sendall(data)
            time.sleep(every)
    return handler


def trickle_hello(peer, c, i, hello):
    for b in server_hello12():
        if peer.stopped:
            return
        c.sendall(bytes([b]))
        time.sleep(1)


def trickle_records(peer, c, i, hello):
    """A TLS 1.2 ServerHello, then a Certificate message of 16 KiB in one-byte records."""
    c.sendall(server_hello12())
    body = b"\x0b\x00\x40\x00" + bytes(16384)
    for b in body:
        if peer.stopped:
            return
        c.sendall(b"\x16\x03\x03\x00\x01" + bytes([b]))
        time.sleep(0.3)


def flood_requests(peer, c, i, hello):
    """A TLS 1.2 ServerHello, then CertificateRequest messages as fast as the
    client takes them: its reads never wait, so only the whole-handshake
    deadline can end the handshake."""
    c.sendall(server_hello12())
    request = b"\x0d\x00\x00\x04\x01\x01\x00\x00"
    record = b"\x16\x03\x03" + (len(request) * 512).to_bytes(2, "big") + request * 512
    end = time.time() + 60
    try:
        while time.time() < end and not peer.stopped:
            c.sendall(record)
    except OSError:
        pass


def silent(peer, c, i, hello):
    end = time.time() + 60
    while time.time() < end and not peer.stopped:
        time.sleep(0.1)


def relay(peer, c, i, hello):
    """Forwards to the upstream server.  Options: close_first (close the first
    connection after its ClientHello), marker (the 8 bytes to write over the end
    of the ServerHello random), inject (bytes to send right after the
    ServerHello record), flood (bytes to send over and over, as fast as the
    client takes them, once the handshake is over: from the client's request on,
    whose answer and everything the server sends after it are dropped)."""
    o = peer.options
    if o.get("close_first") and i == 0:
        return
    up = socket.create_connection(("127.0.0.1", peer.upstream), timeout=60)
    lock, flooding = threading.Lock(), threading.Event()

    def to_client(data):
        with lock:
            c.sendall(data)

    def flood():
        end = time.time() + 60
        try:
            while time.time() < end and not peer.stopped:
                to_client(o["flood"] * 64)
        except OSError:
            pass

    def forward_records():
        # the request is the first application-data record after the client's
        # ChangeCipherSpec (TLS 1.2), else the one after its Finished (TLS 1.3)
        ccs, data = False, 0
        while True:
            r = read_record(c)
            if r is None:
                return
            ccs = ccs or r[0] == 20
            data += r[0] == 23
            request = not flooding.is_set() and r[0] == 23 and data == (1 if ccs else 2)
            if request:
                flooding.set()  # the server's answer is never forwarded
            up.sendall(r)
            if request:
                # the first bytes go out before the relay may close on the server's close
                to_client(o["flood"] * 64)
                threading.Thread(target=flood, daemon=True).start()

    try:
        up.sendall(hello)

        def forward():
            try:
                if o.get("flood"):
                    forward_records()
                while True:
                    d = c.recv(65536)
                    if not d:
                        break
                    up.sendall(d)
            except OSError:
                pass
            try:
                up.shutdown(socket.SHUT_WR)
            except OSError:
                pass
        threading.Thread(target=forward, daemon=True).start()
        first = True
        while True:
            r = read_record(up)
            if r is None:
                break
            if first and r[0] == 22 and r[5] == 2:
                first = False
                if o.get("marker"):
                    r = r[:5 + 6 + 24] + o["marker"] + r[5 + 6 + 32:]
                to_client(r)
                if o.get("inject"):
                    to_client(o["inject"])
                continue
            if not flooding.is_set():
                to_client(r)
    finally:
        up.close()


def alerts_received(log, want):
    """How many unexpected_message alerts the server that writes `log` has received;
    waits a while for the count to reach `want`, as the server may write late."""
    end = time.time() + 30
    while True:
        with open(log, errors="replace") as f:
            got = sum(1 for l in f if l.startswith("<<< ") and "Alert" in l and "fatal unexpected_message" in l)
        if got >= want or time.time() > end:
            return got
        time.sleep(0.2)


def run_client(tovik, work, target, case_args, env, timeout):
    runner, suffix = tp.runner_for(target)
    exe = os.path.join(work, "limits-" + target + suffix)
    if not os.path.exists(exe):
        err = tp.build(tovik, os.path.join(HERE, "限制客户端.tk"), target, exe)
        if err is not None:
            return None, "compile failed\n" + err, 0.0
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    r = subprocess.run(runner + [exe, os.path.join(CERTS, "测试CA.pem")] + case_args, capture_output=True,
                       text=True, env=env, timeout=timeout)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return tp.output_lines(r.stdout), r.stderr if r.returncode != 0 else "", cpu


def main():
    args = tp.parse_args()
    failed = 0
    with tp.Work("tovik-tls-limits-") as work:
        def openssl(options):
            return work.openssl(RSA + options)

        def peer(handler, upstream=None, **options):
            return work.add(Peer(handler, upstream, **options))

        s13, s12, both = openssl(["-tls1_3"]), openssl(["-tls1_2"]), openssl([])
        # servers that log the protocol messages they receive, alerts among them
        logs = {v: os.path.join(work.dir, "messages%s.txt" % v) for v in ("13", "12")}
        logged = {v: work.openssl(RSA + ["-tls1_" + v[1], "-msg", "-msgfile", logs[v]], web=False) for v in logs}
        retry13 = peer(relay, both, close_first=True)
        retry12 = peer(relay, s12, close_first=True)
        # name, peer, entry, expected text after "name: "
        tables = {
            "limits": [
                ("ccs-before-hello", peer(repeat(CCS, 0.05)), "13", "TLS:服务器问候之前收到 ChangeCipherSpec"),
                ("two-ccs-after-hello", peer(relay, s13, inject=CCS + CCS), "13", "TLS:收到多余的 ChangeCipherSpec"),
                ("one-ccs-after-hello", peer(relay, s13), "13", OK13),
                ("empty-records-12-64", peer(relay, s12, inject=EMPTY * 64), "13", OK12),
                ("empty-records-12-65", peer(relay, s12, inject=EMPTY * 65), "13", "TLS1.2:连续收到过多空记录"),
                ("empty-before-hello", peer(repeat(EMPTY, 0.05)), "13", "TLS:ServerHello 记录过短"),
                ("warning-alerts", peer(repeat(WARNING, 0.05)), "13", "TLS:服务器告警 user_canceled(90,警告)"),
            ],
            # run with TOVIK_TLS_TIMEOUT=3 (the others with the clients' long default, so that a
            # handshake under qemu on a loaded machine does not pass its deadline)
            "time-outs": [
                ("trickled-hello", peer(trickle_hello), "13", "TLS:读超时(3s)"),
                ("trickled-records", peer(trickle_records), "13", "TLS:读超时(3s)"),
                ("flooded-requests", peer(flood_requests), "13", "TLS:读超时(3s)"),
            ],
            "application": [
                ("ccs-13", peer(relay, logged["13"], flood=CCS), "13", UNEXPECTED_CCS),
                ("ccs-12", peer(relay, logged["12"], flood=CCS), "13", UNEXPECTED_CCS),
                ("warnings-13", peer(relay, s13, flood=WARNING), "13", "TLS:服务器告警 user_canceled(90,警告)"),
                # TLS 1.2 protects every record after the handshake: plain ones do not open
                ("empty-data-12", peer(relay, s12, flood=EMPTY_DATA), "13", "TLS:AEAD 密文过短"),
                ("warnings-12", peer(relay, s12, flood=WARNING), "13", "TLS:AEAD 密文过短"),
            ],
            "downgrade": [
                ("retry-13-server", retry13, "网页", "TLS:服务器告警 inappropriate_fallback(86,致命)"
                 "(服务器支持更高的 TLS 版本,拒绝了 TLS 1.2 回退重试:第一次握手可能受到干扰)"),
                ("retry-12-server", retry12, "网页", "状态 200 | " + BODY),
                ("retry-marker", peer(relay, s12, close_first=True, marker=MARKER12), "网页", MARKER_TEXT),
                ("marker12-direct", peer(relay, s12, marker=MARKER12), "13", MARKER_TEXT),
                ("marker11-direct", peer(relay, s12, marker=MARKER11), "13", MARKER_TEXT),
                ("explicit-12-entry", both, "12", OK12),
            ],
        }
        env = tp.client_env(TOVIK_CA_FILE=os.path.join(CERTS, "测试CA.pem"))
        quiet = peer(silent)
        runs = [0]  # runs of the application table so far: one alert to each logging server per run
        for target in args.targets.split(","):
            for table, cases in tables.items():
                for p in work.peers:
                    p.hellos = []
                case_args = [tp.case_arg(n, p if isinstance(p, int) else p.port, "localhost", e) for n, p, e, _ in cases]
                started = time.time()
                table_env = dict(env, TOVIK_TLS_TIMEOUT="3") if table == "time-outs" else env
                lines, err, _ = run_client(args.tovik, work.dir, target, case_args, table_env, 600)
                if lines is None:
                    print("FAIL [%s] %s" % (target, err))
                    failed += 1
                    break
                failed += tp.compare(target, lines, [(name, want) for name, _, _, want in cases])
                if err or len(lines) != len(cases):
                    print("FAIL [%s] %d lines\n%s" % (target, len(lines), err))
                    failed += 1
                if table == "application":
                    runs[0] += 1
                    for v, log in logs.items():
                        got = alerts_received(log, runs[0])
                        verdict = "ok  " if got == runs[0] else "FAIL"
                        failed += got != runs[0]
                        print("%s [%s] the TLS 1.%s server got %d unexpected_message alerts, want %d"
                              % (verdict, target, v[1], got, runs[0]))
                if table == "downgrade":
                    # TLS_FALLBACK_SCSV in the retry's ClientHello only
                    for p in (retry13, retry12):
                        got = [offers_scsv(h) for h in p.hellos]
                        if got == [False, True]:
                            print("ok   [%s] fallback SCSV only in the retry" % target)
                        else:
                            print("FAIL [%s] fallback SCSV by connection: %s, want [False, True]" % (target, got))
                            failed += 1
                print("     [%s] %s: %.1f s" % (target, table, time.time() - started))
            # waiting on a silent server: the CPU time of the longer wait, less that of the shorter one
            cpu = {}
            for wait in (WAIT_SHORT, WAIT_LONG):
                lines, err, cpu[wait] = run_client(args.tovik, work.dir, target,
                                                   [tp.case_arg("silent", quiet.port, "localhost", "13")],
                                                   dict(env, TOVIK_TLS_TIMEOUT=str(wait)), 600)
                want = "silent: TLS:读超时(%ds)" % wait
                if lines != [want]:
                    print("FAIL [%s] %s\n     want: %s\n%s" % (target, lines, want, err))
                    failed += 1
            spent = cpu[WAIT_LONG] - cpu[WAIT_SHORT]
            verdict = "ok  " if spent < WAIT_CPU_BOUND else "FAIL"
            if spent >= WAIT_CPU_BOUND:
                failed += 1
            print("%s [%s] waiting %d s on a silent server used %.2f CPU seconds (bound %.1f)"
                  % (verdict, target, WAIT_LONG - WAIT_SHORT, spent, WAIT_CPU_BOUND))
    tp.finish("tls limits", failed)


if __name__ == "__main__":
    main()
