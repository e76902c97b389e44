def main():
    i = 0
    s = 0
    while i < 100000000:
        s = (s + i % 7) ^ i
        i = i + 1
    print(s)


main()
