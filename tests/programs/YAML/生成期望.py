"""Documents and expected output of YAML读写.tk, judged by PyYAML.

Run in this directory with /usr/bin/python3: writes 库/样本.tk and YAML读写.out.
The documents are parsed by yaml.compose (PyYAML's own scanner, parser and
composer: structure, quoting, escapes, block scalars, anchors); the node tree
is then built into values by the module's rules, which differ from PyYAML's
YAML 1.1 constructor on purpose:
  - 无值为假: a key or item without any value, and a text without content,
    give False (PyYAML: None); the words null and ~ still give None;
  - 标量规则: plain scalars follow the module's reduced 1.2 rules (null and
    boolean words in three spellings, .inf/.nan, decimal integers, 0x/0o/0b,
    underscores not leading, decimal floats without a "+" sign; everything
    else, yes/no, dates, 12:30, +5, stays a string), not PyYAML's 1.1 resolver;
  - 键为原文: mapping keys are always strings, a plain key taken as written.
The writer's texts (WRITE) are read back by yaml.safe_load and must give the
value written. Documents outside the subset (ERRS) raise errors naming the
line; the subset's own readings and other error texts are written out by hand
below (HAND)."""
import re, yaml
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from 期望值文本 import qstr, show  # noqa: E402

DOCS = [
    ("跨行单引号", "a: 'x\n  y'\nb: 'one\n\n  two\n\n\n  three'\nc: 1\n"),
    ("跨行双引号", 'd: "q\\x01 word\\\n  \\ more\n  end "\ne: "tab\\t\n\n  x"\n'),
    ("跨行序列项", "k:\n- 'line1\n\n  line2'\n- z\n- - 'deep\n    er'\n"),
    ("跨行项内映射", "- a: 'm\n\n    n'\n  b: 1\n"),
    ("跨行顶层", "'top\n\n  level'\n"),
    ("跨行注释字样", "a: 'x # y\n  # z\n   w'  # c\n"),
    ("跨行转义空白", 'a: "abc\\ \n  def"\nb: "p  \\\n\n  q"\nc: "r\\\n   \n  s"\n'),
    ("跨行锚点", "a: &x 'p\n  q'\nb: *x\n"),
    # 跨行的普通标量:折叠后照单行的规则解析,续行里的指示符是普通字符
    ("跨行普通", "a: hello\n  world\n   again  \nb: 1\n"),
    ("跨行普通空行", "a: x\n\n  y\n  \n\n  z\n\nb: 1\n"),
    ("跨行普通序列", "k:\n- a\n b\n- - c\n    d\n  - e\n-   f\n  g\nl:\n  - p\n    q\n"),
    ("跨行普通项内映射", "- a: m\n    n\n  b: 1\n"),
    ("跨行普通块下", "a:\n    hello\n  world\nb:\n  x\n  y\n"),
    ("跨行普通顶层", "top\nlevel\n- x\n...\n"),
    ("跨行普通指示符", "a: x\n  - y &a *b !c 'd \"e %f @g `h |i >j ?k [l {m ]n }o ,p ~\n  'q # r'\n"),
    ("跨行普通注释", "a: x\n  y#z # c\n  # d\nb: z # e\nc: w\n\n  # f\nd: 1\n"),
    ("跨行普通解析", "a: 1\n  2\nb: true\n  x\nc: 1.5\n  e3\nd: null\n  y\ne: &n p\n  q\nf: *n\ng: 1\n\n  2\n"),
    ("跨行普通冒号", "a: x\n  y:z y :z http://q\n"),
    ("映射", "名: 张三\n年龄: 20\n城市: 北京\n"),
    ("嵌套映射", "server:\n  host: localhost\n  port: 8080\n  tls:\n    enabled: true\n    cert: /etc/c.pem\nname: app\n"),
    ("序列", "- 1\n- two\n- 3.5\n- true\n- null\n- ~\n"),
    ("键下序列", "items:\n  - a\n  - b\nafter: 1\n"),
    ("项内映射", "- name: a\n  age: 3\n- name: b\n  tags: [x, y]\n  sub:\n    k: v\n"),
    ("嵌套序列", "- - a\n  - b\n- - c\n"),
    ("项下块", "-\n  k: v\n  j: w\n- x\n"),
    ("嵌套项块", "- - |\n    x\n\n    y\n  - k: >-\n      a\n      b\n    j: 1\n"),
    ("无值", "a:\nb: ~\nc: null\nd: Null\nl:\n  -\n  - 1\ne: NULL\n"),
    ("布尔", "a: true\nb: True\nc: TRUE\nd: false\ne: False\nf: FALSE\n"),
    ("整数", "a: 0\nb: -17\nc: 1_000\nd: 0x1F\ne: 0o17\nf: 0b101\ng: 9223372036854775807\nh: -9223372036854775808\ni: 0755\nj: 0x_1F\nk: _1\nl: -_1\nm: 0_x1F\nn: 1_\n"),
    ("浮点", "a: 1.5\nb: -0.25\nc: 1e3\nd: .5\ne: 6.02e23\nf: 1.5e-3\ng: 5.\nh: 1_0.5\n"),
    ("字符串标量", "a: 2024-01-01\nb: +5\nc: yes\nd: 0X1F\ne: 1.2.3\nf: .inf\nh: 12:30\ni: x#y\nj: a b  c\n"),
    ("注释", "# 头注释\na: hello # note\nb: \"x # y\"\nc: 'p # q'\n  # 缩进注释\nd: 1 #\n"),
    ("双引号", 'a: "line\\nnext"\nb: "tab\\tq\\"\\\\"\nc: "\\u00e9\\u4e2d"\nd: "\\x41\\/"\ne: ""\nf: "a: b"\ng: "\\0"\n'),
    ("单引号", "a: 'it''s'\nb: ''\nc: 'x \\n y'\nd: '#'\n"),
    ("引号键", "\"a b\": 1\n'c:d': 2\n\"\": 3\n\"q\\\"\": 4\n"),
    ("非串键", "1: a\n2.5: b\ntrue: c\nnull: d\n"),
    ("内联序列", "a: [1, two, 3.0, [x, y], {k: v}]\nb: []\nc: [ a , b ]\nd: [1, 2, ]\n"),
    ("内联映射", "a: {x: 1, y: [2, 3], z: {w: q}}\nb: {}\nc: {\"k\": 'v'}\n"),
    ("内联引号", "a: [\"x, y\", 'p, q', \"]\", '{']\n"),
    ("字面块", "s: |\n  line1\n  # not comment\n    indented\n\n  line3\nt: 1\n"),
    ("字面去尾", "s: |-\n  a\n  b\n\nt: x\n"),
    ("字面保留", "s: |+\n  a\n\n\nt: x\n"),
    ("折叠块", "s: >\n  a\n  b\n\n  c\nt: >-\n  x\n  y\nu: >\n\n  lead\n"),
    ("项块标量", "- |\n  line\n- >\n  a\n  b\n- |-\n  z\n"),
    ("锚点", "a: &x 5\nb: *x\nc: &l [1, 2]\nd: *l\ne: &s \"q\"\nf: *s\n"),
    ("项锚点", "d: &d {k: 1}\nl:\n  - *d\n  - &n 7\n  - *n\n"),
    ("文档开头", "---\na: 1\n"),
    ("CRLF", "a: 1\r\nb:\r\n  - x\r\n  - \"y\"\r\nc: |\r\n  l1\r\n  l2\r\n"),
    ("中文", "名称: 示例\n列表:\n  - 甲\n  - 乙\n描述: 这是「引号」\n"),
    ("重复键", "a: 1\nb: 2\na: 3\n"),
    ("标量文档", "hello\n"),
    ("内联文档", "[1, {a: b}]\n"),
    ("空文本", ""),
    ("只有注释", "# a\n  # b\n\n"),
    ("顶层序列", "- a\n-\n- c\n"),
    ("尾空白", "a: x   \nb:    y\n\n\nc: z\n"),
    ("冒号值", "url: http://x.org/a?b=c\nt: a:b\n"),
    ("深缩进", "".join("  " * i + "k%d:\n" % i for i in range(60)) + "  " * 60 + "end: 1\n"),
    ("深项", "".join("  " * i + "- \n" for i in range(40)) + "  " * 40 + "- x\n"),
    # 与键同缩进的序列(PyYAML 默认的写法),其后的键仍属同一映射
    ("同缩进序列", "root:\n- 3.0\n- x\nn: 11\n"),
    ("同缩进嵌套", "a:\n- b:\n  - 1\n  c: 2\n- - x\n  - y\n-\n  - z\nd:\n- e: []\n  f: {}\n"),
    ("项内对齐键", "-   name: a\n    age: 3\n- k: v\n"),
    ("折叠更深行", "s: >\n  a\n    b\n  c\n\n  d\n  e\n"),
    ("块空白行", "s: |\n  a\n     \n  b\nt: |+\n  x\n\n"),
    ("转义全集", 'a: "\\a\\b\\e\\f\\v\\N\\_\\L\\P\\U0001F600\\ \\\t\\xE9"\n'),
    ("特殊浮点", "a: .inf\nb: -.inf\nc: .nan\nd: 1.0e+20\ne: -0.0\nf: .Inf\n"),
    ("撇号", "k: it's # no\nl: [a'b, 'c']\nm: \"x\" # y\n"),
    ("全角空格", "a: x\u3000\nb: \u3000y\n"),
    ("文档结尾", "a: 1\n...\n# after\n"),
    ("普通标量里的引号", "0? 'x: ' '\nA,\"+/{z: ''\n\\`[': '|9'\nk: a [b 'c\n"),
    ("冒号键", "a:: b\nc:d: e\n'f:': [g:h, {i:: j}]\n"),
]

