#!/usr/bin/env bash
# Side-by-side benchmark of the HTTP server module 服务: requests per second of
# the tovik server program (tests/serve/服务器.tk, access log off) against
# python3's ThreadingHTTPServer and node's http module serving the same two
# resources, in one run.  A developer's tool, not a test.
#
#   tests/bench/serve_compare.sh [--tovik PATH] [--requests N] [--keepalive]
#
# Resources: /hello (11-byte dynamic text) and /static/big.bin (1 MiB file).
# Each is fetched with ab at 1 and at 100 concurrent clients; N requests per
# cell (default 2000; the 1 MiB file gets N/4).  --keepalive adds ab -k.
#
# Needs: ab (package apache2-utils), python3, node.
set -euo pipefail
export LC_ALL=C.UTF-8

HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"  # free_port, wait_port
TOVIK=build/tovik
N=2000
KA=""
usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-0}"; }
while [ $# -gt 0 ]; do
  case $1 in
    --tovik) TOVIK=${2:?--tovik needs a path}; shift 2 ;;
    --requests) N=${2:?--requests needs a number}; shift 2 ;;
    --keepalive) KA=-k; shift ;;
    -h|--help) usage 0 ;;
    *) echo "serve_compare.sh: unknown option $1" >&2; usage 2 >&2 ;;
  esac
done
[[ $N =~ ^[1-9][0-9]*$ ]] || { echo "serve_compare.sh: --requests needs a positive number" >&2; exit 2; }
[ -x "$TOVIK" ] || { echo "serve_compare.sh: no tovik at $TOVIK (build it or give --tovik)" >&2; exit 2; }
for t in ab python3 node; do
  command -v $t >/dev/null || { echo "serve_compare.sh: $t is not installed" >&2; exit 2; }
done
PY=/usr/bin/python3
[ -x $PY ] || PY=$(command -v python3)

W=$(mktemp -d)
PIDS=()
cleanup() { for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$W"; }
trap cleanup EXIT INT TERM
head -c 1048576 /dev/urandom > "$W/big.bin"
TKC_MINIMAL_HTTP=1 "$TOVIK" "$HERE/../serve/服务器.tk" -o "$W/server"

rps() {  # url concurrency requests; "-" when ab gives up (python3's server and ab -k, for one)
  local r
  r=$( (timeout 120 ab -q $KA -s 10 -n "$3" -c "$2" "$1" 2>/dev/null || true) |
       awk '/Requests per second/ {print $4} /Failed requests/ {f=$3} END {if (f+0 > 0) print "(" f " failed)"}' | paste -sd' ')
  echo "${r:--}"
}

declare -A PORT
PORT[tovik]=$(free_port); "$W/server" "${PORT[tovik]}" "$W" 静默 >/dev/null & PIDS+=($!)
PORT[python3]=$(free_port); $PY "$HERE/serve/peer.py" "${PORT[python3]}" "$W" & PIDS+=($!)
PORT[node]=$(free_port); node "$HERE/serve/peer.js" "${PORT[node]}" "$W" & PIDS+=($!)
for s in tovik python3 node; do wait_port "${PORT[$s]}"; done

printf '%-22s %12s %12s %12s   %s\n' "requests/s${KA:+ (keep-alive)}" tovik python3 node "tovik/python3 tovik/node"
for res in hello static/big.bin; do
  n=$N; [ $res = hello ] || n=$(( N / 4 > 0 ? N / 4 : 1 ))
  for c in 1 100; do
    declare -A R=()
    for s in tovik python3 node; do R[$s]=$(rps "http://127.0.0.1:${PORT[$s]}/$res" $c $n); done
    ratio() { awk -v a="${R[tovik]%% *}" -v b="$1" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
    printf '%-22s %12s %12s %12s   %s %s\n' "/$res c=$c" "${R[tovik]}" "${R[python3]}" "${R[node]}" \
      "$(ratio "${R[python3]%% *}")" "$(ratio "${R[node]%% *}")"
  done
done
