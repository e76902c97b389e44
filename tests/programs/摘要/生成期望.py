"""Expected outputs of 摘要函数.tk and 键控摘要.tk from hashlib and hmac: run in this directory."""
import hashlib, hmac
def out_digests():
    ins = [("空", b""), ("1字节", b"a"), ("abc", b"abc"), ("55字节", b"a"*55), ("56字节", b"b"*56),
           ("64字节", b"c"*64), ("111字节", b"d"*111), ("112字节", b"e"*112), ("128字节", b"f"*128),
           ("中文", "摘要与哈希".encode()), ("原始字节", bytes([0,255,128,10,0,192,193]))]
    L=[]
    for n, s in ins:
        for a, f in [("MD5", hashlib.md5), ("SHA1", hashlib.sha1), ("SHA256", hashlib.sha256), ("SHA384", hashlib.sha384), ("SHA512", hashlib.sha512)]:
            L.append("%s %s %s" % (n, a, f(s).hexdigest()))
    big = b"0123456789abcdef"*65536
    for a, f in [("MD5", hashlib.md5), ("SHA1", hashlib.sha1), ("SHA256", hashlib.sha256), ("SHA512", hashlib.sha512)]:
        L.append("1MiB %s %s" % (a, f(big).hexdigest()))
    L.append("1MiB 拼接 真")
    return L
def H(k, m): return hmac.new(k, m, hashlib.sha256)
def hkdf_expand(prk, info, L):
    out=b""; t=b""; i=1
    while len(out)<L:
        t=H(prk, t+info+bytes([i])).digest(); out+=t; i+=1
    return out[:L]
def out_keyed():
    L=[]
    long_msg = "消息".encode()*40
    keys=[("空键", b""), ("短键", b"key"), ("64字节键", b"k"*64), ("65字节键", b"k"*65), ("原始字节键", bytes([0,1,2,250,251,255]))]
    for n,k in keys:
        L.append("HMAC %s %s" % (n, H(k, b"The quick brown fox jumps over the lazy dog").hexdigest()))
        L.append("HMAC长 %s %s" % (n, H(k, long_msg).hexdigest()))
    L.append("HMAC65=摘要键 真")
    L.append("HMAC原始 " + H(b"key", b"abc").hexdigest())
    salt=bytes.fromhex("000102030405060708090a0b0c"); ikm=b"\x0b"*22; info=bytes.fromhex("f0f1f2f3f4f5f6f7f8f9")
    prk=H(salt, ikm).digest()
    L.append("HKDF提取 "+prk.hex())
    L.append("HKDF扩展42 "+hkdf_expand(prk, info, 42).hex())
    L.append("HKDF扩展1 "+hkdf_expand(prk, b"", 1).hex())
    L.append("HKDF空盐 真")
    full=hkdf_expand(prk, info, 8160).hex()
    L.append("HKDF扩展8160 %d %s" % (len(full), hashlib.sha256(full.encode()).hexdigest()))
    p=hashlib.pbkdf2_hmac
    L.append("PBKDF2 1 "+p("sha256", b"password", b"salt", 1, 32).hex())
    L.append("PBKDF2 2 "+p("sha256", b"password", b"salt", 2, 32).hex())
    L.append("PBKDF2 4096 "+p("sha256", b"password", b"salt", 4096, 20).hex())
    L.append("PBKDF2 多块 "+p("sha256", b"passwordPASSWORDpassword", b"saltSALTsaltSALTsaltSALTsaltSALTsalt", 3, 40).hex())
    L.append("PBKDF2 浮点参数 "+p("sha256", b"p", b"s", 2, 7).hex())
    L.append("相等 真 真 假 假 假")
    T="类型标注不符:声明为 %s,得到的是 %s"
    L += ["MD5整数 错误 "+T%("字符串","整数"), "SHA256整数 错误 "+T%("字符串","整数"), "SHA512数组 错误 "+T%("字符串","数组"),
          "HMAC整数键 错误 "+T%("字符串","整数"), "HMAC整数消息 错误 "+T%("字符串","整数"),
          "HKDF长度0 错误 「HKDF扩展SHA256」的长度须在 1..8160", "HKDF长度8161 错误 「HKDF扩展SHA256」的长度须在 1..8160",
          "HKDF奇数键 错误 解码十六进制:文本长度须为偶数", "HKDF非法键 错误 解码十六进制:非法的十六进制字符",
          "PBKDF2迭代0 错误 「PBKDF2SHA256」的迭代次数须为正整数", "PBKDF2长度0 错误 「PBKDF2SHA256」的长度须在 1..1048576",
          "PBKDF2长度过大 错误 「PBKDF2SHA256」的长度须在 1..1048576", "相等整数 错误 "+T%("字符串","整数")]
    return L
open("摘要函数.out","w").write("\n".join(out_digests())+"\n")
open("键控摘要.out","w").write("\n".join(out_keyed())+"\n")
