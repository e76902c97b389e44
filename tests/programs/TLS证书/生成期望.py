"""Fixtures and expected output of the TLS证书 area.

`/usr/bin/python3 生成期望.py 新证书` first makes the certificates under 库/证书/
with the openssl command (keys live in a temporary directory and are thrown
away); without the argument only the expectations are rebuilt from the
checked-in certificates.  Run in this directory.  Writes 库/样本.tk and
证书解析.out; the fields are judged by python3-cryptography.  坏证书.out is
written by hand from the module's rules (the table HAND below), its inputs are
built here as DER by hand."""
import hashlib, ipaddress, os, subprocess, sys, tempfile
from cryptography import x509
from cryptography.x509.oid import NameOID, ExtensionOID
from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import rsa

DIR = "库/证书"
CERTS = ["根RSA", "中间EC", "叶EC", "叶RSA", "旧版V1"]

EXT_ROOT = """[e]
basicConstraints = critical, CA:TRUE, pathlen:1
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
"""
EXT_MID = """[e]
basicConstraints = critical, CA:TRUE, pathlen:0
keyUsage = critical, keyCertSign, digitalSignature
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
nameConstraints = critical, permitted;DNS:.example.com, permitted;IP:10.0.0.0/255.0.0.0, permitted;email:.example.com, permitted;dirName:dir, excluded;DNS:bad.example.com, excluded;IP:2001:db8::/ffff:ffff::
crlDistributionPoints = URI:http://crl.example.com/ca.crl, URI:ldap://ldap.example.com/cn=ca, URI:https://crl.example.com/b.crl, URI:http://crl2.example.com/ca.crl
[dir]
C = CN
O = Example
"""
EXT_LEAF_EC = """[e]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth, clientAuth
subjectAltName = DNS:www.example.com, DNS:*.api.example.com, IP:10.1.2.3, IP:2001:db8::1, email:ops@example.com, URI:https://www.example.com/
tlsfeature = status_request
authorityKeyIdentifier = keyid
"""
EXT_LEAF_RSA = """[e]
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:测试.example.com, DNS:example.org
"""


def openssl(*args, cwd):
    r = subprocess.run(["openssl", *args], cwd=cwd, capture_output=True, text=True)
    if r.returncode:
        sys.exit("openssl " + " ".join(args) + ":\n" + r.stderr)


def make_certs():
    os.makedirs(DIR, exist_ok=True)
    with tempfile.TemporaryDirectory() as t:
        def w(name, text):
            with open(os.path.join(t, name), "w", encoding="utf-8") as f:
                f.write(text)
        for n, e in [("root", EXT_ROOT), ("mid", EXT_MID), ("leafec", EXT_LEAF_EC), ("leafrsa", EXT_LEAF_RSA)]:
            w(n + ".ext", e)
        openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", "root.key", cwd=t)
        openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", "mid.key", cwd=t)
        openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-384", "-out", "leafec.key", cwd=t)
        openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", "leafrsa.key", cwd=t)
        # Root: long validity, so notAfter is a GeneralizedTime.
        openssl("req", "-new", "-key", "root.key", "-subj", "/C=CN/O=Example/CN=Example Root", "-out", "root.csr", cwd=t)
        openssl("x509", "-req", "-in", "root.csr", "-signkey", "root.key", "-days", "14000", "-set_serial", "1",
                "-extfile", "root.ext", "-extensions", "e", "-sha256", "-out", "root.pem", cwd=t)
        openssl("req", "-new", "-key", "mid.key", "-subj", "/C=CN/O=Example/CN=Example EC CA", "-out", "mid.csr", cwd=t)
        openssl("x509", "-req", "-in", "mid.csr", "-CA", "root.pem", "-CAkey", "root.key", "-days", "3650",
                "-set_serial", "4660", "-extfile", "mid.ext", "-extensions", "e", "-sha384", "-out", "mid.pem", cwd=t)
        # EC leaf: one day, a serial with the top bit set (a leading 00 in DER).
        openssl("req", "-new", "-key", "leafec.key", "-subj", "/O=Example/OU=Web/CN=www.example.com", "-out", "leafec.csr", cwd=t)
        openssl("x509", "-req", "-in", "leafec.csr", "-CA", "mid.pem", "-CAkey", "mid.key", "-days", "1",
                "-set_serial", "0x8f00112233445566778899", "-extfile", "leafec.ext", "-extensions", "e", "-sha256",
                "-out", "leafec.pem", cwd=t)
        # RSA leaf with a UTF-8 subject and an RSASSA-PSS signature (parameters in the algorithm).
        openssl("req", "-new", "-utf8", "-key", "leafrsa.key", "-subj", "/C=CN/O=示例/CN=测试.example.com", "-out", "leafrsa.csr", cwd=t)
        openssl("x509", "-req", "-in", "leafrsa.csr", "-CA", "root.pem", "-CAkey", "root.key", "-days", "397",
                "-set_serial", "0x00", "-extfile", "leafrsa.ext", "-extensions", "e", "-sha256",
                "-sigopt", "rsa_padding_mode:pss", "-sigopt", "rsa_pss_saltlen:32", "-out", "leafrsa.pem", cwd=t)
        # Version 1: no extensions at all.
        openssl("req", "-new", "-key", "leafrsa.key", "-subj", "/CN=v1.example.net", "-out", "v1.csr", cwd=t)
        openssl("x509", "-req", "-in", "v1.csr", "-signkey", "leafrsa.key", "-days", "30", "-set_serial", "7", "-out", "v1.pem", cwd=t)
        # A bundle with comment lines and a TRUSTED CERTIFICATE block between two certificates.
        openssl("x509", "-in", "root.pem", "-trustout", "-addtrust", "serverAuth", "-out", "trusted.pem", cwd=t)
        for src, dst in [("root", "根RSA"), ("mid", "中间EC"), ("leafec", "叶EC"), ("leafrsa", "叶RSA"), ("v1", "旧版V1")]:
            with open(os.path.join(t, src + ".pem"), "rb") as f, open(os.path.join(DIR, dst + ".pem"), "wb") as g:
                g.write(f.read())
        with open(os.path.join(DIR, "捆绑.pem"), "w", encoding="utf-8") as g:
            g.write("# 测试用的证书捆绑\n# 注释行与其他块应被跳过\n\n")
            g.write(open(os.path.join(t, "mid.pem")).read())
            g.write("\n说明:下面是一个 TRUSTED CERTIFICATE 块\n")
            g.write(open(os.path.join(t, "trusted.pem")).read())
            g.write(open(os.path.join(t, "leafec.pem")).read())


