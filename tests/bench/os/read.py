import sys


def main():
    with open(sys.argv[1], "rb") as f:
        print(len(f.read()))


main()
