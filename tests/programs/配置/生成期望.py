"""Documents and expected output of 配置读写.tk, judged by Python's configparser
(INI) and tomllib (TOML).

Run in this directory with /usr/bin/python3: writes 库/样本.tk and 配置读写.out.
configparser runs with "=" as the only delimiter, ";" and "#" comments (inline
ones after white space), case-keeping keys, no interpolation and strict=False
(a repeated section reopens, a repeated key replaces).  Deliberate differences
of the module, applied here:
  - 根节: keys before the first section header belong to the section "", which
    is always present and first (configparser refuses such keys; the script
    reads them under a placeholder header);
  - 日期原文: TOML dates and times are kept as their text (tomllib makes
    datetime objects; the samples are written in the form isoformat() gives
    back, so converting them to text restores the document's text);
  - inf/nan 原文: the words inf and nan, with or without a sign, are kept as
    text (tomllib's parse_float hook returns them unconverted);
  - BOM: a byte-order mark at the start of a TOML text is skipped (tomllib
    refuses it; the script drops it before reading).
Where the module's subset reads differently altogether (INI quoting, a "#"
inside a value, ":" not a delimiter; TOML's "+5", which the subset refuses),
for the documents tomllib refuses too, and for the error texts, the expected
lines are written out by hand below (HAND).  Random round trips against
tomllib and tomli_w are in tests/配置往返/运行.py."""
import configparser, datetime, tomllib
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from 期望值文本 import qstr, show  # noqa: E402

INI = [
    ("简单", "a = 1\nb=2\n[服务]\n主机 = localhost\n端口 = 8080\n"),
    ("注释", "; 头\n# 另一种\n[s]\nk = v ; 行尾\nj = w # 行尾\n  ; 缩进注释\n"),
    ("重开节", "[s]\na = 1\n[t]\nx = y\n[s]\nb = 2\na = 3\n"),
    ("空值与等号", "[s]\nk =\nexpr = a = b\nurl = http://x/?q=1\n"),
    ("大小写与空白", "[Sec]\n  Key   =   Value with  spaces   \nKEY = other\n"),
    ("CRLF", "[s]\r\na = 1\r\nb = 2\r\n"),
    ("无根键", "[only]\nk = v\n"),
    ("空文本", ""),
]

