#!/usr/bin/env bash
# First-light benchmarks: compile time and size of hello world, and the run
# time of recursive fib(30) and a 10^8-iteration integer loop, each beside
# python3 and Lua 5.4 when they are installed.
#   tests/bench/first_light.sh [path/to/tovik]
set -euo pipefail
TOVIK=$(realpath "${1:-build/tovik}")
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
cd "$W"

cat > 你好.tk <<'TK'
打印("你好")
TK
cat > fib.tk <<'TK'
函数 fib(n):
    如果 n < 2:
        返回 n
    返回 fib(n - 1) + fib(n - 2)

打印(fib(30))
TK
cat > 循环.tk <<'TK'
变量 i = 0
变量 s = 0
当 i < 100000000:
    s = s + i
    i = i + 1
打印(s)
TK
cat > fib.py <<'PY'
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)
print(fib(30))
PY
cat > loop.py <<'PY'
i = 0
s = 0
while i < 100000000:
    s = s + i
    i = i + 1
print(s)
PY
cat > fib.lua <<'LUA'
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
print(fib(30))
LUA
cat > loop.lua <<'LUA'
local i, s = 0, 0
while i < 100000000 do s = s + i; i = i + 1 end
print(s)
LUA

"$TOVIK" 你好.tk -o 你好
"$TOVIK" fib.tk -o fib
"$TOVIK" 循环.tk -o 循环
echo "hello-world executable: $(stat -c %s 你好) bytes"

if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 3 "$TOVIK 你好.tk -o 你好2"
  runs=("./fib" "./循环")
  command -v python3 >/dev/null && runs+=("python3 fib.py" "python3 loop.py")
  command -v lua5.4 >/dev/null && runs+=("lua5.4 fib.lua" "lua5.4 loop.lua")
  hyperfine -N --warmup 1 --runs 3 "${runs[@]}"
else
  t() { /usr/bin/time -f "%e s  %C" "$@" > /dev/null; }
  for _ in 1 2 3; do t "$TOVIK" 你好.tk -o 你好2; done
  t ./fib
  t ./循环
  if command -v python3 >/dev/null; then t python3 fib.py; t python3 loop.py; fi
  if command -v lua5.4 >/dev/null; then t lua5.4 fib.lua; t lua5.4 loop.lua; fi
fi
