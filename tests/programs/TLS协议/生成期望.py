#!/usr/bin/python3
"""Writes the expected outputs of the TLS protocol cases that a reference computes.

客户端问候.out: the ClientHello bodies, built here from the RFC 8446 / RFC 5246
structures with Python's struct module.
Run from this directory: /usr/bin/python3 生成期望.py
"""
import struct


def u16(v):
    return struct.pack(">H", v & 0xFFFF)


def ext(t, data):
    return u16(t) + u16(len(data)) + data


def client_hello(host, rnd, sid, k29, k23, only12=False):
    h = host.encode()
    exts = ext(0, u16(len(h) + 3) + b"\x00" + u16(len(h)) + h)
    exts += ext(10, u16(8) + b"".join(u16(g) for g in (29, 23, 24, 25)))
    exts += ext(11, b"\x01\x00")
    schemes = (0x0804, 0x0805, 0x0806, 0x0401, 0x0501, 0x0601, 0x0403, 0x0503, 0x0603, 0x0201, 0x0203)
    exts += ext(13, u16(2 * len(schemes)) + b"".join(u16(s) for s in schemes))
    if not only12:
        exts += ext(16, u16(9) + b"\x08http/1.1")
        exts += ext(43, b"\x04\x03\x04\x03\x03")
    exts += ext(23, b"") + ext(35, b"") + ext(22, b"")
    if not only12:
        shares = u16(29) + u16(len(k29)) + k29 + u16(23) + u16(len(k23)) + k23
        exts += ext(51, u16(len(shares)) + shares)
    suites = (0xC02F, 0xC02B, 0xCCA8, 0xCCA9, 0x00FF) if only12 else (0x1301, 0x1303, 0xC02F, 0xC02B, 0xCCA8, 0xCCA9, 0x00FF)
    body = b"\x03\x03" + rnd + b"\x20" + sid + u16(2 * len(suites)) + b"".join(u16(s) for s in suites)
    return body + b"\x01\x00" + u16(len(exts)) + exts


def fill(start, n):
    return bytes((start + i) & 255 for i in range(n))


def client_hello_out():
    rnd, sid, k29, k23 = fill(0, 32), fill(32, 32), fill(100, 32), b"\x04" + fill(150, 64)
    out = []
    for host in ["", "example.com", "例子.中国"]:
        full = client_hello(host, rnd, sid, k29, k23)
        only = client_hello(host, rnd, sid, k29, k23, True)
        h = len(host.encode())
        out.append("主机 [%s] %d %d %d" % (host, h, len(full) - h, len(only) - h))
        out.append(full.hex())
        out.append(only.hex())
    out.append("公钥无关 真")
    out.append("可重复 真")
    short = client_hello("", rnd, sid, fill(0, 3), fill(0, 5))
    out.append("短公钥 %d [%s]" % (len(short), ", ".join(str(b) for b in short[-20:])))
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    with open("客户端问候.out", "w") as f:
        f.write(client_hello_out())