TOML = [
    ("示例", '''title = "TOML 示例"

[owner]
name = "Tom"
dob = 1979-05-27T07:32:00-08:00

[database]
enabled = true
ports = [ 8000, 8001, 8002 ]
data = [ ["delta", "phi"], [3.14] ]
temp_targets = { cpu = 79.5, case = 72.0 }

[servers.alpha]
ip = "10.0.0.1"
role = "frontend"

[servers.beta]
ip = "10.0.0.2"
role = "backend"
'''),
    ("字符串", r'''a = "tab\there \"q\" back\\slash"
b = "\u00e9\u4e2d \b\f"
c = 'C:\Users\nodejs'
d = '<\i\c*\s*>'
e = ""
f = "中文 # 不是注释"
'''),
    ("多行串", '''a = """
Roses are red
# not a comment
  Violets"""
b = \'\'\'
raw \\n text
  kept\'\'\'
c = """one line"""
'''),
    ("整数", "a = 0\nb = -17\nc = 1_000_000\nd = 0xff\ne = 0o17\nf = 0b1010\ng = 9223372036854775807\nh = 0xDEAD_BEEF\n"),
    ("浮点", "a = 3.14\nb = -0.5\nc = 1e3\nd = 6.02e23\ne = 1e-3\nf = 5E+22\ng = 1_000.5\nh = 0.0\n"),
    ("特殊浮点", "a = inf\nb = -inf\nc = +inf\nd = nan\ne = -nan\n"),
    ("日期时间", "a = 1979-05-27T07:32:00-08:00\nb = 1979-05-27\nc = 07:32:00\nd = 1979-05-27T00:32:00.999999\n"),
    ("布尔", "t = true\nf = false\n"),
    ("数组", "a = [1, 2, 3]\nb = [\"x\", 'y']\nc = [[1, 2], [\"a\"]]\nd = []\ne = [1, \"two\", 3.0, true]\nf = [ { x = 1 }, { x = 2 } ]\n"),
    ("跨行数组", "a = [\n  1, # one\n  2,\n  3,\n]\nb = [\n  \"x # y\",\n]\nc = 1\n"),
    ("内联表", "a = { x = 1, y = \"s\" }\nb = {}\nc = { p.q = 1, p.r = [1] }\nd = { n = { m = true } }\n"),
    ("点键", "a.b.c = 1\na.b.d = 2\nx . y = 3\n\"q k\".'l' = 4\n"),
    ("表头", "[a]\nx = 1\n[a.b]\ny = 2\n[ c . d ]\nz = 3\n[\"名 字\"]\nw = 4\n"),
    ("先子表", "[x.y.z]\na = 1\n[x]\nb = 2\n"),
    ("表数组", "[[p]]\nn = 1\n[[p]]\nn = 2\nm = [1]\n[[q.r]]\ns = \"t\"\n"),
    ("注释与空行", "# 头\n\na = 1 # 尾\n\n  b = 2\n[t] # 表注释\nc = 'x#y'\n"),
    ("CRLF", "a = 1\r\n[t]\r\nb = \"x\"\r\n"),
    ("空文本", ""),
    # 引号不靠计数:串里的撇号、引号与「#」不吞掉后面的键
    ("串中撇号", "a = '''it's'''\nb = 1\n# don't\nc = 2\n"),
    ("串中引号", "a = \"it's # x\"\nb = 'say \"hi\"'\nc = ['''it's''', \"\"\"a\"b\"\"\"]\nd = 1\ne = \"\\\"\" # '\nf = 2\n"),
    ("结尾引号", "a = \"\"\"x\"\"\"\"\nb = \"\"\"\"\"y\"\"\"\"\"\nc = ''''q'''''\nd = \"\"\"\"\"\"\ne = 1\n"),
    ("多行串换行", "a = \"\"\"\r\nx\r\ny\"\"\"\r\nb = '''\r\np\r\nq'''\r\n"),
    ("行尾反斜杠", "a = \"\"\"\\\n   one \\\n\n  two\"\"\"\nb = \"\"\"x\\   \n\t\n  y\\\n\"\"\"\nc = \"\"\"p\\\\\nq\"\"\"\n"),
    ("U转义", "a = \"\\U0001F600|\\U000000e9|\\u4E2D\"\nb = \"\"\"\\U0001f600\"\"\"\n"),
    ("键转义", "\"a\\tb\" = 1\n\"\\u00e9\".\"\\\"q\" = 2\n[\"x\\\\y\"]\nz = 3\n'lit\\n' = 4\n"),
    ("BOM", "\ufeffa = 1\n[t]\nb = 2\n"),
    ("表数组子表", "[[p]]\nn = 1\n[p.q]\nx = 1\n[[p]]\nn = 2\n[p.q]\nx = 2\n[[p.r]]\ny = 3\n[[p.r]]\ny = 4\n[p.r.s]\nz = 5\n"),
    ("跨行数组引号", "a = [\n  \"]\", # ] \"\n  '[',\n  \"\"\"\n[x\n\"\"\",\n]\nb = 1\n"),
    ("值后注释", "a = 1 # c\nb = \"x\" # \"\nc = [1] # [\nd = {x = \"}\"} # {\n"),
]

def ini_load(text):
    p = configparser.ConfigParser(delimiters=("=",), comment_prefixes=(";", "#"),
                                  inline_comment_prefixes=(";", "#"), strict=False,
                                  interpolation=None, default_section="\x00默认")
    p.optionxform = str
    p.read_string("[\x01根]\n" + text)
    d = {"": {}}
    for s in p.sections():
        d["" if s == "\x01根" else s] = dict(p[s])
    return d

def as_text(v):
    if isinstance(v, (datetime.datetime, datetime.date, datetime.time)): return v.isoformat()
    if isinstance(v, dict): return {k: as_text(x) for k, x in v.items()}
    if isinstance(v, list): return [as_text(x) for x in v]
    return v

def toml_load(text):
    text = text.removeprefix("\ufeff")
    return as_text(tomllib.loads(text, parse_float=lambda s: s if s.lstrip("+-") in ("inf", "nan") else float(s)))

