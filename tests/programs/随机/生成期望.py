"""Expected output of 定种子.tk: the same draws from the runtime's generator
(64-bit LCG, top 31 bits of the new state modulo n), written out in Python.
Run in this directory: writes 定种子.out."""
import math

MASK = (1 << 64) - 1
state = 0


def seed(s):
    global state
    state = s & MASK


def rand(n):
    global state
    state = (state * 6364136223846793005 + 1442695040888963407) & MASK
    return ((state >> 33) & 0x7FFFFFFF) % n


def rfloat():
    hi = rand(67108864)
    lo = rand(67108864)
    return (hi * 67108864 + lo) / 4503599627370496.0


def shuffle(a):
    for i in range(len(a) - 1, 0, -1):
        j = rand(i + 1)
        a[i], a[j] = a[j], a[i]
    return a


ALNUM = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
LETTERS = ALNUM[:52]
DIGITS = "0123456789"
SYMBOLS = "!@#$%^&*()-_=+[]{};:,.?"
PASSWORD = LETTERS + DIGITS + SYMBOLS


def password(n):
    if n == 0:
        return ""
    c = []
    if n >= 3:
        c += [LETTERS[rand(52)], DIGITS[rand(10)], SYMBOLS[rand(23)]]
    while len(c) < n:
        c.append(PASSWORD[rand(85)])
    return "".join(shuffle(c))


def normal():
    u1 = rfloat()
    if u1 <= 0:
        u1 = 0.0000000001
    u2 = rfloat()
    return math.sqrt(-2 * math.log(u1)) * math.cos(6.283185307179586 * u2)


def weighted(w):
    total = float(sum(w))
    r = rfloat() * total
    for i, x in enumerate(w):
        r -= x
        if r < 0:
            return i
    return len(w) - 1


def sample(a, n):
    c = list(a)
    for i in range(n):
        j = i + rand(len(c) - i)
        c[i], c[j] = c[j], c[i]
    return c[:n]


def half_away(x):
    t = math.trunc(x)
    if x >= 0 and x - t >= 0.5:
        return t + 1
    if x < 0 and t - x >= 0.5:
        return t - 1
    return t


def j(a):
    return " ".join(str(x) for x in a)


def b(x):
    return "真" if x else "假"


out = []
seed(1)
out.append("整数 " + j(rand(10) for _ in range(6)))
out.append("范围 " + j(rand(10) - 5 for _ in range(6)))
out.append("窄范围 %d %d" % (rand(1) + 5, rand(1) - 9223372036854775807))
seed(42)
out.append("浮点 " + j(int(rfloat() * 4503599627370496.0) for _ in range(4)))
out.append("布尔 " + " ".join(b(rand(2) == 1) for _ in range(8)))
seed(7)
c1 = ["甲", "乙", "丙", "丁"][rand(4)]
c2 = [9][rand(1)]
out.append("选择 %s %d" % (c1, c2))
out.append("洗牌 " + j(shuffle([1, 2, 3, 4, 5, 6, 7, 8])) + " 真")
out.append("单元素洗牌 x %d" % rand(1000000))
out.append("字节 " + j(rand(256) for _ in range(6)) + " 0")
out.append("字符串 " + "".join(ALNUM[rand(62)] for _ in range(16)) + " 真")
seed(12345)
out.append("密码 " + " ".join([password(12), password(3), password(2), password(1)]))
seed(99)
out.append("正态 " + j(half_away(normal() * 1000000.0) for _ in range(4)))
seed(2024)
out.append("权重 " + j(weighted([1, 2.5, 0, 3]) for _ in range(8)))
seed(5)
src = ["a", "b", "c", "d", "e", "f"]
s3 = sample(src, 3)
s6 = sample(src, 6)
s0 = sample(src, 0)
out.append("抽样 %s %s %d %s" % (j(s3), j(s6), len(s0), j(src)))
out.append("之后 %d" % rand(1000000))
with open("定种子.out", "w") as f:
    f.write("\n".join(out) + "\n")
