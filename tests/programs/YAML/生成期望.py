"""Documents and expected output of YAML读写.tk, judged by PyYAML.

Run in this directory with /usr/bin/python3: writes 库/样本.tk and YAML读写.out.
The documents are parsed by yaml.compose (PyYAML's own scanner, parser and
composer: structure, quoting, escapes, block scalars, anchors); the node tree
is then built into values by the module's rules, which differ from PyYAML's
YAML 1.1 constructor on purpose:
  - 无值为假: a key or item without any value, and a text without content,
    give False (PyYAML: None); the words null and ~ still give None;
  - 标量规则: plain scalars follow the module's reduced 1.2 rules (null and
    boolean words in three spellings, decimal integers, 0x/0o/0b with
    underscores, decimal floats without a "+" sign; everything else, yes/no,
    dates, 12:30, +5, .inf, stays a string), not PyYAML's 1.1 resolver;
  - 键为原文: mapping keys are always strings, a plain key taken as written.
Cases where the module's subset parses differently from YAML altogether, and the
error texts, are written out by hand below (HAND)."""
import re, yaml
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from 期望值文本 import qstr, show  # noqa: E402

DOCS = [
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
    ("整数", "a: 0\nb: -17\nc: 1_000\nd: 0x1F\ne: 0o17\nf: 0b101\ng: 9223372036854775807\nh: -9223372036854775808\ni: 0755\n"),
    ("浮点", "a: 1.5\nb: -0.25\nc: 1e3\nd: .5\ne: 6.02e23\nf: 1.5e-3\ng: 5.\nh: 1_0.5\n"),
    ("字符串标量", "a: 2024-01-01\nb: +5\nc: yes\nd: 0X1F\ne: 1.2.3\nf: .inf\ng: 9223372036854775808\nh: 12:30\ni: x#y\nj: a b  c\n"),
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
]

INT_RE = re.compile(r"-?[0-9]+\Z")
FLOAT_RE = re.compile(r"-?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?\Z")

def plain(t):
    """The module's plain-scalar rules."""
    if t in ("", "~", "null", "Null", "NULL"): return None
    if t in ("true", "True", "TRUE"): return True
    if t in ("false", "False", "FALSE"): return False
    n = t.replace("_", "")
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
# gives; the expected text is judged by reading it back through PyYAML.
WRITE = [
    ("映射", '{"a": "x\\ny", "b": ["1", "True", "", " s", "a:b"], "c": {}, "n": nil}',
     'a: |\n  x\n  y\nb:\n  - 1\n  - "True"\n  - ""\n  - " s"\n  - "a:b"\nc: {}\nn: null\n'),
    ("嵌套", '{"srv": {"host": "h", "ports": [80, 443], "opts": {}}, "list": [], "f": 2.5, "t": 真}',
     'srv:\n  host: h\n  ports:\n    - 80\n    - 443\n  opts: {}\nlist: []\nf: 2.5\nt: true\n'),
    ("项字典", '[{"a": 1, "b": [1, 2], "c": {"x": "m\\nl"}, "d": "p\\nq"}, [1, [2]], "s", {}]',
     '- a: 1\n  b:\n    - 1\n    - 2\n  c:\n    x: |\n      m\n      l\n  d: "p\\nq"\n-\n  - 1\n  -\n    - 2\n- s\n- {}\n'),
    ("需引号", '["-x", "?", "a #b", "[", "null", "false", "~", "中文", "tail ", "it\'s", "%", "@", "`", "0x>", "0x1F", "...", "x\\t"]',
     '- "-x"\n- "?"\n- "a #b"\n- "["\n- "null"\n- "false"\n- "~"\n- 中文\n- "tail "\n- it\'s\n- "%"\n- "@"\n- "`"\n- "0x>"\n- 0x1F\n- "..."\n- "x\\t"\n'),
    ("键", '{"a b": 1, "k:v": 2, "": 3, "it\'s": 4, "#": 5, "1": 6}',
     'a b: 1\n"k:v": 2\n"": 3\n"it\'s": 4\n"#": 5\n1: 6\n'),
    ("多行", '{"tab": "\\tx\\ny", "cr": "a\\r\\nb", "pad": "  a\\n  b", "blank": "a\\n  \\nb", "two": "a\\n\\n", "lead": "\\nx", "end": "a\\n"}',
     'tab: "\\tx\\ny"\ncr: "a\\r\\nb"\npad: "  a\\n  b"\nblank: "a\\n  \\nb"\ntwo: "a\\n\\n"\nlead: |\n  \n  x\nend: |\n  a\n'),
    ("标量", '[1, -2, 2.0, 0.5, 真, 假, nil, "q\\"b\\\\"]',
     '- 1\n- -2\n- 2\n- 0.5\n- true\n- false\n- null\n- q"b\\\n'),
]

