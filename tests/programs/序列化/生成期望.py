"""Samples and expected output of the 序列化 cases, judged by python3-msgpack,
python3-cbor2 and xml.etree (run with /usr/bin/python3 in this directory).

Writes 库/样本.tk and 二进制.out, XML.out, 坏输入.out.
- 二进制: values written as tovik literals are encoded by tovik; the expected bytes
  are what msgpack.packb / cbor2.dumps write for the same values under the
  module's mapping (dictionary keys become their text), and the reference
  decodes them back to those values.  Bytes written by the
  references (bin and float32 items, half floats, tags, undefined, non-minimal
  heads) are decoded by tovik; the expected value is the reference's decoding
  seen through the module's rules (byte and text strings are both strings;
  infinities, NaN and -0.0 read as those floats; unsigned integers of 2^63 and
  above are an error naming the item's byte position, in 坏输入).
- XML: documents written by ElementTree (and hand-written ones it accepts) are
  parsed by tovik; the expected tree is ElementTree's, with an element's text
  and its children's tails joined (line ends and white space in attribute
  values normalised as ElementTree reads them).  Trees written by tovik are
  checked here to parse in ElementTree to the same tree.
- 坏输入: truncated and malformed data, deep nesting, invalid UTF-8 and lone
  surrogates; the module's own error texts, written out by hand (XML errors
  name the line; ElementTree is checked to reject each document).
- 往返: random nested values (fixed seed).  Values written as tovik literals are
  encoded by tovik; the expected bytes are the references' (CBOR floats always
  as 8 bytes, as the module writes them) and the references read them back as
  the value.  Values encoded by the references (bin, float32, half floats) are
  decoded by tovik to the reference's value and written again.  XML attribute
  values and text with LF, TAB and CR go through ElementTree both ways.
"""
import hashlib, math, struct
import xml.etree.ElementTree as ET
import cbor2, msgpack

I64 = 1 << 64


# ---- values and their tovik spelling ----
class Rep:      # 重复(s, n)
    def __init__(self, s, n): self.s, self.n = s, n
class Seq:      # 序列(n): [0 .. n-1]
    def __init__(self, n): self.n = n
class SeqDict:  # 序列字典(n): {"k0": 0, ...}
    def __init__(self, n): self.n = n

def simple(b):
    return all(32 <= c <= 126 and c not in (34, 92, 36, 96) for c in b)

def tk(v):
    if v is None: return "nil"
    if v is True: return "真"
    if v is False: return "假"
    if isinstance(v, int): return str(v)
    if isinstance(v, float): return repr(v)
    if isinstance(v, (str, bytes)):
        b = v.encode() if isinstance(v, str) else v
        return '"%s"' % b.decode() if simple(b) else '解码十六进制("%s")' % b.hex()
    if isinstance(v, Rep): return "重复(%s, %d)" % (tk(v.s), v.n)
    if isinstance(v, Seq): return "显示.序列(%d)" % v.n
    if isinstance(v, SeqDict): return "显示.序列字典(%d)" % v.n
    if isinstance(v, list): return "[" + ", ".join(tk(x) for x in v) + "]"
    if isinstance(v, dict): return "{" + ", ".join(tk(k) + ": " + tk(x) for k, x in v.items()) + "}"
    raise TypeError(v)

def fmt_key(k):
    """The language's string conversion of a dictionary key."""
    if k is True: return "真"
    if k is False: return "假"
    if isinstance(k, float):
        r = repr(k)
        return r[:-2] if r.endswith(".0") else r
    return k if isinstance(k, str) else str(k)

class Text:
    """A text string holding these bytes, valid UTF-8 or not."""
    def __init__(self, b): self.b = bytes(b)
    def __eq__(self, o): return isinstance(o, Text) and o.b == self.b
    def __hash__(self): return hash(self.b)

def model(v):
    """What the module writes for v, as Python values for the references."""
    if isinstance(v, Rep): return Text((v.s.encode() if isinstance(v.s, str) else v.s) * v.n)
    if isinstance(v, Seq): return list(range(v.n))
    if isinstance(v, SeqDict): return {Text(b"k%d" % i): i for i in range(v.n)}
    if isinstance(v, str): return Text(v.encode())
    if isinstance(v, bytes): return Text(v)
    if isinstance(v, list): return [model(x) for x in v]
    if isinstance(v, dict): return {Text(fmt_key(k).encode()): model(x) for k, x in v.items()}
    return v

def to_mp(v):
    if isinstance(v, Text): return v.b.decode("utf-8", "surrogateescape")
    if isinstance(v, list): return [to_mp(x) for x in v]
    if isinstance(v, dict): return {to_mp(k): to_mp(x) for k, x in v.items()}
    return v

def cbor_text(enc, v):
    enc.encode_length(3, len(v.b)); enc.write(v.b)

def pack_mp(v): return msgpack.packb(to_mp(model(v)), unicode_errors="surrogateescape")
def pack_cb(v): return cbor2.dumps(model(v), default=cbor_text)

def back_mp(b): return msgpack.unpackb(b, raw=True, strict_map_key=False)
def plain(v):
    if isinstance(v, Text): return v.b
    if isinstance(v, list): return [plain(x) for x in v]
    if isinstance(v, dict): return {plain(k): plain(x) for k, x in v.items()}
    return v


