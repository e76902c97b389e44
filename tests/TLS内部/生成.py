"""Writes 签名, ECDSA and 交换 (.tk and .out): RSA PKCS#1 v1.5 and PSS signatures and
ECDSA signatures made by python3-cryptography (RSA 2048, P-256, P-384, P-521),
and P-256/P-384/P-521 ECDH shared secrets of fixed private keys.  Run with /usr/bin/python3
in this directory; keys are drawn afresh, so the output changes on every run."""
import hashlib
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import rsa, ec, padding, utils

HASHES = {"SHA1": (hashes.SHA1(), hashlib.sha1), "SHA256": (hashes.SHA256(), hashlib.sha256),
          "SHA384": (hashes.SHA384(), hashlib.sha384), "SHA512": (hashes.SHA512(), hashlib.sha512)}
PREFIX = {"SHA1": "3021300906052b0e03021a05000414", "SHA256": "3031300d060960864801650304020105000420",
          "SHA384": "3041300d060960864801650304020205000430", "SHA512": "3051300d060960864801650304020305000440"}
CURVES = {"P-256": (ec.SECP256R1(), "2a8648ce3d030107", 32), "P-384": (ec.SECP384R1(), "2b81040022", 48),
          "P-521": (ec.SECP521R1(), "2b81040023", 66)}
ORDER = {"P-256": 0xffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551,
         "P-384": 0xffffffffffffffffffffffffffffffffffffffffffffffffc7634d81f4372ddf581a0db248b0a77aecec196accc52973,
         "P-521": int("01ff" + "ff" * 31 + "fa51868783bf2f966b7fcc0148f709a5d03bb5c9b8899c47aebb6fb71e91386409", 16)}
MSG = "固定消息:大整数、RSA 与椭圆曲线".encode()


def flip(h, i=-1):
    b = bytearray(bytes.fromhex(h))
    b[i] ^= 1
    return b.hex()