INT_RE = re.compile(r"-?[0-9]+\Z")
FLOAT_RE = re.compile(r"-?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?\Z")

def plain(t):
    """The module's plain-scalar rules."""
    if t in ("", "~", "null", "Null", "NULL"): return None
    if t in ("true", "True", "TRUE"): return True
    if t in ("false", "False", "FALSE"): return False
    if t in (".inf", ".Inf", ".INF", "+.inf", "+.Inf", "+.INF"): return float("inf")
    if t in ("-.inf", "-.Inf", "-.INF"): return float("-inf")
    if t in (".nan", ".NaN", ".NAN"): return float("nan")
    n = t.replace("_", "")
    if "_" in t and (t.lstrip("-").startswith("_") or
                     (t.lstrip("-").startswith("0_") and n.lstrip("-")[:2] in ("0x", "0o", "0b"))):
        return t
    for p, b in (("0x", 16), ("0o", 8), ("0b", 2)):
        if n.startswith(p): return int(n[2:], b)
    if "." in n or "e" in n or "E" in n:
        return float(n) if FLOAT_RE.match(n) else t
    if INT_RE.match(n) and -2**63 <= int(n) < 2**63: return int(n)
    return t

def build(node, memo):
    if id(node) in memo: return memo[id(node)]
    if isinstance(node, yaml.ScalarNode):
        if node.style is None:
            v = False if node.value == "" else plain(node.value)
        else:
            v = node.value
    elif isinstance(node, yaml.SequenceNode):
        v = []
        memo[id(node)] = v
        v.extend(build(x, memo) for x in node.value)
    else:
        v = {}
        memo[id(node)] = v
        for k, x in node.value:
            v[k.value] = build(x, memo)
    memo[id(node)] = v
    return v