# ---- reference values seen through the module's rules ----
def view(v):
    if isinstance(v, bool) or v is None: return v
    if isinstance(v, int):
        assert -(1 << 63) <= v < 1 << 63, v
        return v
    if isinstance(v, float): return v
    if isinstance(v, str): return v.encode()
    if isinstance(v, (bytes, bytearray)): return bytes(v)
    if isinstance(v, (list, tuple)): return [view(x) for x in v]
    if isinstance(v, dict):
        d = {}
        for k, x in v.items(): d[view(k)] = view(x)
        return d
    if isinstance(v, cbor2.CBORTag): return view(v.value)
    if v is cbor2.undefined: return None
    raise TypeError(v)

def sstr(b):
    return "'" + "".join(chr(c) if 32 <= c <= 126 and c not in (39, 92) else "\\x%02x" % c for c in b) + "'"

def show(v):
    if v is None: return "nil"
    if v is True: return "真"
    if v is False: return "假"
    if isinstance(v, int): return str(v)
    if isinstance(v, float): return "f:" + ("7ff8000000000000" if math.isnan(v) else struct.pack(">d", v).hex())
    if isinstance(v, bytes): return sstr(v)
    if isinstance(v, list): return "[" + ", ".join(show(x) for x in v) + "]"
    if isinstance(v, dict): return "{" + ", ".join(show(k) + ": " + show(x) for k, x in v.items()) + "}"
    raise TypeError(v)

def dshow(v):
    """A long display is shown by its length in bytes and SHA-256."""
    s = show(v).encode()
    return s.decode() if len(s) <= 200 else "%d:%s" % (len(s), hashlib.sha256(s).hexdigest())

def bshow(b):
    return b.hex() if len(b) <= 64 else "%d:%s" % (len(b), hashlib.sha256(b).hexdigest())


# ---- 二进制: values tovik encodes ----
ENC = [
    ("正整数", [0, 1, 23, 24, 127, 128, 255, 256, 65535, 65536, 1000000, 4294967295, 4294967296, 9223372036854775807]),
    ("负整数", [-1, -24, -25, -32, -33, -128, -129, -256, -257, -32768, -32769, -65536, -65537,
              -2147483648, -2147483649, -4294967296, -4294967297, -9223372036854775808]),
    ("浮点", [1.0, 1.5, -2.5, 0.1, 100000.0, 1e308, 1.7976931348623157e308, -1e-300,
             2.2250738585072014e-308, 2.225073858507201e-308, 5e-324, 3.141592653589793, -0.0]),
    ("短串", ["", "a", "中文", Rep("x", 31), Rep("x", 32)]),
    ("长串", [Rep("y", 255), Rep("y", 256), Rep("z", 65535), Rep("z", 65536), Rep("中", 400000)]),
    ("非UTF8", [b"\xff\xfe", b"\xed\xa0\x80", b"\xc0\x80", b"a\x00b"]),
    ("数组", [[], [1, [2, [3, []]]], Seq(15), Seq(16), Seq(65535), Seq(65536)]),
    ("字典", [{}, {"a": 1, "b": [True, None]}, {1: "a", 2.5: "b", False: "c", "中": {"嵌": []}}, SeqDict(15), SeqDict(16)]),
    ("大字典", [SeqDict(65536)]),
    ("大数组", [Seq(400000)]),
    ("标量", [None, True, False]),
]