# Values given to the writers (as tovik source) with the text the module writes;
# the expected text is judged by reading it back through configparser / tomllib.
WRITE_INI = [
    ("INI", '{"": {"a": 1, "b": "x y"}, "s": {"k": "v", "n": 2.5}, "t": {}}',
     "a = 1\nb = x y\n\n[s]\nk = v\nn = 2.5\n\n[t]\n"),
]
WRITE_TOML = [
    ("TOML", '{"n": 1, "t": {"k": "v"}, "arr": [{"a": 1}, {"a": 2}]}',
     'n = 1\n\n[t]\nk = "v"\n\n[[arr]]\na = 1\n\n[[arr]]\na = 2\n'),
    ("TOML嵌套", '{"s": "q\\"\\\\\\n\\t", "f": 2.5, "w": 2.0, "b": 假, "l": [1, [2, "x"], {"k": 1}], "键 名": 1, "a": {"b": {"c": 1}, "d": [{"e": 1}]}}',
     's = "q\\"\\\\\\n\\t"\nf = 2.5\nw = 2.0\nb = false\nl = [1, [2, "x"], {k = 1}]\n"键 名" = 1\n\n[a]\n\n[a.b]\nc = 1\n\n[[a.d]]\ne = 1\n'),
    ("TOML控制符", '{"c": 字符(1) + "x" + 字符(127), "e": [], "d": {}}',
     'c = "\\u0001x\\u007f"\ne = []\n\n[d]\n'),
    ("TOML浮点", '{"z": -0.0, "w": -3.0, "g": 1e300, "t": 5e-324, "m": -9223372036854775807 - 1}',
     'z = -0.0\nw = -3.0\ng = 1e+300\nt = 4.94065645841247e-324\nm = -9223372036854775808\n'),
    ("TOML表数组子表", '{"p": [{"n": 1, "q": {"x": 1}, "r": [{"y": 2}]}, {"q": {"x": 2}}]}',
     '\n[[p]]\nn = 1\n\n[p.q]\nx = 1\n\n[[p.r]]\ny = 2\n\n[[p]]\n\n[p.q]\nx = 2\n'),
]

