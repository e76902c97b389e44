"""What the TLS tests share: the three targets, `openssl s_server` on a free
127.0.0.1 port, small python3 listeners, a work directory that stops every
server it started on every way out, and running a tovik client per target
with its output lines compared against the expected ones."""
import argparse
import contextlib
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import run_corpus  # noqa: E402  (the corpus runner's wine set-up)
from run_corpus import free_port  # noqa: E402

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


def parse_args():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--targets", default=",".join(TARGETS))
    args = ap.parse_args()
    if shutil.which("openssl") is None:
        sys.exit("openssl is missing: install the Debian package openssl (scripts/test.sh does)")
    return args


def finish(label, failed):
    print("%s: %d failed" % (label, failed))
    sys.exit(1 if failed else 0)


def in_dir(options, d, suffixes=(".pem", ".key", ".der")):
    """The options with every file name taken from the directory d."""
    return [os.path.join(d, a) if a.endswith(suffixes) else a for a in options]


def start_openssl(options, port, www, certs=CERTS, web=True):
    """`openssl s_server -WWW` on 127.0.0.1:port serving the directory www
    (with -rev instead when web is false: it then echoes what clients send),
    once it accepts connections."""
    mode = "-WWW" if web else "-rev"
    cmd = in_dir(["openssl", "s_server", "-accept", "127.0.0.1:%d" % port, mode, "-quiet"] + options, certs)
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


def client_hello(message):
    """The session id, the cipher suites and the extensions ({type: data}) of a
    ClientHello handshake message."""
    p = 4 + 2 + 32
    session_id = message[p + 1:p + 1 + message[p]]
    p += 1 + message[p]
    n = int.from_bytes(message[p:p + 2], "big")
    suites = [int.from_bytes(message[p + 2 + i:p + 4 + i], "big") for i in range(0, n, 2)]
    p += 2 + n
    p += 1 + message[p]
    end = p + 2 + int.from_bytes(message[p:p + 2], "big")
    p += 2
    extensions = {}
    while p < end:
        kind, n = int.from_bytes(message[p:p + 2], "big"), int.from_bytes(message[p + 2:p + 4], "big")
        extensions[kind] = message[p + 4:p + 4 + n]
        p += 4 + n
    return session_id, suites, extensions


def server_hello12():
    """A TLS 1.2 ServerHello record: suite 0xC02F, no extensions."""
    body = b"\x03\x03" + bytes(range(32)) + b"\x00\xc0\x2f\x00"
    msg = b"\x02" + len(body).to_bytes(3, "big") + body
    return b"\x16\x03\x03" + len(msg).to_bytes(2, "big") + msg


class Listener:
    """Listens on a free 127.0.0.1 port and hands each accepted connection to
    handle(conn) on its own thread; a subclass sets its fields before calling
    this constructor, which starts accepting."""

    def __init__(self):
        self.stopped = False
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        threading.Thread(target=self.run, daemon=True).start()

    def run(self):
        while not self.stopped:
            try:
                c, _ = self.sock.accept()
            except OSError:
                return
            self.handle(c)

    def handle(self, c):
        c.close()

    def stop(self):
        self.stopped = True
        self.sock.close()


class Connections(Listener):
    """A Listener that runs serve(conn) on a thread of its own for each
    connection and closes those still open when it stops."""

    def __init__(self):
        self.conns = []
        super().__init__()

    def handle(self, c):
        self.conns.append(c)
        threading.Thread(target=self.serve, args=(c,), daemon=True).start()

    def serve(self, c):
        c.close()

    def stop(self):
        super().stop()
        for c in self.conns:
            try:
                c.close()
            except OSError:
                pass


def read_record(c):
    """One whole TLS record (header and payload) from the socket, or None at its end."""
    head = c.recv(5, socket.MSG_WAITALL)
    if len(head) < 5:
        return None
    return head + c.recv(int.from_bytes(head[3:5], "big"), socket.MSG_WAITALL)


class EarlyClose(Listener):
    """Accepts, reads the ClientHello record and closes; in the mode "hello12"
    it first answers with a TLS 1.2 ServerHello."""

    def __init__(self, mode):
        self.mode = mode
        super().__init__()

    def handle(self, c):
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


class Work:
    """A temporary directory holding the hello.txt that the servers answer
    with, and the servers started for it: close() (also on leaving a `with`)
    stops every one of them and removes the directory."""

    def __init__(self, prefix):
        self.dir = tempfile.mkdtemp(prefix=prefix)
        self.servers, self.peers = [], []
        with open(os.path.join(self.dir, "hello.txt"), "w") as f:
            f.write(BODY)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def openssl(self, options, certs=CERTS, web=True):
        """Starts an s_server with these options; returns its port."""
        port = free_port()
        self.servers.append(start_openssl(options, port, self.dir, certs, web))
        return port

    def add(self, peer):
        self.peers.append(peer)
        return peer

    def close(self):
        for p in self.peers:
            p.stop()
        for s in self.servers:
            s.kill()
            s.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def case_arg(name, port, host, entry):
    """One case as the client programs take it on their command line."""
    return "%s,%d,%s,%s" % (name, port, host, entry)


def client_env(**extra):
    """The clients' environment.  A handshake's deadline covers the client's own work too, which
    under qemu on a loaded machine can take longer than the default 10 s for a P-521 key: cases
    that do not test the time-out get 60 s."""
    env = dict(os.environ, WINEPREFIX=os.environ.get("WINEPREFIX", run_corpus.WINE_PREFIX), WINEDEBUG="-all",
               TOVIK_TLS_TIMEOUT="60")
    env.update(extra)
    return env


def runner_for(target):
    """(the command that runs a program of this target, its file suffix)."""
    runner, suffix = TARGETS[target]
    if runner:
        runner = [run_corpus.find_runner(runner[0], target)]
    return runner, suffix


def build(tovik, source, target, exe):
    """Compiles source for target into exe; the compiler's output if that fails, else None."""
    c = subprocess.run([tovik, source, "--target", target, "-o", exe], capture_output=True, text=True)
    return None if c.returncode == 0 else c.stdout + c.stderr


def output_lines(stdout):
    return [l for l in stdout.replace("\r\n", "\n").split("\n") if l]


def compare(target, lines, expected):
    """Prints every line against its (name, want); returns the number that differ."""
    failed = 0
    for i, (name, want) in enumerate(expected):
        line = lines[i] if i < len(lines) else "(no output)"
        if line == name + ": " + want:
            print("ok   [%s] %s" % (target, line))
        else:
            print("FAIL [%s] %s\n     want: %s" % (target, line, want))
            failed += 1
    return failed


def run_cases(tovik, source, work, target, args, expected, env, timeout, around=contextlib.nullcontext):
    """Builds source for target, runs it once with args (inside the context
    around()) and compares its lines with expected, a list of (name, want).
    Returns (failures, whether the program was built)."""
    runner, suffix = runner_for(target)
    exe = os.path.join(work, "client-" + target + suffix)
    err = build(tovik, source, target, exe)
    if err is not None:
        print("FAIL compile [%s]\n%s" % (target, err))
        return 1, False
    started = time.time()
    with around():
        r = subprocess.run(runner + [exe] + args, capture_output=True, text=True, env=env, timeout=timeout)
    lines = output_lines(r.stdout)
    failed = compare(target, lines, expected)
    if r.returncode != 0 or len(lines) != len(expected):
        print("FAIL [%s] exit %d, %d lines\n%s" % (target, r.returncode, len(lines), r.stderr))
        failed += 1
    print("     [%s] %.1f s" % (target, time.time() - started))
    return failed, True