# The module's own rules, written out by hand (checked against the module's description).
HAND = [
    '同缩进序列 {"key": false}',
    '深行 {"a": 1}',
    '远键 [{"name": "a"}]',
    '项内文档标记 [{"a": 1, "b": 2}]',
    '文档标记 {"a": 1, "b": 2}',
    '多文档 {"a": 1, "b": 2}',
    '引号后文字 {"a": "x\\" "}',
    '未闭引号 {"k": "it\'s # no"}',
    '行内冒号串 [["a: 1"]]',
    '内联井号 {"a": [null, "b#c"]}',
    '折叠不分更深行 "a   b c\\n"',
    '锚点链 {"a": 1, "b": 1, "c": 1}',
    '块指示 "a" "a\\n"',
    '短u转义 {"a": "u12", "b": "x\\\\"}',
    '非UTF8 {"a": "\\xff\\xfe", "b": ["\\xc3", "x"], "\\xe4\\xb8": "\\x80"}',
    '同一对象 {"k": 1, "z": 2} {"k": 1, "z": 2} 真',
    '制表符 错误 YAML:缩进不得使用制表符',
    '制表符块内 错误 YAML:缩进不得使用制表符',
    '缺冒号 错误 YAML:映射行缺少「:」「b c」',
    '锚点缺值 错误 YAML:锚点缺少值',
    '未知锚点 错误 YAML:未知锚点「nope」',
    '后定义锚点 错误 YAML:未知锚点「x」',
    '内联数组未闭合 错误 YAML:内联数组未闭合',
    '内联数组续行 错误 YAML:内联数组未闭合',
    '内联映射未闭合 错误 YAML:内联映射未闭合',
    '内联映射缺冒号 错误 YAML:内联映射缺少「:」',
    '进制错 错误 「解析进制」含非法数字「Z」',
    '十六进制转义 错误 YAML:非法的十六进制字符',
    '代理码点 错误 「字符」的码点越界',
    '深内联数组 错误 YAML:嵌套过深',
    '深内联映射 错误 YAML:嵌套过深',
    '深项链 错误 YAML:嵌套过深',
    '深缩进块 错误 YAML:嵌套过深',
    '深锚点链 1',
    '深生成 错误 YAML:嵌套过深',
    '自含生成 错误 YAML:嵌套过深',
    '生成空 [] {} "5\\n" "2\\n" "null\\n"',
    '生成标记 "\\"...\\"\\n" "..."',
    '往返 真',
    '写YAML 19 {"\\xe5\\x90\\x8d": ["\\xe7\\x94\\xb2", 1]}',
    '读缺失 错误 无法读取文件「不存在.yaml」(文件或目录不存在)',
    '类型 错误 类型标注不符:声明为 字符串,得到的是 整数',
]

def tk_samples():
    S = ["# 由 生成期望.py 生成:待解析的文档(十六进制)与待生成的值。", "", "函数 文档表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, d.encode("utf-8").hex()) for n, d in DOCS]
    S += ["    ]", "", "函数 生成表():", "    返回 ["]
    S += ['        ["%s", %s],' % (n, v) for n, v, _ in WRITE]
    S += ["    ]", ""]
    return "\n".join(S)

def out():
    L = []
    for n, d in DOCS:
        L.append("解析 %s %s" % (n, show(load(d))))
    for n, _, t in WRITE:
        L.append("生成 %s %s" % (n, qstr(t)))
        L.append("读回 %s %s" % (n, show(load(t))))
    return L

if __name__ == "__main__":
    open("库/样本.tk", "w").write(tk_samples())
    open("YAML读写.out", "w").write("\n".join(out() + HAND) + "\n")
