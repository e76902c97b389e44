#!/usr/bin/python3
"""A small scripted TLS 1.3 server on 127.0.0.1 that sends what OpenSSL and
Python's ssl never send: empty application-data records, and session tickets
in any number, after each of its messages.

    /usr/bin/python3 tls13_peer.py CASE...

Each CASE is "PROTOCOL,EMPTY,TICKETS": PROTOCOL is ws (a WebSocket echo
server behind its upgrade, as for wss://), smtp (an SMTP server over
implicit TLS) or https (one answer with Content-Length to a request, as for
https://: its head and its body are two messages).  Every message goes out
in two records, so the client has to join them; after each one the server
sends TICKETS NewSessionTickets and then EMPTY empty application-data
records, or empty records without end when EMPTY is "endless", so that they
come while the client waits for the next message.  One listener per case on
a free port; the ports are printed on one line, in the order of the cases.
The server runs until its standard input closes.

Only what the client under test needs is there: TLS_AES_128_GCM_SHA256 on
X25519, the P-256 localhost certificate of 证书/ and its CertificateVerify,
no HelloRetryRequest, no resumption.  Needs python3-cryptography.
"""
import base64
import hashlib
import hmac
import os
import struct
import sys
import time

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.asymmetric.x25519 import X25519PrivateKey, X25519PublicKey
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tls_peers as tp  # noqa: E402
from tls_peers import CERTS  # noqa: E402

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
ENDLESS_FOR = 60  # seconds an endless stream of empty records lasts at most


def u16(v):
    return struct.pack(">H", v)


def u24(v):
    return struct.pack(">I", v)[1:]


def handshake(kind, body):
    return bytes([kind]) + u24(len(body)) + body


def hkdf_extract(salt, ikm):
    return hmac.new(salt, ikm, hashlib.sha256).digest()


def expand_label(secret, label, context, length):
    label = b"tls13 " + label
    info = u16(length) + bytes([len(label)]) + label + bytes([len(context)]) + context
    out, block, i = b"", b"", 1
    while len(out) < length:
        block = hmac.new(secret, block + info + bytes([i]), hashlib.sha256).digest()
        out += block
        i += 1
    return out[:length]


def derive(secret, label, transcript):
    return expand_label(secret, label, hashlib.sha256(transcript).digest(), 32)


def finished(secret, transcript):
    return hmac.new(expand_label(secret, b"finished", b"", 32), hashlib.sha256(transcript).digest(),
                    hashlib.sha256).digest()


class Keys:
    """One direction's record protection: AES-128-GCM key, IV and sequence number."""

    def __init__(self, secret):
        self.aead = AESGCM(expand_label(secret, b"key", b"", 16))
        self.iv = expand_label(secret, b"iv", b"", 12)
        self.seq = 0

    def nonce(self):
        n = bytes(a ^ b for a, b in zip(self.iv, bytes(4) + struct.pack(">Q", self.seq)))
        self.seq += 1
        return n


class Closed(Exception):
    pass


