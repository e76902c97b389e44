#!/usr/bin/env bash
# Makes the Windows install archive: one zip whose folder tovik/ holds
# tovik-windows-x86_64.exe, the install manifest tovik-install.json and, when
# its source tools/安装/ exists, the PATH tool tovik-path.exe.
#   scripts/package_windows.sh <tovik-windows-x86_64.exe> <out.zip> [compiler]
# The PATH tool is compiled with [compiler] (a Linux-hosted tovik), or else
# with the Windows compiler itself under wine64.
set -euo pipefail
exe=$1
out=$2
compiler=${3:-}
[ -n "$compiler" ] && compiler=$(realpath "$compiler")
exe=$(realpath "$exe")
root=$(cd "$(dirname "$0")/.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir=$stage/tovik
mkdir -p "$dir"
cp "$exe" "$dir/tovik-windows-x86_64.exe"
printf '{"product": "tovik", "schema": 1}\n' > "$dir/tovik-install.json"

tool=$root/tools/安装
main=""
for name in 安装.tk tovik-path.tk 主.tk main.tk; do
  if [ -f "$tool/$name" ]; then main=$tool/$name; break; fi
done
if [ -z "$main" ] && [ -d "$tool" ]; then
  mapfile -t sources < <(find "$tool" -maxdepth 1 -name '*.tk' | sort)
  [ ${#sources[@]} -eq 1 ] && main=${sources[0]}
fi
if [ -n "$main" ]; then
  if [ -n "$compiler" ]; then
    (cd "$tool" && "$compiler" "$(basename "$main")" --target x86_64-windows-gnu -o "$dir/tovik-path.exe")
  else
    wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
    (cd "$tool" && WINEDEBUG=-all "$wine" "$dir/tovik-windows-x86_64.exe" "$(basename "$main")" -o "$dir/tovik-path.exe")
  fi
elif [ -d "$tool" ]; then
  echo "package: tools/安装/ has no main file (安装.tk, tovik-path.tk, 主.tk, main.tk or a single .tk)" >&2
  exit 1
else
  echo "package: no PATH tool source (tools/安装/ is missing); the archive holds the compiler and the manifest only" >&2
fi

out=$(realpath -m "$out")
rm -f "$out"
(cd "$stage" && cmake -E tar cf "$out" --format=zip tovik)
echo "package: $out"
