#!/usr/bin/env bash
# Builds the compiler with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, the tovik target only), compiles examples/你好.tk for the three
# targets and runs the native one, and compiles one program with an error.
# Fails on a wrong result and on any sanitizer report.
#   scripts/asan_hello.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc 2>/dev/null || echo 4)}

cmake -S . -B build-asan -DTOVIK_SANITIZE=ON -DTOVIK_TESTS=OFF >/dev/null
cmake --build build-asan -j"$jobs" --target tovik >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A cache of its own: the first compile parses the runtime text and stores
# it, the later ones read it back.
export TKC_CACHE_DIR=$scratch/cache
tovik=build-asan/tovik
fail=0

# Runs a command with its standard error in $scratch/err; a sanitizer report
# there fails the script whatever the exit code.
check() {
  local what=$1 want=$2
  shift 2
  local code=0
  "$@" >"$scratch/out" 2>"$scratch/err" || code=$?
  if grep -qE 'Sanitizer|runtime error:' "$scratch/err"; then
    echo "asan_hello: $what: sanitizer report" >&2
    cat "$scratch/err" >&2
    fail=1
  elif [ "$code" != "$want" ]; then
    echo "asan_hello: $what: exit code $code, expected $want" >&2
    cat "$scratch/err" >&2
    fail=1
  fi
}

for target in x86_64-linux-gnu x86_64-windows-gnu aarch64-linux-gnu; do
  check "compile for $target" 0 "$tovik" examples/你好.tk --target "$target" -o "$scratch/你好-$target"
done
check "run" 0 "$scratch/你好-x86_64-linux-gnu"
if [ "$fail" = 0 ] && [ "$(cat "$scratch/out")" != "你好,世界" ]; then
  echo "asan_hello: run printed: $(cat "$scratch/out")" >&2
  fail=1
fi

printf '函数 main():\n    打印(未定义)\n' >"$scratch/错.tk"
check "compile error" 1 "$tovik" "$scratch/错.tk" -o "$scratch/错"

[ "$fail" = 0 ] || exit 1
echo "asan_hello: no sanitizer report"
