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

def chacha():
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms
    from cryptography.hazmat.primitives.poly1305 import Poly1305
    from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305
    def block(k, c, n):
        e = Cipher(algorithms.ChaCha20(k[:32], (c & 0xFFFFFFFF).to_bytes(4, "little") + n[:12]), None).encryptor()
        return e.update(b"\0" * 64)
    def enc(k, c, n, d):
        out = bytearray()
        for i in range(0, len(d), 64):
            ks = block(k, c, n); c = (c + 1) & 0xFFFFFFFF
            out += bytes(x ^ y for x, y in zip(d[i:i + 64], ks))
        return bytes(out)
    def poly(k, m): return Poly1305.generate_tag(k[:32], m)
    seq = lambda s, n: bytes((s + i) & 255 for i in range(n))
    h = bytes.fromhex
    key = seq(0, 32)
    sun = b"Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, sunscreen would be it."
    L = []
    b = block(key, 1, h("000000090000004a00000000")).hex()
    assert b.startswith("10f1e7e4d13b5915500fdd1fa32071c4")
    L.append("块 " + b)
    c = enc(key, 1, h("000000000000004a00000000"), sun).hex()
    assert c.startswith("6e2e359a2568f98041ba0728dd0d6981")
    L.append("加密 " + c)
    n1 = h("0102030405060708090a0b0c")
    L.append("空数据 [] []")
    L.append("64字节 " + enc(key, 7, n1, seq(100, 64)).hex())
    L.append("65字节 " + enc(key, 7, n1, seq(100, 65)).hex())
    L.append("往返 真")
    L.append("回绕 %s 真 真" % enc(key, 0xFFFFFFFF, n1, seq(0, 100)).hex())
    L.append("多余字节 真")
    pk = h("85d6be7857556d337f4452fe42d506a80103808afb0db2fd4abff6af4149f51b")
    t = poly(pk, b"Cryptographic Forum Research Group").hex()
    assert t == "a8061dc1305136c6c22b8baf0c0127a9"
    L.append("Poly1305 " + t)
    L.append("Poly1305空 " + pk[16:].hex())
    r1 = poly(h("01" + "00" * 31), b"\xff" * 32).hex()
    assert r1 == "03" + "00" * 15
    L.append("Poly1305约简 " + r1)
    L.append("Poly1305长键 真")
    full_r = h("ffffffffffffffffffffffffffffffff0f0e0d0c0b0a09080706050403020100")
    for n in [1, 15, 16, 17, 31, 32, 33, 64, 100]:
        L.append("Poly1305 %d %s %s" % (n, poly(full_r, seq(200, n)).hex(), poly(pk, seq(n, n)).hex()))
    ak = h("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f")
    an = h("070000004041424344454647")
    aad = h("50515253c0c1c2c3c4c5c6c7")
    a = ChaCha20Poly1305(ak)
    s = a.encrypt(an, sun, aad).hex()
    assert s.endswith("1ae10b594f09e26a7e902ecbd0600691")
    L.append("AEAD " + s)
    L.append("AEAD解密 真")
    otk = block(ak, 0, h("000000000001020304050607"))[:32].hex()
    assert otk == "8ad5a08b905f81cc815040274ab29471a833b637e3fd0da508dbb8e2fdd1a646"
    L.append("一次性键 " + otk)
    L.append("密文部分 真 真")
    L.append("AEAD空 %s []" % a.encrypt(an, b"", b"").hex())
    for n in [5, 12, 13, 16, 17]:
        L.append("AEAD附加 %d %s" % (n, a.encrypt(an, seq(50, 21), seq(n, n)).hex()))
    L.append("挪动字节 真")
    for n in [1000, 16385]:
        L.append("AEAD长消息 %d %s 真" % (n, hashlib.sha256(a.encrypt(an, seq(n, n), seq(3, 300))).hexdigest()))
    L.append("ChaCha20长 %s %s" % (hashlib.sha256(enc(key, 5, n1, seq(1, 1000))).hexdigest(), poly(pk, seq(2, 1001)).hex()))
    return L

OUT["ChaCha20与Poly1305"] = chacha