# ---- 二进制: bytes the references write, tovik decodes ----
def mp(v, **kw): return msgpack.packb(v, **kw)
DEC_MP = [
    ("bin8", mp(b"\x00\x01\xff")),
    ("bin16", mp(b"\xab" * 256)),
    ("bin32", mp(b"\xcd" * 65536)),
    ("float32", mp([0.1, 1.5, -3.25, 1e-40], use_single_float=True)),
    ("float64", mp([0.1, -0.0, float("inf"), float("-inf"), float("nan")])),
    ("float32特殊", mp([float("inf"), float("-inf"), float("nan"), -0.0, -1e-40], use_single_float=True)),
    ("uint64", mp([2 ** 63 - 1, 2 ** 32])),
    ("int64", mp([-2 ** 63, -2 ** 31 - 1, -2 ** 15 - 1, -2 ** 7 - 1, -33])),
    ("str8", mp("s" * 200)), ("str16", mp("t" * 300)), ("str32", mp("u" * 70000)),
    ("整数键", mp({1: "a", -1: "b", 300: [1, 2]})),
    ("浮点键", mp({1.5: True, "x": None})),
    ("布尔键", mp({True: 1, False: 0})),
    ("嵌套", mp({"a": [{"b": {"c": [None, False, True]}}]})),
    ("array16", mp(list(range(20)))), ("array32", mp(list(range(70000)))),
    ("map16", mp({str(i): i for i in range(20)})), ("map32", mp({"m%d" % i: i for i in range(70000)})),
    ("非最短头", bytes.fromhex("dd00000003ce00000005db00000001" + "61" + "df00000001a1" + "6b" + "cc07")),
    ("重复键", bytes.fromhex("83a16101a16202a16103")),
    ("UTF8", mp("中文ab€")),
]
DEC_CB = [
    ("字节串", cbor2.dumps(b"\x00\xff")),
    ("长字节串", cbor2.dumps(b"\x11" * 300)),
    ("半浮", cbor2.dumps([1.5, 0.0, -2.0, 65504.0, 5.960464477539063e-08, float("inf"), float("-inf"), float("nan")], canonical=True)),
    ("单浮", cbor2.dumps([100000.0, 1e-40, -3.4028234663852886e38], canonical=True)),
    ("双浮", cbor2.dumps([0.1, 1e308, -0.0])),
    ("双浮特殊", bytes.fromhex("84fb7ff0000000000000fbfff0000000000000fb7ff8000000000001fb8000000000000000")),
    ("标签", cbor2.dumps(cbor2.CBORTag(100, [1, cbor2.CBORTag(4000, "x")]))),
    ("undefined", cbor2.dumps([cbor2.undefined, None, True, False])),
    ("大整数", bytes.fromhex("82" "1b7fffffffffffffff" "3b7fffffffffffffff")),
    ("整数", cbor2.dumps([0, 23, 24, 255, 256, 65535, 65536, 2 ** 32, -1, -24, -25, -256, -257, -2 ** 32 - 1, -2 ** 63])),
    ("整数键", cbor2.dumps({1: "a", -5: [1], "k": {"嵌": True}})),
    ("浮点键", cbor2.dumps({1.5: 1})),
    ("长数组", cbor2.dumps(list(range(300)))),
    ("长文本", cbor2.dumps("中" * 30000)),
    ("非最短头", bytes.fromhex("9a00000003" "1b0000000000000005" "7b0000000000000001" "61" "b90001" "6161" "f4")),
    ("重复键", bytes.fromhex("a3616101616202616103")),
]
# Random bit patterns: every finite double (subnormals included) and float32 value
# must read and write back bit for bit.
def random_floats(n, seed=5):
    r, out = __import__("random").Random(seed), []
    while len(out) < n:
        v = struct.unpack(">d", r.getrandbits(64).to_bytes(8, "big"))[0]
        if math.isfinite(v): out.append(v)
    out += [struct.unpack(">d", (r.getrandbits(52)).to_bytes(8, "big"))[0] for _ in range(20)]
    return out + [5e-324, -5e-324, 2.2250738585072009e-308, 1.7976931348623157e308, -1.0, 2.0 ** -1022]
FLOATS = random_floats(300)
FLOATS32 = [struct.unpack(">f", struct.pack(">f", v))[0] for v in random_floats(100, 9) if abs(v) < 3.4e38]
ROUND = [
    ("MP浮点", msgpack.packb(FLOATS)),
    ("CBOR浮点", cbor2.dumps(FLOATS)),
    ("MP单精度", msgpack.packb(FLOATS32, use_single_float=True)),
    ("CBOR半精度", cbor2.dumps([struct.unpack(">e", r.to_bytes(2, "big"))[0] for r in range(0, 65536, 97)
                              if (r >> 10) & 31 != 31], canonical=True)),
]

# "非最短头" and "大整数" above are hand-built valid items; the references decode them too.


# ---- XML ----
def tree_of(e):
    text = (e.text or "") + "".join(c.tail or "" for c in e)
    return (e.tag, dict(e.attrib), text, [tree_of(c) for c in e])

def tshow(t):
    name, attrs, text, kids = t
    a = " ".join(sstr(k.encode()) + "=" + sstr(v.encode()) for k, v in attrs.items())
    return "%s[%s]%s(%s)" % (sstr(name.encode()), a, sstr(text.encode()), " ".join(tshow(k) for k in kids))

def el(tag, attrs=None, text=None, kids=(), tail=None):
    e = ET.Element(tag, attrs or {})
    e.text = text; e.tail = tail
    e.extend(kids)
    return e

REF_TREES = [
    ("空元素", el("a")),
    ("属性", el("a", {"x": "1", "y": "<&>\"'", "中": "值"})),
    ("文本", el("p", None, "a < b & c > d \"q\" 'x' 中文")),
    ("混合", el("r", {"id": "7"}, "head", [el("b", None, "in", tail="mid"), el("c", tail="end")])),
    ("嵌套", el("l1", None, None, [el("l2", None, None, [el("l3", {"k": "v"}, "deep")])])),
    ("名字符", el("doc-1.x_y", {"a-b.c_d": "1", "_z": ""}, "t")),
    ("空白", el("w", None, "  \n\t ", [el("x", tail="\n")])),
    ("属性控制符", el("a", {"x": "a\nb\tc\rd", "y": "\r\n", "z": " \t "}, "l1\nl2\t")),
]
REF_DOCS = [(n, ET.tostring(t, encoding="unicode")) for n, t in REF_TREES]
REF_DOCS += [("带声明", ET.tostring(el("d", {"v": "1"}, "x"), encoding="utf-8", xml_declaration=True).decode())]
HAND_DOCS = [
    ("序言", '<?xml version="1.0"?>\n<!-- 注释 -->\n<!DOCTYPE r [\n  <!ENTITY e "x">\n  <!ELEMENT r ANY>\n]>\n<r a="1">t</r>\n'),
    ("示例", "<a x='1' y=\"&lt;\">hi<b/>there</a>"),
    ("CDATA", "<a>x<![CDATA[<b>&amp;]]>y</a>"),
    ("注释", "<a>1<!-- c <b> -->2</a>"),
    ("字符引用", "<a t='&#x4E2D;&#20013;&#x41;'>&#65;&#x1F600;&lt;&gt;&amp;&quot;&apos;</a>"),
    ("单引号", "<a x='say \"hi\"' y=\"it's\"/>"),
    ("空白属性", "<a  x = '1'\n\ty=\"2\" ></a >"),
    ("结束标签空白", "<a><b></b ></a>"),
    ("尾随内容", "<a/>\n<!-- after -->"),
    ("属性空白", '<a x="a\tb\nc\rd\r\ne" y="&#9;&#10;&#13;" z="\r\n\r\r\n" w=\'\t&#32;\n\'/>'),
    ("文本回车", "<a>x\r\ny\rz<![CDATA[p\r\nq\rr\r]]>&#13;&#10;\r<b k='1\r'>\r\r\n</b>\r</a>"),
    ("回车分隔", "<a\rx='1'\r\ny='2'\r/>"),
]
def ref_parse(doc): return tree_of(ET.fromstring(doc))

