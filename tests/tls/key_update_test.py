#!/usr/bin/env python3
"""TLS 1.3 KeyUpdate, slow lines and what a server may send between its data,
against `openssl s_server` and a scripted TLS 1.3 server on 127.0.0.1.

更新客户端.tk, built for each target and run natively, under wine64 and under
qemu-aarch64-static, goes through these cases in turn:

- dialogue: an interactive `s_server -tls1_3 -msg -num_tickets 40` gets
  `K k K`, `k` and `K K` on its stdin between lines of data in both
  directions; the client reads every line the server sends after an update
  (the first after 40 tickets and three updates), the server receives every
  line the client sends after it, and the server's message log shows exactly
  one KeyUpdate (update_not_requested) from the client after each round of
  requests.  The rounds go at the pace of this test, which a loaded machine
  slows down: the dialogue runs on its own, with a read time-out of 60 s;
- slow: a relay in front of `s_server -WWW` forwards the server's bytes at
  about 2 KB/s once the request has gone by; `网页请求` of a 32 KiB file in
  full-size records succeeds with TOVIK_TLS_TIMEOUT=3 although it takes far
  longer than that;
- silent: the same relay stops forwarding in the middle of the body: the
  client fails with the read time-out about 3 s after the last byte;
- tickets: `网页请求` and `接收全部` from a server that sends 40 session
  tickets get the answer; from one that sends 200 they end with the limit on
  post-handshake messages;
- empty records: tls13_peer.py (run with /usr/bin/python3, which has
  python3-cryptography) serves wss://, SMTP over implicit TLS and https://
  and sends 1 or 32 empty application-data records, or 40 tickets, after
  each of its messages: the WebSocket and SMTP sessions and `网页请求` go
  through; with empty records without end the WebSocket and SMTP sessions
  fail with the limit on empty records.

Every server and relay is stopped on every way out.
"""
import hashlib
import os
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tls_peers as tp  # noqa: E402
from tls_peers import BODY, CERTS, HERE, OK, RSA, read_record  # noqa: E402

TIMEOUT = 3
BIG = "".join("%07d\n" % i for i in range(4096)).encode()  # 32 KiB
RATE_CHUNK, RATE_PAUSE = 200, 0.1  # 2 KB/s
SILENT_AFTER = 6000  # bytes of the answer before the relay goes quiet
# the gap between the relay's last byte and the client's close, in seconds
GAP_MIN, GAP_MAX = TIMEOUT - 0.5, TIMEOUT + 7
# per round: the s_server commands, then the line it sends
ROUNDS = [(["K", "k", "K"], "s1"), (["k"], "s2"), (["K", "K"], "s3")]
# the KeyUpdates in the server's log: direction and request_update value
WANT_UPDATES = [">>> 01", ">>> 00", ">>> 01", "<<< 00", ">>> 00", ">>> 01", ">>> 01", "<<< 00"]
# the session tickets the dialogue's server sends after the handshake
DIALOGUE_TICKETS = "40"
TOO_MANY_EMPTY = "TLS:连续收到过多空记录"
TOO_MANY_MESSAGES = "TLS:连续收到过多握手后消息"
WEB_OK = "状态 200 长度 %d %s" % (len(BODY), hashlib.sha256(BODY.encode()).hexdigest())
WSS_OK = "回声 密语 | 第二条"
SMTP_OK = "发送 真 | 250 mails 1, last line 末行"
# the scripted peer's cases: name, the peer's case (protocol, empty records and tickets after
# each message), the client's entry and what it prints
SCRIPTED = [
    ("wss-1", "ws,1,0", "wss", WSS_OK),
    ("wss-32", "ws,32,0", "wss", WSS_OK),
    ("wss-tickets", "ws,0,40", "wss", WSS_OK),
    ("wss-endless", "ws,endless,0", "wss", TOO_MANY_EMPTY),
    ("smtp-1", "smtp,1,0", "smtp", SMTP_OK),
    ("smtp-32", "smtp,32,0", "smtp", SMTP_OK),
    ("smtp-tickets", "smtp,0,40", "smtp", SMTP_OK),
    ("smtp-endless", "smtp,endless,0", "smtp", TOO_MANY_EMPTY),
    ("https-32", "https,32,0", "网页", WEB_OK),
]


