"""Documents and expected output of CSV读写.tk, judged by Python's csv module.

Run in this directory: writes 库/样本.tk and CSV读写.out.  Bytes go through latin-1
so that every field stays byte-exact.  Where the module's rules differ from
Python's reader they are applied here on purpose: an empty line is a row with one
empty field (Python gives an empty row), CR LF inside quotes reads as LF, and a
leading byte-order mark is skipped."""
import csv, io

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
]
WRITE = [
    ("基本", [["a", "b,c"], ['x"y', ""], [], ["1"]], ","),
    ("换行", [["多\n行", "cr\rx", "crlf\r\ny"], [" 空格 ", "普通"]], ","),
    ("分号", [["a;b", "c,d"], ["e"]], ";"),
    ("制表", [["a\tb", "c"]], "\t"),
    ("非UTF8", [[b"\xff\x80", b'\xc0"']], ","),
]
WRITE = [(n, [[f.decode("latin-1") if isinstance(f, bytes) else f.encode().decode("latin-1") for f in r] for r in rows], s)
         for n, rows, s in WRITE]

def py_parse(doc, sep):
    if doc.startswith(b"\xef\xbb\xbf"): doc = doc[3:]
    rows = list(csv.reader(io.StringIO(doc.decode("latin-1"), newline=""), delimiter=sep))
    return [[f.replace("\r\n", "\n") for f in r] if r else [""] for r in rows]

def show(rows):
    return " ".join("[" + "|".join(f.encode("latin-1").hex() or "-" for f in r) + "]" for r in rows) or "(空)"

def py_write(rows, sep):
    o = io.StringIO(newline="")
    w = csv.writer(o, delimiter=sep, lineterminator="\r\n")
    for r in rows: w.writerow(r)
    return o.getvalue().encode("latin-1")

# The module's own rules, written out by hand (checked against the module's description).
HAND = ['空文本 (空) (空)',
        '孤立CR [61] [62] [610d62]',
        '非串值 312c322e352ce79c9f2c6e696c0d0a',
        '单空字段行 0d0a [-]',
        '未闭合 错误 CSV:引号字段未闭合',
        '两字节分隔 错误 CSV:分隔符须为单个 ASCII 字节',
        '空分隔 错误 CSV:分隔符须为单个 ASCII 字节',
        '中文分隔 错误 CSV:分隔符须为单个 ASCII 字节',
        '高字节分隔 错误 CSV:分隔符须为 ASCII 字符',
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
        t = py_write(rows, s)
        L.append("生成 %s %s" % (n, t.hex()))
        back = py_parse(t, s)
        L.append("读回 %s %s" % (n, show(back)))
    return L

if __name__ == "__main__":
    open("库/样本.tk", "w").write(tk_samples())
    open("CSV读写.out", "w").write("\n".join(out() + HAND) + "\n")
