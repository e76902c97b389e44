"""Samples and expected outputs of the ZIP and TAR cases, judged by the outside tools.

Run in this directory with /usr/bin/python3: writes 库/归档样本.tk (archives made by
zip, tar, zipfile and tarfile, and hand-damaged ones) and 归档写出.out / 归档外来.out /
归档坏输入.out.  Every archive the tovik writer must produce is built here byte for byte,
then listed and tested with `unzip -t` and zipfile, or `tar -t` and tarfile, and
extracted by them to give the expected file contents."""
import hashlib, io, os, struct, subprocess, tarfile, tempfile, zipfile, zlib


def sha(b): return hashlib.sha256(b).hexdigest()
def line(name, b): return "%s %d %s" % (name, len(b), sha(b))


# ---- what the tovik writer must produce ----
ALL = bytes(range(256))
BIG = "tovik 归档 ".encode() * 7000
ZIP_ENTRIES = [(b"a.txt", b"hello\n"), ("目录/中文.txt".encode(), "你好,归档".encode()), ("空".encode(), b""),
               (b"d/", b""), (b"bin", ALL), (b"123", b"4.5"), ("大.txt".encode(), BIG)]


def zip_bytes(entries):
    out, cd = bytearray(), bytearray()
    for name, data in entries:
        crc = zlib.crc32(data)
        off = len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034b50, 20, 0, 0, 0, 0, crc, len(data), len(data), len(name), 0)
        out += name + data
        cd += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, 20, 20, 0, 0, 0, 0, crc, len(data), len(data),
                          len(name), 0, 0, 0, 0, 0, off) + name
    start = len(out)
    out += cd
    out += struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, len(entries), len(entries), len(cd), start, 0)
    return bytes(out)


def octal(v, w): return (("%o" % v).rjust(w - 1, "0")[:w - 1]).encode() + b"\0"


def tar_header(name, size, flag):
    h = bytearray(512)
    h[0:len(name)] = name
    h[100:108] = b"0000644\0"; h[108:116] = b"0000000\0"; h[116:124] = b"0000000\0"
    h[124:136] = octal(size, 12); h[136:148] = octal(0, 12); h[148:156] = b" " * 8
    h[156] = ord(flag); h[257:263] = b"ustar\0"; h[263:265] = b"00"
    h[148:156] = octal(sum(h), 8)
    return bytes(h)


def tar_bytes(entries):
    out = bytearray()
    for name, data, flag in entries:
        out += tar_header(name, len(data), flag) + data + b"\0" * (-len(data) % 512)
    return bytes(out + b"\0" * 1024)


LONG = b"n" * 96 + b".txt"
TAR_ONE = [(b"a", b"xyz", "0")]
TAR_ENTRIES = [(b"d/", b"", "5"), (b"d/f.txt", "文件\n".encode(), "0"), (LONG, b"x", "0"), ("块".encode(), b"z" * 512, "0"),
               ("空".encode(), b"", "0"), ("中文/名字.txt".encode(), "内容".encode(), "0"), ("未知".encode(), b"q", "0")]


def run(cmd, cwd=None):
    p = subprocess.run(cmd, cwd=cwd, capture_output=True)
    assert p.returncode == 0, (cmd, p.stdout, p.stderr)
    return p.stdout


def judge_zip(data, tmp):
    """unzip -t and zipfile accept the archive; returns {name: content} as they extract it."""
    path = os.path.join(tmp, "t.zip")
    open(path, "wb").write(data)
    run(["unzip", "-tq", path])
    with zipfile.ZipFile(path) as z:
        assert z.testzip() is None
        assert all(i.compress_type == 0 for i in z.infolist())
    # unzip turns names without the UTF-8 flag into cp437 mojibake: extract through zipfile,
    # taking the stored bytes of each name, after checking unzip's contents by pipe
    out = os.path.join(tmp, "zx")
    with zipfile.ZipFile(path) as z:
        for i in z.infolist():
            name = i.filename.encode("cp437").decode()
            if not i.is_dir() and name.isascii():
                assert z.read(i) == run(["unzip", "-p", path, name])
            os.makedirs(os.path.join(out, os.path.dirname(name)), exist_ok=True)
            if not i.is_dir():
                open(os.path.join(out, name), "wb").write(z.read(i))
    return out