def tk_node(t):
    name, attrs, text, kids = t
    parts = ['"名": ' + tk(name)]
    if attrs: parts.append('"属性": ' + tk(attrs))
    if kids: parts.append('"子们": [' + ", ".join(tk_node(k) for k in kids) + "]")
    if text: parts.append('"文本": ' + tk(text))
    return "{" + ", ".join(parts) + "}"

def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;").replace("'", "&apos;")
def esc_text(s): return esc(s).replace("\r", "&#13;")
def esc_attr(s): return esc_text(s).replace("\n", "&#10;").replace("\t", "&#9;")

def write_xml(t, level=0, pretty=False):
    name, attrs, text, kids = t
    ind = "  " * level if pretty else ""
    s = ind + "<" + name + "".join(' %s="%s"' % (k, esc_attr(v)) for k, v in attrs.items())
    if not kids:
        s += "/>" if not text else ">" + esc_text(text) + "</" + name + ">"
    else:
        s += ">" + esc_text(text) + ("\n" if pretty else "")
        s += "".join(write_xml(k, level + 1, pretty) for k in kids)
        s += ind + "</" + name + ">"
    return s + ("\n" if pretty else "")

OWN_TREES = [
    ("空", ("a", {}, "", [])),
    ("属性转义", ("a", {"x": "<", "y": "&\"'>"}, "", [])),
    ("文本转义", ("t", {}, "1 < 2 & 3 > 2 \"q\" 'a'", [])),
    ("子与文本", ("r", {"k": "v"}, "hi", [("b", {}, "", []), ("c", {}, "x", [("d", {}, "", [])])])),
    ("中文", ("书", {"作者": "佚名"}, "正文", [("章", {"号": "1"}, "第一章", [])])),
    ("属性控制符", ("a", {"x": "a\nb\tc\rd", "y": "\r\n", "z": " \t "}, "", [])),
    ("文本回车", ("t", {"k": "\r"}, "a\r\nb\rc\n", [("u", {}, "\r", [])])),
]

# Accessors and parser details checked in XML.tk itself.
HAND_XML = [
    "子节点 'a'['k'='1']'x'('b'[]'y'()) 假 假",
    "属性值 1 '' ''",
    "节点文本 zxy ''",
    "转义 &lt;&amp;&gt;&quot;&apos; 12 nil",
    "布尔属性 'input'['disabled'='' 'checked'='checked' 'x'='']''()",
    "重复属性 'a'['x'='3' 'y'='2']''()",
    "实体 4100002623783131303030303bf48fbfbf",
    "实体 2661266c743b626364656667683b",
    "实体 26e4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ad3c",
    "实体 26e4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ad266c743b",
    "实体 263b2626616d703b6c743b26",
    "实体 26233635613b262378473b26232d313b",
    '属性值串化 <a n="1" 2="真"/>',
    "文本与子 '<a>t\\x0a  <b>u</b>\\x0a</a>\\x0a'",
]

def xml_out():
    L = []
    for n, doc in REF_DOCS + HAND_DOCS:
        L.append("解析 %s %s" % (n, tshow(ref_parse(doc))))
    for n, t in OWN_TREES:
        c = write_xml(t); p = write_xml(t, pretty=True)
        assert ref_parse(c) == t, n
        ET.fromstring(p)
        L.append("生成 %s %s" % (n, sstr(c.encode())))
        L.append("美化 %s %s" % (n, sstr(p.encode())))
        L.append("读回 %s %s" % (n, tshow(t)))
    return L + HAND_XML