# The module's own rules, written out by hand (checked against the module's description).
HAND = [
    'INI引号 {"": {"q": " x ; y ", "e": "", "esc": "a\\"b\\\\c\\nd\\te", "keep": "x\\\\", "un": "\\"half"}}',
    'INI行内井号 {"": {"k": "a", "u": "http"}}',
    'INI冒号 错误 INI:第 1 行:无法解析的行「k: v」',
    'INI空节名 错误 INI:第 1 行:节名不能为空',
    'INI坏行 错误 INI:第 2 行:无法解析的行「x」',
    'INI空键 错误 INI:第 1 行:键不能为空',
    'INI非UTF8 {"": {"\\xff": "\\xfe\\x80"}}',
    'INI生成引号 "a = \\"x\\\\\\";y\\"\\np = \\" pad\\"\\ne = \\"\\"\\nt = \\"\\\\tx\\"\\n" {"": {"a": "x\\";y", "p": " pad", "e": "", "t": "\\tx"}}',
    'INI非字典节 错误 INI:节「s」的值需要字典',
    'INI根非字典 "\\n[s]\\nk = v\\n"',
    'INI坏键 错误 INI:键「a=b」写出后读不回',
    'INI坏键2 错误 INI:键「k;c」写出后读不回',
    'INI空键写出 错误 INI:键「」写出后读不回',
    'INI坏节名 错误 INI:节名「a#b」写出后读不回',
    'TOML加号 错误 TOML:第 1 行:无法将「+5」转换为整数',
    'TOML裸词 错误 TOML:第 1 行:无法将「hello」转换为浮点',
    'TOML续行反斜杠 {"s": "ab"}',
    'TOML串后文字 错误 TOML:第 1 行:行尾有多余的文本「more」',
    'TOML数组后文字 错误 TOML:第 2 行:行尾有多余的文本「tail」',
    'TOML表头后文字 错误 TOML:第 2 行:行尾有多余的文本「x = 1」',
    'TOML重复键 错误 TOML:第 3 行:键「a」重复',
    'TOML内联重复键 错误 TOML:第 1 行:键「x」重复',
    'TOML多行键 错误 TOML:第 2 行:键不能是多行字符串',
    'TOML串不跨行 错误 TOML:第 1 行:字符串未闭合',
    'TOML静态数组下表 错误 TOML:第 2 行:键「p」不是表',
    'TOML静态数组表数组 错误 TOML:第 2 行:「p」不是表数组',
    'TOML表数组当表 错误 TOML:第 2 行:键「p」不是表',
    'TOML码点越界 错误 TOML:第 1 行:「字符」的码点越界',
    'TOML日期后文字 错误 TOML:第 1 行:无法将「2024-01-01 b = 1」转换为整数',
    'TOML非表 错误 TOML:第 2 行:键「a」不是表',
    'TOML数组下表 {"f": [{"x": {}}]}',
    'TOML非表数组 错误 TOML:第 2 行:「t」不是表数组',
    'TOML值未闭合 错误 TOML:第 1 行:值未闭合',
    'TOML数组未闭合 错误 TOML:第 1 行:数组未闭合',
    'TOML内联表缺等号 错误 TOML:第 1 行:内联表缺少 =',
    'TOML内联表未闭合 错误 TOML:第 1 行:内联表未闭合',
    'TOML串未闭合 错误 TOML:第 1 行:字符串未闭合',
    'TOML多行未闭合 错误 TOML:第 1 行:多行字符串未闭合',
    'TOML表头未闭合 错误 TOML:第 1 行:表头未闭合',
    'TOML表数组头未闭合 错误 TOML:第 1 行:表数组头未闭合',
    'TOML坏行 错误 TOML:第 1 行:无法解析的行「just words」',
    'TOML空键 错误 TOML:第 1 行:键不能为空',
    'TOML缺值 错误 TOML:第 1 行:缺少值',
    'TOML坏十六进制 错误 TOML:第 1 行:非法的十六进制字符',
    'TOML短u转义 错误 TOML:第 1 行:非法的十六进制字符',
    'TOML短U转义 错误 TOML:第 1 行:非法的十六进制字符',
    'TOMLu转义 "\\xc3\\xa9x"',
    'TOML进制错 错误 TOML:第 1 行:「解析进制」含非法数字「g」',
    'TOML非UTF8 {"k": "\\xff\\xfe", "\\xc3": 1}',
    'TOML深数组 错误 TOML:第 1 行:嵌套过深',
    'TOML深内联表 错误 TOML:第 1 行:嵌套过深',
    'TOML深键 错误 TOML:第 1 行:嵌套过深',
    'TOML深生成 错误 TOML:嵌套过深',
    'TOML空值 错误 TOML:不支持的值类型 空值',
    'TOML无穷 错误 TOML:浮点「inf」写出后读不回',
    'TOML非数 错误 TOML:浮点「nan」写出后读不回',
    'TOML写非UTF8 错误 TOML:字符串不是合法的 UTF-8,写出后读不回',
    'TOML写代理区 错误 TOML:字符串不是合法的 UTF-8,写出后读不回',
    'TOML写截断 错误 TOML:键不是合法的 UTF-8,写出后读不回',
    'TOML写UTF8 "a = \\"\\xc3\\xa9\\xe4\\xb8\\xad\\xf0\\x9f\\x98\\x80\\xf4\\x8f\\xbf\\xbf\\"\\n"',
    'TOML空键名 错误 TOML:键不能为空',
    'TOML值 [1, "\\xe4\\xb8\\xad", 2] 15',
    'TOML值中文 "\\xc3\\xa9" 6',
    'TOML值缺值 错误 TOML:第 2 行:缺少值',
    'YAML转交 {"a": [1, "b"]} "a:\\n  - 1\\n" 真',
    '写INI 11 {"": {}, "s": {"k": "v"}}',
    '写TOML 19 {"a": 1, "t": {"b": "c"}}',
    '读缺失 错误 无法读取文件「不存在.toml」(文件或目录不存在)',
    '类型 错误 类型标注不符:声明为 字符串,得到的是 整数',
]

