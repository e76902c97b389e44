#!/usr/bin/env bash
# Library benchmark: standard-library modules of tovik against their usual peers,
# side by side in one run.  A developer's tool, not a test.
#
#   tests/bench/lib_compare.sh [--tovik PATH] [--only NAME[,NAME...]] [--runs N]
#
# NAME is a workload: deflate inflate (压缩 vs python3 zlib, 10 MiB of text
# read from a file and the result written to one),
# sha256 (摘要 vs sha256sum, 100 MiB), json (JSON vs python3 json, 10^5 small
# dictionaries encoded and decoded), csv (CSV vs python3 csv, 10^6 rows).
# Ratios are tovik time / peer time from hyperfine medians; deflate also shows
# the compressed sizes of tovik, python3 zlib at the same level (0, stored
# blocks: the tovik writer never compresses) and zlib at its default level 6.
#
# Needs: hyperfine, python3, sha256sum (coreutils).
set -euo pipefail
export LC_ALL=C.UTF-8

HERE=$(cd "$(dirname "$0")" && pwd)
D=$HERE/lib
TOVIK=build/tovik
ONLY=""
RUNS=3
WORKLOADS=(deflate inflate sha256 json csv)

usage() { sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-0}"; }
while [ $# -gt 0 ]; do
  case $1 in
    --tovik) TOVIK=${2:?--tovik needs a path}; shift 2 ;;
    --only) ONLY=${2:?--only needs names}; shift 2 ;;
    --runs) RUNS=${2:?--runs needs a number}; shift 2 ;;
    -h|--help) usage 0 ;;
    *) echo "lib_compare.sh: unknown option $1" >&2; usage 2 >&2 ;;
  esac
done
[[ $RUNS =~ ^[1-9][0-9]*$ ]] || { echo "lib_compare.sh: --runs needs a positive number" >&2; exit 2; }
[ -x "$TOVIK" ] || { echo "lib_compare.sh: no tovik at $TOVIK (build it or give --tovik)" >&2; exit 2; }
TOVIK=$(realpath "$TOVIK")
for c in hyperfine python3 sha256sum; do
  command -v $c >/dev/null || { echo "lib_compare.sh: $c is not installed" >&2; exit 2; }
done
if [ -n "$ONLY" ]; then
  IFS=, read -ra names <<<"$ONLY"
  for x in "${names[@]}"; do
    case " ${WORKLOADS[*]} " in
      *" $x "*) ;;
      *) echo "lib_compare.sh: unknown name '$x' (one of: ${WORKLOADS[*]})" >&2; exit 2 ;;
    esac
  done
fi
selected() {
  [ -z "$ONLY" ] && return 0
  local n
  IFS=, read -ra n <<<"$ONLY"
  for x in "${n[@]}"; do [ "$x" = "$1" ] && return 0; done
  return 1
}

W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
note() { printf '%s\n' "$*" >&2; }

