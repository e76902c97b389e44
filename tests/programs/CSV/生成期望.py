"""Documents and expected output of CSV读写.tk, judged by Python's csv module.

Run in this directory: writes 库/样本.tk and CSV读写.out.  Bytes go through latin-1
so that every field stays byte-exact.  Where the module's rules differ from
Python's reader they are applied here on purpose: an empty line is a row with one
empty field (Python gives an empty row) and a leading byte-order mark is skipped.
Also writes 库/随机.tk and 随机往返.out: random tables (fixed seed) written by
Python's csv.writer for the module to read, and tables for the module to write,
each expected as Python's writer writes it and checked to read back through
csv.reader as the same rows."""
import csv, io, random

DOCS = [
    ("简单", b"a,b\n1,2", ","),
    ("末尾换行", b"a,b\n1,2\n", ","),
    ("CRLF", b"name,qty\r\nx,1\r\ny,2\r\n", ","),
    ("引号", b'"a""b",c\n"x,y",""\n', ","),
    ("字段内换行", b'id,text\n1,"line one\nline two"\n2,"crlf\r\ninside"\r\n', ","),
    ("空行", b"a\n\nb", ","),
    ("只有换行", b"\n", ","),
    ("尾逗号", b"a,", ","),
    ("单逗号", b",", ","),
    ("引号后续", b'"ab"c,d\n', ","),
    ("中间引号", b'a"b,c\n', ","),
    ("前导空格", b' "a", b \n', ","),
    ("分号", "名;值\r\n张三;\"1;2\"\r\n".encode(), ";"),
    ("制表符", b"a\tb\tc\n1\t\"2\t3\"\t4\n", "\t"),
    ("竖线", b"a|b\n|\n", "|"),
    ("BOM", b"\xef\xbb\xbfh1,h2\r\nv1,v2\r\n", ","),
    ("非UTF8", b"\xff\xfe,\x80\n\"\xc0\"\"\",z\n", ","),
    ("中文", "城市,人口\n北京,\"2,189\"\n上海,2487\n".encode(), ","),
    ("引号内CRLF", b'"a\r\nb","\r\n",\r\n"\r"\r\n', ","),
    ("单空字段", b'""\r\na\r\n""', ","),
    ("末行无行尾", b'a,"b\r\n"', ","),
]
WRITE = [
    ("基本", [["a", "b,c"], ['x"y', ""], [], ["1"]], ","),
    ("换行", [["多\n行", "cr\rx", "crlf\r\ny"], [" 空格 ", "普通"]], ","),
    ("分号", [["a;b", "c,d"], ["e"]], ";"),
    ("制表", [["a\tb", "c"]], "\t"),
    ("非UTF8", [[b"\xff\x80", b'\xc0"']], ","),
    ("单空字段", [[""], ["a"], [""], ["", ""], [""]], ","),
    ("字段内CRLF", [["x\r\ny", "\r\n"], ["\r", "\n"]], ","),
    ("开头BOM", [["\ufeffa", "\ufeffb"], ["\ufeffc"]], ","),
    ("开头BOM单字段", [["\ufeff"]], ";"),
    ("长短行", [["a", "b", "c"], [], ["d"], ["", "", ""]], "|"),
]
WRITE = [(n, [[f.decode("latin-1") if isinstance(f, bytes) else f.encode().decode("latin-1") for f in r] for r in rows], s)
         for n, rows, s in WRITE]

def py_parse(doc, sep):
    if doc.startswith(b"\xef\xbb\xbf"): doc = doc[3:]
    rows = list(csv.reader(io.StringIO(doc.decode("latin-1"), newline=""), delimiter=sep))
    return [r if r else [""] for r in rows]

def show(rows):
    return " ".join("[" + "|".join(f.encode("latin-1").hex() or "-" for f in r) + "]" for r in rows) or "(空)"

def py_write(rows, sep, end="\r\n"):
    o = io.StringIO(newline="")
    w = csv.writer(o, delimiter=sep, lineterminator=end)
    for r in rows: w.writerow(r)
    return o.getvalue().encode("latin-1")

def tk_write(rows, sep):
    """What the module writes: Python's minimal quoting, except that a first field
    opening with a byte-order mark is quoted so that the reader keeps it."""
    if rows and rows[0] and rows[0][0].startswith("\xef\xbb\xbf"):
        head = py_write([rows[0][:1]], sep)
        if not head.startswith(b'"'):
            f = rows[0][0].encode("latin-1")
            quoted = b'"' + f.replace(b'"', b'""') + b'"'
            return quoted + py_write(rows, sep)[len(f):]
    return py_write(rows, sep)

# The module's own rules, written out by hand (checked against the module's description).
HAND = ['空文本 (空) (空)',
        '孤立CR [61] [62] [610d62]',
        '非串值 312c322e352ce79c9f2c6e696c0d0a',
        '单空字段行 22220d0a [-]',
        '未闭合 错误 CSV:第 1 行:引号字段未闭合',
        '后行未闭合 错误 CSV:第 4 行:引号字段未闭合',
        '两字节分隔 错误 CSV:分隔符须为单个 ASCII 字节',
        '空分隔 错误 CSV:分隔符须为单个 ASCII 字节',
        '中文分隔 错误 CSV:分隔符须为单个 ASCII 字节',
        '高字节分隔 错误 CSV:分隔符须为 ASCII 字符',
        '引号分隔 错误 CSV:分隔符不能是引号或换行符',
        'CR分隔 错误 CSV:分隔符不能是引号或换行符',
        'LF分隔 错误 CSV:分隔符不能是引号或换行符',
        '行非数组 错误 「生成CSV」的每一行需要数组',
        '整数分隔 错误 类型标注不符:声明为 字符串,得到的是 整数',
        '转字典 [{"名": "张三", "年龄": ""}, {"名": "李四", "年龄": "30"}]',
        '重名表头 [{"a": "3", "b": "2"}]',
        '空表 [] []',
        '表头非数组 错误 CSV:表头行需要数组',
        '数据行非数组 错误 CSV:数据行需要数组',
        '从字典 [["a", "b"], [1, ""], [3, 2]]',
        '记录非字典 错误 CSV:记录需要字典',
        '往返 真',
        '写出 20 e794b22c22e4b9992ce4b899220d0a312c320d0a',
        '读取 [["甲", "乙,丙"], ["1", "2"]]',
        '写出分隔 9 [613b62|63]',
        '读取缺失 错误 无法读取文件「不存在的表.csv」(文件或目录不存在)']