# ---- 坏输入: the module's own texts ----
IDX = "下标越界:%d(长度 %d)"
BAD_MP = [
    ("空", "", "MessagePack:数据提前结束"),
    ("扩展c7", "c70100", "MessagePack:不支持的标记 0xc7"),
    ("扩展c1", "c1", "MessagePack:不支持的标记 0xc1"),
    ("扩展d4", "d40102", "MessagePack:不支持的标记 0xd4"),
    ("扩展d8", "d8", "MessagePack:不支持的标记 0xd8"),
    ("尾部", "9000", "MessagePack:尾部有多余数据"),
    ("uint16截断", "cd01", IDX % (2, 2)),
    ("float64截断", "cb3ff0", IDX % (3, 3)),
    ("float32截断", "ca0000", IDX % (3, 3)),
    ("int64截断", "d3000000", IDX % (4, 4)),
    ("array32截断", "dd0000", IDX % (3, 3)),
    ("str8无长度", "d9", "MessagePack:数据提前结束"),
    ("uint8截断", "cc", "MessagePack:数据提前结束"),
    ("串截断", "a36162", "MessagePack:字符串被截断"),
    ("str32截断", "db0000000561", "MessagePack:字符串被截断"),
    ("bin8截断", "c40361", "MessagePack:字符串被截断"),
    ("数组缺元素", "9201", "MessagePack:数据提前结束"),
    ("虚报个数", "ddffffffff01", "MessagePack:数据提前结束"),
    ("映射缺值", "81a161", "MessagePack:数据提前结束"),
    ("uint64全1", "cfffffffffffffffff", "MessagePack:整数超出范围(位置 0)"),
    ("uint64最小越界", "92c0cf8000000000000000", "MessagePack:整数超出范围(位置 2)"),
    ("空值键", "81c001", "字典键不能是 空值(可用 整数/浮点/字符串/布尔)"),
    ("数组键", "819001", "字典键不能是 数组(可用 整数/浮点/字符串/布尔)"),
    ("字典键", "818001", "字典键不能是 字典(可用 整数/浮点/字符串/布尔)"),
]
BAD_CB = [
    ("空", "", "MessagePack:数据提前结束"),
    ("不定长数组", "9f01ff", "CBOR:不支持的附加长度 31"),
    ("不定长串", "5f4161ff", "CBOR:不支持的附加长度 31"),
    ("中断", "ff", "CBOR:不支持的附加长度 31"),
    ("附加28", "1c", "CBOR:不支持的附加长度 28"),
    ("简单值24", "f820", "CBOR:不支持的简单值 24"),
    ("简单值16", "f0", "CBOR:不支持的简单值 16"),
    ("尾部", "0102", "CBOR:尾部有多余数据"),
    ("半浮截断", "f93c", IDX % (2, 2)),
    ("双浮截断", "fb3ff00000", IDX % (5, 5)),
    ("参数截断", "1b000000", IDX % (4, 4)),
    ("一字节参数", "18", "MessagePack:数据提前结束"),
    ("标签后无项", "c1", "MessagePack:数据提前结束"),
    ("串截断", "636162", "MessagePack:字符串被截断"),
    ("巨长串", "5bffffffffffffffff61", "MessagePack:字符串被截断"),
    ("巨长数组", "9bffffffffffffffff01", "MessagePack:数据提前结束"),
    ("巨长映射", "bb800000000000000001", "MessagePack:数据提前结束"),
    ("数组缺元素", "8201", "MessagePack:数据提前结束"),
    ("正整数越界", "821bffffffffffffffff", "CBOR:整数超出范围(位置 1)"),
    ("正整数2^63", "1b8000000000000000", "CBOR:整数超出范围(位置 0)"),
    ("负整数越界", "a16178d8643b8000000000000000", "CBOR:整数超出范围(位置 5)"),
    ("负参数全1", "3bffffffffffffffff", "CBOR:整数超出范围(位置 0)"),
    ("空值键", "a1f601", "字典键不能是 空值(可用 整数/浮点/字符串/布尔)"),
    ("数组键", "a18001", "字典键不能是 数组(可用 整数/浮点/字符串/布尔)"),
]
BAD_OK = [  # accepted by the module, shown as values
    ("标签后整数", "cbor", "c11a00000005", 5),
    ("半浮1", "cbor", "f93c00", 1.0),
    ("半浮无穷", "cbor", "f97c00", float("inf")),
    ("负无穷", "cbor", "f9fc00", float("-inf")),
    ("半浮NaN", "cbor", "f97e00", float("nan")),
    ("负零", "cbor", "f98000", -0.0),
    ("双浮负零", "cbor", "fb8000000000000000", -0.0),
    ("MP负零", "mp", "cb8000000000000000", -0.0),
    ("MP负无穷", "mp", "cbfff0000000000000", float("-inf")),
    ("半浮次正规", "cbor", "f90001", 5.960464477539063e-08),
    ("负半浮次正规", "cbor", "f98001", -5.960464477539063e-08),
    ("2^63-1", "mp", "cf7fffffffffffffff", 2 ** 63 - 1),
    ("最小整数", "cbor", "3b7fffffffffffffff", -2 ** 63),
    ("bin8", "mp", "c403616263", b"abc"),
    ("非UTF8串", "mp", "a2fffe", b"\xff\xfe"),
    ("孤代理串", "mp", "a3eda080", b"\xed\xa0\x80"),
    ("CBOR非UTF8", "cbor", "62c0af", b"\xc0\xaf"),
]
# Every proper prefix of these items must fail with a truncation error.
TRUNC = [
    ("MP", msgpack.packb({"a": [1, 2.5, "str", None, True, {"k": b"bin"}], "n": -300, "big": 2 ** 40,
                          "s": "x" * 40, "f": [0.5], "u": 70000, "m": {1: -2 ** 40}})),
    ("MP单精度", msgpack.packb([1.5, -0.25, [b"\x00" * 300]], use_single_float=True)),
    ("CBOR", cbor2.dumps({"a": [1, 2.5, "str", None, True, {"k": b"bin"}], "n": -300, "big": 2 ** 40,
                         "t": cbor2.CBORTag(55799, [1.5, "y" * 30]), "u": 70000})),
    ("CBOR半精度", cbor2.dumps([1.5, 100000.0, cbor2.undefined, -2 ** 63], canonical=True)),
]
for _, b in TRUNC:
    for i in range(len(b)):
        try: (msgpack.unpackb if _.startswith("MP") else cbor2.loads)(b[:i])
        except Exception: pass
        else: raise AssertionError("prefix %d of %s decodes" % (i, _))

