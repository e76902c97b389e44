#!/usr/bin/python3
"""Writes the expected outputs of the TLS protocol cases that a reference computes.

客户端问候.out: the ClientHello bodies, built here from the RFC 8446 / RFC 5246
structures with Python's struct module.
密钥编排.out: the TLS 1.3 key schedule on the inputs of RFC 8448 (its secrets,
keys and IVs come out as listed there) and the TLS 1.2 PRF, computed with
hmac/hashlib and the HKDF of python3-cryptography.
记录保护.out: the protected records as AES-GCM and ChaCha20-Poly1305 of
python3-cryptography seal them under the TLS 1.3 and TLS 1.2 rules.
签名消息.数据: the input of 签名消息.tk (keys and signatures); it is written only
when missing, since RSA keys and the signatures are drawn afresh each time.
Run from this directory: /usr/bin/python3 生成期望.py
"""
import os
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




def key_schedule_out():
    import hashlib
    import hmac
    from cryptography.hazmat.primitives import hashes
    from cryptography.hazmat.primitives.kdf.hkdf import HKDFExpand

    def extract(salt, ikm):
        return hmac.new(salt, ikm, hashlib.sha256).digest()

    def label(secret, lab, ctx, n):
        if n == 0:
            return b""
        full = b"tls13 " + lab.encode()
        info = struct.pack(">H", n) + bytes([len(full)]) + full + bytes([len(ctx)]) + ctx
        return HKDFExpand(hashes.SHA256(), n, info).derive(secret)

    def prf(secret, lab, seed, n):
        s = lab.encode() + seed
        a, out = hmac.new(secret, s, hashlib.sha256).digest(), b""
        while len(out) < n:
            out += hmac.new(secret, a + s, hashlib.sha256).digest()
            a = hmac.new(secret, a, hashlib.sha256).digest()
        return out[:n]

    z, e = bytes(32), hashlib.sha256(b"").digest()
    early = extract(z, z)
    derived = label(early, "derived", e, 32)
    hs = extract(derived, bytes.fromhex("8bd4054fb55b9d63fdfbacf9f04b9f0d35e6d63f537563efd46272900f89492d"))
    s = bytes.fromhex("b67b7d690cc16c4e75e54213cb2d37b4e9c912bcded9105d42befd59d391ad38")
    c = bytes.fromhex("b3eddb126e067f35a780b3abf45e2d8f3b1a950738f52e9600746a0e27a55a21")
    fin = label(s, "finished", b"", 32)
    transcript = "转录:ClientHello ServerHello".encode()
    out = [
        "早期秘密 " + early.hex(),
        "derived " + derived.hex(),
        "握手秘密 " + hs.hex(),
        "服务器 key iv %s %s" % (label(s, "key", b"", 16).hex(), label(s, "iv", b"", 12).hex()),
        "服务器 finished " + fin.hex(),
        "客户端 key iv %s %s" % (label(c, "key", b"", 16).hex(), label(c, "iv", b"", 12).hex()),
        "主秘密 " + extract(label(hs, "derived", e, 32), z).hex(),
        "32 字节键 " + label(s, "key", b"", 32).hex(),
        "空标签 %s 长度 0 真" % label(s, "", b"", 16).hex(),
        "验证完成 " + hmac.new(fin, hashlib.sha256(transcript).digest(), hashlib.sha256).hexdigest(),
        "基点 09" + "00" * 31,
    ]
    key, seed = bytes.fromhex("9bbe436ba940f017b17652849a71db35"), bytes.fromhex("a0ba9f936cda311827a6f796ffd5198c")
    for n in (0, 12, 48, 88, 100):
        out.append("PRF %d %s" % (n, prf(key, "test label", seed, n).hex()))
    out.append("前缀相同 真")
    out.append("标签与种子相接 真")
    out.append("长密钥 " + prf(bytes(100) + key, "client finished", hashlib.sha256(b"x").digest(), 12).hex())
    return "\n".join(out) + "\n"


