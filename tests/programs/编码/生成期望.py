"""Expected output of 编码函数.tk: python3 生成期望.py > 编码函数.out (the final
type-check lines are appended by hand); "python3 生成期望.py tk" prints the case
table of the program."""
# Case table shared by the tovik program and its expected output: (function, input bytes).
import base64, html, urllib.parse
B = lambda s: s.encode() if isinstance(s, str) else bytes(s)
CASES = [
 ("编码BASE64", b) for b in [b"", b"f", b"fo", b"foo", b"foob", b"fooba", b"foobar", "é".encode(), "中".encode(), bytes([251, 255]), bytes(range(256))]
] + [
 ("解码BASE64", B(s)) for s in ["", "Zm9vYmFy", "Zg", "Zg=", "Zg==", "Zg===", "====", "Z", "QUJ", "QR==", "Zm9v\r\nYmFy", "Zg==\r\n", "Zg=\n=",
   "Zg==Zg==", "=Zg", "Zg==!", "Zg== ", "Zm9v YmFy", "Zm9v-_", "Zm9v\tx", "Zm9v\x00", "é", "gA==", "/w==", "w6k="]
] + [
 ("编码BASE64URL", B(s)) for s in ["", "f", "???", "~~~", bytes([251, 255])]
] + [
 ("解码BASE64URL", B(s)) for s in ["Pz8_", "Pz8/", "Zg", "Zg=", "Zg==", "QQ=Q", "-_8", "Zm9v YmFy"]
] + [
 ("编码URL", B(s)) for s in ["", "abcXYZ019-_.~", "a b+c%d/e?f&g=h#i", "中文", bytes([0, 127, 128, 255])]
] + [
 ("解码URL", B(s)) for s in ["", "%41", "a%41b", "a+b%2Fc", "%aF", "%Af", "%2B", "%2541", "%E4%B8%AD", "中", "%FF", "%00",
   "%", "%4", "abc%", "ab%4", "100%", "%%41", "%g0", "%0g", "%中", "%zz"]
] + [
 ("编码十六进制", B(s)) for s in ["", "A", "中", "\n", bytes([0, 255, 16])]
] + [
 ("解码十六进制", B(s)) for s in ["", "4a4B", "e4b8ad", "E4B8AD", "ff", "abc", "zzz", "0x41", "g0", "4 1 ", "é"]
] + [
 ("正则转义", B(s)) for s in ["", "a.b", "\\", "\t\n\r\x0b\x0c ", "中", "()[]{}?*+-|^$\\.#&~", "!\"%',/:;<=>@_`\x00\x08\x0e\x1f\x7f", "a\\.b"]
] + [
 ("编码HTML", B(s)) for s in ["", "1<2>0", "&amp;", "\"", "'", "中文\t\x00", "<a href=\"x\">Tom's</a>"]
] + [
 ("解码HTML", B(s)) for s in ["&lt;3&gt;", "&amp;lt;", "&#38;lt;", "&copy;2024", "&nbsp;", "&Omega;", "&omega;", "&AMP;", "&Amp;",
   "&#65;", "&#0065;", "&#x41;", "&#X41;", "&#x4a;", "&#x4A;", "&#0;", "&#1114111;", "&#1114112;", "&#x110000;",
   "&#;", "&#x;", "&#X;", "&;", "&#-1;", "&#+1;", "&#1a;", "&#xg;", "&# 65;", "&#55296;", "&#xDFFF;", "&", "a & b", "&amp",
   "&#0000000065;", "&#00000000065;", "&amp &lt;", "&&amp;", "AT&T &copy;", "&lt;a&gt; &copy; &#65;&#x42;", "&unknown;", "&euro;&bull;&radic;"]
] + [
 ("编码UTF16LE", B(s)) for s in ["", "A", "中", "\U00010000", "\U0001F600", "\U0010FFFF", "\x00", bytes([0x80, 0x41]), bytes([0xC0, 0x80]), bytes([0xED, 0xA0, 0x80]), bytes([0x61, 0xC3]), bytes([0xE4, 0xB8]), bytes([0xF0, 0x9F])]
] + [
 ("编码UTF16BE", B(s)) for s in ["", "A", "中", "\U00010000", "\U0001F600", "\U0010FFFF"]
] + [
 ("解码UTF16LE", bytes(b)) for b in [[], [0, 0], [0x41], [0x41, 0, 0x41], [0xFF, 0xFE], [0xFE, 0xFF], [0xFE, 0xFF, 0x41, 0], [0xFF, 0xFE, 0x41, 0],
   [0xFF, 0xFE, 0xFF, 0xFE, 0x41, 0], [0, 0xD8], [0, 0xDC], [0x3D, 0xD8, 0x41, 0], [0x3D, 0xD8, 0, 0xDE], [0x3D, 0xD8, 0], [0x2D, 0x4E, 0xAC, 0x20]]
] + [
 ("解码UTF16BE", bytes(b)) for b in [[], [0, 0], [0xFF, 0xFE, 0, 0x41], [0xFE, 0xFF], [0xD8, 0x3D], [0xD8, 0x3D, 0xDE, 0], [0x41, 0, 0x41], [0x4E, 0x2D]]
]

