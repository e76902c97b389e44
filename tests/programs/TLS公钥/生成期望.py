"""Cases and expected output of 模幂.tk, judged by Python's own integers.

Run in this directory: writes 库/模幂样本.tk and 模幂.out.  A case is
(name, base, exponent, modulus) as hexadecimal byte strings; the expected
result is pow(base, exponent, modulus) written big-endian in 8·⌈len(modulus)/8⌉
bytes, or the error text for an even modulus and an over-long base."""
import random

rnd = random.Random(20261230)


def hx(v, nbytes):
    return v.to_bytes(nbytes, "big").hex() if nbytes else ""


def odd(bits, top=True):
    v = rnd.getrandbits(bits) | 1
    if top:
        v |= 1 << (bits - 1)
    return v


CASES = [
    ("小例", "02", "0a", "03e9"),
    ("九字节模", "0102030405060708", "03", "ffffffffffffffffff"),
    ("前导零模", "03", "02", "0007"),
    ("空指数", "05", "", "0b"),
    ("全零指数", "05", "0000", "0b"),
    ("模为一", "05", "03", "01"),
    ("指数前导零", "03", "000005", "07"),
    ("指数无前导零", "03", "05", "07"),
    ("底等于模", "0b", "03", "0b"),
    ("底等于模零指数", "0b", "00", "0b"),
    ("底在一二倍模间", "0e", "05", "0b"),
    ("底远大于模", "ffffffffffffffff", "05", "07"),
    ("底远大于模多肢", "ff" * 16, "0101", "01" + "00" * 15 + "01"),
    ("顶肢最高位", "ff" * 31 + "fe", "ff" * 32, "ff" * 32),
    ("偶模", "02", "03", "0100"),
    ("全零模", "02", "03", "0000"),
    ("底超长", "00" + "01" * 8, "03", "07"),
    ("底恰好八字节", "01" * 8, "03", "07"),
]
m = odd(2048)
CASES.append(("RSA2048公钥指数", hx(rnd.randrange(m), 256), "010001", hx(m, 256)))
CASES.append(("RSA2048指数3", hx(rnd.randrange(m), 256), "03", hx(m, 256)))
m = odd(1024)
CASES.append(("1024位全指数", hx(rnd.randrange(m), 128), hx(rnd.getrandbits(1024), 128), hx(m, 128)))
m = odd(521)
CASES.append(("521位", hx(rnd.randrange(m), 66), hx(rnd.getrandbits(521), 66), hx(m, 66)))
m = odd(2049)
CASES.append(("2049位", hx(rnd.randrange(m), 257), "010001", hx(m, 257)))
m = odd(4096)
CASES.append(("4096位", hx(rnd.randrange(m), 512), "03", hx(m, 512)))
m = odd(200)
CASES.append(("底不足两倍模", hx(m + rnd.randrange(m), 26), "11", hx(m, 25)))


def expect(b, e, mod):
    bb, eb, mb = bytes.fromhex(b), bytes.fromhex(e), bytes.fromhex(mod)
    n = (len(mb) + 7) // 8
    mv = int.from_bytes(mb, "big")
    if mv % 2 == 0:
        return "错误 TLS:模数必须为奇数"
    if len(bb) > 8 * n:
        return "错误 TLS:大整数超出模长"
    return hx(pow(int.from_bytes(bb, "big"), int.from_bytes(eb, "big"), mv), 8 * n)


with open("库/模幂样本.tk", "w", encoding="utf-8") as f:
    f.write("# 由 生成期望.py 写出:名、底、指数、模(十六进制)。\n函数 样本():\n    返回 [\n")
    for c in CASES:
        f.write("        [%s],\n" % ", ".join('"%s"' % x for x in c))
    f.write("    ]\n")
with open("模幂.out", "w", encoding="utf-8") as f:
    for name, b, e, mod in CASES:
        f.write("%s %s\n" % (name, expect(b, e, mod)))