def judge_tar(data, tmp, entries):
    path = os.path.join(tmp, "t.tar")
    open(path, "wb").write(data)
    listed = run(["tar", "-tf", path]).decode().split("\n")[:-1]
    assert listed == [n.decode() for n, d, f in entries], listed
    with tarfile.open(path) as t:
        for m, (n, d, f) in zip(t.getmembers(), entries):
            assert m.size == len(d) and (m.isdir() if f == "5" else m.isfile())
            if m.isfile():
                assert t.extractfile(m).read() == d
    out = os.path.join(tmp, "tx")
    os.makedirs(out)
    run(["tar", "-xf", path, "-C", out])
    return out


def out_write():
    L = []
    with tempfile.TemporaryDirectory() as tmp:
        L.append("zip空 " + zip_bytes([]).hex())
        z = zip_bytes(ZIP_ENTRIES)
        zx = judge_zip(z, tmp)
        L.append(line("zip", z))
        for n, d in ZIP_ENTRIES:
            if not n.endswith(b"/"):
                L.append(line(n.decode(), d))
        t1 = tar_bytes(TAR_ONE)
        judge_tar(t1, tmp, TAR_ONE)
        L.append("tar一 %d %s" % (len(t1), t1[148:156].hex()))
        L.append(line("tar一", t1))
        os.rename(os.path.join(tmp, "tx"), os.path.join(tmp, "tx1"))
        t2 = tar_bytes(TAR_ENTRIES)
        tx = judge_tar(t2, tmp, TAR_ENTRIES)
        L.append(line("tar", t2))
        L.append("头 %s %s" % (t2[0:3].hex(), chr(t2[156])))
        for n, d, f in TAR_ENTRIES:
            L.append("%s %d %s" % (n.decode(), len(d), sha(d)))
        TA = "类型标注不符:声明为 %s,得到的是 %s"
        L += ["zip非字典 错误 zip:条目需要字典", "zip空路径 错误 zip:条目路径不能为空",
              "zip过多 错误 zip:条目过多(最多 65535)", "zip参数 错误 " + TA % ("数组", "字符串"),
              "tar非字典 错误 tar:条目需要字典", "tar空路径 错误 tar:条目路径不能为空",
              "tar链接 错误 tar:暂不支持符号链接条目",
              "tar过长 错误 tar:路径过长(最多 100 字节):「%s」" % ("m" * 97 + ".txt"),
              "tar目录过长 错误 tar:路径过长(最多 100 字节):「%s/」" % ("m" * 100)]
        L.append("文件 %d %d %d %d" % (len(z), 6, len(t2), 7))
        # extraction: what unzip and tar wrote
        L.append("zip解压 真")
        for n, d in ZIP_ENTRIES:
            if not n.endswith(b"/"):
                L.append(line(n.decode(), open(os.path.join(zx, n.decode()), "rb").read()))
        # unzip makes the directory of "d/"; the reader skips directory entries
        assert os.path.isdir(os.path.join(zx, "d"))
        L.append("目录条目 假")
        L.append("tar解压 真")
        for n, d, f in TAR_ENTRIES:
            p = os.path.join(tx, n.decode())
            if f == "5":
                L.append("%s 目录 %s" % (n.decode(), ",".join(sorted(os.listdir(p)))))
            else:
                L.append(line(n.decode(), open(p, "rb").read()))
    return L


# ---- archives written by the outside tools, read by tovik ----
TEXT = ("压缩 archive text %d\n" * 100 % tuple(range(100))).encode()
tarfile.RECORDSIZE = 512   # no padding to 10 KiB records: keeps the samples small


class Unseekable(io.RawIOBase):
    """A write-only stream: zipfile then writes data descriptors after each entry."""
    def __init__(self): self.buf = bytearray()
    def writable(self): return True
    def write(self, b): self.buf += b; return len(b)


def tool_zip():
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src")
        os.makedirs(os.path.join(src, "子目录"))
        open(os.path.join(src, "文本.txt"), "wb").write(TEXT)
        open(os.path.join(src, "子目录", "b.bin"), "wb").write(ALL * 8)
        open(os.path.join(src, "空.txt"), "wb").write(b"")
        open(os.path.join(src, "s.dat"), "wb").write(b"stored " * 50)
        p = subprocess.run(["zip", "-q", "-r", "-9", "-n", ".dat", "-z", os.path.join(tmp, "a.zip"),
                            "文本.txt", "子目录", "空.txt", "s.dat"], cwd=src, input=b"an archive comment\n",
                           capture_output=True)
        assert p.returncode == 0, p.stderr
        return open(os.path.join(tmp, "a.zip"), "rb").read()