def rsa_key(bits=2048):
    k = rsa.generate_private_key(public_exponent=65537, key_size=bits)
    n = k.public_key().public_numbers()
    return k, n.n.to_bytes((n.n.bit_length() + 7) // 8, "big").hex(), "010001"


def der_int(v):
    b = v.to_bytes(max(1, (v.bit_length() + 8) // 8), "big")
    return der(0x02, b)


def der(tag, body):
    n = len(body)
    if n < 0x80:
        h = bytes([tag, n])
    elif n < 0x100:
        h = bytes([tag, 0x81, n])
    else:
        h = bytes([tag, 0x82, n >> 8, n & 255])
    return h + body


lines_tk, lines_out = [], []


def case(name, call, want):
    lines_tk.append('试("%s", () => %s)' % (name, call))
    lines_out.append("%s %s" % (name, want))


def hexs(h):
    return '解码十六进制("%s")' % h


def write(name, title):
    with open(name + ".tk", "w", encoding="utf-8") as f:
        f.write("# 由 生成.py 写出:" + title + "\n")
        f.write('变量 缓存 = {"证书": {}, "曲线": {}, "G表": {}, "根库": "", "根索引": 假}\n')
        f.write("函数 试(名, f):\n    尝试:\n        打印(名, f())\n    捕捉 e:\n        打印(名, \"错误\", e)\n")
        f.write("\n".join(lines_tk) + "\n")
    with open(name + ".out", "w", encoding="utf-8") as f:
        f.write("\n".join(lines_out) + "\n")
    del lines_tk[:], lines_out[:]


# ---- RSA
k1, mod1, e1 = rsa_key()
k2, mod2, e2 = rsa_key()
lines_tk.append('变量 钥 = {"类": "RSA", "模": %s, "指数": %s}' % (hexs(mod1), hexs(e1)))
lines_tk.append('变量 别钥 = {"类": "RSA", "模": %s, "指数": %s}' % (hexs(mod2), hexs(e2)))
lines_tk.append('变量 EC钥 = {"类": "EC", "模": %s, "指数": %s}' % (hexs(mod1), hexs(e1)))
for hn, (alg, hf) in HASHES.items():
    d = hf(MSG).hexdigest()
    s = k1.sign(MSG, padding.PKCS1v15(), alg).hex()
    args = '%s, %s, %s' % (hexs(d), hexs(PREFIX[hn]), hexs(s))
    case("PKCS1 %s 有效" % hn, 'RSA验PKCS1(钥, %s)' % args, "真")
    case("PKCS1 %s 改摘要" % hn, 'RSA验PKCS1(钥, %s, %s, %s)' % (hexs(flip(d)), hexs(PREFIX[hn]), hexs(s)), "假")
    case("PKCS1 %s 改签名" % hn, 'RSA验PKCS1(钥, %s, %s, %s)' % (hexs(d), hexs(PREFIX[hn]), hexs(flip(s, 100))), "假")
    case("PKCS1 %s 别钥" % hn, 'RSA验PKCS1(别钥, %s)' % args, "假")
d = hashlib.sha1(MSG).hexdigest()
s = k1.sign(MSG, padding.PKCS1v15(), hashes.SHA1()).hex()
case("PKCS1 无NULL前缀", 'RSA验PKCS1(钥, %s, %s, %s)' % (hexs(d), hexs("301f300706052b0e03021a0414"), hexs(s)), "假")
case("PKCS1 EC钥", 'RSA验PKCS1(EC钥, %s, %s, %s)' % (hexs(d), hexs(PREFIX["SHA1"]), hexs(s)), "假")
case("PKCS1 签名短一字节", 'RSA验PKCS1(钥, %s, %s, %s)' % (hexs(d), hexs(PREFIX["SHA1"]), hexs(s[2:])), "假")
case("PKCS1 偶模", 'RSA验PKCS1({"类": "RSA", "模": %s, "指数": %s}, %s, %s, %s)'
     % (hexs(mod1[:-2] + "00"), hexs(e1), hexs(d), hexs(PREFIX["SHA1"]), hexs(s)), "错误 TLS:模数必须为奇数")
case("PKCS1 偶模短签名", 'RSA验PKCS1({"类": "RSA", "模": %s, "指数": %s}, %s, %s, %s)'
     % (hexs(mod1[:-2] + "00"), hexs(e1), hexs(d), hexs(PREFIX["SHA1"]), hexs(s[2:])), "假")
case("PKCS1 指数长于模", 'RSA验PKCS1({"类": "RSA", "模": %s, "指数": %s}, %s, %s, %s)'
     % (hexs(mod1), hexs("01" + mod1), hexs(d), hexs(PREFIX["SHA1"]), hexs(s)), "假")
case("PSS 指数长于模", 'RSA验PSS({"类": "RSA", "模": %s, "指数": %s}, %s, "SHA1", 20, %s)'
     % (hexs(mod1), hexs("01" + mod1), hexs(d), hexs(s)), "假")
case("PKCS1 指数不是字符串", 'RSA验PKCS1({"类": "RSA", "模": %s, "指数": 65537}, %s, %s, %s)'
     % (hexs(mod1), hexs(d), hexs(PREFIX["SHA1"]), hexs(s)), "错误 类型标注不符:声明为 字符串,得到的是 整数")
case("PKCS1 63字节模", 'RSA验PKCS1({"类": "RSA", "模": %s, "指数": %s}, %s, %s, %s)'
     % (hexs("c3" * 63), hexs(e1), hexs(d), hexs(PREFIX["SHA1"]), hexs("01" * 63)), "假")
# 64-byte modulus: SHA-256 fits (f = 10), SHA-512 never does
k5 = rsa.generate_private_key(public_exponent=65537, key_size=512)
n5 = k5.public_key().public_numbers().n.to_bytes(64, "big").hex()
lines_tk.append('变量 小钥 = {"类": "RSA", "模": %s, "指数": %s}' % (hexs(n5), hexs("010001")))
s5 = k5.sign(MSG, padding.PKCS1v15(), hashes.SHA256()).hex()
case("PKCS1 64字节模 SHA256", 'RSA验PKCS1(小钥, %s, %s, %s)' % (hexs(hashlib.sha256(MSG).hexdigest()), hexs(PREFIX["SHA256"]), hexs(s5)), "真")
case("PKCS1 64字节模 SHA512", 'RSA验PKCS1(小钥, %s, %s, %s)' % (hexs(hashlib.sha512(MSG).hexdigest()), hexs(PREFIX["SHA512"]), hexs("01" * 64)), "假")
# moduli whose bit length is one more than a multiple of 8, or not a multiple of 8: EM behind a zero prefix
def prime(bits):
    import random
    while True:
        c = random.getrandbits(bits) | (3 << (bits - 2)) | 1
        if all(pow(a, c - 1, c) == 1 for a in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37)) and c % 65537 != 1:
            return c


def rsa_bits(bits):
    """A key whose modulus has exactly this many bits (OpenSSL rounds odd sizes down)."""
    while True:
        p, q = prime(bits - bits // 2), prime(bits // 2)
        n = p * q
        if n.bit_length() == bits and p != q:
            break
    d = pow(65537, -1, (p - 1) * (q - 1))
    pub = rsa.RSAPublicNumbers(65537, n)
    return rsa.RSAPrivateNumbers(p, q, d, d % (p - 1), d % (q - 1), pow(q, -1, p), pub).private_key()


for bits in (2049, 2056):
    kx = rsa_bits(bits)
    nx = kx.public_key().public_numbers().n
    lines_tk.append('变量 钥%d = {"类": "RSA", "模": %s, "指数": %s}' % (bits, hexs(nx.to_bytes((bits + 7) // 8, "big").hex()), hexs("010001")))
    sx = kx.sign(MSG, padding.PKCS1v15(), hashes.SHA256()).hex()
    case("PKCS1 %d位模" % bits, 'RSA验PKCS1(钥%d, %s, %s, %s)' % (bits, hexs(hashlib.sha256(MSG).hexdigest()), hexs(PREFIX["SHA256"]), hexs(sx)), "真")
    sx = kx.sign(MSG, padding.PSS(mgf=padding.MGF1(hashes.SHA256()), salt_length=32), hashes.SHA256()).hex()
    case("PSS %d位模" % bits, 'RSA验PSS(钥%d, %s, "SHA256", 32, %s)' % (bits, hexs(hashlib.sha256(MSG).hexdigest()), hexs(sx)), "真")
    case("PSS %d位模 改签名" % bits, 'RSA验PSS(钥%d, %s, "SHA256", 32, %s)' % (bits, hexs(hashlib.sha256(MSG).hexdigest()), hexs(flip(sx, 5))), "假")
k1024 = rsa.generate_private_key(public_exponent=65537, key_size=1024)
n1024 = k1024.public_key().public_numbers().n.to_bytes(128, "big").hex()
lines_tk.append('变量 钥1024 = {"类": "RSA", "模": %s, "指数": %s}' % (hexs(n1024), hexs("010001")))
sx = k1024.sign(MSG, padding.PSS(mgf=padding.MGF1(hashes.SHA384()), salt_length=48), hashes.SHA384()).hex()
case("PSS 1024位 SHA384 盐48", 'RSA验PSS(钥1024, %s, "SHA384", 48, %s)' % (hexs(hashlib.sha384(MSG).hexdigest()), hexs(sx)), "真")
case("PSS 1024位 SHA512 盐64", 'RSA验PSS(钥1024, %s, "SHA512", 64, %s)' % (hexs(hashlib.sha512(MSG).hexdigest()), hexs(sx)), "假")
case("PKCS1 1025字节模", 'RSA验PKCS1({"类": "RSA", "模": %s, "指数": %s}, "", "", %s)' % (hexs("c3" * 1025), hexs("03"), hexs("01" * 1025)), "假")
# PSS
for hn, salt in (("SHA1", 20), ("SHA256", 32), ("SHA384", 48), ("SHA512", 64), ("SHA256", 0), ("SHA256", 222)):
    alg, hf = HASHES[hn]
    d = hf(MSG).hexdigest()
    s = k1.sign(MSG, padding.PSS(mgf=padding.MGF1(alg), salt_length=salt), alg).hex()
    tag = "PSS %s 盐%d" % (hn, salt)
    case(tag + " 有效", 'RSA验PSS(钥, %s, "%s", %d, %s)' % (hexs(d), hn, salt, hexs(s)), "真")
    case(tag + " 改摘要", 'RSA验PSS(钥, %s, "%s", %d, %s)' % (hexs(flip(d)), hn, salt, hexs(s)), "假")
    case(tag + " 改签名", 'RSA验PSS(钥, %s, "%s", %d, %s)' % (hexs(d), hn, salt, hexs(flip(s, 7))), "假")
    case(tag + " 别钥", 'RSA验PSS(别钥, %s, "%s", %d, %s)' % (hexs(d), hn, salt, hexs(s)), "假")
d = hashlib.sha256(MSG).hexdigest()
s20 = k1.sign(MSG, padding.PSS(mgf=padding.MGF1(hashes.SHA256()), salt_length=20), hashes.SHA256()).hex()
case("PSS 盐长不符", 'RSA验PSS(钥, %s, "SHA256", 32, %s)' % (hexs(d), hexs(s20)), "假")
case("PSS 摘要长与哈希不符", 'RSA验PSS(钥, %s, "SHA1", 20, %s)' % (hexs(d), hexs(s20)), "假")
case("PSS 未知哈希", 'RSA验PSS(钥, %s, "MD5", 20, %s)' % (hexs(d), hexs(s20)), "错误 TLS:不支持的哈希 MD5")
case("PSS 未知哈希坏尾", 'RSA验PSS(钥, %s, "MD5", 20, %s)' % (hexs(d), hexs(flip(s20, 3))), "假")
case("PSS 盐太长", 'RSA验PSS(钥, %s, "SHA256", 223, %s)' % (hexs(d), hexs(s20)), "假")
case("PSS 负盐长", 'RSA验PSS(钥, %s, "SHA256", -1, %s)' % (hexs(d), hexs(s20)), "假")
case("PSS EC钥", 'RSA验PSS(EC钥, %s, "SHA256", 20, %s)' % (hexs(d), hexs(s20)), "假")
pn = k1.private_numbers()
N1, D1 = pn.public_numbers.n, pn.d


def raw_sign(em):
    return pow(int.from_bytes(em, "big"), D1, N1).to_bytes(256, "big").hex()


d = hashlib.sha256(MSG).digest()
em = b"\0\1" + b"\xff" * (256 - 3 - 19 - 32) + b"\0" + bytes.fromhex(PREFIX["SHA256"]) + d
case("PKCS1 手造EM", 'RSA验PKCS1(钥, %s, %s, %s)' % (hexs(d.hex()), hexs(PREFIX["SHA256"]), hexs(raw_sign(em))), "真")
bad = em[:20] + b"\0" + em[21:]
case("PKCS1 填充里有零", 'RSA验PKCS1(钥, %s, %s, %s)' % (hexs(d.hex()), hexs(PREFIX["SHA256"]), hexs(raw_sign(bad))), "假")
case("PKCS1 首字节非零", 'RSA验PKCS1(钥, %s, %s, %s)' % (hexs(d.hex()), hexs(PREFIX["SHA256"]), hexs(raw_sign(b"\1" + em[1:]))), "假")
top = b"\x80" + b"\0" * 254 + b"\xbc"
case("PSS 首位为一", 'RSA验PSS(钥, %s, "SHA256", 32, %s)' % (hexs(d.hex()), hexs(raw_sign(top))), "假")
case("MGF1 零长", 'MGF1("x", 0, "MD5") == ""', "真")
case("MGF1 SHA1 21字节", '摘要转十六进制(MGF1("seed", 21, "SHA1"))',
     (hashlib.sha1(b"seed\0\0\0\0").digest() + hashlib.sha1(b"seed\0\0\0\1").digest()[:1]).hex())
case("摘要计算 小写名", '摘要计算("sha256", "")', "错误 TLS:不支持的哈希 sha256")
case("模位", '[模位(""), 模位(%s), 模位(%s), 模位(%s), 模位(%s), 模位(%s)]' % tuple(hexs(x) for x in ("0000", "01", "80", "0100", "0000ff01")), "[0, 0, 1, 8, 9, 16]")

write("签名", "RSA PKCS#1 v1.5 与 PSS 验签,签名来自 python3-cryptography(RSA 2048 等)。")
lines_tk.append('变量 钥 = {"类": "RSA", "模": %s, "指数": %s}' % (hexs(mod1), hexs(e1)))

# ---- ECDSA
USE = {"P-256": ("SHA1", "SHA256", "SHA384", "SHA512"), "P-384": ("SHA1", "SHA384"), "P-521": ("SHA256", "SHA512")}
for cn, (curve, oid, L) in CURVES.items():
    k = ec.generate_private_key(curve)
    o = ec.generate_private_key(curve)
    pt = k.public_key().public_numbers()
    pub = "04" + pt.x.to_bytes(L, "big").hex() + pt.y.to_bytes(L, "big").hex()
    op = o.public_key().public_numbers()
    opub = "04" + op.x.to_bytes(L, "big").hex() + op.y.to_bytes(L, "big").hex()
    v = cn.replace("-", "")
    lines_tk.append('变量 钥%s = {"类": "EC", "曲线": "%s", "点": %s}' % (v, oid, hexs(pub)))
    lines_tk.append('变量 别钥%s = {"类": "EC", "曲线": "%s", "点": %s}' % (v, oid, hexs(opub)))
    for hn in USE[cn]:
        alg, hf = HASHES[hn]
        d = hf(MSG).hexdigest()
        sig = k.sign(MSG, ec.ECDSA(alg)).hex()
        t = "ECDSA %s %s" % (cn, hn)
        case(t + " 有效", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(sig)), "真")
        case(t + " 有效带缓存", 'ECDSA验(钥%s, %s, %s, 缓存)' % (v, hexs(d), hexs(sig)), "真")
        case(t + " 改摘要", 'ECDSA验(钥%s, %s, %s, 缓存)' % (v, hexs(flip(d, 0)), hexs(sig)), "假")
        case(t + " 改签名", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(flip(sig))), "假")
        case(t + " 别钥", 'ECDSA验(别钥%s, %s, %s, 缓存)' % (v, hexs(d), hexs(sig)), "假")
    # signature edge cases on this curve
    d = hashlib.sha256(MSG).hexdigest()
    r, s = utils.decode_dss_signature(bytes.fromhex(k.sign(MSG, ec.ECDSA(hashes.SHA256())).hex()))
    q = ORDER[cn]
    e = int(d, 16) if 8 * L >= 256 else int(d, 16) >> (256 - 8 * L)

    def sig_of(rb, sb, extra=b"", tail=b""):
        return der(0x30, der(0x02, rb) + der(0x02, sb) + extra) + tail

    rb = der_int(r)[2:] if r < (1 << 1000) else None
    rb = r.to_bytes((r.bit_length() + 8) // 8, "big")
    sb = s.to_bytes((s.bit_length() + 8) // 8, "big")
    t = "ECDSA %s" % cn
    case(t + " 多个前导零", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(sig_of(b"\0" * 40 + rb, b"\0" * 3 + sb).hex())), "真")
    longform = bytes([0x30, 0x81, 0]) + der(0x02, rb) + der(0x02, sb)
    longform = bytes([0x30, 0x81, len(longform) - 3]) + longform[3:]
    case(t + " 长式长度", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(longform.hex())), "真")
    case(t + " 尾随一字节", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(sig_of(rb, sb, tail=b"\0").hex())), "假")
    case(t + " 序列内多一字节", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(sig_of(rb, sb, extra=b"\0").hex())), "假")
    case(t + " 第三个整数", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(sig_of(rb, sb, extra=der_int(1)).hex())), "假")
    case(t + " 负数r", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(sig_of(b"\x80" + rb, sb).hex())), "假")
    case(t + " 空整数", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(sig_of(b"", sb).hex())), "假")
    case(t + " 八位组串", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(der(0x30, der(0x04, rb) + der(0x02, sb)).hex())), "假")
    case(t + " r为零", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(sig_of(b"\0", sb).hex())), "假")
    case(t + " s等于q", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(sig_of(rb, q.to_bytes(L + 1, "big")).hex())), "假")
    case(t + " r超长", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(sig_of(b"\x01" + b"\0" * L, sb).hex())), "假")
    case(t + " 空签名", 'ECDSA验(钥%s, %s, "")' % (v, hexs(d)), "错误 TLS:DER 截断")
    case(t + " 只有r", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs(der(0x30, der(0x02, rb)).hex())), "错误 TLS:DER 截断")
    case(t + " 序列越界", 'ECDSA验(钥%s, %s, %s)' % (v, hexs(d), hexs("3050" + der(0x02, rb).hex())), "错误 TLS:DER 越界")
    bad_pt = "04" + pt.x.to_bytes(L, "big").hex() + (pt.y + 1).to_bytes(L, "big").hex()
    case(t + " 点不在曲线上", 'ECDSA验({"类": "EC", "曲线": "%s", "点": %s}, %s, "")' % (oid, hexs(bad_pt), hexs(d)), "假")
    comp = ("03" if pt.y & 1 else "02") + pt.x.to_bytes(L, "big").hex()
    case(t + " 压缩点", 'ECDSA验({"类": "EC", "曲线": "%s", "点": %s}, %s, "")' % (oid, hexs(comp), hexs(d)), "假")
