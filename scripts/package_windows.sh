#!/usr/bin/env bash
# Makes the Windows install archive: one zip whose folder tovik/ holds
# tovik-windows-x86_64.exe, the install manifest tovik-install.json and, when
# its source tools/安装/环境.tk exists, the PATH tool tovik-path.exe, built by
# the target tovik-path of a Linux build directory (default: build/).
#   scripts/package_windows.sh <tovik-windows-x86_64.exe> <out.zip> [linux-build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "$1")
out=$(realpath -m "$2")
linux_build=${3:-$root/build}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir=$stage/tovik
mkdir -p "$dir"
cp "$exe" "$dir/tovik-windows-x86_64.exe"
printf '{"product": "tovik", "schema": 1}\n' > "$dir/tovik-install.json"

if [ -f "$root/tools/安装/环境.tk" ]; then
  if [ ! -f "$linux_build/CMakeCache.txt" ]; then
    echo "package: the PATH tool needs a configured Linux build directory ($linux_build is none)" >&2
    exit 1
  fi
  cmake --build "$linux_build" --target tovik-path >/dev/null
  cp "$linux_build/tovik-path.exe" "$dir/tovik-path.exe"
else
  echo "package: no PATH tool source (tools/安装/环境.tk is missing); the archive holds the compiler and the manifest only" >&2
fi

rm -f "$out"
(cd "$stage" && cmake -E tar cf "$out" --format=zip tovik)
echo "package: $out"
