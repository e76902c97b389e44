#!/usr/bin/env bash
# Round trips per second of the Redis module against redis-benchmark, both
# talking to one local redis-server (no persistence) in the same run: SET and
# GET of a 3-byte value, one connection, one request at a time (redis-benchmark
# -c 1 -P 1).  A developer's tool, not a test.
#
#   tests/bench/redis_compare.sh [--tovik PATH] [--runs N] [--requests N]
#
# Each side runs N times (default 3); the table shows the median of the
# requests per second and the ratio tovik / redis-benchmark (above 1 = tovik
# faster).
#
# Needs: python3, redis-server, redis-benchmark.
set -euo pipefail
export LC_ALL=C.UTF-8

HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"  # free_port, wait_port
SELF=redis_compare.sh
TOVIK=build/tovik
RUNS=3
REQUESTS=50000
usage() { sed -n 2,13p "$0" | sed 's/^# \{0,1\}//'; exit "${1:-0}"; }
while [ $# -gt 0 ]; do
  case $1 in
    --tovik) TOVIK=${2:?--tovik needs a path}; shift 2 ;;
    --runs) RUNS=${2:?--runs needs a number}; shift 2 ;;
    --requests) REQUESTS=${2:?--requests needs a number}; shift 2 ;;
    -h|--help) usage 0 ;;
    *) echo "$SELF: unknown option $1" >&2; usage 2 >&2 ;;
  esac
done
for v in "$RUNS" "$REQUESTS"; do
  [[ $v =~ ^[1-9][0-9]*$ ]] || { echo "$SELF: --runs and --requests need positive numbers" >&2; exit 2; }
done
[ -x "$TOVIK" ] || { echo "$SELF: no tovik at $TOVIK (build it or give --tovik)" >&2; exit 2; }
for c in python3 redis-server redis-benchmark; do
  command -v "$c" >/dev/null || { echo "$SELF: $c is not installed" >&2; exit 2; }
done

W=$(mktemp -d)
PORT=$(free_port)
(cd "$W" && exec redis-server --port "$PORT" --bind 127.0.0.1 --save "" --appendonly no --dir "$W") \
  >"$W/redis.log" 2>&1 &
SRV=$!
trap 'kill $SRV 2>/dev/null; wait $SRV 2>/dev/null; rm -rf "$W"' EXIT
wait_port "$PORT" "redis-server"
"$TOVIK" "$HERE/redis/往返.tk" -o "$W/rt" >/dev/null

for i in $(seq "$RUNS"); do
  "$W/rt" "$PORT" "$REQUESTS" >>"$W/tovik.csv"
  redis-benchmark -h 127.0.0.1 -p "$PORT" -c 1 -P 1 -d 3 -n "$REQUESTS" -t set,get --csv 2>/dev/null \
    | grep -E '^"(SET|GET)"' >>"$W/peer.csv"
done

python3 - "$W/tovik.csv" "$W/peer.csv" "$REQUESTS" <<'PY'
import csv, statistics, sys
def medians(path):
    rows = {}
    for r in csv.reader(open(path)):
        rows.setdefault(r[0], []).append(float(r[1]))
    return {k: statistics.median(v) for k, v in rows.items()}
t, p = medians(sys.argv[1]), medians(sys.argv[2])
print("requests per second, one connection, one request at a time (%s requests a run)" % sys.argv[3])
print("%-6s %14s %18s %8s" % ("cmd", "tovik", "redis-benchmark", "ratio"))
for k in ("SET", "GET"):
    print("%-6s %14.0f %18.0f %8.2f" % (k, t[k], p[k], t[k] / p[k]))
PY