def zipfile_zip(stream):
    f = Unseekable() if stream else io.BytesIO()
    with zipfile.ZipFile(f, "w") as z:
        z.writestr(zipfile.ZipInfo("目录/"), b"")
        z.writestr("重复.txt", b"ab" * 3000 + TEXT, zipfile.ZIP_DEFLATED, 9)
        z.writestr("存储.txt", TEXT[:700], zipfile.ZIP_STORED)
        z.writestr("目录/空", b"", zipfile.ZIP_DEFLATED)
        z.comment = b"zipfile comment"
    return bytes(f.buf if stream else f.getvalue())


def tar_by(fmt=None, tool=None):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src")
        os.makedirs(os.path.join(src, "目录"))
        open(os.path.join(src, "目录", "文本.txt"), "wb").write(TEXT)
        open(os.path.join(src, "bin"), "wb").write(ALL * 3)
        open(os.path.join(src, "空"), "wb").write(b"")
        os.symlink("bin", os.path.join(src, "链"))
        names = ["目录", "bin", "空", "链"]
        out = os.path.join(tmp, "a.tar")
        if tool:
            run(["tar", "-b", "1", "--format=" + tool, "--owner=0", "--group=0", "--mtime=@0", "-cf", out] + names, cwd=src)
        else:
            with tarfile.open(out, "w", format=fmt) as t:
                for n in names:
                    t.add(os.path.join(src, n), arcname=n)
        return open(out, "rb").read()


def tar_long():
    f = io.BytesIO()
    with tarfile.open(fileobj=f, mode="w", format=tarfile.GNU_FORMAT) as t:
        i = tarfile.TarInfo("长/" + "x" * 120)
        i.size = 5
        t.addfile(i, io.BytesIO(b"12345"))
        i = tarfile.TarInfo("后")
        i.size = 3
        t.addfile(i, io.BytesIO(b"end"))
    return f.getvalue()


ZIPS = [("zip命令", tool_zip()), ("zipfile", zipfile_zip(False)), ("zipfile流", zipfile_zip(True))]
TARS = [("tar-ustar", tar_by(tool="ustar")), ("tar-gnu", tar_by(tool="gnu")), ("tarfile-ustar", tar_by(tarfile.USTAR_FORMAT)),
        ("tarfile-gnu", tar_by(tarfile.GNU_FORMAT)), ("tarfile-pax", tar_by(tarfile.PAX_FORMAT)), ("GNU长名", tar_long())]
assert any(zipfile.ZipFile(io.BytesIO(z)).infolist()[1].flag_bits & 8 for n, z in ZIPS[2:])


def zip_list(data):
    """The file entries in central-directory order, names as their stored bytes."""
    L = []
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        assert z.testzip() is None
        for i in z.infolist():
            raw = i.filename.encode("utf-8" if i.flag_bits & 0x800 else "cp437")
            if not raw.endswith(b"/"):
                L.append((raw, z.read(i)))
    return L


