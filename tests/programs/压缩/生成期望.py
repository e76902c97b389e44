"""Samples and expected outputs of the 压缩 cases, judged by Python's zlib and gzip.

Run in this directory: writes 库/样本.tk (streams made by zlib/gzip and hand-built
faulty ones) and 压缩函数.out / 解压外来.out / 坏输入.out.  Every stream the tovik
writer must produce is checked here to inflate back to its input with zlib."""
import gzip, hashlib, struct, zlib

def lcg_text(n, seed=7):
    words = [b"deflate", b"huffman", b"\xe5\x8e\x8b\xe7\xbc\xa9", b"zlib", b"gzip", b"window", b"\n", b"a", b"bb", b"0123"]
    out = bytearray(); x = seed
    while len(out) < n:
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out += words[x % len(words)] + b" "
    return bytes(out[:n])

def lcg_bytes(n, seed=3):
    out = bytearray(); x = seed
    for _ in range(n):
        x = (x * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        out.append(x >> 56)
    return bytes(out)

def sha(b): return hashlib.sha256(b).hexdigest()

def raw(data, level=6, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
    return c.compress(data) + c.flush()

def zstream(data, level=6, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, 15, 9, strategy)
    return c.compress(data) + c.flush()

class Bits:
    """LSB-first bit writer; Huffman codes are given MSB first."""
    def __init__(self): self.v = 0; self.n = 0
    def put(self, val, k):
        self.v |= val << self.n; self.n += k
    def code(self, c, k):
        for i in range(k - 1, -1, -1): self.put((c >> i) & 1, 1)
    def bytes(self): return self.v.to_bytes((self.n + 7) // 8, "little")

def zwrap(deflate, content=b""):
    return b"\x78\x9c" + deflate + struct.pack(">I", zlib.adler32(content))

# ---- what the tovik writer must produce ----
WRITE = [("空", b""), ("一字节", b"A"), ("短文", "压缩 hello".encode()), ("全字节", bytes(range(256))),
         ("65535", lcg_bytes(65535)), ("65536", lcg_bytes(65536)), ("131071", lcg_text(131071))]

def stored_zlib(data):
    out = bytearray(b"\x78\x01")
    if not data: out += b"\x01\x00\x00\xff\xff"
    p = 0
    while p < len(data):
        seg = min(65535, len(data) - p)
        out.append(1 if p + seg >= len(data) else 0)
        out += struct.pack("<HH", seg, seg ^ 0xFFFF) + data[p:p + seg]; p += seg
    return bytes(out + struct.pack(">I", zlib.adler32(data)))

def stored_gzip(data):
    z = stored_zlib(data)
    return b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff" + z[2:-4] + struct.pack("<II", zlib.crc32(data), len(data) & 0xFFFFFFFF)

def show(b): return b.hex() if len(b) <= 64 else "%d:%s" % (len(b), sha(b))

def out_write():
    L = []
    for name, d in [("1到9", b"123456789")] + WRITE:
        L.append("校验 %s %d %d" % (name, zlib.crc32(d), zlib.adler32(d)))
    for name, d in WRITE:
        z = stored_zlib(d); g = stored_gzip(d)
        assert zlib.decompress(z) == d and gzip.decompress(g) == d
        L.append("zlib %s %s" % (name, show(z)))
        L.append("gzip %s %s" % (name, show(g)))
        L.append("往返 %s 真 真" % name)
    L.append("块数 65535 1 65536 2 首块头 0")
    return L

# ---- streams made by zlib and gzip, inflated by tovik ----
T = lcg_text(20000)
FOREIGN = [
    ("空6", zstream(b""), b""),
    ("文本1", zstream(T, 1), T),
    ("文本6", zstream(T, 6), T),
    ("文本9", zstream(T, 9), T),
    ("固定", zstream(T[:3000], 9, zlib.Z_FIXED), T[:3000]),
    ("仅Huffman", zstream(T[:3000], 9, zlib.Z_HUFFMAN_ONLY), T[:3000]),
    ("RLE", zstream(b"ab" * 500 + b"c" * 3000, 9, zlib.Z_RLE), b"ab" * 500 + b"c" * 3000),
    ("重叠", zstream(b"x" * 5000 + b"xyz" * 700, 9), b"x" * 5000 + b"xyz" * 700),
    ("随机", zstream(lcg_bytes(3000), 9), lcg_bytes(3000)),
    ("存储0", zstream(T[:2000], 0), T[:2000]),
    ("远距", zstream(lcg_bytes(1000) + b"-" * 30000 + lcg_bytes(1000), 9), lcg_bytes(1000) + b"-" * 30000 + lcg_bytes(1000)),
]
for n, s, d in FOREIGN: assert zlib.decompress(s) == d

def gz_named(data):
    # FNAME, FCOMMENT, FEXTRA and FHCRC all set
    body = raw(data, 9)
    hdr = b"\x1f\x8b\x08" + bytes([4 | 8 | 16 | 2]) + b"\x00\x00\x00\x00\x02\x03"
    hdr += struct.pack("<H", 5) + b"EXTRA" + "名字.txt".encode() + b"\x00" + b"comment\x00"
    hdr += struct.pack("<H", zlib.crc32(hdr) & 0xFFFF)
    return hdr + body + struct.pack("<II", zlib.crc32(data), len(data))

GZ = [("gzip库", gzip.compress(T, 9, mtime=0), T), ("gzip空", gzip.compress(b"", mtime=0), b""),
      ("gzip全头", gz_named(T[:5000]), T[:5000])]
for n, s, d in GZ: assert gzip.decompress(s) == d

def out_foreign():
    L = []
    for n, s, d in FOREIGN:
        L.append("%s %d %s" % (n, len(d), sha(d)))
    L.append("大容量 %d %s" % (len(T), sha(T)))
    for n, s, d in GZ:
        L.append("%s %d %s" % (n, len(d), sha(d)))
    return L

# ---- faulty input ----
def dyn_rep_first():
    b = Bits(); b.put(1, 1); b.put(2, 2); b.put(0, 5); b.put(0, 5); b.put(0, 4)
    for l in (1, 0, 0, 1): b.put(l, 3)   # 16 and 0 get one-bit codes: 0 -> "0", 16 -> "1"
    b.code(1, 1); b.put(0, 2)
    return b.bytes()

def dyn_too_many():
    b = Bits(); b.put(1, 1); b.put(2, 2); b.put(0, 5); b.put(0, 5); b.put(0, 4)
    for l in (0, 0, 1, 1): b.put(l, 3)   # 0 -> "0", 18 -> "1"
    b.code(1, 1); b.put(127, 7); b.code(1, 1); b.put(127, 7)
    return b.bytes()

def dyn_bad_code():
    b = Bits(); b.put(1, 1); b.put(2, 2); b.put(0, 5); b.put(0, 5); b.put(0, 4)
    for l in (0, 0, 0, 2): b.put(l, 3)   # only symbol 0, code "00"
    b.code(3, 2)
    return b.bytes()

def dyn_sparse(lit_syms, data_codes):
    """A dynamic block whose literal/length code has only lit_syms (2-bit codes, in
    symbol order) and whose distance code is empty; then the given 2-bit codes."""
    b = Bits(); b.put(1, 1); b.put(2, 2); b.put(0, 5); b.put(0, 5); b.put(12, 4)
    order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2]
    for sym in order: b.put(2 if sym in (0, 2, 16, 18) else 0, 3)   # 0 -> 00, 2 -> 01, 16 -> 10, 18 -> 11
    lengths = [2 if i in lit_syms else 0 for i in range(257)] + [0]
    i = 0
    while i < len(lengths):
        if lengths[i] == 2:
            b.code(1, 2); i += 1
            continue
        run = 0
        while i + run < len(lengths) and lengths[i + run] == 0 and run < 138: run += 1
        if run >= 11:
            b.code(3, 2); b.put(run - 11, 7); i += run
        else:
            b.code(0, 2); i += 1
    for c in data_codes: b.code(c, 2)
    return b.bytes()

def fixed(*ops):
    b = Bits(); b.put(1, 1); b.put(1, 2)
    for c, k in ops: b.code(c, k)
    return b.bytes() + b"\x00\x00"

LIT_A = (0x30 + 0x61, 8)
def lencode(sym):   # fixed literal/length code of a length symbol
    return ((sym - 256), 7) if sym < 280 else (0xC0 + sym - 280, 8)

good = zstream(T[:3000], 9)
stored = zstream(T[:2000], 0)
Z = lambda d: zwrap(d)
BAD_Z = [
    ("过短", "787801", 10),
    ("方法", "790101000000", 10),
    ("头校验", "780201000000ffff00000001", 10),
    ("预置字典", "78bb0000000000000000", 10),
    ("截断Huffman", good[:len(good) // 2].hex(), 3000),
    ("截断存储数据", stored[:100].hex(), 3000),
    ("截断存储头", stored[:6].hex(), 3000),
    ("存储长度", "7801" + "010500fbff" + "6162636465" + "00000000", 10),
    ("缺Adler", good[:-2].hex(), 3000),
    ("Adler错", (good[:-1] + bytes([good[-1] ^ 1])).hex(), 3000),
    ("块类型3", Z(b"\x07").hex(), 10),
    ("重复无前", Z(dyn_rep_first()).hex(), 10),
    ("码长超出", Z(dyn_too_many()).hex(), 10),
    ("无效码", Z(dyn_bad_code()).hex(), 10),
    ("字面无效码", Z(dyn_sparse((97, 256), (0, 3))).hex(), 10),
    ("距离无效码", Z(dyn_sparse((97, 256, 257), (0, 2))).hex(), 10),
    ("长度码286", Z(fixed(LIT_A, lencode(286))).hex(), 10),
    ("距离码30", Z(fixed(LIT_A, lencode(257), (30, 5))).hex(), 10),
    ("距离超出", Z(fixed(LIT_A, lencode(257), (1, 5))).hex(), 10),
    ("超容量字面", good.hex(), 100),
    ("超容量匹配", zstream(b"a" * 100, 9).hex(), 50),
    ("超容量存储", stored.hex(), 1999),
    ("恰好容量", good.hex(), 3000),
    ("炸弹", zstream(b"\x00" * 10000000, 9).hex(), 1 << 20),
]
def gz_patch(d, crc=None, size=None):
    g = gzip.compress(d, mtime=0)
    c, s = struct.unpack("<II", g[-8:])
    return g[:-8] + struct.pack("<II", c if crc is None else crc, s if size is None else size)
BAD_G = [
    ("g过短", gzip.compress(b"", mtime=0)[:17].hex()),
    ("g魔数", ("1f8c" + gzip.compress(b"abc", mtime=0).hex()[4:])),
    ("g方法", ("1f8b07" + gzip.compress(b"abc", mtime=0).hex()[6:])),
    ("g扩展过长", "1f8b0804000000000000" + "ffff" + "00" * 8),
    ("g头截断", "1f8b0808000000000000" + "41" * 9),
    ("gCRC错", gz_patch(b"hello", crc=zlib.crc32(b"hello") ^ 1).hex()),
    ("g长度错", gz_patch(b"hello", size=6).hex()),
    ("g炸弹", gz_patch(b"\x00" * 1000000, size=1000).hex()),
    ("g伪大ISIZE", gz_patch(b"hello", size=0xFFFFFFFF).hex()),
]

def zerr(name, s, cap):
    b = bytes.fromhex(s)
    try:
        d = zlib.decompress(b)
    except zlib.error:
        d = None
    return d

ERR = {
    "过短": "解压:zlib 数据过短", "方法": "解压:不支持的压缩方法", "头校验": "解压:zlib 头校验失败",
    "预置字典": "解压:不支持预置字典", "截断Huffman": "解压:数据提前结束", "截断存储数据": "解压:存储块数据被截断",
    "截断存储头": "解压:存储块头被截断", "存储长度": "解压:存储块长度校验失败", "缺Adler": "解压:缺少 Adler32",
    "Adler错": "解压:Adler32 校验失败", "块类型3": "解压:未知的块类型", "重复无前": "解压:重复码缺少前值",
    "码长超出": "解压:码长数量超出", "无效码": "解压:无效的 Huffman 码", "字面无效码": "解压:无效的 Huffman 码", "距离无效码": "解压:无效的 Huffman 码", "长度码286": "解压:非法长度码",
    "距离码30": "解压:非法距离码", "距离超出": "解压:距离超出已解压数据", "超容量字面": "解压:输出超过期望大小",
    "超容量匹配": "解压:输出超过期望大小", "超容量存储": "解压:输出超过期望大小", "炸弹": "解压:输出超过期望大小",
    "g过短": "gzip:数据过短", "g魔数": "gzip:魔数不符", "g方法": "gzip:不支持的压缩方法", "g扩展过长": "gzip:头部被截断",
    "g头截断": "gzip:头部被截断", "gCRC错": "gzip:CRC32 校验失败", "g长度错": "gzip:长度校验失败",
    "g炸弹": "解压:输出超过期望大小", "g伪大ISIZE": "gzip:长度校验失败",
}

def out_bad():
    L = []
    for n, s, cap in BAD_Z:
        if n in ERR:
            # zlib must refuse it as well, except where only the capacity is at fault
            if not n.startswith("超容量") and n != "炸弹":
                assert zerr(n, s, cap) is None, n
            L.append("%s 错误 %s" % (n, ERR[n]))
        else:
            d = zlib.decompress(bytes.fromhex(s))
            L.append("%s %d %s" % (n, len(d), sha(d)))
    for n, s in BAD_G:
        try:
            gzip.decompress(bytes.fromhex(s)); ok = True
        except Exception:
            ok = False
        assert not ok, n
        L.append("%s 错误 %s" % (n, ERR[n]))
    TA = "类型标注不符:声明为 %s,得到的是 %s"
    L += ["串参整数 错误 " + TA % ("字符串", "整数"), "gzip参数组 错误 " + TA % ("字符串", "数组"),
          "负容量 错误 解压:期望大小须为非负整数", "位读器 5 1 真 0 错误 解压:数据提前结束"]
    return L

def tk_samples():
    S = ["# 由 生成期望.py 生成:zlib/gzip 产生的流与手工构造的坏流(十六进制)。", "",
         "函数 外来表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, s.hex()) for n, s, d in FOREIGN]
    S += ["    ]", "", "函数 gzip表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, s.hex()) for n, s, d in GZ]
    S += ["    ]", "", "函数 坏zlib表():", "    返回 ["]
    S += ['        ["%s", "%s", %d],' % (n, s, cap) for n, s, cap in BAD_Z]
    S += ["    ]", "", "函数 坏gzip表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, s) for n, s in BAD_G]
    S += ["    ]", ""]
    return "\n".join(S)

if __name__ == "__main__":
    open("库/样本.tk", "w").write(tk_samples())
    for name, f in [("压缩函数", out_write), ("解压外来", out_foreign), ("坏输入", out_bad)]:
        open(name + ".out", "w").write("\n".join(f()) + "\n")