# Each error names the line of the fault: where an unclosed tag, element or
# attribute value opens; CR LF and a lone CR each end a line.
XML_BAD = [
    ("未闭合", "<a>", "XML:第 1 行:元素「a」未闭合"),
    ("尾文本", "<a>text", "XML:第 1 行:元素「a」未闭合"),
    ("不匹配", "<a></b>", "XML:第 1 行:结束标签「b」与「a」不匹配"),
    ("非元素", "text", "XML:第 1 行:这里需要元素"),
    ("空文档", "  \n ", "XML:第 2 行:文档为空"),
    ("只有序言", "<?xml version='1.0'?><!-- c -->", "XML:第 1 行:文档为空"),
    ("DOCTYPE未闭合", "<!DOCTYPE a [<!ENTITY x 'y'>", "XML:第 1 行:文档为空"),
    ("处理指令", "<?xml", "XML:第 1 行:处理指令未闭合"),
    ("序言注释", "<!-- x", "XML:第 1 行:注释未闭合"),
    ("内注释", "<a><!-- x</a>", "XML:第 1 行:注释未闭合"),
    ("CDATA", "<a><![CDATA[x</a>", "XML:第 1 行:CDATA 未闭合"),
    ("缺名", "<>", "XML:第 1 行:缺少标签名"),
    ("缺属性名", "<a =\"1\"/>", "XML:第 1 行:缺少标签名"),
    ("标签未闭合", "<a x='1'", "XML:第 1 行:标签未闭合"),
    ("自闭合", "<a/ >", "XML:第 1 行:自闭合标签写法错误"),
    ("属性缺值", "<a x=", "XML:第 1 行:属性缺少值"),
    ("无引号", "<a x=1>", "XML:第 1 行:属性值须加引号"),
    ("属性未闭合", "<a x='1>", "XML:第 1 行:属性值未闭合"),
    ("结束标签", "<a></a", "XML:第 1 行:结束标签未闭合"),
    ("代理引用", "<a>&#55296;</a>", "XML:第 1 行:「字符」的码点越界"),
    ("代理引用十六", "<a x='&#xDFFF;'/>", "XML:第 1 行:「字符」的码点越界"),
    ("行号标签", "<r>\n  <a x='1'\n", "XML:第 2 行:标签未闭合"),
    ("行号不匹配", "<r>\r\n<a>\r\n</b></r>", "XML:第 3 行:结束标签「b」与「a」不匹配"),
    ("行号元素", "<r>\r<a>\rtext", "XML:第 2 行:元素「a」未闭合"),
    ("行号属性", "<a\n x='1\n\n>", "XML:第 2 行:属性值未闭合"),
    ("行号代理", "<a>\n\n&#xD800;</a>", "XML:第 3 行:「字符」的码点越界"),
    ("属性代理", "<a\nx='\n&#55296;'/>", "XML:第 3 行:「字符」的码点越界"),
]
for _n, _d, _e in XML_BAD:
    try: ET.fromstring(_d)
    except ET.ParseError: pass
    else: raise AssertionError(_n)


# ---- 往返: random nested values ----
import random
INF = float("inf")
class F:  # a float written by cbor2 as tovik writes it: always 8 bytes
    def __init__(self, v): self.v = v
def cbor_default(enc, v):
    if isinstance(v, Text): cbor_text(enc, v)
    elif isinstance(v, F): enc.write(b"\xfb" + struct.pack(">d", v.v if not math.isnan(v.v) else float("nan")))
    else: raise TypeError(v)
def floats8(v):
    if isinstance(v, float): return F(v)
    if isinstance(v, list): return [floats8(x) for x in v]
    if isinstance(v, dict): return {k: floats8(x) for k, x in v.items()}
    return v

ALPHA = "aZ09 _-中文字€é\u00a0\U0001F600\x00\n\t\r\"\\$`'<&"
INTS = [0, 1, -1, 23, 24, -24, -25, 127, 128, -32, -33, 255, 256, -128, -129, 65535, 65536,
        -32768, -32769, 2 ** 31, -2 ** 31 - 1, 2 ** 32 - 1, 2 ** 32, 2 ** 63 - 1, -2 ** 63]
def rfloat(r, any_nan):
    k = r.randrange(10)
    if k == 0: return r.choice([INF, -INF, float("nan"), -0.0, 0.0])
    if k == 1: return struct.unpack(">d", r.getrandbits(52).to_bytes(8, "big"))[0] * r.choice([1, -1])
    while True:
        v = struct.unpack(">d", r.getrandbits(64).to_bytes(8, "big"))[0]
        if math.isfinite(v) or any_nan: return v