def load(text):
    node = yaml.compose(text, Loader=yaml.SafeLoader)
    return False if node is None else build(node, {})

# Values written by 生成YAML (as tovik source) with the text the module's writer
# gives and the value PyYAML reads from that text (yaml.safe_load, checked here);
# the text is also read back by the module's rules.
INF = float("inf")
WRITE = [
    ("映射", '{"a": "x\\ny", "b": ["1", "True", "", " s", "a:b"], "c": {}, "n": nil}',
     'a: |-\n  x\n  y\nb:\n  - "1"\n  - "True"\n  - ""\n  - " s"\n  - "a:b"\nc: {}\nn: null\n',
     {"a": "x\ny", "b": ["1", "True", "", " s", "a:b"], "c": {}, "n": None}),
    ("嵌套", '{"srv": {"host": "h", "ports": [80, 443], "opts": {}}, "list": [], "f": 2.5, "t": 真}',
     'srv:\n  host: h\n  ports:\n    - 80\n    - 443\n  opts: {}\nlist: []\nf: 2.5\nt: true\n',
     {"srv": {"host": "h", "ports": [80, 443], "opts": {}}, "list": [], "f": 2.5, "t": True}),
    ("项字典", '[{"a": 1, "b": [1, 2], "c": {"x": "m\\nl"}, "d": "p\\nq"}, [1, [2]], "s", {}]',
     '- a: 1\n  b:\n    - 1\n    - 2\n  c:\n    x: |-\n      m\n      l\n  d: "p\\nq"\n-\n  - 1\n  -\n    - 2\n- s\n- {}\n',
     [{"a": 1, "b": [1, 2], "c": {"x": "m\nl"}, "d": "p\nq"}, [1, [2]], "s", {}]),
    ("需引号", '["-x", "?", "a #b", "[", "null", "false", "~", "中文", "tail ", "it\'s", "%", "@", "`", "0x>", "0x1F", "...", "x\\t"]',
     '- "-x"\n- "?"\n- "a #b"\n- "["\n- "null"\n- "false"\n- "~"\n- 中文\n- "tail "\n- it\'s\n- "%"\n- "@"\n- "`"\n- "0x>"\n- "0x1F"\n- "..."\n- "x\\t"\n',
     ["-x", "?", "a #b", "[", "null", "false", "~", "中文", "tail ", "it's", "%", "@", "`", "0x>", "0x1F", "...", "x\t"]),
    ("键", '{"a b": 1, "k:v": 2, "": 3, "it\'s": 4, "#": 5, "1": 6, "yes": 7, "<<": 8, "a\\nb": 9}',
     'a b: 1\n"k:v": 2\n"": 3\n"it\'s": 4\n"#": 5\n"1": 6\n"yes": 7\n"<<": 8\n"a\\nb": 9\n',
     {"a b": 1, "k:v": 2, "": 3, "it's": 4, "#": 5, "1": 6, "yes": 7, "<<": 8, "a\nb": 9}),
    ("多行", '{"tab": "\\tx\\ny", "cr": "a\\r\\nb", "pad": "  a\\n  b", "blank": "a\\n  \\nb", "two": "a\\n\\n", "lead": "\\nx", "end": "a\\n", "deep": "a\\n  b", "hash": "#c\\n- d"}',
     'tab: "\\tx\\ny"\ncr: "a\\r\\nb"\npad: "  a\\n  b"\nblank: "a\\n  \\nb"\ntwo: "a\\n\\n"\nlead: |-\n\n  x\nend: |\n  a\ndeep: |-\n  a\n    b\nhash: |-\n  #c\n  - d\n',
     {"tab": "\tx\ny", "cr": "a\r\nb", "pad": "  a\n  b", "blank": "a\n  \nb", "two": "a\n\n", "lead": "\nx", "end": "a\n", "deep": "a\n  b", "hash": "#c\n- d"}),
    ("标量", '[1, -2, 2.0, 0.5, 真, 假, nil, "q\\"b\\\\", 1e20, -0.0, 1.5e-7, 转浮点("1e999"), 转浮点("-1e999")]',
     '- 1\n- -2\n- 2.0\n- 0.5\n- true\n- false\n- null\n- q"b\\\n- 1.0e+20\n- -0.0\n- 1.5e-07\n- .inf\n- -.inf\n',
     [1, -2, 2.0, 0.5, True, False, None, 'q"b\\', 1e20, -0.0, 1.5e-7, INF, -INF]),
    ("控制字符", '[解码十六进制("01"), 解码十六进制("611f62"), 解码十六进制("7f"), 解码十六进制("c285"), 解码十六进制("e280a8"), 解码十六进制("efbbbf78"), 解码十六进制("efbfbe"), "a\\tb", "x\\ny\\tz", {"k": 解码十六进制("610162")}]',
     '- "\\x01"\n- "a\\x1Fb"\n- "\\x7F"\n- "\\x85"\n- "\\u2028"\n- "\\uFEFFx"\n- "\\uFFFE"\n- "a\\tb"\n- "x\\ny\\tz"\n- k: "a\\x01b"\n',
     ["\x01", "a\x1fb", "\x7f", "\x85", "\u2028", "\ufeffx", "\ufffe", "a\tb", "x\ny\tz", {"k": "a\x01b"}]),
    ("像别的类型", '["yes", "No", "on", "OFF", "1e3", "0o17", "1_000", "12:30", "2024-01-01", ".5", "+5", "=", "<<", "1", "y", "é", ".inf", "1.5", "a b", "_1", "1_0", "0_x1"]',
     '- "yes"\n- "No"\n- "on"\n- "OFF"\n- "1e3"\n- "0o17"\n- "1_000"\n- "12:30"\n- "2024-01-01"\n- ".5"\n- "+5"\n- "="\n- "<<"\n- "1"\n- y\n- é\n- ".inf"\n- "1.5"\n- a b\n- _1\n- "1_0"\n- "0_x1"\n',
     ["yes", "No", "on", "OFF", "1e3", "0o17", "1_000", "12:30", "2024-01-01", ".5", "+5", "=", "<<", "1", "y", "é", ".inf", "1.5", "a b", "_1", "1_0", "0_x1"]),
]