class SlowRelay(tp.Connections):
    """Forwards to the upstream port.  The server's bytes go at full speed
    until the client's request (its second application-data record: the
    first is its Finished) has gone by, then RATE_CHUNK bytes every
    RATE_PAUSE seconds; with silent_after, only that many of them, and then
    nothing while the client stays.  gaps holds, per silent connection, the
    seconds from the last byte forwarded to the client's close."""

    def __init__(self, upstream, silent_after=None):
        self.upstream, self.silent_after = upstream, silent_after
        self.gaps = []
        super().__init__()

    def serve(self, c):
        up = socket.create_connection(("127.0.0.1", self.upstream), timeout=60)
        asked = threading.Event()

        def to_server():
            data = 0
            try:
                while True:
                    r = read_record(c)
                    if r is None:
                        break
                    data += r[0] == 23
                    # marked before it goes on: the answer may come back before this thread runs again
                    if data == 2:
                        asked.set()
                    up.sendall(r)
            except OSError:
                pass
            asked.set()
            try:
                up.shutdown(socket.SHUT_WR)
            except OSError:
                pass
        threading.Thread(target=to_server, daemon=True).start()
        try:
            c.settimeout(60)
            up.settimeout(60)
            sent = 0
            while not self.stopped:
                d = up.recv(65536)
                if not d:
                    break
                if not asked.is_set():
                    c.sendall(d)
                    continue
                for i in range(0, len(d), RATE_CHUNK):
                    piece = d[i:i + RATE_CHUNK]
                    if self.silent_after is not None:
                        piece = piece[:self.silent_after - sent]
                    c.sendall(piece)
                    sent += len(piece)
                    if self.silent_after is not None and sent >= self.silent_after:
                        last = time.time()
                        while c.recv(65536):
                            pass
                        self.gaps.append(time.time() - last)
                        return
                    time.sleep(RATE_PAUSE)
        except OSError:
            pass
        finally:
            up.close()
            c.close()


class Dialogue:
    """An interactive `s_server -tls1_3` whose stdout (the lines clients
    send) and message log are watched; drive() plays ROUNDS once the
    client's first line has arrived, each round's line only after the
    server has logged the KeyUpdates it was told to send."""

    def __init__(self, work, target):
        self.port = tp.free_port()
        self.log = os.path.join(work.dir, "dialogue-%s.txt" % target)
        cmd = tp.in_dir(["openssl", "s_server", "-accept", "127.0.0.1:%d" % self.port, "-tls1_3",
                         "-num_tickets", DIALOGUE_TICKETS, "-msg", "-msgfile", self.log] + RSA, CERTS)
        self.p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, cwd=work.dir)
        work.servers.append(self.p)
        self.lines, self.problems = [], []
        threading.Thread(target=self.read, daemon=True).start()
        # no probe connection: this server's first client must be the one under test
        if not self.wait(lambda: "ACCEPT" in self.lines or self.p.poll() is not None, 10) or "ACCEPT" not in self.lines:
            raise RuntimeError("openssl s_server did not start: %s" % "\n".join(self.lines))

    def read(self):
        for l in self.p.stdout:
            self.lines.append(l.decode(errors="replace").rstrip("\r\n"))

    def updates(self):
        """The KeyUpdates logged so far, as "<<< 00" (received, not requested) and the like."""
        try:
            with open(self.log, errors="replace") as f:
                log = f.read().split("\n")
        except OSError:
            return []
        return [l[:3] + " " + log[i + 1].split()[-1] for i, l in enumerate(log[:-1])
                if l.endswith("KeyUpdate") and l[:3] in ("<<<", ">>>")]

    @staticmethod
    def wait(cond, seconds):
        end = time.time() + seconds
        while not cond():
            if time.time() > end:
                return False
            time.sleep(0.05)
        return True

    def send(self, line):
        self.p.stdin.write((line + "\n").encode())
        self.p.stdin.flush()

    def drive(self):
        if not self.wait(lambda: "c1" in self.lines, 300):
            self.problems.append("the client's first line never arrived")
            return
        for i, (commands, line) in enumerate(ROUNDS):
            for cmd in commands:
                before = len([u for u in self.updates() if u.startswith(">>>")])
                self.send(cmd)
                if not self.wait(lambda: len([u for u in self.updates() if u.startswith(">>>")]) > before, 30):
                    self.problems.append("s_server did not log the KeyUpdate it was told to send (%s)" % cmd)
                    return
            self.send(line)
            answer = "c%d" % (i + 2)
            if not self.wait(lambda: answer in self.lines, 60):
                self.problems.append("s_server never got the client's %s after %s" % (answer, "/".join(commands)))
                return

    def around(self):
        """The context the client runs in: the rounds are played meanwhile."""
        d = self

        class Ctx:
            def __enter__(self):
                self.t = threading.Thread(target=d.drive, daemon=True)
                self.t.start()

            def __exit__(self, *exc):
                self.t.join(60)
        return Ctx()