class Session:
    """The server side of one connection: the handshake, then records."""

    def __init__(self, sock, key, cert):
        self.sock, self.key, self.cert = sock, key, cert
        self.send_keys = self.recv_keys = None

    def read(self, n):
        data = b""
        while len(data) < n:
            d = self.sock.recv(n - len(data))
            if not d:
                raise Closed()
            data += d
        return data

    def record(self):
        head = self.read(5)
        return head[0], self.read(int.from_bytes(head[3:5], "big"))

    def send_plain(self, kind, payload):
        self.sock.sendall(bytes([kind, 3, 3]) + u16(len(payload)) + payload)

    def seal(self, inner, data):
        head = b"\x17\x03\x03" + u16(len(data) + 17)
        self.sock.sendall(head + self.send_keys.aead.encrypt(self.send_keys.nonce(), data + bytes([inner]), head))

    def open(self):
        """The next protected record as (inner type, content); ChangeCipherSpec is skipped."""
        while True:
            kind, payload = self.record()
            if kind != 20:
                break
        if kind != 23:
            raise Closed()
        head = bytes([kind, 3, 3]) + u16(len(payload))
        plain = self.recv_keys.aead.decrypt(self.recv_keys.nonce(), payload, head).rstrip(b"\x00")
        return plain[-1], plain[:-1]

    def accept(self):
        kind, hello = self.record()
        if kind != 22 or hello[0] != 1:
            raise Closed()
        session_id, _, extensions = tp.client_hello(hello)
        shares, p, client_key = extensions.get(51, b""), 2, None
        while p < len(shares):
            group, n = int.from_bytes(shares[p:p + 2], "big"), int.from_bytes(shares[p + 2:p + 4], "big")
            if group == 29:
                client_key = shares[p + 4:p + 4 + n]
            p += 4 + n
        if client_key is None:
            raise Closed()
        mine = X25519PrivateKey.generate()
        shared = mine.exchange(X25519PublicKey.from_public_bytes(client_key))
        public = mine.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
        extensions = u16(43) + u16(2) + b"\x03\x04" + u16(51) + u16(36) + u16(29) + u16(32) + public
        server_hello = handshake(2, b"\x03\x03" + os.urandom(32) + bytes([len(session_id)]) + session_id +
                                 b"\x13\x01\x00" + u16(len(extensions)) + extensions)
        self.send_plain(22, server_hello)
        transcript = hello + server_hello
        early = hkdf_extract(bytes(32), bytes(32))
        secret = hkdf_extract(derive(early, b"derived", b""), shared)
        client_hs, server_hs = derive(secret, b"c hs traffic", transcript), derive(secret, b"s hs traffic", transcript)
        self.send_keys, self.recv_keys = Keys(server_hs), Keys(client_hs)
        entry = u24(len(self.cert)) + self.cert + u16(0)
        flight = handshake(8, u16(0)) + handshake(11, b"\x00" + u24(len(entry)) + entry)
        signed = b" " * 64 + b"TLS 1.3, server CertificateVerify\x00" + hashlib.sha256(transcript + flight).digest()
        signature = self.key.sign(signed, ec.ECDSA(hashes.SHA256()))
        flight += handshake(15, b"\x04\x03" + u16(len(signature)) + signature)
        flight += handshake(20, finished(server_hs, transcript + flight))
        self.seal(22, flight)
        transcript += flight
        inner, message = self.open()
        if inner != 22 or message != handshake(20, finished(client_hs, transcript)):
            raise Closed()
        master = hkdf_extract(derive(secret, b"derived", b""), bytes(32))
        self.send_keys = Keys(derive(master, b"s ap traffic", transcript))
        self.recv_keys = Keys(derive(master, b"c ap traffic", transcript))

    def receive(self):
        """The next application data; an alert (close_notify) ends the connection."""
        while True:
            inner, content = self.open()
            if inner == 23:
                return content
            if inner == 21:
                raise Closed()


class Peer(tp.Connections):
    """One listener: every connection is served by protocol(peer, session) on a thread."""

    def __init__(self, protocol, empty, tickets, key, cert):
        self.protocol, self.empty, self.tickets, self.key, self.cert = protocol, empty, tickets, key, cert
        super().__init__()

    def serve(self, c):
        try:
            c.settimeout(60)
            s = Session(c, self.key, self.cert)
            s.accept()
            self.protocol(self, s)
        except (Closed, OSError):
            pass
        finally:
            c.close()

    def send(self, s, data):
        """Data in two records, then tickets and empty records."""
        half = len(data) // 2
        s.seal(23, data[:half])
        s.seal(23, data[half:])
        for i in range(self.tickets):
            s.seal(22, handshake(4, struct.pack(">II", 7200, i) + b"\x01" + bytes([i & 255]) + u16(32) +
                                 bytes(32) + u16(0)))
        if self.empty == "endless":
            end = time.time() + ENDLESS_FOR
            while time.time() < end:
                s.seal(23, b"")
            raise Closed()
        for _ in range(self.empty):
            s.seal(23, b"")