# A long string stays on one line, and the lines after it do not continue it.
LONG = " ".join(["word - [x] &a 'q"] * 12)
WRITE.append(("长串", '{"s": "%s", "l": ["%s", {"k": "%s", "j": 1}], "t": 2}' % (LONG, LONG, LONG),
              "s: %s\nl:\n  - %s\n  - k: %s\n    j: 1\nt: 2\n" % (LONG, LONG, LONG),
              {"s": LONG, "l": [LONG, {"k": LONG, "j": 1}], "t": 2}))

def same(a, b):
    """Equality that tells True from 1, 1 from 1.0 and -0.0 from 0.0, NaN equal to NaN."""
    if type(a) is not type(b): return False
    if isinstance(a, float): return (a != a and b != b) or (a == b and str(a) == str(b))
    if isinstance(a, list): return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict): return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b

# The module's own rules, written out by hand (checked against the module's description).
HAND = [
    '同缩进序列 {"key": ["a"]}',
    '远键 [{"name": "a", "age": 3}]',
    '未闭引号 {"k": "it\'s"}',
    '锚点链 {"a": 1, "b": 1, "c": 1}',
    '短u转义 {"a": "u12"}',
    '非UTF8 {"a": "\\xff\\xfe", "b": ["\\xc3", "x"], "\\xe4\\xb8": "\\x80"}',
    '同一对象 {"k": 1, "z": 2} {"k": 1, "z": 2} 真',
    '制表符 错误 YAML:第 2 行缩进不得使用制表符',
    '制表符块内 错误 YAML:第 3 行缩进不得使用制表符',
    '缺冒号 错误 YAML:第 2 行映射行缺少「:」「b c」',
    '锚点缺值 错误 YAML:第 1 行锚点缺少值',
    '未知锚点 错误 YAML:第 1 行未知锚点「nope」',
    '后定义锚点 错误 YAML:第 1 行未知锚点「x」',
    '内联数组未闭合 错误 YAML:第 1 行内联数组未闭合',
    '内联数组续行 错误 YAML:第 1 行内联数组未闭合',
    '内联映射未闭合 错误 YAML:第 1 行内联映射未闭合',
    '内联映射缺冒号 错误 YAML:第 1 行内联映射缺少「:」',
    '进制错 错误 YAML:第 1 行:「解析进制」含非法数字「Z」',
    '十六进制转义 错误 YAML:第 1 行非法的十六进制字符',
    '代理码点 错误 YAML:第 1 行:「字符」的码点越界',
    '深内联数组 错误 YAML:第 1 行嵌套过深',
    '深内联映射 错误 YAML:第 1 行嵌套过深',
    '深项链 错误 YAML:第 1 行嵌套过深',
    '深缩进块 错误 YAML:第 129 行嵌套过深',
    '深锚点链 1',
    '深生成 错误 YAML:嵌套过深',
    '自含生成 错误 YAML:嵌套过深',
    '生成空 [] {} "5\\n" "2.0\\n" "null\\n"',
    '生成标记 "\\"...\\"\\n" "..."',
    '往返 真',
    '写YAML 19 {"\\xe5\\x90\\x8d": ["\\xe7\\x94\\xb2", 1]}',
    '读缺失 错误 无法读取文件「不存在.yaml」(文件或目录不存在)',
    '类型 错误 类型标注不符:声明为 字符串,得到的是 整数',
]