def rval(r, depth, ref):
    k = r.randrange(9 if depth < 3 else 6)
    if k == 0: return r.choice(INTS) if r.random() < 0.5 else r.randrange(-2 ** 63, 2 ** 63) >> r.randrange(64)
    if k == 1: return rfloat(r, ref)
    if k == 2: return "".join(r.choice(ALPHA) for _ in range(r.choice([0, 1, 3, 8, 31, 32, 40])))
    if k == 3: return r.choice([True, False, None])
    if k == 4 and ref: return bytes(r.getrandbits(8) for _ in range(r.choice([0, 2, 33])))
    if k == 5: return r.randrange(-40, 300)
    if k in (6, 7): return [rval(r, depth + 1, ref) for _ in range(r.choice([0, 1, 3, 17]))]
    return {"".join(r.choice(ALPHA) for _ in range(r.randrange(4))): rval(r, depth + 1, ref) for _ in range(r.choice([0, 2, 5, 16]))}

def tkv(v):
    """tovik spelling of a random value; special floats by expression."""
    if isinstance(v, float):
        if math.isnan(v): return "显示.非数()"
        if math.isinf(v): return "显示.无穷()" if v > 0 else "(0.0 - 显示.无穷())"
        return repr(v)
    if isinstance(v, list): return "[" + ", ".join(tkv(x) for x in v) + "]"
    if isinstance(v, dict): return "{" + ", ".join(tk(k) + ": " + tkv(x) for k, x in v.items()) + "}"
    return tk(v)

def rt_cases():
    r = random.Random(30)
    own = [rval(r, 0, False) for _ in range(300)]
    ref = [rval(r, 0, True) for _ in range(300)]
    return own, ref
OWN_VALS, REF_VALS = rt_cases()
def ref_bytes(v, i):
    """Reference encodings of REF_VALS[i]: every fourth MessagePack one with float32
    where the floats fit exactly, every third CBOR one in canonical form (shortest floats)."""
    single = i % 4 == 0 and all_f32(v)
    return (msgpack.packb(v, use_single_float=single), cbor2.dumps(v, canonical=i % 3 == 0))
def all_f32(v):
    if isinstance(v, float):
        if not math.isfinite(v): return True
        if abs(v) > 3.4e38: return False
        return struct.unpack(">f", struct.pack(">f", v))[0] == v
    if isinstance(v, list): return all(all_f32(x) for x in v)
    if isinstance(v, dict): return all(all_f32(x) for x in v.values())
    return True
def same(a, b): return show(view(a)) == show(view(b))

def rt_out():
    L = []
    for i, v in enumerate(OWN_VALS):
        m = pack_mp(v)
        c = cbor2.dumps(floats8(model(v)), default=cbor_default)
        assert same(back_mp(m), plain(to_bytes(model(v)))), i
        assert same(cbor2.loads(c), plain(to_bytes(model(v)))), i
        L.append("写 %d %s %s" % (i, bshow(m), bshow(c)))
    for i, v in enumerate(REF_VALS):
        m, c = ref_bytes(v, i)
        dm = msgpack.unpackb(m, raw=True, strict_map_key=False)
        L.append("读MP %d %s" % (i, dshow(view(dm))))
        L.append("读CBOR %d %s" % (i, dshow(view(cbor2.loads(c)))))
    return L
