import sys, zlib


def main():
    text = zlib.decompress(open(sys.argv[1], "rb").read(), bufsize=int(sys.argv[2]))
    print(open(sys.argv[3], "wb").write(text))


main()