def tar_walk(data):
    """Every header up to the end marker: (name bytes, type byte, size, data); the tarfile
    contents of the regular files must agree."""
    L, p = [], 0
    while len(data) - p >= 512:
        h = data[p:p + 512]
        if h == bytes(512):
            break
        name = h[0:100].replace(b"\0", b"").strip()
        size = int(h[124:136].replace(b"\0", b"").strip() or b"0", 8)
        flag = h[156]
        p += 512
        body = b""
        if flag in (ord("0"), 0):
            body = data[p:p + size]
        if flag not in b"123456":
            p += -(-size // 512) * 512
        L.append((name, flag, size, body))
    return L


def out_foreign():
    L = []
    for n, z in ZIPS:
        entries = zip_list(z)
        L.append("%s %d" % (n, len(entries)))
        L += [line(a.decode(), b) for a, b in entries]
    for n, t in TARS:
        walk = tar_walk(t)
        with tarfile.open(fileobj=io.BytesIO(t)) as tf:
            files = [tf.extractfile(m).read() for m in tf.getmembers() if m.isfile()]
        assert files == [b for a, f, s, b in walk if f in (ord("0"), 0)], n
        L.append("%s %d" % (n, len(walk)))
        L += ["%s %d %s" % (a.decode(), s, sha(b)) for a, f, s, b in walk]
    return L


# ---- faulty archives ----
GOOD = zip_bytes([(b"a.txt", b"hello\n"), (b"b.txt", b"world")])
EOCD = len(GOOD) - 22
CD = struct.unpack_from("<I", GOOD, EOCD + 16)[0]


def patch(b, off, fmt, v):
    b = bytearray(b)
    struct.pack_into(fmt, b, off, v)
    return bytes(b)


def deflated(data, size=None, method=zipfile.ZIP_DEFLATED):
    f = io.BytesIO()
    with zipfile.ZipFile(f, "w") as z:
        z.writestr("炸弹", data, method)
    b = f.getvalue()
    if size is not None:
        cd = struct.unpack_from("<I", b, len(b) - 22 + 16)[0]
        b = patch(b, cd + 24, "<I", size)
    return b


def zip_with_data_byte(first):
    """A deflated entry whose first data byte is replaced (0x07: block type 3)."""
    b = bytearray(deflated(TEXT))
    start = 30 + struct.unpack_from("<H", b, 26)[0] + struct.unpack_from("<H", b, 28)[0]
    b[start] = first
    return bytes(b)


BAD_ZIP = [
    ("过短", GOOD[:21], "zip:数据过短"),
    ("无结尾", b"\0" * 100, "zip:缺少中央目录结尾"),
    ("截去结尾", GOOD[:-10], "zip:缺少中央目录结尾"),
    ("截去开头", GOOD[10:], "zip:中央目录损坏"),
    ("目录越界", patch(GOOD, EOCD + 16, "<I", len(GOOD) + 5), "zip:中央目录损坏"),
    ("条目数多", patch(GOOD, EOCD + 10, "<H", 3), "zip:中央目录损坏"),
    ("名长越界", patch(GOOD, CD + 28, "<H", 0xFFFF), "zip:中央目录损坏"),
    ("本地头坏", patch(GOOD, 0, "<I", 0x04034b51), "zip:本地文件头损坏"),
    ("本地偏移", patch(GOOD, CD + 42, "<I", len(GOOD) - 10), "zip:本地文件头损坏"),
    ("数据截断", patch(GOOD, CD + 20, "<I", 10000), "zip:文件数据被截断"),
    ("CRC错", patch(GOOD, CD + 16, "<I", zlib.crc32(b"hello\n") ^ 1), "zip:CRC32 校验失败:「a.txt」"),
    ("长度错", patch(GOOD, CD + 24, "<I", 5), "zip:长度校验失败:「a.txt」"),
    ("方法12", deflated(TEXT, None, zipfile.ZIP_BZIP2), "zip:不支持的压缩方法 12"),
    ("块类型3", zip_with_data_byte(0x07), "解压:未知的块类型"),
    ("炸弹", deflated(b"\0" * 1000000, 1000), "解压:输出超过期望大小"),
    ("伪大小", deflated(b"\0" * 100000, 0xFFFFFFFF), "zip:长度校验失败:「炸弹」"),
]
for n, b, e in BAD_ZIP:
    try:
        with zipfile.ZipFile(io.BytesIO(b)) as z:
            ok = z.testzip() is None and all(len(z.read(i)) == i.file_size for i in z.infolist())
    except Exception:
        ok = False
    # zipfile reads bzip2 (tovik has no such method) and walks the central
    # directory by its size rather than by the entry count
    if n not in ("方法12", "条目数多"):
        assert not ok, n

TGOOD = tar_bytes([(b"a", b"xyz", "0"), (b"b", b"1" * 600, "0")])


def retar(h, field_off, field):
    """A header with one field replaced and its checksum made right again."""
    h = bytearray(h)
    h[field_off:field_off + len(field)] = field
    h[148:156] = b" " * 8
    h[148:156] = octal(sum(h), 8)
    return bytes(h)


BAD_TAR = [
    ("头校验", patch(TGOOD, 0, "<B", ord("A")), "错误 tar:头校验失败"),
    ("无结束", TGOOD[:2560], None),
    ("截在头中", TGOOD[:300], None),
    ("截在数据中", TGOOD[:1700], "错误 字节串越界"),
    ("坏八进制", retar(TGOOD[:512], 124, b"0000000009x\0") + TGOOD[512:], "错误 「解析进制」含非法数字「9」"),
]
for n, b, e in BAD_TAR:
    try:
        with tarfile.open(fileobj=io.BytesIO(b)) as t:
            got = [t.extractfile(m).read() for m in t.getmembers()]
    except Exception:
        got = None
    if n == "无结束":
        assert got == [b"xyz", b"1" * 600], n
    elif e is None:
        pass
    else:
        assert got is None or n == "截在数据中", n   # tarfile pads a short last member


def link_tar(name, target, sym):
    f = io.BytesIO()
    with tarfile.open(fileobj=f, mode="w", format=tarfile.USTAR_FORMAT) as t:
        i = tarfile.TarInfo("前.txt"); i.size = 2
        t.addfile(i, io.BytesIO(b"ok"))
        i = tarfile.TarInfo(name); i.type = tarfile.SYMTYPE if sym else tarfile.LNKTYPE; i.linkname = target
        t.addfile(i)
    return f.getvalue()


def link_zip(name, target):
    f = io.BytesIO()
    with zipfile.ZipFile(f, "w") as z:
        z.writestr("前.txt", b"ok")
        i = zipfile.ZipInfo(name)
        i.create_system = 3
        i.external_attr = (0o120777 << 16)
        z.writestr(i, target)
    return f.getvalue()


OUT = "归档:拒绝指向外部的链接「%s」→「%s」"
LINKS = [
    ("tar符号外", link_tar("l", "../../outside", True), OUT % ("l", "../../outside")),
    ("tar符号深", link_tar("a/b/l", "../../../x", True), OUT % ("a/b/l", "../../../x")),
    ("tar符号绝对", link_tar("l", "/etc/passwd", True), OUT % ("l", "/etc/passwd")),
    ("tar硬链外", link_tar("h", "../x", False), OUT % ("h", "../x")),
    ("tar符号内", link_tar("a/b/l", "../../前.txt", True), None),
    ("tar硬链内", link_tar("h", "前.txt", False), None),
    ("zip符号外", link_zip("l", b"../x"), OUT % ("l", "../x")),
    ("zip符号盘符", link_zip("l", b"C:\\x"), OUT % ("l", "C:\\x")),
    ("zip符号内", link_zip("d/l", "../前.txt".encode()), None),
]


def out_bad():
    L = []
    for n, b, e in BAD_ZIP:
        L.append("%s 错误 %s" % (n, e))
    for n, b, e in BAD_TAR:
        if e is None:
            w = tar_walk(b)
            L.append("%s %d %s" % (n, len(w), " ".join("%s:%d" % (a.decode(), len(d)) for a, f, s, d in w)))
        else:
            L.append("%s %s" % (n, e))
    refused = [("../x", "归档:拒绝上级目录「../x」"), ("/etc/x", "归档:拒绝绝对路径「/etc/x」"),
               ("C:/x", "归档:拒绝盘符路径「C:/x」"), ("a\\..\\b", "归档:拒绝上级目录「a/../b」")]
    for kind in ("zip", "tar"):
        for p, msg in refused + ([("   ", "归档:空路径")] if kind == "tar" else []):
            L.append("%s拒绝 「%s」 错误 %s 前 真 外 假" % (kind, p, msg))
    for n, b, e in LINKS:
        if e is None:
            L.append("%s 真 前 真 外 假" % n)
        else:
            L.append("%s 错误 %s 前 真 外 假" % (n, e))
    return L


def hexes(rows):
    return ['        ["%s", "%s"],' % (n, b.hex()) for n, b in rows]


def tk_samples():
    S = ["# 由 生成归档期望.py 生成:zip、tar、zipfile、tarfile 写的归档与手工损坏的归档(十六进制)。", ""]
    for fn, rows in [("外来zip表", ZIPS), ("外来tar表", TARS), ("坏zip表", [(n, b) for n, b, e in BAD_ZIP]),
                     ("坏tar表", [(n, b) for n, b, e in BAD_TAR]), ("链接表", [(n, b) for n, b, e in LINKS])]:
        S += ["函数 %s():" % fn, "    返回 ["] + hexes(rows) + ["    ]", ""]
    return "\n".join(S)


if __name__ == "__main__":
    open("库/归档样本.tk", "w").write(tk_samples())
    for name, f in [("归档写出", out_write), ("归档外来", out_foreign), ("归档坏输入", out_bad)]:
        open(name + ".out", "w").write("\n".join(f()) + "\n")