def oid_hex(dotted):
    arcs = [int(a) for a in dotted.split(".")]
    out = bytearray()
    for v in [arcs[0] * 40 + arcs[1]] + arcs[2:]:
        chunk = [v & 0x7F]
        v >>= 7
        while v:
            chunk.append(0x80 | (v & 0x7F))
            v >>= 7
        out += bytes(reversed(chunk))
    return out.hex()


def mag(n):
    return n.to_bytes(max(1, (n.bit_length() + 7) // 8), "big").hex()


def der_int_content(n):
    return n.to_bytes(n.bit_length() // 8 + 1, "big").hex()


def time_text(dt):
    return dt.strftime("%y%m%d%H%M%SZ" if 1950 <= dt.year < 2050 else "%Y%m%d%H%M%SZ")


def B(x):
    return "真" if x else "假"


def sha(b):
    return hashlib.sha256(b).hexdigest()


def ext(c, oid):
    try:
        return c.extensions.get_extension_for_oid(oid).value
    except x509.ExtensionNotFound:
        return None


def cn(name):
    a = name.get_attributes_for_oid(NameOID.COMMON_NAME)
    return a[-1].value.encode().hex() if a else ""


def general(g):
    if isinstance(g, x509.DNSName):
        return "DNS", g.value.encode().hex()
    if isinstance(g, x509.RFC822Name):
        return "邮件", g.value.encode().hex()
    if isinstance(g, x509.UniformResourceIdentifier):
        return "URI", g.value.encode().hex()
    if isinstance(g, x509.IPAddress):
        v = g.value
        if isinstance(v, (ipaddress.IPv4Network, ipaddress.IPv6Network)):
            return "IP", (v.network_address.packed + v.netmask.packed).hex()
        return "IP", v.packed.hex()
    if isinstance(g, x509.DirectoryName):
        return "目录", g.value.public_bytes().hex()
    return None, None


def expect(c):
    der = c.public_bytes(serialization.Encoding.DER)
    tbs = c.tbs_certificate_bytes
    sig = c.signature
    # The outer algorithm: the bytes between the TBSCertificate and the signature BIT STRING.
    hl = 2 + (der[1] & 0x7F if der[1] & 0x80 else 0)
    bit = b"\x03" + enc_len(len(sig) + 1) + b"\x00" + sig
    alg = der[hl + len(tbs):len(der) - len(bit)]
    L = []
    L.append(("原始", sha(der)))
    L.append(("版本", str(c.version.value + 1)))
    L.append(("序列号", der_int_content(c.serial_number)))
    L.append(("签发者", c.issuer.public_bytes().hex()))
    L.append(("主体", c.subject.public_bytes().hex()))
    L.append(("生效", time_text(c.not_valid_before)))
    L.append(("失效", time_text(c.not_valid_after)))
    san = ext(c, ExtensionOID.SUBJECT_ALTERNATIVE_NAME)
    kinds = {"DNS": [], "IP": [], "邮件": [], "URI": []}
    for g in (san or []):
        k, v = general(g)
        if k in kinds:
            kinds[k].append(v)
    L.append(("SAN", " ".join(k + "=" + ",".join(v) for k, v in kinds.items())))
    L.append(("有SAN", B(san is not None)))
    nc = ext(c, ExtensionOID.NAME_CONSTRAINTS)
    def subtrees(lst):
        out = []
        for g in lst or []:
            k, v = general(g)
            if k:
                out.append(k + ":" + v)
        return ",".join(out)
    L.append(("名称约束", "允许=" + subtrees(nc and nc.permitted_subtrees) + " 排除=" + subtrees(nc and nc.excluded_subtrees)))
    L.append(("有名称约束", B(nc is not None)))
    cdp = ext(c, ExtensionOID.CRL_DISTRIBUTION_POINTS)
    urls = []
    for dp in cdp or []:
        for g in dp.full_name or []:
            if isinstance(g, x509.UniformResourceIdentifier) and g.value.startswith("http://"):
                urls.append(g.value.encode().hex())
    L.append(("CRL地址", ",".join(urls)))
    tf = ext(c, ExtensionOID.TLS_FEATURE)
    L.append(("要求OCSP", B(tf is not None and x509.TLSFeatureType.status_request in tf)))
    pk = c.public_key()
    if isinstance(pk, rsa.RSAPublicKey):
        bits = pk.public_bytes(serialization.Encoding.DER, serialization.PublicFormat.PKCS1)
        n = pk.public_numbers()
        key = "RSA 模=" + sha(bytes.fromhex(mag(n.n))) + " 指数=" + mag(n.e)
    else:
        bits = pk.public_bytes(serialization.Encoding.X962, serialization.PublicFormat.UncompressedPoint)
        curve = {"secp256r1": "1.2.840.10045.3.1.7", "secp384r1": "1.3.132.0.34"}[pk.curve.name]
        key = "EC 曲线=" + oid_hex(curve) + " 点=" + sha(bits)
    L.append(("SPKI位串", sha(bits)))
    bc = ext(c, ExtensionOID.BASIC_CONSTRAINTS)
    L.append(("CA", B(bc and bc.ca)))
    L.append(("路径长", str(bc.path_length if bc and bc.path_length is not None else -1)))
    L.append(("有基本约束", B(bc is not None)))
    ku = ext(c, ExtensionOID.KEY_USAGE)
    L.append(("密钥用法", "数字签名=%s 签证书=%s" % (B(ku and ku.digital_signature), B(ku and ku.key_cert_sign))))
    L.append(("有密钥用法", B(ku is not None)))
    eku = ext(c, ExtensionOID.EXTENDED_KEY_USAGE)
    L.append(("扩展密钥用法", ",".join(oid_hex(o.dotted_string) for o in eku or [])))
    L.append(("有扩展密钥用法", B(eku is not None)))
    ski = ext(c, ExtensionOID.SUBJECT_KEY_IDENTIFIER)
    L.append(("主体密钥标识", ski.digest.hex() if ski else ""))
    aki = ext(c, ExtensionOID.AUTHORITY_KEY_IDENTIFIER)
    L.append(("签发者密钥标识", aki.key_identifier.hex() if aki and aki.key_identifier else ""))
    L.append(("公钥", key))
    L.append(("签名", sha(sig)))
    L.append(("签名算法", alg.hex()))
    L.append(("内签名算法", alg.hex()))
    L.append(("tbs", sha(tbs)))
    L.append(("主体CN", cn(c.subject)))
    L.append(("签发者CN", cn(c.issuer)))
    return L


def enc_len(n):
    if n < 0x80:
        return bytes([n])
    b = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(b)]) + b


def tlv(tag, content):
    return bytes([tag]) + enc_len(len(content)) + content


# ---- hand-built DER for the malformed and edge cases ----
H = bytes.fromhex
def SEQ(*xs): return tlv(0x30, b"".join(xs))
def SET(*xs): return tlv(0x31, b"".join(xs))
def OID(h): return tlv(0x06, H(h))
def INT(h): return tlv(0x02, H(h))
def OCT(b): return tlv(0x04, b)
def UTF8(t): return tlv(0x0C, t.encode())
def CTX(tag, *xs): return tlv(tag, b"".join(xs))

ALG = SEQ(OID("2a864886f70d01010b"), H("0500"))
def NAME(*rdns): return SEQ(*rdns)
def CN(t, tag=0x0C): return SET(SEQ(OID("550403"), tlv(tag, t.encode() if isinstance(t, str) else t)))
ISSUER = NAME(SET(SEQ(OID("550406"), tlv(0x13, b"CN"))), CN("Issuer"))
SUBJECT = NAME(CN("Subject"))
VALIDITY = SEQ(tlv(0x17, b"250101000000Z"), tlv(0x18, b"20500101000000Z"))
POINT = b"\x04" + bytes(range(1, 65))
SPKI_EC = SEQ(SEQ(OID("2a8648ce3d0201"), OID("2a8648ce3d030107")), tlv(0x03, b"\x00" + POINT))
def SPKI(alg, bits, unused=0): return SEQ(alg, tlv(0x03, bytes([unused]) + bits))
def RSAKEY(n, e="010001"): return SEQ(INT(n), INT(e))
RSA_ALG = SEQ(OID("2a864886f70d010101"), H("0500"))
def EXT(oid, value, crit=None): return SEQ(OID(oid), *( [crit] if crit is not None else []), OCT(value))
def EXTS(*xs): return CTX(0xA3, SEQ(*xs))
SIG = bytes(range(16))

def TBS(version=INT("02"), serial=INT("1234"), alg=ALG, issuer=ISSUER, validity=VALIDITY, subject=SUBJECT,
        spki=SPKI_EC, rest=b""):
    v = CTX(0xA0, version) if version is not None else b""
    return SEQ(v, serial, alg, issuer, validity, subject, spki, rest)

def CERT(tbs=None, alg=ALG, sig=b"\x00" + SIG, extra=b"", **kw):
    return SEQ(tbs if tbs is not None else TBS(**kw), alg, tlv(0x03, sig), extra)

def EXT_CERT(*exts): return CERT(rest=EXTS(*exts))

def nest(n, inner=b""):
    for _ in range(n):
        inner = SEQ(inner)
    return inner


def GOOD(): return CERT()
G = GOOD()
E = "错误 "
SAN0 = "{DNS:[],IP:[],邮件:[],URI:[]}"
KU0 = "{数字签名:假,签证书:假}"
# (name, input, fields shown, expected text: the module's rules applied by hand)
HAND = [
    # outer structure and the DER reader
    ("空输入", b"", [], E + "TLS:DER 截断"),
    ("单字节", H("30"), [], E + "TLS:DER 截断"),
    ("外层越界", b"\x30" + enc_len(len(G) - 3 + 1) + G[3:], [], E + "TLS:DER 越界"),
    ("非最短长度", b"\x30\x84" + (len(G) - 3).to_bytes(4, "big") + G[3:], ["版本", "序列号"], "版本=3 序列号=1234"),
    ("尾随字节", G + b"\x00", [], E + "TLS:证书不是 DER SEQUENCE"),
    ("外层是SET", b"\x31" + G[1:], [], E + "TLS:证书不是 DER SEQUENCE"),
    ("不定长", H("3080") + G[4:] + H("0000"), [], E + "TLS:DER 不允许不定长"),
    ("五个长度字节", H("3085000000010000"), [], E + "TLS:DER 长度非法"),
    ("长度字节截断", H("308201"), [], E + "下标越界:3(长度 3)"),
    ("越界", H("300500"), [], E + "TLS:DER 越界"),
    ("只有TBS", SEQ(TBS()), [], E + "TLS:DER 截断"),
    ("缺签名值", SEQ(TBS(), ALG), [], E + "TLS:DER 截断"),
    ("签名值不是位串", SEQ(TBS(), ALG, OCT(SIG)), [], E + "TLS:证书签名字段格式错误"),
    ("签名后多余元素", CERT(extra=H("0500")), [], E + "TLS:证书尾部多余数据"),
    ("签名未对齐", CERT(sig=b"\x01" + SIG), [], E + "TLS:证书签名 BIT STRING 未对齐"),
    ("签名空位串", CERT(sig=b""), [], E + "下标越界:%d(长度 %d)" % (len(CERT(sig=b"")), len(CERT(sig=b"")))),
    ("签名只有零字节", CERT(sig=b"\x00"), ["签名", "版本", "序列号"], "签名= 版本=3 序列号=1234"),
    ("TBS不是SEQUENCE", SEQ(SET(), ALG, tlv(0x03, b"\x00")), [], E + "TLS:TBSCertificate 格式错误"),
    # TBSCertificate fields
    ("无版本", CERT(version=None), ["版本"], "版本=1"),
    ("版本0", CERT(version=INT("00")), ["版本"], "版本=1"),
    ("版本7", CERT(version=INT("07")), ["版本"], "版本=8"),
    ("版本是八位组串", CERT(version=OCT(b"\x02")), [], E + "TLS:证书版本格式错误"),
    ("版本溢出", CERT(version=INT("7fffffffffffffff")), [], E + "整数溢出"),
    ("序列号前导零", CERT(serial=INT("008f")), ["序列号"], "序列号=008f"),
    ("空序列号", CERT(serial=INT("")), ["序列号"], "序列号="),
    ("序列号不是整数", CERT(serial=OCT(b"\x01")), [], E + "TLS:证书序列号格式错误"),
    ("内签名算法不是SEQUENCE", CERT(alg=ALG, tbs=TBS(alg=OID("2a864886f70d01010b"))), [], E + "TLS:证书内签名算法格式错误"),
    ("内外算法差NULL", CERT(tbs=TBS(alg=SEQ(OID("2a864886f70d01010b")))), [], E + "TLS:证书内外签名算法不一致"),
    ("签发者是SET", CERT(issuer=SET()), [], E + "TLS:证书签发者格式错误"),
    ("有效期是SET", CERT(validity=SET()), [], E + "TLS:证书有效期格式错误"),
    ("有效期只有一项", CERT(validity=SEQ(tlv(0x17, b"250101000000Z"))), ["生效", "失效"],
        "生效=%s 失效=%s" % (b"250101000000Z".hex(), SUBJECT[2:].hex())),
    ("主体是SET", CERT(subject=SET()), [], E + "TLS:证书主体格式错误"),
    ("缺主体带扩展", CERT(subject=b"", rest=EXTS()), [], E + "TLS:证书公钥格式错误"),
    ("缺主体", CERT(subject=b""), [], E + "TLS:SPKI 算法格式错误"),
    ("唯一标识被跳过", CERT(rest=CTX(0x81, b"\x00\x01") + CTX(0x82, b"\x00\x02")), ["版本", "有SAN"], "版本=3 有SAN=假"),
    ("原始形式的3不是扩展", CERT(rest=CTX(0x83, SEQ(EXT("551d13", SEQ(H("0101ff")))))), ["CA", "有基本约束"], "CA=假 有基本约束=假"),
    ("版本1也解析扩展", CERT(version=None, rest=EXTS(EXT("551d13", SEQ(H("0101ff"))))), ["版本", "CA", "有基本约束"],
        "版本=1 CA=真 有基本约束=真"),
    ("两个扩展块", CERT(rest=EXTS(EXT("551d13", SEQ(H("0101ff")))) + EXTS(EXT("551d13", SEQ(INT("03"))))),
        ["CA", "路径长"], "CA=假 路径长=3"),
    # subject public key info
    ("RSA公钥", CERT(spki=SPKI(RSA_ALG, RSAKEY("00c5" + "11" * 3, "000003"))), ["公钥", "SPKI位串"], "公钥={类:525341,模:c5111111,指数:03} SPKI位串=" + RSAKEY("00c5" + "11" * 3, "000003").hex()),
    ("RSA无参数", CERT(spki=SPKI(SEQ(OID("2a864886f70d010101")), RSAKEY("00"))), ["公钥"], "公钥={类:525341,模:00,指数:010001}"),
    ("RSA模为负", CERT(spki=SPKI(RSA_ALG, RSAKEY("80"))), [], E + "TLS:DER INTEGER 为负数"),
    ("RSA空模", CERT(spki=SPKI(RSA_ALG, RSAKEY(""))), [], E + "TLS:DER 期待正整数"),
    ("RSA键位是整数", CERT(spki=SPKI(RSA_ALG, INT("05"))), [], E + "TLS:RSA 公钥格式错误"),
    ("RSA空键位", CERT(spki=SPKI(RSA_ALG, b"")), [], E + "TLS:DER 截断"),
    ("EC无曲线", CERT(spki=SPKI(SEQ(OID("2a8648ce3d0201"), H("0500")), POINT)), ["公钥"],
        "公钥={类:4543,曲线:,点:%s}" % POINT.hex()),
    ("EC空键位", CERT(spki=SPKI(SEQ(OID("2a8648ce3d0201"), OID("2b81040022")), b"")), ["公钥", "SPKI位串"],
        "公钥={类:4543,曲线:%s,点:} SPKI位串=" % b"2b81040022".hex()),
    ("PSS公钥", CERT(spki=SPKI(SEQ(OID("2a864886f70d01010a")), RSAKEY("05"))), [], E + "TLS:不支持的公钥算法 2a864886f70d01010a"),
    ("Ed25519公钥", CERT(spki=SPKI(SEQ(OID("2b6570")), bytes(32))), [], E + "TLS:不支持的公钥算法 2b6570"),
    ("空OID公钥", CERT(spki=SPKI(SEQ(OID("")), bytes(4))), [], E + "TLS:不支持的公钥算法 "),
    ("公钥位串未对齐", CERT(spki=SPKI(SEQ(OID("2b6570")), bytes(32), unused=1)), [], E + "TLS:SPKI BIT STRING 未对齐"),
    ("公钥缺位串", CERT(spki=SEQ(SEQ(OID("2a8648ce3d0201")), OCT(POINT))), [], E + "TLS:SPKI 缺少 BIT STRING"),
    ("公钥算法空", CERT(spki=SEQ(SEQ(), tlv(0x03, b"\x00" + POINT))), [], E + "TLS:DER 期待 OID"),
    ("EC参数不定长", CERT(spki=SEQ(H("300b") + OID("2a8648ce3d0201") + H("0680"), tlv(0x03, b"\x00" + POINT))),
        [], E + "TLS:DER 不允许不定长"),
    ("RSA参数不读", CERT(spki=SEQ(H("300d") + OID("2a864886f70d010101") + H("0680"), tlv(0x03, b"\x00" + RSAKEY("05")))),
        ["公钥"], "公钥={类:525341,模:05,指数:010001}"),
    # distinguished names
    ("最后的CN为准", CERT(subject=NAME(CN("first"), SET(SEQ(OID("55040a"), UTF8("Org"))), CN("last"))), ["主体CN"],
        "主体CN=" + b"last".hex()),
    ("多值RDN", CERT(subject=NAME(SET(SEQ(OID("550403"), UTF8("a")), SEQ(OID("550403"), UTF8("b"))))), ["主体CN"], "主体CN=62"),
    ("UniversalString最后", CERT(subject=NAME(CN("abc"), CN(b"\x00\x00\x00x", 0x1C))), ["主体CN"], "主体CN="),
    ("BMPString", CERT(subject=NAME(CN(H("00610410006200"), 0x1E))), ["主体CN"], "主体CN=6162"),
    ("BMPString拉丁", CERT(subject=NAME(CN(H("feff00e9"), 0x1E))), ["主体CN"], "主体CN=e9"),
    ("Teletex与坏UTF8", CERT(subject=NAME(CN(H("c3"), 0x14)), issuer=NAME(CN(H("ff61")))), ["主体CN", "签发者CN"],
        "主体CN=c3 签发者CN=ff61"),
    ("不在SET里的CN", CERT(subject=NAME(SEQ(OID("550403"), UTF8("x")))), ["主体CN"], "主体CN="),
    ("多一字节的OID", CERT(subject=NAME(SET(SEQ(OID("55040300"), UTF8("x"))))), ["主体CN"], "主体CN="),
    ("组织值不定长", CERT(subject=NAME(CN("ok"), SET(H("3007") + OID("55040a") + H("0c80")))), [], E + "TLS:DER 不允许不定长"),
    ("主体坏签发者坏与坏公钥", CERT(subject=NAME(SET(H("3005") + OID("550403"))), spki=SPKI(SEQ(OID("2b6570")), b"")),
        [], E + "TLS:DER 截断"),
    ("签发者坏与坏公钥", CERT(issuer=NAME(SET(SEQ(OID("550403"), H("0c80")))), spki=SPKI(SEQ(OID("2b6570")), b"")),
        [], E + "TLS:不支持的公钥算法 2b6570"),
    # the extension walk
    ("空扩展", EXT_CERT(), ["有SAN", "CA"], "有SAN=假 CA=假"),
    ("扩展块是SET", CERT(rest=CTX(0xA3, SET())), [], E + "TLS:证书扩展格式错误"),
    ("空扩展块", CERT(rest=CTX(0xA3)), [], E + "TLS:DER 截断"),
    ("扩展条目不是SEQUENCE", EXT_CERT(SET()), [], E + "TLS:证书扩展条目格式错误"),
    ("扩展缺OID", EXT_CERT(SEQ(INT("01"), OCT(b""))), [], E + "TLS:证书扩展缺少 OID"),
    ("OID后是整数", EXT_CERT(SEQ(OID("551d13"), INT("01"))), [], E + "TLS:证书扩展缺少 OCTET STRING"),
    ("只有OID后接扩展", EXT_CERT(SEQ(OID("551d13")), EXT("551d0f", H("03020780"))), [], E + "TLS:证书扩展缺少 OCTET STRING"),
    ("两个布尔", EXT_CERT(SEQ(OID("551d13"), H("0101ff0101ff"), OCT(SEQ()))), [], E + "TLS:证书扩展缺少 OCTET STRING"),
    ("未知关键扩展", EXT_CERT(EXT("2a0304", H("00"), H("0101ff"))), ["有SAN", "CA"], "有SAN=假 CA=假"),
    ("布尔假与空布尔", EXT_CERT(EXT("551d13", SEQ(H("0101ff")), H("010100")), EXT("551d0f", H("03020204"), H("0100"))),
        ["CA", "密钥用法"], "CA=真 密钥用法={数字签名:假,签证书:真}"),
    ("扩展里多余元素", EXT_CERT(SEQ(OID("551d13"), OCT(SEQ(H("0101ff"))), H("0500"))), ["CA"], "CA=真"),
    ("空OID扩展", EXT_CERT(EXT("", H("0500"))), ["有SAN"], "有SAN=假"),
    ("深层嵌套", EXT_CERT(EXT("2a0305", nest(3000)), EXT("551d11", SEQ(CTX(0xA0, nest(3000)), CTX(0x82, b"deep")))),
        ["SAN"], "SAN={DNS:[%s],IP:[],邮件:[],URI:[]}" % b"deep".hex()),
    ("SKI空值", EXT_CERT(EXT("551d0e", OCT(b""))), ["主体密钥标识"], "主体密钥标识="),
    ("SKI是SEQUENCE", EXT_CERT(EXT("551d0e", SEQ(OCT(b"\x01")))), ["主体密钥标识"], "主体密钥标识="),
    ("SKI扩展值为空", EXT_CERT(EXT("551d0e", b"")), [], E + "TLS:DER 截断"),
    ("AKI两个标识", EXT_CERT(EXT("551d23", SEQ(CTX(0x80, b"\x01"), CTX(0xA1), CTX(0x80, b"\x02\x03")))), ["签发者密钥标识"],
        "签发者密钥标识=0203"),
    ("AKI无标识", EXT_CERT(EXT("551d23", SEQ(CTX(0xA1, CTX(0xA4, SUBJECT)), CTX(0x82, b"\x05"), CTX(0xA0, b"\x04\x01\x09")))),
        ["签发者密钥标识"], "签发者密钥标识="),
    ("TLS特性5", EXT_CERT(EXT("2b06010505070118", SEQ(INT("0005")))), ["要求OCSP"], "要求OCSP=真"),
    ("TLS特性17", EXT_CERT(EXT("2b06010505070118", SEQ(INT("11")))), ["要求OCSP"], "要求OCSP=假"),
    ("TLS特性跳过非整数", EXT_CERT(EXT("2b06010505070118", SEQ(OCT(b"\x05"), INT("05")))), ["要求OCSP"], "要求OCSP=真"),
    ("TLS特性不清除", EXT_CERT(EXT("2b06010505070118", SEQ(INT("05"))), EXT("2b06010505070118", SEQ(INT("11")))),
        ["要求OCSP"], "要求OCSP=真"),
    ("TLS特性溢出", EXT_CERT(EXT("2b06010505070118", SEQ(INT("8000000000000000")))), [], E + "整数溢出"),
    # subject alternative names
    ("两个SAN", EXT_CERT(EXT("551d11", SEQ(CTX(0x82, b"a"))), EXT("551d11", SEQ(CTX(0x82, b"b")))), ["SAN", "有SAN"],
        "SAN={DNS:[62],IP:[],邮件:[],URI:[]} 有SAN=真"),
    ("SAN无名字", EXT_CERT(EXT("551d11", SEQ())), ["SAN", "有SAN"], "SAN=%s 有SAN=真" % SAN0),
    ("SAN种类", EXT_CERT(EXT("551d11", SEQ(CTX(0xA0, H("0500")), CTX(0x82, b"abc"), CTX(0xA2, b"abc"), CTX(0x87, H("0a0000")),
        CTX(0x82, b"abc"), CTX(0x81, b"m@x"), CTX(0x86, b"u:"), CTX(0x82, b""), CTX(0x88, H("2a03"))))), ["SAN"],
        "SAN={DNS:[616263,616263,],IP:[0a0000],邮件:[6d4078],URI:[753a]}"),
    ("SAN越出SEQUENCE", EXT_CERT(EXT("551d11", H("30028203616263"))), ["SAN"], "SAN={DNS:[616263],IP:[],邮件:[],URI:[]}"),
    ("SAN里多一字节", EXT_CERT(EXT("551d11", H("3006820361626305"))), [], E + "TLS:DER 截断"),
    ("SAN外层不是SEQUENCE", EXT_CERT(EXT("551d11", H("0400"))), ["SAN", "有SAN"], "SAN=%s 有SAN=真" % SAN0),
    ("SAN不定长", EXT_CERT(EXT("551d11", H("3180"))), [], E + "TLS:DER 不允许不定长"),
    # basic constraints, key usage, extended key usage
    ("基本约束01", EXT_CERT(EXT("551d13", H("30030101") + b"\x01")), ["CA", "路径长"], "CA=真 路径长=-1"),
    ("基本约束显式假", EXT_CERT(EXT("551d13", H("3003010100"))), ["CA", "有基本约束"], "CA=假 有基本约束=真"),
    ("基本约束空布尔", EXT_CERT(EXT("551d13", H("30020100"))), ["CA"], "CA=假"),
    ("基本约束路径0", EXT_CERT(EXT("551d13", H("30060101ff020100"))), ["CA", "路径长"], "CA=真 路径长=0"),
    ("基本约束只有整数", EXT_CERT(EXT("551d13", H("3006020103020105"))), ["CA", "路径长"], "CA=假 路径长=3"),
    ("基本约束FF", EXT_CERT(EXT("551d13", H("30030201ff"))), ["路径长"], "路径长=255"),
    ("基本约束第三项不读", EXT_CERT(EXT("551d13", H("30080101ff0201020480"))), ["CA", "路径长"], "CA=真 路径长=2"),
    ("基本约束布尔后多一字节", EXT_CERT(EXT("551d13", H("30040101ff05"))), [], E + "TLS:DER 截断"),
    ("基本约束长前导零", EXT_CERT(EXT("551d13", SEQ(INT("000000000000000005")))), ["路径长"], "路径长=5"),
    ("基本约束不是SEQUENCE", EXT_CERT(EXT("551d13", H("0400"))), ["CA", "路径长", "有基本约束"], "CA=假 路径长=-1 有基本约束=真"),
    ("密钥用法签名", EXT_CERT(EXT("551d0f", H("03020780"))), ["密钥用法"], "密钥用法={数字签名:真,签证书:假}"),
    ("密钥用法签证书", EXT_CERT(EXT("551d0f", H("03020106"))), ["密钥用法"], "密钥用法={数字签名:假,签证书:真}"),
    ("密钥用法两者", EXT_CERT(EXT("551d0f", H("03020084"))), ["密钥用法"], "密钥用法={数字签名:真,签证书:真}"),
    ("密钥用法太短", EXT_CERT(EXT("551d0f", H("030100"))), ["密钥用法", "有密钥用法"], "密钥用法=%s 有密钥用法=真" % KU0),
    ("密钥用法构造型", EXT_CERT(EXT("551d0f", H("2304030200ff"))), ["密钥用法"], "密钥用法=" + KU0),
    ("密钥用法未用位照算", EXT_CERT(EXT("551d0f", H("03020704"))), ["密钥用法"], "密钥用法={数字签名:假,签证书:真}"),
    ("扩展用途", EXT_CERT(EXT("551d25", SEQ(H("0500"), OID("551d2500"), H("0600"), OID("2b06010505070301")))),
        ["扩展密钥用法", "有扩展密钥用法"], "扩展密钥用法=[%s,,%s] 有扩展密钥用法=真" % (b"551d2500".hex(), b"2b06010505070301".hex())),
    # name constraints
    ("名称约束DNS", EXT_CERT(EXT("551d1e", H("3012a010300e820c") + b"a.example.co")), ["名称约束", "有名称约束"],
        "名称约束={允许:[{类:444e53,值:%s}],排除:[]} 有名称约束=真" % b"a.example.co".hex()),
    ("名称约束排除在前", EXT_CERT(EXT("551d1e", SEQ(CTX(0xA1, SEQ(CTX(0x87, H("c0a80000ffff0000")))), CTX(0xA0, SEQ(CTX(0xA4, SUBJECT)),
        SEQ(CTX(0x81, b"x.org"), CTX(0x80, b"\x00"), CTX(0x81, b"\x05")))))), ["名称约束"],
        "名称约束={允许:[{类:%s,值:%s},{类:%s,值:%s}],排除:[{类:4950,值:c0a80000ffff0000}]}"
        % ("目录".encode().hex(), SUBJECT.hex(), "邮件".encode().hex(), b"x.org".hex())),
    ("名称约束跳过", EXT_CERT(EXT("551d1e", SEQ(CTX(0xA0, SEQ(CTX(0xA0, H("0500"))), SEQ(CTX(0xA3)), SEQ(CTX(0x88, H("2a03"))),
        SEQ(), SEQ(CTX(0x86, b"host")), CTX(0x82, b"bare")), CTX(0xA2, SEQ(CTX(0x82, b"z"))), CTX(0xA1)))), ["名称约束"],
        "名称约束={允许:[{类:555249,值:%s}],排除:[]}" % b"host".hex()),
    ("名称约束空值", EXT_CERT(EXT("551d1e", b"")), ["名称约束", "有名称约束"], "名称约束={允许:[],排除:[]} 有名称约束=真"),
    ("名称约束空子树在末", EXT_CERT(EXT("551d1e", H("3004a0023000"))), [], E + "TLS:DER 截断"),
    # CRL distribution points
    ("CRL地址", EXT_CERT(EXT("551d1f", SEQ(SEQ(CTX(0xA0, CTX(0xA0, CTX(0x86, b"ldap://l/x"), CTX(0x86, b"http://a/1"),
        CTX(0x86, b"https://b/2"), CTX(0x86, b"HTTP://c/3"), CTX(0x86, b" http://d"), CTX(0x86, b""), CTX(0x82, b"http://e"))),
        CTX(0x81, H("0560"))), SEQ(CTX(0xA0, CTX(0xA0, CTX(0x86, b"http://a/1"))), CTX(0xA2, CTX(0x86, b"http://f"))),
        SEQ(CTX(0xA2, CTX(0x86, b"http://g"))), SEQ(CTX(0xA0, CTX(0xA1, SET(SEQ(OID("550403"), UTF8("h")))))),
        SEQ(CTX(0xA0), CTX(0x81, H("0560"))), OCT(b"http://i")))), ["CRL地址"],
        "CRL地址=[%s,%s]" % (b"http://a/1".hex(), b"http://a/1".hex())),
    ("CRL续字节前缀", EXT_CERT(EXT("551d1f", SEQ(SEQ(CTX(0xA0, CTX(0xA0, CTX(0x86, b"\x80\xbfhttp://x"), CTX(0x86, b"\xc3http://y"))))))),
        ["CRL地址"], "CRL地址=[80bf%s]" % b"http://x".hex()),
    ("CRL外层不定长", EXT_CERT(EXT("551d1f", H("0480"))), [], E + "TLS:DER 不允许不定长"),
    ("CRL分发点名为空在末", EXT_CERT(EXT("551d1f", H("30043002a000"))), [], E + "TLS:DER 截断"),
]


# The record's keys in their fixed order.
KEYS = ["原始", "版本", "序列号", "签发者", "主体", "生效", "失效", "SAN", "有SAN", "名称约束", "有名称约束", "CRL地址",
        "要求OCSP", "SPKI位串", "CA", "路径长", "有基本约束", "密钥用法", "有密钥用法", "扩展密钥用法", "有扩展密钥用法",
        "主体密钥标识", "签发者密钥标识", "公钥", "签名", "签名算法", "内签名算法", "tbs", "主体CN", "签发者CN"]


def load(name):
    with open(os.path.join(DIR, name + ".pem"), "rb") as f:
        return x509.load_pem_x509_certificate(f.read())


def main():
    if sys.argv[1:] == ["新证书"]:
        make_certs()
    out = []
    for n in CERTS:
        out.append("== " + n)
        for k, v in expect(load(n)):
            out.append(k + " " + v)
    # The bundle: its certificates in text order, the TRUSTED block passed over.
    bundle = open(os.path.join(DIR, "捆绑.pem"), "rb").read()
    ders = [x509.load_pem_x509_certificate(b"-----BEGIN CERTIFICATE-----" + p.split(b"-----END CERTIFICATE-----")[0] +
                                           b"-----END CERTIFICATE-----").public_bytes(serialization.Encoding.DER)
            for p in bundle.split(b"-----BEGIN CERTIFICATE-----")[1:]]
    out.append("== 捆绑 " + str(len(ders)))
    for d in ders:
        out.append(sha(d))
    out += ["键序 " + ",".join(KEYS), "命中同一记录 真 1", "失败 TLS:证书不是 DER SEQUENCE 1", "缺键 假 0",
            "证书表不是字典 类型不支持"]
    with open("证书解析.out", "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    with open("库/样本.tk", "w", encoding="utf-8") as f:
        f.write("# 由 生成期望.py 写出,请勿手改。\n")
        f.write("函数 证书名() -> 数组:\n    返回 [" + ", ".join('"%s"' % n for n in CERTS) + "]\n")
        f.write("\n# [名, 输入的十六进制, 要显示的字段]\n函数 坏例() -> 数组:\n    返回 [\n")
        f.write(",\n".join('        ["%s", "%s", [%s]]' % (n, d.hex(), ", ".join('"%s"' % k for k in ks)) for n, d, ks, _ in HAND))
        f.write("\n    ]\n")
    with open("坏证书.out", "w", encoding="utf-8") as f:
        f.write("".join("%s %s\n" % (n, e) for n, _, _, e in HAND))


main()