def aes_gcm():
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
    from cryptography.hazmat.primitives.ciphers.aead import AESGCM
    h = bytes.fromhex
    seq = lambda s, n: bytes((s + i) & 255 for i in range(n))
    def blk(k, b):
        e = Cipher(algorithms.AES(k), modes.ECB()).encryptor()
        return e.update(b)
    L = []
    pt = h("00112233445566778899aabbccddeeff")
    a128 = blk(seq(0, 16), pt).hex(); assert a128 == "69c4e0d86a7b0430d8cdb78070b4c55a"
    a256 = blk(seq(0, 32), pt).hex(); assert a256 == "8ea2b7ca516745bfeafc49904b496089"
    L += ["AES128 " + a128, "AES256 " + a256, "数组块 真"]
    K3 = h("feffe9928665731c6d6a8f9467308308"); IV3 = h("cafebabefacedbaddecaf888")
    P3 = h("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255")
    P4 = P3[:60]; A4 = h("feedfacedeadbeeffeedfacedeadbeefabaddad2")
    z12 = b"\0" * 12; z16 = b"\0" * 16
    cases = [("1", z16, z12, b"", b""), ("2", z16, z12, z16, b""), ("3", K3, IV3, P3, b""), ("4", K3, IV3, P4, A4),
             ("13", z16 * 2, z12, b"", b""), ("14", z16 * 2, z12, z16, b""), ("15", K3 * 2, IV3, P3, b""), ("16", K3 * 2, IV3, P4, A4)]
    pub = {"1": "58e2fccefa7e3061367f1d57a4e7455a", "4": "5bc94fbc3221a5db94fae95ae7121a47", "16": "76fc6ece0f4e1768cddf8853bb2d551b"}
    for n, k, iv, p, a in cases:
        s = AESGCM(k).encrypt(iv, p, a).hex()
        if n in pub: assert s.endswith(pub[n]), n
        L.append("GCM %s %s 真" % (n, s))
    L.append("GCM空 16 []")
    for n in [1, 15, 16, 17, 33]:
        L.append("GCM长度 %d %d 真 %s" % (n, n + 16, AESGCM(K3).encrypt(IV3, seq(9, n), b"ad").hex()))
    L.append("GCM附加17 " + AESGCM(K3 * 2).encrypt(IV3, b"x", seq(1, 17)).hex())
    L.append("GCM确定 真")
    for n in [255, 4097, 16385]:
        for k in [K3, K3 * 2]:
            L.append("GCM长消息 %d %d %s 真" % (n, len(k), hashlib.sha256(AESGCM(k).encrypt(IV3, seq(n, n), seq(7, 300))).hexdigest()))
    return L

OUT["AES与GCM"] = aes_gcm

def x25519():
    from cryptography.hazmat.primitives.asymmetric.x25519 import X25519PrivateKey, X25519PublicKey
    from cryptography.hazmat.primitives import serialization
    h = bytes.fromhex
    def x(k, u): return X25519PrivateKey.from_private_bytes(k).exchange(X25519PublicKey.from_public_bytes(u))
    def pub(k): return X25519PrivateKey.from_private_bytes(k).public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
    L = []
    v1 = x(h("a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4"), h("e6db6867583030db3594c1a424b15f7c726624ec26b3353b10a903a6d0ab1c4c")).hex()
    assert v1 == "c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552"
    L.append("向量1 " + v1)
    L.append("向量2 " + x(h("4b66e9d4d1b4673c5ad22691957d6af5c11b6421e0ea01d42ca4169e7918ba0d"), h("e5210f12786811d3f4b7959d0538ae2c31dbe7106fc03c3efc4cd549c715a493")).hex())
    nine = bytes([9]) + b"\0" * 31
    it1 = x(nine, nine).hex(); assert it1 == "422c8e7a6227d7bca1350b3e2bb7279f7897b87bb6854b783c60e80311ae3079"
    L.append("迭代1 " + it1)
    a = h("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a")
    b = h("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb")
    assert pub(a).hex() == "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a"
    L.append("甲公 " + pub(a).hex())
    L.append("乙公 " + pub(b).hex())
    s = x(a, pub(b)).hex(); assert s == "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742"
    L.append("共享 %s 真" % s)
    L += ["钳位 真 真", "坐标高位 真", "不小于p 真", "参数不变 真"]
    return L

OUT["X25519"] = x25519

if __name__ == "__main__":
    for name, f in OUT.items():
        open(name + ".out", "w").write("\n".join(f()) + "\n")
