from functools import cmp_to_key


def main():
    a = []
    b = []
    x = 12345
    i = 0
    while i < 1000000:
        x = (x * 1103515245 + 12345) % 2147483648
        a.append(x)
        b.append(x)
        i = i + 1
    s1 = sorted(a)
    s2 = sorted(b, key=cmp_to_key(lambda p, q: q - p))
    print(s1[0], s1[999999], s2[0], s2[999999])


main()
