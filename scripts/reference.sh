#!/usr/bin/env bash
# Writes the reference: one page per standard-library category and one for
# the builtins, each made by `tovik 文档`.
#   scripts/reference.sh [输出目录]     (default build/参考; TOVIK names the compiler)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build/参考}"
tovik="${TOVIK:-$root/build/tovik}"
[ -x "$tovik" ] || { echo "reference.sh: compiler not found: $tovik (build it first)" >&2; exit 1; }
mkdir -p "$out"
cd "$root"
"$tovik" 文档 src/frontend/内置函数.tk -o "$out/内置函数.html"
for dir in 标准库/*/; do
  category="$(basename "$dir")"
  "$tovik" 文档 "$dir"*.tk -o "$out/$category.html"
done