def tk_samples():
    S = ["# 由 生成期望.py 生成:待解析的文档与待生成的表(十六进制)。", "", "函数 文档表():", "    返回 ["]
    S += ['        ["%s", "%s", "%s"],' % (n, d.hex(), s.encode().hex()) for n, d, s in DOCS]
    S += ["    ]", "", "函数 生成表():", "    返回 ["]
    for n, rows, s in WRITE:
        rs = ", ".join("[" + ", ".join('"%s"' % f.encode("latin-1").hex() for f in r) + "]" for r in rows)
        S.append('        ["%s", [%s], "%s"],' % (n, rs, s.encode().hex()))
    S += ["    ]", ""]
    return "\n".join(S)

def out():
    L = []
    for n, d, s in DOCS:
        L.append("解析 %s %s" % (n, show(py_parse(d, s))))
    for n, rows, s in WRITE:
        t = tk_write(rows, s)
        assert py_read(t, s) == same(rows)
        L.append("生成 %s %s" % (n, t.hex()))
        back = py_parse(t, s)
        L.append("读回 %s %s" % (n, show(back)))
    return L

def py_read(doc, sep):
    """Python's reading of a document, empty rows given as [""] like the module."""
    return [r if r else [""] for r in csv.reader(io.StringIO(doc.decode("latin-1"), newline=""), delimiter=sep)]

def same(rows):
    return [r if r else [""] for r in rows]

# Fields of the random tables: ASCII, separators, quotes, CR, LF, spaces, NUL,
# two- and three-byte UTF-8, a byte-order mark and bytes that are no UTF-8.
PIECES = ["a", "b", "Z", "0", ",", ";", "\t", "|", '"', '""', "\r", "\n", "\r\n", " ", "  ",
          "\x00", "é", "中文", "\ufeff", "#"]
SEPS = [",", ";", "\t", "|"]

def rand_field(rnd):
    f = "".join(rnd.choice(PIECES) for _ in range(rnd.choice([0, 0, 1, 1, 2, 3, 5])))
    b = f.encode()
    if rnd.random() < 0.1:
        b += bytes([rnd.choice([0x80, 0xc0, 0xff])])
    return b.decode("latin-1")

def rand_table(rnd):
    rows = []
    for _ in range(rnd.choice([0, 1, 2, 3, 4, 6])):
        rows.append([rand_field(rnd) for _ in range(rnd.choice([0, 1, 1, 2, 3, 5]))])
    return rows

def random_cases():
    rnd = random.Random(30)
    reads, writes = [], []
    for _ in range(300):
        rows, sep = rand_table(rnd), rnd.choice(SEPS)
        if rows and rows[0] and rows[0][0].startswith("\xef\xbb\xbf"):
            rows[0][0] = "x" + rows[0][0]   # a leading byte-order mark is skipped on purpose
        end = rnd.choice(["\r\n", "\n", "\r"])
        doc = py_write(rows, sep, end)
        if py_read(doc, sep) != same(rows):   # Python's writer quotes only the line end's own bytes
            doc = py_write(rows, sep)
        if rows and rows[-1] and rnd.random() < 0.3:
            doc = doc[:-len(b"\r\n" if doc.endswith(b"\r\n") else b"\n")]   # last row without a line end
        assert py_read(doc, sep) == same(rows)
        reads.append((doc, sep, same(rows)))
    for _ in range(300):
        rows, sep = rand_table(rnd), rnd.choice(SEPS)
        t = tk_write(rows, sep)
        assert py_read(t, sep) == same(rows)
        writes.append((rows, sep, t))
    return reads, writes

def hexrows(rows):
    return "[" + ", ".join("[" + ", ".join('"%s"' % f.encode("latin-1").hex() for f in r) + "]" for r in rows) + "]"

def tk_random(reads, writes):
    S = ["# 由 生成期望.py 生成:Python 的 csv 写出的文档与读回的行,待本模块写出的表与期望的文本(十六进制)。",
         "", "函数 读表():", "    返回 ["]
    S += ['        ["%s", "%s", %s],' % (d.hex(), s.encode().hex(), hexrows(r)) for d, s, r in reads]
    S += ["    ]", "", "函数 写表():", "    返回 ["]
    S += ['        [%s, "%s", "%s"],' % (hexrows(r), s.encode().hex(), t.hex()) for r, s, t in writes]
    S += ["    ]", ""]
    return "\n".join(S)

if __name__ == "__main__":
    open("库/样本.tk", "w").write(tk_samples())
    open("CSV读写.out", "w").write("\n".join(out() + HAND) + "\n")
    reads, writes = random_cases()
    open("库/随机.tk", "w").write(tk_random(reads, writes))
    open("随机往返.out", "w").write("读 %d 张表相同\n写 %d 张表相同\n往返 %d 张表相同\n" % (len(reads), len(writes), len(writes)))
