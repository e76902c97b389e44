"""Python values written the way the corpus programs print them with their
own small `显示` helpers: the shared part of the expectation generators."""


def tkfloat(f):
    """Float text as the language's 转字符串 writes it."""
    if f != f: return "nan"
    if f in (float("inf"), float("-inf")): return "inf" if f > 0 else "-inf"
    for p in (15, 16, 17):
        s = "%.*g" % (p, f)
        if float(s) == f: return s


def qstr(s):
    o = []
    for c in s.encode("utf-8"):
        if c == 0x22: o.append('\\"')
        elif c == 0x5C: o.append("\\\\")
        elif c == 0x0A: o.append("\\n")
        elif c == 0x0D: o.append("\\r")
        elif c == 0x09: o.append("\\t")
        elif c < 0x20 or c >= 0x7F: o.append("\\x%02x" % c)
        else: o.append(chr(c))
    return '"' + "".join(o) + '"'


def show(v):
    if v is None: return "null"
    if v is True: return "true"
    if v is False: return "false"
    if isinstance(v, int): return str(v)
    if isinstance(v, float): return "f" + tkfloat(v)
    if isinstance(v, str): return qstr(v)
    if isinstance(v, list): return "[" + ", ".join(show(x) for x in v) + "]"
    return "{" + ", ".join(qstr(k) + ": " + show(x) for k, x in v.items()) + "}"