# digest longer than L on P-256 (first 32 bytes used); 20-byte digest on P-384 used whole
k = ec.generate_private_key(ec.SECP256R1())
pt = k.public_key().public_numbers()
pub = "04" + pt.x.to_bytes(32, "big").hex() + pt.y.to_bytes(32, "big").hex()
d64 = hashlib.sha512(MSG).digest()
sig = k.sign(d64, ec.ECDSA(utils.Prehashed(hashes.SHA512()))).hex()
case("ECDSA P-256 64字节摘要", 'ECDSA验({"类": "EC", "曲线": "2a8648ce3d030107", "点": %s}, %s, %s)' % (hexs(pub), hexs(d64.hex()), hexs(sig)), "真")
z = bytes(32)
sigz = k.sign(z, ec.ECDSA(utils.Prehashed(hashes.SHA256()))).hex()
case("ECDSA P-256 全零摘要", 'ECDSA验({"类": "EC", "曲线": "2a8648ce3d030107", "点": %s}, %s, %s)' % (hexs(pub), hexs(z.hex()), hexs(sigz)), "真")
case("ECDSA P-256 摘要等于q", 'ECDSA验({"类": "EC", "曲线": "2a8648ce3d030107", "点": %s}, %s, %s)' % (hexs(pub), hexs("%064x" % ORDER["P-256"]), hexs(sigz)), "真")
case("ECDSA RSA钥", 'ECDSA验(钥, %s, "")' % hexs(d64.hex()), "假")
case("ECDSA 空曲线", 'ECDSA验({"类": "EC", "曲线": "", "点": %s}, %s, "")' % (hexs(pub), hexs(d64.hex())), "假")
case("ECDSA 其他曲线", 'ECDSA验({"类": "EC", "曲线": "2b8104000a", "点": %s}, %s, "")' % (hexs(pub), hexs(d64.hex())), "假")
case("缓存内容", '[键(缓存["曲线"]), 键(缓存["G表"]), 长度(缓存["G表"]["P-256"])]',
     '[["2a8648ce3d030107", "2b81040022", "2b81040023"], ["P-256", "P-384", "P-521"], 16]')