def record_protection_out():
    from cryptography.hazmat.primitives.ciphers.aead import AESGCM, ChaCha20Poly1305

    def nonce(iv, seq):
        return bytes(a ^ b for a, b in zip(iv, bytes(4) + seq.to_bytes(8, "big")))

    out = []
    for version, suite, ivlen in ((0x0304, 0x1301, 12), (0x0304, 0x1303, 12), (0x0303, 0xC02F, 4), (0x0303, 0xCCA8, 12)):
        aes = suite in (0x1301, 0xC02F)
        key, iv = bytes([0x11]) * (16 if aes else 32), bytes([0x22]) * ivlen
        aead = AESGCM(key) if aes else ChaCha20Poly1305(key)
        out.append("== 版本 %d 套件 %d" % (version, suite))
        seq = 0
        for ctype, data in ((22, b"\x14\x00\x00\x0c" + b"\xaa" * 12), (23, b"hello"), (23, b"hello"), (23, b"")):
            if version == 0x0304:
                inner = data + bytes([ctype])
                header = bytes([23, 3, 3]) + struct.pack(">H", len(inner) + 16)
                payload = aead.encrypt(nonce(iv, seq), inner, header)
            else:
                ad = seq.to_bytes(8, "big") + bytes([ctype, 3, 3]) + struct.pack(">H", len(data))
                if aes:
                    payload = seq.to_bytes(8, "big") + aead.encrypt(iv + seq.to_bytes(8, "big"), data, ad)
                else:
                    payload = aead.encrypt(nonce(iv, seq), data, ad)
                header = bytes([ctype if version == 0x0303 else 23, 3, 3]) + struct.pack(">H", len(payload))
            seq += 1
            out.append("封 %d %s %s cseq %d" % (ctype, header.hex(), payload.hex(), seq))
            out.append("  开 %d %s sseq %d" % (ctype, data.hex(), seq))
        out.append("  过短 TLS:AEAD 密文过短 sseq 4")
        out.append("  标签错 TLS:AEAD 标签校验失败 sseq 4")
        if version == 0x0303:
            out.append("  AES 23 字节 %s sseq 4" % ("TLS:AEAD 密文过短" if aes else "TLS:AEAD 标签校验失败"))
            out.append("  类型不符 TLS:AEAD 标签校验失败 sseq 4")
        else:
            out += ["  内层 [104, 105, 23, 0, 0, 0] 23 6869 sseq 5", "  内层 [0, 0, 22] 22 0000 sseq 6",
                    "  内层 [21] 21  sseq 7", "  内层 [] TLS:空的内层记录 sseq 8",
                    "  内层 [0, 0] TLS:空的内层记录 sseq 9", "  类型不符 TLS:AEAD 标签校验失败 sseq 9"]
    return "\n".join(out) + "\n"


def signature_data():
    """Keys and signatures for 签名消息.tk: the CertificateVerify content over a
    fixed transcript and the ServerKeyExchange parameters, signed here."""
    import hashlib
    from cryptography.hazmat.primitives import hashes
    from cryptography.hazmat.primitives.asymmetric import ec, padding, rsa, utils

    ec_key = ec.derive_private_key(0x1234567890ABCDEF, ec.SECP256R1())
    rsa_key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    nums = rsa_key.public_key().public_numbers()
    point = ec_key.public_key().public_numbers()
    transcript = b"ClientHello|ServerHello|EncryptedExtensions|Certificate"
    content = b" " * 64 + b"TLS 1.3, server CertificateVerify\x00" + hashlib.sha256(transcript).digest()
    crand, srand, key = bytes(range(32)), bytes(range(100, 132)), bytes(range(7, 39))
    signed = crand + srand + b"\x03\x00\x1d\x20" + key
    pss = padding.PSS(mgf=padding.MGF1(hashes.SHA256()), salt_length=32)
    rows = {
        "ec点": b"\x04" + point.x.to_bytes(32, "big") + point.y.to_bytes(32, "big"),
        "rsa模": nums.n.to_bytes(256, "big"),
        "rsa指数": nums.e.to_bytes(3, "big"),
        "cv_ecdsa": ec_key.sign(content, ec.ECDSA(hashes.SHA256())),
        "cv_pss": rsa_key.sign(content, pss, hashes.SHA256()),
        "客随": crand, "服随": srand, "ske键": key,
        "ske_rsa_sha256": rsa_key.sign(signed, padding.PKCS1v15(), hashes.SHA256()),
        "ske_rsa_sha1": rsa_key.sign(signed, padding.PKCS1v15(), hashes.SHA1()),
        "ske_pss": rsa_key.sign(signed, pss, hashes.SHA256()),
        "ske_ecdsa": ec_key.sign(signed, ec.ECDSA(hashes.SHA256())),
    }
    return "".join("%s %s\n" % (k, v.hex()) for k, v in rows.items())


if __name__ == "__main__":
    for name, make in (("客户端问候.out", client_hello_out), ("密钥编排.out", key_schedule_out),
                       ("记录保护.out", record_protection_out)):
        with open(name, "w") as f:
            f.write(make())
    if not os.path.exists("签名消息.数据"):
        with open("签名消息.数据", "w") as f:
            f.write(signature_data())
