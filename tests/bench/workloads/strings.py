def main():
    # repeated `+` copies the whole string each time in CPython, so appends go to a list
    buf = []
    i = 0
    while i < 1000000:
        buf.append("x" + str(i % 10) + ",")
        i = i + 1
    s = "".join(buf)
    parts = s.split(",")
    print(len(s), len(parts))


main()
