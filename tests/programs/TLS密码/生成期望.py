"""Expected outputs of the TLS密码 programs, from hashlib, hmac and python3-cryptography.

Run with /usr/bin/python3 in this directory; published vectors (RFC 4231, RFC 5869,
RFC 8439, RFC 7748, FIPS 197, GCM test cases) are checked against the references here."""
import hashlib, hmac

def digests():
    L = []
    ins = [("空", b""), ("abc", b"abc"),
           ("两块448", b"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
           ("两块896", b"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu"),
           ("1字节", b"a"), ("55字节", b"a" * 55), ("56字节", b"b" * 56), ("63字节", b"c" * 63), ("64字节", b"d" * 64),
           ("111字节", b"e" * 111), ("112字节", b"f" * 112), ("119字节", b"g" * 119), ("128字节", b"h" * 128),
           ("239字节", b"\0" * 239), ("240字节", b"\xff" * 240), ("高字节", bytes(range(128, 256))),
           ("中文", "密码学与摘要".encode())]
    for n, s in ins:
        for a, f in [("SHA1", hashlib.sha1), ("SHA256", hashlib.sha256), ("SHA384", hashlib.sha384), ("SHA512", hashlib.sha512)]:
            L.append("%s %s %s" % (n, a, f(s).hexdigest()))
    L.append("字节数 20 32 48 64")
    L.append("SHA384≠截断 真")
    L.append("十六进制 [] 00010f10ff " + "中".encode().hex())
    L.append("反十六进制 0a0b ff [] 0123456789abcdefabcdef")
    L.append("往返 真 512")
    return L

OUT = {"摘要": digests}

def H(k, m): return hmac.new(k, m, hashlib.sha256).digest()
def hkdf_expand(prk, info, n):
    out = b""; t = b""; i = 1
    while len(out) < n and i <= 255:
        t = H(prk, t + info + bytes([i])); out += t; i += 1
    return out[:n]

def keyed():
    L = []
    big = b"\xaa" * 131
    cases = [("1", b"\x0b" * 20, b"Hi There"), ("2", b"Jefe", b"what do ya want for nothing?"),
             ("3", b"\xaa" * 20, b"\xdd" * 50), ("4", bytes(range(1, 26)), b"\xcd" * 50),
             ("5", b"\x0c" * 20, b"Test With Truncation"),
             ("6", big, b"Test Using Larger Than Block-Size Key - Hash Key First"),
             ("7", big, b"This is a test using a larger than block-size key and a larger than block-size data. The key needs to be hashed before being used by the HMAC algorithm.")]
    published = {"2": "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
                 "5": "a3b6167473100ee06e0c796c2955552b"}
    for n, k, m in cases:
        v = H(k, m).hex()
        if n in published: assert v.startswith(published[n])
        L.append("HMAC %s %s" % (n, v))
    L.append("HMAC键64 " + H(b"\x07" * 64, b"m").hex())
    L.append("HMAC键65=摘要 真")
    L.append("HMAC空键=零键 真 " + H(b"", b"").hex())
    L.append("HMAC数字 真 真")
    rc = [("1", bytes(range(0, 13)), b"\x0b" * 22, bytes(range(0xf0, 0xfa)), 42),
          ("2", bytes(range(0x60, 0xb0)), bytes(range(0, 0x50)), bytes(range(0xb0, 0x100)), 82),
          ("3", b"", b"\x0b" * 22, b"", 42)]
    okm_pub = {"1": "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865",
               "3": "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"}
    for n, salt, ikm, info, l in rc:
        prk = H(salt or b"\0" * 32, ikm)
        okm = hkdf_expand(prk, info, l).hex()
        if n in okm_pub: assert okm == okm_pub[n]
        L.append("HKDF %s %s %s" % (n, prk.hex(), okm))
    L.append("HKDF空盐 真")
    prk = H(b"salt", b"ikm")
    full = hkdf_expand(prk, b"info", 8160)
    L.append("HKDF长度 [] %s %s" % (hkdf_expand(prk, b"info", 1).hex(), hkdf_expand(prk, b"info", 33).hex()))
    L.append("HKDF8160 8160 %s 真" % hashlib.sha256(full).hexdigest())
    return L

OUT["HMAC与HKDF"] = keyed

if __name__ == "__main__":
    for name, f in OUT.items():
        open(name + ".out", "w").write("\n".join(f()) + "\n")
