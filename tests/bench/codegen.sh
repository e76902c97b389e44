#!/usr/bin/env bash
# Generated-code benchmarks: recursive fib, an integer loop, dictionary reads
# and writes, string building and searching.  Each program is compiled by
# every compiler given and run REPEAT times (default 5), one compiler after
# the other; the best wall time of each is printed.
#   tests/bench/codegen.sh [--target T] path/to/tovik [path/to/other/tovik ...]
set -euo pipefail
TARGET=x86_64-linux-gnu
if [ "${1:-}" = "--target" ]; then TARGET=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [--target T] tovik [tovik ...]" >&2; exit 2; }
REPEAT=${REPEAT:-5}
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

cat > "$W/fib.tk" <<'TK'
函数 fib(n):
    如果 n < 2:
        返回 n
    返回 fib(n - 1) + fib(n - 2)

打印(fib(27))
TK
cat > "$W/循环.tk" <<'TK'
变量 i = 0
变量 s = 0
当 i < 20000000:
    s = s + i
    i = i + 1
打印(s)
TK
cat > "$W/字典.tk" <<'TK'
变量 d = {}
变量 i = 0
当 i < 200000:
    d["键" + 转字符串(i % 5000)] = i
    i = i + 1
变量 s = 0
变量 j = 0
当 j < 200000:
    s = s + d["键" + 转字符串(j % 5000)]
    j = j + 1
变量 r = {"名": "甲", "值": 1}
变量 k = 0
当 k < 1000000:
    r.值 = r.值 + 1
    k = k + 1
打印(s, r.值)
TK
cat > "$W/字符串.tk" <<'TK'
变量 部分 = []
变量 i = 0
当 i < 100000:
    追加(部分, "项" + 转字符串(i))
    i = i + 1
变量 全 = 连接(部分, ",")
变量 n = 0
变量 j = 0
当 j < 20:
    如果 查找(全, "项9999" + 转字符串(j % 10)) >= 0:
        n = n + 1
    j = j + 1
打印(长度(全), n, 长度(分割(全, ",")))
TK

run_one() {  # exe → best seconds over REPEAT runs
  local best=""
  for _ in $(seq "$REPEAT"); do
    local t0 t1
    t0=$(date +%s.%N); "$1" >/dev/null; t1=$(date +%s.%N)
    best=$(python3 -c "a=$t1-$t0; b='$best'; print(a if b=='' else min(a, float(b)))")
  done
  printf '%.3f' "$best"
}

printf '%-10s' "program"
for c in "$@"; do printf ' | %-28s' "$(basename "$(dirname "$(realpath "$c")")")/$(basename "$c")"; done
echo
for p in fib 循环 字典 字符串; do
  printf '%-10s' "$p"
  for c in "$@"; do
    exe="$W/$p.$(echo "$c" | md5sum | cut -c1-8)"
    "$c" "$W/$p.tk" -o "$exe" --target "$TARGET" >/dev/null
    s=$(run_one "$exe")
    printf ' | %26s s' "$s"
  done
  echo
done