rpad() { local s=$1; printf '%s%*s' "$s" $(($2 - ${#s})) ''; }
lpad() { local s=$1; printf '%*s%s' $(($2 - ${#s})) '' "$s"; }
row() {
  rpad "$1" 10; shift
  for c in "$@"; do printf ' '; lpad "$c" 12; done
  printf '\n'
}
medians() {
  hyperfine -N --style none --runs "$RUNS" --export-json "$W/h.json" "$@" \
    >/dev/null 2>"$W/h.err" || { cat "$W/h.err" >&2; return 1; }
  python3 -c 'import json,sys
for r in json.load(open(sys.argv[1]))["results"]: print("%.6f" % r["median"])' "$W/h.json"
}
ratio() { python3 -c 'import sys; print("%.1f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"; }
secs() { python3 -c 'import sys; v = float(sys.argv[1]); print("%.3f" % v if v < 10 else "%.1f" % v)' "$1"; }

# ---- inputs, the same bytes for both sides
note "[inputs] writing 10 MiB of text, its zlib stream, 100 MiB of bytes, 10^6 CSV rows"
python3 - "$W" <<'PY'
import random, sys, zlib
w = sys.argv[1]
words = ["tovik", "压缩", "deflate", "inflate", "the", "of", "数据", "archive", "benchmark", "zlib"]
x, out, n = 1, [], 0
while n < 10485760:
    x = (x * 1103515245 + 12345) & 0x7FFFFFFF
    s = words[x % len(words)] + ("\n" if x % 13 == 0 else " ")
    out.append(s); n += len(s.encode())
text = "".join(out).encode()[:10485760]
open(w + "/text.txt", "wb").write(text)
open(w + "/text.z", "wb").write(zlib.compress(text, 6))
open(w + "/bytes.bin", "wb").write(random.Random(1).randbytes(104857600))
with open(w + "/rows.csv", "w", newline="", encoding="utf-8") as f:
    for i in range(1000000):
        f.write('%d,名_%d,"quoted, ""field"" %d",%d.5\r\n' % (i, i, i % 97, i % 1000))
PY

tk_cmd() {  # workload -> tovik command line
  case $1 in
    deflate) echo "$W/tk_deflate $W/text.txt $W/tk.z" ;;
    inflate) echo "$W/tk_inflate $W/text.z 10485760 $W/tk.txt" ;;
    sha256) echo "$W/tk_sha256 $W/bytes.bin" ;;
    json) echo "$W/tk_json" ;;
    csv) echo "$W/tk_csv $W/rows.csv" ;;
  esac
}
peer_cmd() {
  case $1 in
    deflate) echo "python3 -I $D/deflate.py $W/text.txt $W/py.z" ;;
    inflate) echo "python3 -I $D/inflate.py $W/text.z 10485760 $W/py.txt" ;;
    sha256) echo "sha256sum $W/bytes.bin" ;;
    json) echo "python3 -I $D/json.py" ;;
    csv) echo "python3 -I $D/csv.py $W/rows.csv" ;;
  esac
}
peer_name() { case $1 in sha256) echo sha256sum ;; *) echo "python3" ;; esac; }

echo "tovik library benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -m), $(nproc) cores"
echo "tovik: $TOVIK"
echo "median of $RUNS runs ($(hyperfine --version)); peers: $(python3 --version 2>&1), $(sha256sum --version | head -1)"
echo
table=()
for w in "${WORKLOADS[@]}"; do
  selected "$w" || continue
  "$TOVIK" "$D/$w.tk" -o "$W/tk_$w" || { echo "lib_compare.sh: tovik failed to compile $w.tk" >&2; exit 1; }
  a=$(tk_cmd "$w"); b=$(peer_cmd "$w")
  note "[$w] checking outputs"
  # shellcheck disable=SC2086
  want=$($a) || { echo "lib_compare.sh: $w: tovik program failed" >&2; exit 1; }
  # shellcheck disable=SC2086
  got=$($b) || { echo "lib_compare.sh: $w: '$b' failed" >&2; exit 1; }
  if [ "$got" != "$want" ]; then
    echo "lib_compare.sh: $w: outputs differ, nothing timed" >&2
    echo "  tovik: $want" >&2
    echo "  $b: $got" >&2
    exit 1
  fi
  note "[$w] timing"
  medians "$a" "$b" >"$W/m"; mapfile -t m <"$W/m"
  table+=("$(row "$w" "$(secs "${m[0]}")" "$(peer_name "$w")" "$(secs "${m[1]}")" "$(ratio "${m[0]}" "${m[1]}")")")
done
echo "run time: tovik median, the peer's median and the ratio tovik / peer (below 1 = tovik faster)"
row workload "tovik s" peer "peer s" ratio
printf '%s\n' "${table[@]}"

if selected deflate; then
  echo
  tk=$("$W/tk_deflate" "$W/text.txt" "$W/tk.z" | cut -d' ' -f2)
  python3 - "$W" "$tk" <<'PY'
import sys, zlib
w, tk = sys.argv[1], int(sys.argv[2])
text = open(w + "/text.txt", "rb").read()
print("deflate of %d bytes of text: compressed size and ratio input / compressed" % len(text))
for name, n in [("tovik 压缩 (stored)", tk), ("zlib level 0", len(zlib.compress(text, 0))),
                ("zlib level 6", len(zlib.compress(text, 6)))]:
    print("%-22s %10d %8.3f" % (name, n, len(text) / n))
PY
fi