# Documents outside the subset (or that YAML itself refuses): each raises an error
# naming its line instead of being read as some other value. The last field tells
# whether PyYAML reads it (yaml.safe_load_all: a construct the subset leaves out)
# or refuses it too.
ERRS = [
    ("未闭引号多字节", "a: 'x é\n", "YAML:第 1 行引号未闭合「'x é」", False),
    ("未闭双引号", 'a: 1\nb: "x\\"\n', 'YAML:第 2 行引号未闭合「"x\\"」', False),
    ("多行引号未闭合", "a: 'x\n  y\nb: 1\n", "YAML:第 1 行引号未闭合「'x」", False),
    ("续行不深于键", "a:\n  b: 'x\n  y'\n", "YAML:第 2 行引号未闭合「'x」", True),
    ("多行引号后文字", "a: 'x\n  y' z\n", "YAML:第 2 行引号后多出文字「y' z」", False),
    ("多行引号紧跟井号", 'a: "x\n  y"#c\n', 'YAML:第 2 行引号后多出文字「y"#c」', True),
    ("续行制表符", "a: 1\nb:\n  c: 2\n\td: 3\n", "YAML:第 4 行缩进不得使用制表符", False),
    ("后行内联未闭合", "a: 1\nb: [1, 2\n", "YAML:第 2 行内联数组未闭合", False),
    ("后行未知锚点", "a: 1\nb: *nope\n", "YAML:第 2 行未知锚点「nope」", False),
    ("后行十六进制", 'a: 1\nb: "\\u12G4"\n', "YAML:第 2 行非法的十六进制字符", False),
    ("后行深内联", "a: 1\nb: " + "[" * 200 + "]" * 200 + "\n", "YAML:第 2 行嵌套过深", True),
    ("引号后文字", 'a: "x" y\n', 'YAML:第 1 行引号后多出文字「"x" y」', False),
    ("引号键后文字", '"k" x: 1\n', 'YAML:第 1 行引号后多出文字「"k" x」', False),
    ("标签", "a: 1\nb: !!str 2\n", "YAML:第 2 行不支持标签「!!str 2」", True),
    ("本地标签", "- !x y\n", "YAML:第 1 行不支持标签「!x y」", False),
    ("锚点后标签", "a: &n !!int 3\n", "YAML:第 1 行不支持标签「!!int 3」", True),
    ("复杂键", "? a\n: b\n", "YAML:第 1 行不支持复杂键「? a」", True),
    ("键上锚点", "&a k: v\n", "YAML:第 1 行的值含「: 」「k: v」", True),
    ("内联别名", "a: &x 1\nb: [*x]\n", "YAML:第 2 行不支持此处的锚点与别名「*x」", True),
    ("内联锚点", "a: {k: &y 1}\n", "YAML:第 1 行不支持此处的锚点与别名「&y 1」", True),
    ("锚点块标量", "a: &x |\n  t\n", "YAML:第 1 行不支持以「|」开头的普通标量「|」", True),
    ("块标量缩进数", "s: |2\n   a\n", "YAML:第 1 行不支持这样的块标量头「|2」", True),
    ("块标量双取舍", "s: |+-\n  a\n", "YAML:第 1 行不支持这样的块标量头「|+-」", False),
    ("块标量缩进不齐", "s: |\n    a\n  b\n", "YAML:第 3 行的块标量缩进不齐「b」", False),
    ("内联注释", "a: [#a, b]\n", "YAML:第 1 行不支持内联集合里的注释「#a」", False),
    ("内联含括号", "a: [x]y]\n", "YAML:第 1 行的内联标量含括号「x]y」", False),
    ("内联单对映射", "- [a: 1]\n", "YAML:第 1 行的值含「: 」「a: 1」", True),
    ("值含冒号", "a: b: c\n", "YAML:第 1 行的值含「: 」「b: c」", False),
    ("同行序列", "a: - b\n", "YAML:第 1 行不支持以「-」开头的普通标量「- b」", False),
    ("保留字符", "a: @x\n", "YAML:第 1 行不支持以「@」开头的普通标量「@x」", False),
    ("反引号", "a: `x\n", "YAML:第 1 行不支持以「`」开头的普通标量「`x」", False),
    ("指令", "%YAML 1.2\n---\na: 1\n", "YAML:第 1 行不支持指令「%YAML 1.2」", True),
    ("空键", ": v\n", "YAML:第 1 行的键为空「: v」", False),
    ("整数越界", "a: 9223372036854775808\n", "YAML:第 1 行的整数超出范围「9223372036854775808」", True),
    ("内联整数越界", "a: [1, -9223372036854775809]\n", "YAML:第 1 行的整数超出范围「-9223372036854775809」", True),
    ("续行含冒号", "a: x\n  k: v\n", "YAML:第 2 行的值含「: 」「k: v」", False),
    ("续行尾冒号", "- x\n  y:\n", "YAML:第 2 行的值含「: 」「y:」", False),
    ("多行键", "a\n  b: 1\n", "YAML:第 2 行的值含「: 」「b: 1」", False),
    ("注释后续行", "a: x # c\n  y\n", "YAML:第 2 行多出内容「y」", False),
    ("续行注释后", "a: x\n  y # c\n  z\n", "YAML:第 3 行多出内容「z」", False),
    ("注释行后续行", "a: x\n  # c\n  y\n", "YAML:第 3 行多出内容「y」", False),
    ("普通续行不深", "- a: hello\n  world\n", "YAML:第 2 行映射行缺少「:」「world」", False),
    ("续行指令", "x\n%y\n", "YAML:第 2 行不支持指令「%y」", True),
    ("续行进制", "a: 0x1F\n  2\n", "YAML:第 1 行:「解析进制」含非法数字「 」", True),
    ("深行", "a: 1\n  b: 2\n", "YAML:第 2 行的值含「: 」「b: 2」", False),
    ("浅行", "a:\n    b: 1\n  c: 2\n", "YAML:第 3 行多出内容「c: 2」", False),
    ("项后深行", "- a: 1\n    b: 2\n", "YAML:第 2 行的值含「: 」「b: 2」", False),
    ("标量文档后", "[1]\n[2]\n", "YAML:第 2 行多出内容「[2]」", False),
    ("文档标记", "a: 1\n---\nb: 2\n", "YAML:第 2 行不支持多个文档「---」", True),
    ("多文档", "---\na: 1\n...\n---\nb: 2\n", "YAML:第 4 行不支持多个文档「---」", True),
    ("结尾后内容", "a: 1\n...\nb: 2\n", "YAML:第 3 行不支持多个文档「b: 2」", False),
    ("标记后内容", "--- text\n", "YAML:第 1 行不支持文档标记后的内容「--- text」", True),
    ("另类换行", "a: 1\nb: 'x\u2028y'\n", "YAML:第 2 行含 U+0085、U+2028 或 U+2029「b: 'x\u2028y'」", True),
    ("项内文档标记", "- a: 1\n  ---\n  b: 2\n", "YAML:第 2 行映射行缺少「:」「---」", False),
]