def tk_samples():
    S = ["# 由 生成期望.py 生成:编码用的值、参照实现写出的字节、XML 文档与节点树。",
         "@引入 \"显示.tk\"", "", "函数 编码表():", "    返回 ["]
    for n, vs in ENC:
        S.append('        ["%s", [%s]],' % (n, ", ".join(tk(v) for v in vs)))
    S += ["    ]", "", "函数 MP解码表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, b.hex()) for n, b in DEC_MP]
    S += ["    ]", "", "函数 CBOR解码表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, b.hex()) for n, b in DEC_CB]
    S += ["    ]", "", "函数 浮点往返表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, b.hex()) for n, b in ROUND]
    S += ["    ]", "", "函数 XML文档表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, d.encode().hex()) for n, d in REF_DOCS + HAND_DOCS]
    S += ["    ]", "", "函数 XML树表():", "    返回 ["]
    S += ['        ["%s", %s],' % (n, tk_node(t)) for n, t in OWN_TREES]
    S += ["    ]", "", "函数 坏MP表():", "    返回 ["]
    S += ['        ["%s", "%s", "%s"],' % (n, h, e) for n, h, e in BAD_MP]
    S += ["    ]", "", "函数 坏CBOR表():", "    返回 ["]
    S += ['        ["%s", "%s", "%s"],' % (n, h, e) for n, h, e in BAD_CB]
    S += ["    ]", "", "函数 可解表():", "    返回 ["]
    S += ['        ["%s", "%s", "%s"],' % (n, f, h) for n, f, h, _ in BAD_OK]
    S += ["    ]", "", "函数 截断表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, b.hex()) for n, b in TRUNC]
    S += ["    ]", "", "函数 往返值表():", "    返回 ["]
    S += ["        %s," % tkv(v) for v in OWN_VALS]
    S += ["    ]", "", "函数 参照编码表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % tuple(b.hex() for b in ref_bytes(v, i)) for i, v in enumerate(REF_VALS)]
    S += ["    ]", "", "函数 坏XML表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, d.encode().hex()) for n, d, _ in XML_BAD]
    S += ["    ]", ""]
    return "\n".join(S)

def bin_out():
    L = []
    for n, vs in ENC:
        for i, v in enumerate(vs):
            m, c = pack_mp(v), pack_cb(v)
            # the references read the bytes back as the value the module wrote
            assert plain(back_mp(m)) == plain(to_bytes(model(v))), n
            assert view_cb(c) == view(plain(to_bytes(model(v)))), n
            L.append("MP %s.%d %s %s" % (n, i, bshow(m), dshow(view(back_mp(m)))))
            L.append("CBOR %s.%d %s %s" % (n, i, bshow(c), dshow(view_cb(c))))
    for n, b in DEC_MP:
        L.append("MP解码 %s %s" % (n, dshow(view(msgpack.unpackb(b, raw=True, strict_map_key=False)))))
    for n, b in DEC_CB:
        L.append("CBOR解码 %s %s" % (n, dshow(view(cbor2.loads(b)))))
    for n, b in ROUND:
        v = view(msgpack.unpackb(b) if n.startswith("MP") else cbor2.loads(b))
        L.append("往返 %s %s %s" % (n, bshow(msgpack.packb(v)), bshow(cbor2.dumps(v))))
    return L

def to_bytes(v):
    if isinstance(v, Text): return v.b
    if isinstance(v, list): return [to_bytes(x) for x in v]
    if isinstance(v, dict): return {to_bytes(k): to_bytes(x) for k, x in v.items()}
    return v

def view_cb(c):
    """cbor2 decodes text strictly; invalid UTF-8 text is read as bytes here."""
    try:
        return view(cbor2.loads(c))
    except (cbor2.CBORDecodeError, UnicodeDecodeError):
        return view(cbor2.loads(bytes([c[0] - 0x20]) + c[1:]))

def bad_out():
    L = []
    for n, h, e in BAD_MP: L.append("MP %s 错误 %s" % (n, e))
    for n, h, e in BAD_CB: L.append("CBOR %s 错误 %s" % (n, e))
    for n, f, h, v in BAD_OK: L.append("可解 %s %s" % (n, show(v)))
    for n, d, e in XML_BAD: L.append("XML %s 错误 %s" % (n, e))
    for n, b in TRUNC: L.append("截断 %s %d %d" % (n, len(b), len(b)))
    return L + HAND_BAD

# Cases built in 坏输入.tk itself.
HAND_BAD = [
    "深MP 错误 MessagePack:嵌套过深",
    "深CBOR 错误 CBOR:嵌套过深",
    "深映射 错误 MessagePack:嵌套过深",
    "深XML 错误 XML:第 1 行:嵌套过深",
    "千层MP 1000 错误 MessagePack:嵌套过深",
    "千层CBOR 1000 错误 CBOR:嵌套过深",
    "千层XML 1000 错误 XML:第 1 行:嵌套过深",
    "深编码 错误 MessagePack:嵌套过深 CBOR:嵌套过深",
    "自包含 错误 MessagePack:嵌套过深 CBOR:嵌套过深",
    "深生成 错误 XML:嵌套过深 XML:嵌套过深",
    "万层标签 7",
    "函数 错误 MessagePack:不支持的类型 函数",
    "通道 错误 CBOR:不支持的类型 通道",
    "解码整数 错误 类型标注不符:声明为 字符串,得到的是 整数",
    "CBOR解码数组 错误 类型标注不符:声明为 字符串,得到的是 数组",
    "NaN cb7ff8000000000000 fb7ff8000000000000 f:7ff8000000000000",
    "无穷 cb7ff0000000000000 fbfff0000000000000 f:7ff0000000000000",
    "特殊浮点 inf -inf nan -0 inf -inf nan -0",
    "绳串 真 真 真",
    "实例 82a1789101a17902 a261788101617902 2",
    "指针 91c0 a16170f6",
    "非UTF8XML 'a\\xff\\xc0'['k'='\\xfe']'\\x80'()",
    "孤代理XML 'a'[]'\\xed\\xa0\\x80'()",
    "子们非数组 错误 类型标注不符:声明为 数组,得到的是 字符串",
    "属性非字典 错误 类型标注不符:声明为 字典,得到的是 数组",
    "文本非串 错误 类型标注不符:声明为 字符串,得到的是 整数",
    "子非字典 错误 类型标注不符:声明为 字典,得到的是 整数",
    "空名 错误 XML:节点缺少「名」",
    "子无名 错误 XML:节点缺少「名」",
    "生成非字典 错误 类型标注不符:声明为 字典,得到的是 数组",
    "解析整数 错误 XML:第 1 行:这里需要元素",
    "实体非串 错误 类型标注不符:声明为 字符串,得到的是 整数",
    "实体代理 错误 「字符」的码点越界",
]

if __name__ == "__main__":
    open("库/样本.tk", "w").write(tk_samples())
    open("二进制.out", "w").write("\n".join(bin_out()) + "\n")
    open("XML.out", "w").write("\n".join(xml_out()) + "\n")
    open("坏输入.out", "w").write("\n".join(bad_out()) + "\n")
    open("往返.out", "w").write("\n".join(rt_out()) + "\n")