write("ECDSA", "P-256、P-384、P-521 的 ECDSA 验签,签名来自 python3-cryptography。")

# ---- ECDH on P-256 with fixed private keys
lines_tk, lines_out = [], []
P = 0xffffffff00000001000000000000000000000000ffffffffffffffffffffffff
Q256 = ORDER["P-256"]
for i, (da, db) in enumerate([(1, 2), (Q256 - 1, 3), (0x1234, Q256 - 0x99), (int("00" + "7f" * 31, 16), int("00ff" + "13" * 30, 16))]):
    ka, kb = ec.derive_private_key(da, ec.SECP256R1()), ec.derive_private_key(db, ec.SECP256R1())
    pb = kb.public_key().public_numbers()
    pubb = "04" + pb.x.to_bytes(32, "big").hex() + pb.y.to_bytes(32, "big").hex()
    shared = ka.exchange(ec.ECDH(), kb.public_key()).hex()
    case("共享%d" % i, '摘要转十六进制(计算ECDH共享(23, %s, %s, 缓存))' % (hexs(da.to_bytes(32, "big").hex()), hexs(pubb)), shared)
gx = 0x6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296
gy = 0x4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5
g = "04%064x%064x" % (gx, gy)
one = "00" * 31 + "01"
for nm, key in (("64字节", g[:-2]), ("66字节", g + "00"), ("空", ""), ("首字节2", "02" + g[2:]), ("首字节3", "03" + g[2:]), ("首字节6", "06" + g[2:])):
    case("格式 " + nm, '计算ECDH共享(23, %s, %s)' % (hexs(one), hexs(key)), "错误 TLS1.2:P-256 公钥格式错误")
case("X等于p", '计算ECDH共享(23, %s, %s)' % (hexs(one), hexs("04%064x%064x" % (P, gy))), "错误 TLS1.2:P-256 公钥不在曲线上")
case("不在曲线上", '计算ECDH共享(23, %s, %s)' % (hexs(one), hexs("04%064x%064x" % (gx, gy + 1))), "错误 TLS1.2:P-256 公钥不在曲线上")
case("私钥为q", '计算ECDH共享(23, %s, %s)' % (hexs("%064x" % Q256), hexs(g)), "错误 TLS:ECDH 得到无穷远点")
case("私钥为1", '摘要转十六进制(计算ECDH共享(23, %s, %s))' % (hexs(one), hexs(g)), "%064x" % gx)
NIST_P = {"P-384": int("fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffeffffffff0000000000000000ffffffff", 16),
          "P-521": (1 << 521) - 1}