def tk_samples():
    S = ["# 由 生成期望.py 生成:待解析的文档(十六进制)与待生成的值。", "", "函数 文档表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, d.encode("utf-8").hex()) for n, d in DOCS]
    S += ["    ]", "", "函数 生成表():", "    返回 ["]
    S += ['        ["%s", %s],' % (n, v) for n, v, _, _ in WRITE]
    S += ["    ]", "", "函数 拒绝表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, d.encode("utf-8").hex()) for n, d, _, _ in ERRS]
    S += ["    ]", ""]
    return "\n".join(S)

def out():
    L = []
    for n, d in DOCS:
        L.append("解析 %s %s" % (n, show(load(d))))
    for n, _, t, py in WRITE:
        assert same(yaml.safe_load(t), py), n
        assert same(load(t), py), n
        L.append("生成 %s %s" % (n, qstr(t)))
        L.append("读回 %s %s" % (n, show(load(t))))
    for n, d, m, pyok in ERRS:
        try:
            list(yaml.safe_load_all(d))
            ok = True
        except yaml.YAMLError:
            ok = False
        assert ok == pyok, n
        L.append("拒绝 %s 错误 %s" % (n, m))
    return L

if __name__ == "__main__":
    open("库/样本.tk", "w").write(tk_samples())
    open("YAML读写.out", "w").write("\n".join(out() + HAND) + "\n")