ALPHA = b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
class Err(Exception):
    def text(self):
        a = self.args[0]
        return a if isinstance(a, bytes) else a.encode()

def b64dec(s):
    s = bytes(c for c in s if c not in (10, 13))
    i = s.find(b"=")
    data, rest = (s, b"") if i < 0 else (s[:i], s[i:])
    for c in data:
        if c not in ALPHA:
            raise Err("解码BASE64:非法字符「".encode() + bytes([c]) + ("」(0x%02X)" % c).encode())
    if any(c != 61 for c in rest):
        raise Err("解码BASE64:填充后不得再有数据")
    if len(data) % 4 == 1:
        data = data[:-1]
    return base64.b64decode(data + b"=" * (-len(data) % 4), validate=True)

def urldec(s):
    i = 0
    while i < len(s):
        if s[i] == 37:
            if i + 2 >= len(s) or not all(chr(c) in "0123456789abcdefABCDEF" for c in s[i+1:i+3]):
                raise Err("解码URL:非法的百分号转义")
            i += 3
        else:
            i += 1
    return urllib.parse.unquote_to_bytes(s.replace(b"+", b" "))

def hexdec(s):
    if len(s) % 2:
        raise Err("解码十六进制:文本长度须为偶数")
    if not all(chr(c) in "0123456789abcdefABCDEF" for c in s):
        raise Err("解码十六进制:非法的十六进制字符")
    return bytes.fromhex(s.decode())

SPECIAL = set(b"()[]{}?*+-|^$\\.#&~ ") | {9, 10, 11, 12, 13}

def utf16enc(s, codec):
    # Cut-off UTF-8 sequences fail with the index error at n; other bytes are read by the lead byte alone.
    n = len(s); i = 0; out = b""
    while i < n:
        c = s[i]; k = 1 if c < 128 else 2 if c < 224 else 3 if c < 240 else 4
        if i + k > n:
            raise Err("下标越界:%d(长度 %d)" % (n, n))
        if k == 1: cp = c
        elif k == 2: cp = ((c & 31) << 6) | (s[i+1] & 63)
        elif k == 3: cp = ((c & 15) << 12) | ((s[i+1] & 63) << 6) | (s[i+2] & 63)
        else: cp = ((c & 7) << 18) | ((s[i+1] & 63) << 12) | ((s[i+2] & 63) << 6) | (s[i+3] & 63)
        i += k
        if 0xD800 <= cp <= 0xDFFF or cp < 0x10000:
            out += cp.to_bytes(2, "big" if codec.endswith("be") else "little")
        else:
            out += chr(cp).encode(codec)
    return out

