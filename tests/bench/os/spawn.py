import subprocess


def main():
    n = 0
    while n < 1000:
        subprocess.run(["true"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        n += 1
    print(n)


main()
