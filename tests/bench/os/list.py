import os
import sys


def main():
    print(len(os.listdir(sys.argv[1])))


main()