def utf16dec(b, codec):
    if len(b) % 2:
        raise Err("解码UTF16:字节数须为偶数")
    if len(b) >= 2 and b[:2] in (b"\xfe\xff", b"\xff\xfe"):
        b = b[2:]
    try:
        return b.decode(codec).encode()
    except UnicodeDecodeError:
        raise Err("解码UTF16:孤立的代理项")

# Entity decoding where Python's html module follows other rules (no semicolon needed, nbsp as U+00A0,
# more names): the results the module is meant to give.
HTML_DEC = {
 "&lt;3&gt;": "<3>", "&amp;lt;": "&lt;", "&#38;lt;": "&lt;", "&copy;2024": "©2024", "&nbsp;": " ", "&Omega;": "Ω",
 "&omega;": "&omega;", "&AMP;": "&AMP;", "&Amp;": "&Amp;", "&#65;": "A", "&#0065;": "A", "&#x41;": "A", "&#X41;": "A",
 "&#x4a;": "J", "&#x4A;": "J", "&#0;": "\x00", "&#1114111;": "\U0010FFFF", "&#1114112;": "&#1114112;", "&#x110000;": "&#x110000;",
 "&#;": "&#;", "&#x;": "&#x;", "&#X;": "&#X;", "&;": "&;", "&#-1;": "&#-1;", "&#+1;": "&#+1;", "&#1a;": "&#1a;", "&#xg;": "&#xg;",
 "&# 65;": "&# 65;", "&#55296;": Err("「字符」的码点越界"), "&#xDFFF;": Err("「字符」的码点越界"), "&": "&", "a & b": "a & b",
 "&amp": "&amp", "&#0000000065;": "A", "&#00000000065;": "&#00000000065;", "&amp &lt;": "&amp &lt;", "&&amp;": "&&amp;",
 "AT&T &copy;": "AT&T &copy;", "&lt;a&gt; &copy; &#65;&#x42;": "<a> © AB", "&unknown;": "&unknown;", "&euro;&bull;&radic;": "€•√",
}

def expect(f, s):
    if f == "编码BASE64": return base64.b64encode(s)
    if f == "解码BASE64": return b64dec(s)
    if f == "编码BASE64URL": return base64.urlsafe_b64encode(s).rstrip(b"=")
    if f == "解码BASE64URL":
        t = s.replace(b"-", b"+").replace(b"_", b"/").replace(b"=", b"")
        return b64dec(t + b"=" * (-len(t) % 4))
    if f == "编码URL": return urllib.parse.quote(s, safe="").encode()
    if f == "解码URL": return urldec(s)
    if f == "编码十六进制": return s.hex().encode()
    if f == "解码十六进制": return hexdec(s)
    if f == "正则转义": return b"".join((b"\\" if c in SPECIAL else b"") + bytes([c]) for c in s)
    if f == "编码HTML": return html.escape(s.decode(), quote=True).replace("&#x27;", "&#39;").encode()
    if f == "解码HTML":
        r = HTML_DEC[s.decode()]
        if isinstance(r, Err): raise r
        return r.encode()
    if f == "编码UTF16LE": return utf16enc(s, "utf-16-le")
    if f == "编码UTF16BE": return utf16enc(s, "utf-16-be")
    if f == "解码UTF16LE": return utf16dec(s, "utf-16-le")
    if f == "解码UTF16BE": return utf16dec(s, "utf-16-be")
    raise KeyError(f)

if __name__ == "__main__":
    import sys
    lines = []
    for f, s in CASES:
        try:
            r = b"= " + expect(f, s).hex().encode()
        except Err as e:
            r = b"! " + e.text()
        lines.append(("%s %s " % (f, s.hex() or "-")).encode() + r)
    if sys.argv[1:] == ["tk"]:
        print("\n".join('    ["%s", "%s"],' % (f, s.hex()) for f, s in CASES))
    else:
        sys.stdout.buffer.write(b"\n".join(lines) + b"\n")