# Errors of the readers name the line of the fault (for a value left open at the
# end of the text, the line where it opens); the last field tells whether the
# reference reader (tomllib, configparser as above) refuses the text too.
LINES = [
    ("TOML值未闭合", "a = 1\nb = [1,\n  2\n", "TOML:第 2 行:值未闭合", True),
    ("TOML数组缺逗号", "a = [\n  1,\n  \"x\" 3\n]\n", "TOML:第 3 行:数组未闭合", True),
    ("TOML串未闭合", "a = 1\n\nb = \"x\n", "TOML:第 3 行:字符串未闭合", True),
    ("TOML多行串未闭合", "a = 1\nb = '''x\ny\n", "TOML:第 2 行:多行字符串未闭合", True),
    ("TOML串内转义", "a = \"\"\"\nok\n\\u00G0\"\"\"\n", "TOML:第 3 行:非法的十六进制字符", True),
    ("TOML码点", "x = 1\ny = \"\\uD800\"\n", "TOML:第 2 行:「字符」的码点越界", True),
    ("TOML数组内裸值", "a = 1\nb = [1,\n  0xfg]\n", "TOML:第 3 行:「解析进制」含非法数字「g」", True),
    ("TOML表头未闭合", "[a]\nx = 1\n[b\n", "TOML:第 3 行:表头未闭合", True),
    ("TOML非表", "a = 1\n[t]\nk = 2\n[a.b]\n", "TOML:第 4 行:键「a」不是表", True),
    ("TOML坏行", "[t]\nk = 1\njust words\n", "TOML:第 3 行:无法解析的行「just words」", True),
    ("TOML缺值", "a = 1\nb =\n", "TOML:第 2 行:缺少值", True),
    ("TOML深数组", "a = 1\nb = " + "[" * 200 + "]" * 200 + "\n", "TOML:第 2 行:嵌套过深", False),
    ("INI坏行", "[s]\na = 1\n\nbad line\n", "INI:第 4 行:无法解析的行「bad line」", True),
    ("INI空节名", "; c\n[s]\n[ ]\n", "INI:第 3 行:节名不能为空", False),
    ("INI空键", "a = 1\r\n = v\r\n", "INI:第 2 行:键不能为空", False),
]

def refuses(kind, text):
    try:
        (toml_load if kind == "TOML" else ini_load)(text)
        return False
    except (tomllib.TOMLDecodeError, configparser.Error, RecursionError):
        return True

def tk_samples():
    S = ["# 由 生成期望.py 生成:待解析的文档(十六进制)与待生成的值。", "", "函数 INI表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, d.encode("utf-8").hex()) for n, d in INI]
    S += ["    ]", "", "函数 TOML表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, d.encode("utf-8").hex()) for n, d in TOML]
    S += ["    ]", "", "函数 生成表():", "    返回 ["]
    S += ['        ["%s", %s],' % (n, v) for n, v, _ in WRITE_INI + WRITE_TOML]
    S += ["    ]", "", "函数 行号表():", "    返回 ["]
    S += ['        ["%s", "%s"],' % (n, d.encode("utf-8").hex()) for n, d, _, _ in LINES]
    S += ["    ]", ""]
    return "\n".join(S)

def out():
    L = []
    for n, d in INI:
        L.append("INI %s %s" % (n, show(ini_load(d))))
    for n, d in TOML:
        L.append("TOML %s %s" % (n, show(toml_load(d))))
    for n, _, t in WRITE_INI:
        L.append("生成 %s %s" % (n, qstr(t)))
        L.append("读回 %s %s" % (n, show(ini_load(t))))
    for n, _, t in WRITE_TOML:
        L.append("生成 %s %s" % (n, qstr(t)))
        L.append("读回 %s %s" % (n, show(toml_load(t))))
    for n, d, m, ref in LINES:
        assert refuses(n[:4] if n.startswith("TOML") else "INI", d) == ref, n
        L.append("行号 %s 错误 %s" % (n, m))
    return L

if __name__ == "__main__":
    open("库/样本.tk", "w").write(tk_samples())
    open("配置读写.out", "w").write("\n".join(out() + HAND) + "\n")
