def main():
    d = {}
    i = 0
    while i < 1000000:
        d["k" + str(i)] = i
        i = i + 1
    s = 0
    i = 0
    while i < 1000000:
        s = s + d["k" + str(i)]
        i = i + 1
    print(len(d), s)


main()