def scripted_peer(work):
    """Starts tls13_peer.py with the cases of SCRIPTED; returns their ports by name."""
    log = os.path.join(work.dir, "tls13_peer.txt")
    with open(log, "w") as err:
        p = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "tls13_peer.py")] +
                             [case for _, case, _, _ in SCRIPTED],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err, text=True)
    work.servers.append(p)
    ports = p.stdout.readline().split()
    if len(ports) != len(SCRIPTED):
        with open(log) as f:
            raise RuntimeError("tls13_peer.py did not start: %s" % f.read())
    return {name: int(port) for (name, _, _, _), port in zip(SCRIPTED, ports)}


def main():
    args = tp.parse_args()
    failed = 0
    with tp.Work("tovik-tls-update-") as work:
        with open(os.path.join(work.dir, "big.txt"), "wb") as f:
            f.write(BIG)
        web = work.openssl(RSA + ["-tls1_3"])
        tickets40 = work.openssl(RSA + ["-tls1_3", "-num_tickets", "40"])
        tickets200 = work.openssl(RSA + ["-tls1_3", "-num_tickets", "200"])
        scripted = scripted_peer(work)
        slow = work.add(SlowRelay(web))
        silent = work.add(SlowRelay(web, SILENT_AFTER))
        big = "状态 200 长度 %d %s" % (len(BIG), hashlib.sha256(BIG).hexdigest())
        env = tp.client_env(TOVIK_TLS_TIMEOUT=str(TIMEOUT), TOVIK_CA_FILE=os.path.join(CERTS, "测试CA.pem"))
        ca = [os.path.join(CERTS, "测试CA.pem")]
        for target in args.targets.split(","):
            # The dialogue runs at the pace of this test's driver, which a loaded machine slows
            # down: it reads with a long time-out, in a run of its own.
            dialogue = Dialogue(work, target)
            f, built = tp.run_cases(args.tovik, os.path.join(HERE, "更新客户端.tk"), work.dir, target,
                                    ca + ["dialogue,%d,对话,%d" % (dialogue.port, len(ROUNDS))],
                                    [("dialogue", "收 " + line) for _, line in ROUNDS],
                                    dict(env, TOVIK_TLS_TIMEOUT="60"), 600, dialogue.around)
            failed += f
            if not built:
                continue
            for p in dialogue.problems:
                print("FAIL [%s] %s" % (target, p))
                failed += 1
            # the server got the client's lines after each update, and one answer per round of requests
            got = [l for l in dialogue.lines if l in ("c1", "c2", "c3", "c4")]
            verdict = "ok  " if got == ["c1", "c2", "c3", "c4"] else "FAIL"
            failed += verdict == "FAIL"
            print("%s [%s] s_server received %s" % (verdict, target, got))
            updates = dialogue.updates()
            verdict = "ok  " if updates == WANT_UPDATES else "FAIL"
            failed += verdict == "FAIL"
            print("%s [%s] KeyUpdates logged by s_server: %s%s"
                  % (verdict, target, updates, "" if verdict == "ok  " else ", want %s" % WANT_UPDATES))
            cases = [
                ("slow", slow.port, "网页", "big.txt"),
                ("silent", silent.port, "网页", "big.txt"),
                ("tickets-40", tickets40, "网页", "hello.txt"),
                ("tickets-40-all", tickets40, "全部", "hello.txt"),
                ("tickets-200", tickets200, "网页", "hello.txt"),
                ("tickets-200-all", tickets200, "全部", "hello.txt"),
            ] + [(name, scripted[name], entry, "-") for name, _, entry, _ in SCRIPTED]
            expected = [
                ("slow", big),
                ("silent", "TLS:读超时(%ds)" % TIMEOUT),
                ("tickets-40", WEB_OK),
                ("tickets-40-all", OK),
                ("tickets-200", TOO_MANY_MESSAGES),
                ("tickets-200-all", TOO_MANY_MESSAGES),
            ] + [(name, want) for name, _, _, want in SCRIPTED]
            silent.gaps = []
            f, _ = tp.run_cases(args.tovik, os.path.join(HERE, "更新客户端.tk"), work.dir, target,
                                ca + ["%s,%d,%s,%s" % c for c in cases], expected, env, 600)
            failed += f
            gaps = silent.gaps
            verdict = "ok  " if len(gaps) == 1 and GAP_MIN <= gaps[0] <= GAP_MAX else "FAIL"
            failed += verdict == "FAIL"
            print("%s [%s] the silent relay's last byte to the client's close: %s s (want %.1f to %.1f)"
                  % (verdict, target, ", ".join("%.1f" % g for g in gaps) or "none", GAP_MIN, GAP_MAX))
    tp.finish("tls key update", failed)


if __name__ == "__main__":
    main()