for grp, cn in ((24, "P-384"), (25, "P-521")):
    curve, _, L = CURVES[cn]
    q = ORDER[cn]
    for i, (da, db) in enumerate([(1, 2), (q - 1, 3), (0x1234, q - 0x99), (q >> 1, int("13" * L, 16) % q)]):
        ka, kb = ec.derive_private_key(da, curve), ec.derive_private_key(db, curve)
        pb = kb.public_key().public_numbers()
        pubb = "04" + pb.x.to_bytes(L, "big").hex() + pb.y.to_bytes(L, "big").hex()
        shared = ka.exchange(ec.ECDH(), kb.public_key()).hex()
        case("%s 共享%d" % (cn, i), '摘要转十六进制(计算ECDH共享(%d, %s, %s))' % (grp, hexs(da.to_bytes(L, "big").hex()), hexs(pubb)), shared)
    g1 = ec.derive_private_key(1, curve).public_key().public_numbers()
    gx_, gy_ = g1.x.to_bytes(L, "big").hex(), g1.y.to_bytes(L, "big").hex()
    g_ = "04" + gx_ + gy_
    one_ = "00" * (L - 1) + "01"
    for nm, key in (("短一字节", g_[:-2]), ("长一字节", g_ + "00"), ("空", ""), ("首字节2", "02" + gx_), ("无穷远", "00")):
        case("%s 格式 %s" % (cn, nm), '计算ECDH共享(%d, %s, %s)' % (grp, hexs(one_), hexs(key)), "错误 TLS1.2:%s 公钥格式错误" % cn)
    case("%s X等于p" % cn, '计算ECDH共享(%d, %s, %s)' % (grp, hexs(one_), hexs("04" + NIST_P[cn].to_bytes(L, "big").hex() + gy_)),
         "错误 TLS1.2:%s 公钥不在曲线上" % cn)
    case("%s 不在曲线上" % cn, '计算ECDH共享(%d, %s, %s)' % (grp, hexs(one_), hexs("04" + gx_ + (g1.y + 1).to_bytes(L, "big").hex())),
         "错误 TLS1.2:%s 公钥不在曲线上" % cn)
    case("%s 私钥为q" % cn, '计算ECDH共享(%d, %s, %s)' % (grp, hexs(q.to_bytes(L, "big").hex()), hexs(g_)), "错误 TLS:ECDH 得到无穷远点")
    lines_tk.append('变量 甲%d = 生成ECDH密钥(%d, 假)' % (grp, grp))
    lines_tk.append('变量 乙%d = 生成ECDH密钥(%d, 假)' % (grp, grp))
    case("%s 密钥对形状" % cn, '[键(甲%d), 甲%d["组"], 长度(字节数组(甲%d["私"])), 长度(字节数组(甲%d["公"])), 字节数组(甲%d["公"])[0]]' % ((grp,) * 5),
         '[["组", "私", "公"], %d, %d, %d, 4]' % (grp, L, 2 * L + 1))
    case("%s 私钥范围" % cn, '!大_零判(大_从字节(甲%d["私"], %d)) 与 大_比(大_从字节(甲%d["私"], %d), 取曲线("%s")["序肢"]) < 0'
         % (grp, (L + 7) // 8, grp, (L + 7) // 8, CURVES[cn][1]), "真")
    case("%s 双方一致" % cn, '计算ECDH共享(%d, 甲%d["私"], 乙%d["公"]) == 计算ECDH共享(%d, 乙%d["私"], 甲%d["公"])' % ((grp,) * 6), "真")
for grp in (30, "23"):
    lit = grp if isinstance(grp, int) else '"%s"' % grp
    case("不支持 %s 生成" % grp, '生成ECDH密钥(%s, 假)' % lit, "错误 TLS:不支持的 ECDH 曲线 %s" % grp)
    case("不支持 %s 共享" % grp, '计算ECDH共享(%s, "", "")' % lit, "错误 TLS:不支持的 ECDH 曲线 %s" % grp)
from cryptography.hazmat.primitives.asymmetric import x25519
from cryptography.hazmat.primitives import serialization
xa = bytes(range(1, 33))
xb = bytes(range(200, 232))
ka, kb = x25519.X25519PrivateKey.from_private_bytes(xa), x25519.X25519PrivateKey.from_private_bytes(xb)
pb = kb.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
case("x25519 共享", '摘要转十六进制(计算ECDH共享(29, %s, %s, 假))' % (hexs(xa.hex()), hexs(pb.hex())), ka.exchange(kb.public_key()).hex())
case("x25519 31字节对端", '计算ECDH共享(29, %s, %s, 假)' % (hexs(xa.hex()), hexs(pb.hex()[2:])), "错误 TLS:X25519 需要 32 字节标量与坐标")
case("x25519 低阶点", '计算ECDH共享(29, %s, %s, 假)' % (hexs(xa.hex()), hexs("00" * 32)), "错误 TLS:X25519 共享密钥全零(对端公钥为低阶点)")
lines_tk.append('变量 丙 = 生成ECDH密钥(29, 假)')
lines_tk.append('变量 丁 = 生成ECDH密钥(29, 假)')
case("x25519 密钥对", '[键(丙), 丙["组"], 长度(字节数组(丙["私"])), 丙["公"] == X25519(丙["私"], 基点())]', '[["组", "私", "公"], 29, 32, 真]')
case("x25519 双方一致", '计算ECDH共享(29, 丙["私"], 丁["公"]) == 计算ECDH共享(29, 丁["私"], 丙["公"])', "真")
lines_tk.append('变量 甲 = 生成ECDH密钥(23, 缓存)')
lines_tk.append('变量 乙 = 生成ECDH密钥(23, 缓存)')
case("密钥对形状", '[键(甲), 甲["组"], 长度(字节数组(甲["私"])), 长度(字节数组(甲["公"])), 字节数组(甲["公"])[0]]', '[["组", "私", "公"], 23, 32, 65, 4]')
case("私钥范围", '!大_零判(大_从字节(甲["私"], 4)) 与 大_比(大_从字节(甲["私"], 4), 取曲线("2a8648ce3d030107")["序肢"]) < 0', "真")
case("公钥在曲线上", '点合法(取曲线("2a8648ce3d030107"), 大_从字节(字节串(字节数组(甲["公"]), 1, 32), 4), 大_从字节(字节串(字节数组(甲["公"]), 33, 32), 4))', "真")
case("双方一致", '计算ECDH共享(23, 甲["私"], 乙["公"], 缓存) == 计算ECDH共享(23, 乙["私"], 甲["公"], 缓存)', "真")
case("缓存里的曲线", '键(缓存["曲线"])', '["2a8648ce3d030107"]')
case("缓存无基点表", '长度(缓存["G表"])', "0")
write("交换", "P-256、P-384、P-521 ECDH 的共享密钥对照 python3-cryptography(固定私钥),以及各错误文本。")

# ---- curve records, field and scalar arithmetic, points and windows, against Python integers
PARAMS = {}
for cn, (curve, oid, L) in CURVES.items():
    PARAMS[cn] = oid, L
P256 = 0xffffffff00000001000000000000000000000000ffffffffffffffffffffffff
PRIMES = {"P-256": P256,
          "P-384": int("fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffeffffffff0000000000000000ffffffff", 16),
          "P-521": (1 << 521) - 1}
GEN = {}
for cn, (curve, oid, L) in CURVES.items():
    n = ec.derive_private_key(1, curve).public_key().public_numbers()
    GEN[cn] = (n.x, n.y)


def mul(cn, k, pt=None):
    if k % ORDER[cn] == 0:
        return None
    if pt is None:
        n = ec.derive_private_key(k % ORDER[cn], CURVES[cn][0]).public_key().public_numbers()
        return n.x, n.y
    p = PRIMES[cn]
    acc = None
    for bit in bin(k)[2:]:
        acc = add(cn, acc, acc)
        if bit == "1":
            acc = add(cn, acc, pt)
    return acc


def add(cn, a, b):
    p = PRIMES[cn]
    if a is None:
        return b
    if b is None:
        return a
    if a[0] == b[0] and (a[1] + b[1]) % p == 0:
        return None
    if a == b:
        lam = (3 * a[0] * a[0] - 3) * pow(2 * a[1], -1, p) % p
    else:
        lam = (b[1] - a[1]) * pow(b[0] - a[0], -1, p) % p
    x = (lam * lam - a[0] - b[0]) % p
    return x, (lam * (a[0] - x) - a[1]) % p


def limbs(v, n):
    return "[%s]" % ", ".join(str(((v >> (64 * i)) & (2**64 - 1)) - (2**64 if (v >> (64 * i + 63)) & 1 else 0)) for i in range(n))


lines_tk.append('函数 十六(a):\n    返回 摘要转十六进制(大_到字节(a, 长度(a)))')
lines_tk.append('函数 肢(x, n):\n    返回 大_从字节(解码十六进制(x), n)')
lines_tk.append('函数 仿射(c, P):\n    如果 大_零判(P["Z"]):\n        返回 "无穷远"\n    变量 A = 点转仿射(c, P)\n    返回 十六(A["X"]) + " " + 十六(A["Y"])')
lines_tk.append('函数 仿射点(c, x, y):\n    返回 {"X": 椭转蒙(c, 肢(x, c["n"])), "Y": 椭转蒙(c, 肢(y, c["n"])), "Z": c["一域蒙"]}')
case("大_从字节 空串", '大_从字节("", 4)', "[0, 0, 0, 0]")
case("大_从字节 全FF", '大_从字节(%s, 4)' % hexs("ff" * 32), "[-1, -1, -1, -1]")
case("大_从字节 33字节", '大_从字节(%s, 4)' % hexs("00" * 33), "错误 TLS:大整数超出模长")
case("大_从字节 九字节", '大_从字节(%s, 2)' % hexs("010203040506070809"), limbs(0x010203040506070809, 2))
case("大_从字节 n9 72字节", '长度(大_从字节(%s, 9))' % hexs("ab" * 72), "9")
case("大_从字节 n9 73字节", '大_从字节(%s, 9)' % hexs("ab" * 73), "错误 TLS:大整数超出模长")
case("大_比", '[大_比([-9223372036854775808], [1]), 大_比([1, 2], [1, 2]), 大_比([7], [7, 9]), 大_比([1, 2], [2, 1])]', "[1, 0, 0, 1]")
case("大_减 借位", '[大_减([0, 0], [1, 0], 2), 大_减([0, 5], [1, 5], 2)]', "[[-1, -1], [-1, -1]]")
case("大_和 进位", '大_和([-1, -1], [1, 0], 2)', "[0, 0]")
case("大_转蒙 模7", '[大_转蒙([1], [7], 1), 大_倍模([6], [7], 1)]', "[[2], [5]]")
case("大_倍模 顶位进位", '大_倍模(%s, %s, 2)' % (limbs(2**127 + 4, 2), limbs(2**127 + 5, 2)), limbs(2**127 + 3, 2))
case("大_逆64", '[大_逆64(1), 大_逆64(-1), 原乘低64(12345678901, 大_逆64(12345678901)), 原乘低64(-3, 大_逆64(-3))]', "[1, -1, 1, 1]")
case("大_零判 空", '[大_零判([]), 大_零判([0, 0]), 大_零判([0, 1])]', "[真, 真, 假]")
for cn, (curve, oid, L) in CURVES.items():
    n = (L + 7) // 8
    p, q = PRIMES[cn], ORDER[cn]
    R = 1 << (64 * n)
    v = cn.replace("-", "")
    lines_tk.append('变量 c%s = 取曲线("%s")' % (v, oid))
    c = "c" + v
    case(cn + " 记录", '[%s["名"], %s["字节"], %s["位"], %s["n"], %s["模n0"], 长度(键(%s))]' % ((c,) * 6),
         '["%s", %d, %d, %d, %d, 23]' % (cn, L, 8 * L, n, ((-pow(p, -1, 2**64)) % 2**64) - (2**64 if (-pow(p, -1, 2**64)) % 2**64 >= 2**63 else 0)))
    case(cn + " 一域蒙", '十六(%s["一域蒙"])' % c, "%0*x" % (16 * n, R % p))
    case(cn + " R方", '[十六(%s["模R方"]), 十六(%s["序R方"])]' % (c, c),
         '["%0*x", "%0*x"]' % (16 * n, R * R % p, 16 * n, R * R % q))
    case(cn + " 序n0", '原乘低64(%s["序肢"][0], %s["序n0"])' % (c, c), "-1")
    case(cn + " 基点合法", '[点合法(%s, %s["Gx肢"], %s["Gy肢"]), 点合法(%s, %s["模肢"], %s["Gy肢"]), 点合法(%s, %s["Gx肢"], 椭加(%s, %s["Gy肢"], %s["一肢"])), 点合法(%s, 大_零(%s["n"]), 大_零(%s["n"]))]' % ((c,) * 14),
         "[真, 假, 假, 假]")
    pm1 = "%0*x" % (2 * L, p - 1)
    case(cn + " 椭加 p-1 与 1", '十六(椭加(%s, 肢("%s", %d), %s["一肢"]))' % (c, pm1, n, c), "%0*x" % (16 * n, 0))
    case(cn + " 椭加 p-1 两次", '十六(椭加(%s, 肢("%s", %d), 肢("%s", %d)))' % (c, pm1, n, pm1, n), "%0*x" % (16 * n, p - 2))
    case(cn + " 椭减 0-1", '十六(椭减(%s, 大_零(%d), %s["一肢"]))' % (c, n, c), "%0*x" % (16 * n, p - 1))
    x = int.from_bytes(hashlib.sha512(cn.encode()).digest() * 2, "big") % p
    y = int.from_bytes(hashlib.sha384(cn.encode()).digest() * 2, "big") % p
    xs, ys = "%0*x" % (2 * L, x), "%0*x" % (2 * L, y)
    case(cn + " 蒙乘与出蒙", '十六(椭出蒙(%s, 椭乘(%s, 椭转蒙(%s, 肢("%s", %d)), 椭转蒙(%s, 肢("%s", %d)))))' % (c, c, c, xs, n, c, ys, n), "%0*x" % (16 * n, x * y % p))
    case(cn + " 椭逆", '十六(椭出蒙(%s, 椭逆(%s, 椭转蒙(%s, 肢("%s", %d)))))' % (c, c, c, xs, n), "%0*x" % (16 * n, pow(x, -1, p)))
    case(cn + " 椭逆 零", '大_零判(椭逆(%s, 大_零(%d)))' % (c, n), "真")
    case(cn + " 椭乘小", '[十六(椭乘小(%s, 肢("%s", %d), 3)), 十六(椭乘小(%s, 肢("%s", %d), 8))]' % (c, xs, n, c, xs, n),
         '["%0*x", "%0*x"]' % (16 * n, 3 * x % p, 16 * n, 8 * x % p))
    a, b = x % q, y % q
    case(cn + " 标乘", '十六(标出蒙(%s, 标乘(%s, 标转蒙(%s, 肢("%0*x", %d)), 标转蒙(%s, 肢("%0*x", %d)))))' % (c, c, c, 2 * L, a, n, c, 2 * L, b, n),
         "%0*x" % (16 * n, a * b % q))
    G = '{"X": %s["Gx蒙"], "Y": %s["Gy蒙"], "Z": %s["一域蒙"]}' % (c, c, c)
    lines_tk.append('变量 G%s = %s' % (v, G))
    g = "G" + v

    def aff(pt):
        return "无穷远" if pt is None else "%0*x %0*x" % (16 * n, pt[0], 16 * n, pt[1])
    k = int.from_bytes(hashlib.sha512(b"k" + cn.encode()).digest() * 2, "big") % q
    for nm, kv in (("0", 0), ("2", 2), ("16", 16), ("q-1", q - 1), ("q", q), ("随机", k)):
        case("%s 点乘 %s" % (cn, nm), '仿射(%s, 点乘(%s, %s, 肢("%0*x", %d)))' % (c, c, g, 2 * L, kv, n), aff(mul(cn, kv)))
    case(cn + " 点乘 1 即本身", '点乘(%s, %s, %s["一肢"]) == %s' % (c, g, c, g), "真")
    Qp = mul(cn, 7)
    Qs = '仿射点(%s, "%0*x", "%0*x")' % (c, 2 * L, Qp[0], 2 * L, Qp[1])
    u1, u2 = k, (k * 3 + 11) % q
    want = mul(cn, (u1 + 7 * u2) % q)
    case(cn + " 点乘和", '仿射(%s, 点乘和(%s, %s, %s, 肢("%0*x", %d), 肢("%0*x", %d), 缓存))' % (c, c, g, Qs, 2 * L, u1, n, 2 * L, u2, n), aff(want))
    case(cn + " 点乘和 无缓存", '仿射(%s, 点乘和(%s, %s, %s, 肢("%0*x", %d), 肢("%0*x", %d)))' % (c, c, g, Qs, 2 * L, u1, n, 2 * L, u2, n), aff(want))
    case(cn + " 点乘和 全零", '仿射(%s, 点乘和(%s, %s, %s, 大_零(%d), 大_零(%d)))' % (c, c, g, Qs, n, n), "无穷远")
    case(cn + " 点加 等点", '仿射(%s, 点加(%s, %s, 点倍(%s, %s)))' % (c, c, g, c, g), aff(mul(cn, 3)))
    case(cn + " 点加 相反点", '仿射(%s, 点加(%s, %s, {"X": %s["Gx蒙"], "Y": 椭减(%s, 大_零(%d), %s["Gy蒙"]), "Z": %s["一域蒙"]}))' % (c, c, g, c, c, n, c, c), "无穷远")
    case(cn + " 点加混合 等点", '仿射(%s, 点加混合(%s, 点加(%s, 点倍(%s, %s), 点无穷(%s)), %s))' % (c, c, c, c, g, c, g), aff(mul(cn, 3)))
    case(cn + " 点转仿射 无穷远", '点转仿射(%s, 点无穷(%s))' % (c, c), "错误 TLS:ECDH 得到无穷远点")
case("取窗口", '[取窗口([0x1234, 0], 0), 取窗口([0x1234, 0], 1), 取窗口([0x1234, 0], 2), 取窗口([0x1234, 0], 3), 取窗口([0x1234, 0], 4), 取位([0, 1], 64), 取位([0, 1], 0), 取位([-9223372036854775808], 63)]',
     "[4, 3, 2, 1, 0, 1, 0, 1]")
case("未知曲线", '[取曲线(""), 取曲线("2b8104000a", 缓存)]', "[假, 假]")
case("曲线缓存", '[键(缓存["曲线"]), 键(缓存["G表"])]', '[[], ["P-256", "P-384", "P-521"]]')
write("曲线", "大整数、曲线记录、域与标量运算、点与窗口标量乘,对照 Python 整数与 python3-cryptography。")

# ---- verification by AlgorithmIdentifier
DATA = "待签数据:TBSCertificate 之类".encode()
OIDS = {"SHA1": "2a864886f70d010105", "SHA256": "2a864886f70d01010b", "SHA384": "2a864886f70d01010c", "SHA512": "2a864886f70d01010d"}
HOID = {"SHA1": "2b0e03021a", "SHA256": "608648016503040201", "SHA384": "608648016503040202", "SHA512": "608648016503040203",
        "SHA224": "608648016503040204"}
ECOID = {"SHA1": "2a8648ce3d0401", "SHA256": "2a8648ce3d040302", "SHA384": "2a8648ce3d040303", "SHA512": "2a8648ce3d040304"}


def oid(h):
    return der(0x06, bytes.fromhex(h))


def algid(o, params=b""):
    return der(0x30, oid(o) + params).hex()


NULL = b"\x05\x00"
lines_tk.append('变量 钥 = {"类": "RSA", "模": %s, "指数": %s}' % (hexs(mod1), hexs(e1)))
kec = ec.generate_private_key(ec.SECP384R1())
pe = kec.public_key().public_numbers()
lines_tk.append('变量 EC钥 = {"类": "EC", "曲线": "2b81040022", "点": %s}' % hexs("04" + pe.x.to_bytes(48, "big").hex() + pe.y.to_bytes(48, "big").hex()))
lines_tk.append('变量 数据 = %s' % hexs(DATA.hex()))
lines_tk.append('变量 改数据 = %s' % hexs((DATA + b"!").hex()))
for hn, (alg, hf) in HASHES.items():
    s = k1.sign(DATA, padding.PKCS1v15(), alg).hex()
    case("RSA %s NULL参数" % hn, '验签(钥, %s, 数据, %s)' % (hexs(algid(OIDS[hn], NULL)), hexs(s)), "真")
    case("RSA %s 无参数" % hn, '验签(钥, %s, 数据, %s)' % (hexs(algid(OIDS[hn])), hexs(s)), "真")
    case("RSA %s 改数据" % hn, '验签(钥, %s, 改数据, %s)' % (hexs(algid(OIDS[hn], NULL)), hexs(s)), "假")
    es = kec.sign(DATA, ec.ECDSA(alg)).hex()
    case("ECDSA %s" % hn, '验签(EC钥, %s, 数据, %s, 缓存)' % (hexs(algid(ECOID[hn])), hexs(es)), "真")
    case("ECDSA %s NULL参数" % hn, '验签(EC钥, %s, 数据, %s)' % (hexs(algid(ECOID[hn], NULL)), hexs(es)), "真")
    case("ECDSA %s 改数据" % hn, '验签(EC钥, %s, 改数据, %s, 缓存)' % (hexs(algid(ECOID[hn])), hexs(es)), "假")
s = k1.sign(DATA, padding.PKCS1v15(), hashes.SHA256()).hex()
es = kec.sign(DATA, ec.ECDSA(hashes.SHA256())).hex()
case("RSA 算法配 EC钥", '验签(EC钥, %s, 数据, %s)' % (hexs(algid(OIDS["SHA256"], NULL)), hexs(s)), "假")
case("PSS 算法配 EC钥", '验签(EC钥, %s, 数据, %s)' % (hexs(algid("2a864886f70d01010a")), hexs(s)), "假")
case("ECDSA 算法配 RSA钥", '验签(钥, %s, 数据, %s)' % (hexs(algid(ECOID["SHA256"])), hexs(es)), "假")
case("md5WithRSA", '验签(钥, %s, 数据, %s)' % (hexs(algid("2a864886f70d010104", NULL)), hexs(s)), "假")
case("Ed25519", '验签(钥, %s, 数据, %s)' % (hexs(algid("2b6570")), hexs(s)), "假")
case("不是SEQUENCE", '验签(钥, %s, 数据, %s)' % (hexs(oid(OIDS["SHA256"]).hex()), hexs(s)), "错误 TLS:签名 AlgorithmIdentifier 格式错误")
case("空标识", '验签(钥, "", 数据, %s)' % hexs(s), "错误 TLS:DER 截断")
case("空SEQUENCE", '验签(钥, %s, 数据, %s)' % (hexs("3000"), hexs(s)), "错误 TLS:DER 截断")
lines_tk.append('变量 假缓存 = {"证书": {}, "曲线": {}, "G表": {}, "根库": ""}')
case("缓存形状不符", '验签(EC钥, %s, 数据, %s, 假缓存)' % (hexs(algid(ECOID["SHA256"])), hexs(es)), "真")
case("缓存形状不符 未动", '[长度(假缓存["曲线"]), 长度(假缓存["G表"])]', "[0, 0]")
case("缓存是整数", '验签(EC钥, %s, 数据, %s, 7)' % (hexs(algid(ECOID["SHA256"])), hexs(es)), "真")


def pss(hn, salt, mgf=None):
    alg = HASHES[hn][0]
    return k1.sign(DATA, padding.PSS(mgf=padding.MGF1(mgf or alg), salt_length=salt), alg).hex()


def h0(hn):
    return der(0xA0, der(0x30, oid(HOID[hn])))


PSSOID = "2a864886f70d01010a"
for nm, params, sig, want in (
        ("无参数", b"", pss("SHA1", 20), "真"),
        ("NULL参数", NULL, pss("SHA1", 20), "真"),
        ("空序列", der(0x30, b""), pss("SHA1", 20), "真"),
        ("SHA256 默认盐", der(0x30, h0("SHA256")), pss("SHA256", 32), "真"),
        ("SHA256 盐20", der(0x30, h0("SHA256")), pss("SHA256", 20), "假"),
        ("SHA384 盐48", der(0x30, h0("SHA384") + der(0xA2, der_int(48))), pss("SHA384", 48), "真"),
        ("SHA512 盐0", der(0x30, h0("SHA512") + der(0xA2, der_int(0))), pss("SHA512", 0), "真"),
        ("完整参数", der(0x30, h0("SHA256") + der(0xA1, der(0x30, oid("2a864886f70d010108") + der(0x30, oid(HOID["SHA256"])))) + der(0xA2, der_int(32)) + der(0xA3, der_int(1))), pss("SHA256", 32), "真"),
        ("MGF1 用 SHA1", der(0x30, h0("SHA256") + der(0xA1, der(0x30, oid("2a864886f70d010108") + der(0x30, oid(HOID["SHA1"])))) + der(0xA2, der_int(32))), pss("SHA256", 32, hashes.SHA1()), "假"),
        ("SHA224", der(0x30, h0("SHA224")), pss("SHA256", 28), "假"),
        ("[0] 直接是 OID", der(0x30, der(0xA0, oid(HOID["SHA256"]))), pss("SHA1", 20), "真"),
        ("[2] 非整数", der(0x30, der(0xA2, der(0x04, b"\x20"))), pss("SHA1", 20), "真"),
        ("[0] 首元素非 OID", der(0x30, der(0xA0, der(0x30, der_int(5)))), pss("SHA1", 20), "错误 TLS:DER 期待 OID")):
    case("PSS " + nm, '验签(钥, %s, 数据, %s)' % (hexs(algid(PSSOID, params)), hexs(sig)), want)
case("PSS参数 盐255", 'PSS参数(%s)["盐"]' % hexs(algid(PSSOID, der(0x30, der(0xA2, "0201ff" and bytes.fromhex("0201ff"))))), "255")
case("PSS参数 默认", 'PSS参数(%s)' % hexs(algid(PSSOID)), '{"哈希": "", "盐": -1, "哈希未知": 假}')
case("哈希OID名", '[哈希OID名("2b0e03021a"), 哈希OID名("608648016503040203"), 哈希OID名("608648016503040204"), 哈希OID名(5)]', '["SHA1", "SHA512", "", ""]')
case("签名算法OID", '签名算法OID(%s)' % hexs(algid(OIDS["SHA384"], NULL)), OIDS["SHA384"])
case("缓存内容", '[键(缓存["曲线"]), 键(缓存["G表"])]', '[["2b81040022"], ["P-384"]]')
write("验签", "按 AlgorithmIdentifier 验签:RSA PKCS#1 v1.5、RSASSA-PSS 参数与 ECDSA,签名来自 python3-cryptography。")
