import csv, sys


def main():
    with open(sys.argv[1], newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    print(len(rows), len(rows[0]), rows[-1][1])


main()
