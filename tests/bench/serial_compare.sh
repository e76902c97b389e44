#!/usr/bin/env bash
# Serialisation benchmark: MessagePack and CBOR encoding of the 序列化 module
# against the builtin 编码JSON, the same value encoded by each, side by side,
# for two values: 40,000 small records (about 5 MB of output) and 1,000 strings
# of 4,000 bytes (4 MB).  A developer's tool, not a test.
#
#   tests/bench/serial_compare.sh [--tovik PATH] [--runs N]
#
# Each format runs in its own process (N runs, median shown): the encode time
# measured inside the program, its ratio to 编码JSON, the peak RSS above a run
# that only builds the value (GNU time), that figure divided by the output size,
# and the heap bytes registered while encoding (exact when no collection ran
# in between; the collection count is shown).
#
# Needs: python3, GNU time (/usr/bin/time).
set -euo pipefail
export LC_ALL=C.UTF-8

HERE=$(cd "$(dirname "$0")" && pwd)
TOVIK=build/tovik
RUNS=3
while [ $# -gt 0 ]; do
  case $1 in
    --tovik) TOVIK=${2:?--tovik needs a path}; shift 2 ;;
    --runs) RUNS=${2:?--runs needs a number}; shift 2 ;;
    -h|--help) sed -n 2,15p "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "serial_compare.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $RUNS =~ ^[1-9][0-9]*$ ]] || { echo "serial_compare.sh: --runs needs a positive number" >&2; exit 2; }
[ -x "$TOVIK" ] || { echo "serial_compare.sh: no tovik at $TOVIK (build it or give --tovik)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "serial_compare.sh: GNU time (/usr/bin/time) is not installed" >&2; exit 2; }
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

"$TOVIK" "$HERE/serial/encode.tk" -o "$W/encode" || { echo "serial_compare.sh: tovik failed to compile encode.tk" >&2; exit 1; }
for shape in 记录 长串; do
  for f in none mp cbor json; do
    for _ in $(seq "$RUNS"); do
      /usr/bin/time -f "rss %M" -o "$W/t" "$W/encode" "$f" "$shape" >"$W/o"
      echo "$(cat "$W/o") $(cut -d' ' -f2 "$W/t")" >>"$W/$shape.$f"
    done
  done
done

echo "tovik serialisation benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -m), $(nproc) cores"
echo "tovik: $(realpath "$TOVIK")"
echo "median of $RUNS runs, each format in its own process"
python3 - "$W" <<'PY'
import statistics, sys
w = sys.argv[1]
med = lambda xs: statistics.median(xs)
for shape, title in [("记录", "40,000 records"), ("长串", "1,000 strings of 4,000 bytes")]:
    def runs(f):  # lines: format bytes ms heap_bytes collections rss_kb
        return [list(map(int, l.split()[1:])) for l in open("%s/%s.%s" % (w, shape, f))]
    base = med([r[4] for r in runs("none")])
    json_ms = max(med([r[1] for r in runs("json")]), 1)
    print()
    print(title)
    print("%-8s %10s %8s %8s %12s %8s %12s %4s" % ("format", "bytes", "ms", "/ JSON", "RSS+ KB", "/ bytes", "heap bytes", "GCs"))
    for f, name in [("mp", "MsgPack"), ("cbor", "CBOR"), ("json", "JSON")]:
        r = runs(f)
        n, ms, rss = r[0][0], med([x[1] for x in r]), med([x[4] for x in r]) - base
        print("%-8s %10d %8.0f %8.2f %12.0f %8.2f %12d %4d" % (name, n, ms, ms / json_ms, rss, rss * 1024 / n, r[0][2], r[0][3]))
PY
