import sys, zlib


def main():
    data = open(sys.argv[1], "rb").read()
    # level 0: stored blocks, as the tovik writer
    print(len(data), open(sys.argv[2], "wb").write(zlib.compress(data, 0)))


main()