def websocket(peer, s):
    """The upgrade, then every text or binary frame echoed; a close frame is answered."""
    buf = b""
    while b"\r\n\r\n" not in buf:
        buf += s.receive()
    head, buf = buf.split(b"\r\n\r\n", 1)
    key = [l.split(b":", 1)[1].strip() for l in head.split(b"\r\n") if l.lower().startswith(b"sec-websocket-key:")][0]
    accept = base64.b64encode(hashlib.sha1(key + GUID).digest())
    peer.send(s, b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 b"Sec-WebSocket-Accept: " + accept + b"\r\n\r\n")
    while True:
        while len(buf) < 2 or len(buf) < frame_length(buf):
            buf += s.receive()
        n = frame_length(buf)
        frame, buf = buf[:n], buf[n:]
        opcode, payload = frame[0] & 15, unmask(frame)
        peer.send(s, bytes([0x80 | opcode]) + length_field(len(payload)) + payload)
        if opcode == 8:
            return


def frame_length(buf):
    """The whole length of the client frame that starts buf (masked), once its header is there."""
    n, p = buf[1] & 127, 2
    if n == 126:
        if len(buf) < 4:
            return 4
        n, p = int.from_bytes(buf[2:4], "big"), 4
    elif n == 127:
        if len(buf) < 10:
            return 10
        n, p = int.from_bytes(buf[2:10], "big"), 10
    return p + 4 + n


def unmask(frame):
    p = {126: 4, 127: 10}.get(frame[1] & 127, 2)
    mask = frame[p:p + 4]
    return bytes(b ^ mask[i & 3] for i, b in enumerate(frame[p + 4:]))


def length_field(n):
    if n < 126:
        return bytes([n])
    if n < 65536:
        return b"\x7e" + u16(n)
    return b"\x7f" + struct.pack(">Q", n)


def smtp(peer, s):
    """Greeting, EHLO, MAIL, RCPT, DATA, NOOP (answered with what DATA brought) and QUIT."""
    buf = b""

    def line(end=b"\r\n"):
        nonlocal buf
        while end not in buf:
            buf += s.receive()
        text, buf = buf.split(end, 1)
        return text

    peer.send(s, b"220 localhost ESMTP\r\n")
    mails = []
    while True:
        command = line().upper()
        if command.startswith(b"EHLO"):
            peer.send(s, b"250-localhost\r\n250 8BITMIME\r\n")
        elif command.startswith(b"DATA"):
            peer.send(s, b"354 go ahead\r\n")
            mails.append(line(b"\r\n.\r\n"))
            peer.send(s, b"250 queued\r\n")
        elif command.startswith(b"NOOP"):
            last = mails[-1].split(b"\r\n")[-1] if mails else b"-"
            peer.send(s, b"250 mails %d, last line " % len(mails) + last + b"\r\n")
        elif command.startswith(b"QUIT"):
            peer.send(s, b"221 bye\r\n")
            s.seal(21, b"\x01\x00")
            return
        else:
            peer.send(s, b"250 ok\r\n")


def https(peer, s):
    """One request, answered with 200 and a body saying "hello over tls"."""
    buf = b""
    while b"\r\n\r\n" not in buf:
        buf += s.receive()
    body = b"hello over tls"
    peer.send(s, b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body))
    peer.send(s, body)
    s.seal(21, b"\x01\x00")


def main():
    with open(os.path.join(CERTS, "服务EC.key"), "rb") as f:
        key = serialization.load_pem_private_key(f.read(), None)
    with open(os.path.join(CERTS, "服务EC.pem"), "rb") as f:
        pem = f.read().decode()
    cert = base64.b64decode("".join(pem.split("-----")[2].split()))
    protocols = {"ws": websocket, "smtp": smtp, "https": https}
    peers = []
    for case in sys.argv[1:]:
        protocol, empty, tickets = case.split(",")
        peers.append(Peer(protocols[protocol], empty if empty == "endless" else int(empty), int(tickets), key, cert))
    print(" ".join(str(p.port) for p in peers), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
