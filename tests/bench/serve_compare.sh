#!/usr/bin/env bash
# Side-by-side benchmark of the HTTP server module 服务: requests per second of
# the tovik server program (tests/serve/服务器.tk, access log off) against
# python3's ThreadingHTTPServer and a Go net/http server (tests/bench/serve/
# peer.go, built into a scratch directory; node's http module too when node is
# installed) serving the same two resources, in one run; then the upload of a
# body of 40,000 one-byte chunks against the same body with Content-Length.
# A developer's tool, not a test.
#
#   tests/bench/serve_compare.sh [--tovik PATH] [--requests N] [--keepalive]
#
# Resources: /hello (11-byte dynamic text) and /static/big.bin (1 MiB file).
# Each is fetched with ab at 1, 100 and 1000 concurrent clients; N requests per
# cell (default 2000, at least the concurrency; the 1 MiB file gets N/4).
# --keepalive adds ab -k.  Upload: best of 10 runs of each, in milliseconds.
#
# Needs: ab (package apache2-utils), python3, go (package golang-go, installed
# when missing; the build uses a scratch GOCACHE/GOPATH and downloads nothing).
set -euo pipefail
export LC_ALL=C.UTF-8

HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"  # free_port, wait_port
TOVIK=build/tovik
N=2000
KA=""
usage() { sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-0}"; }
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
if ! command -v go >/dev/null; then
  apt-get install -y -o DPkg::Lock::Timeout=600 golang-go >/dev/null ||
    { echo "serve_compare.sh: could not install golang-go" >&2; exit 2; }
fi
for t in ab python3 go; do
  command -v $t >/dev/null || { echo "serve_compare.sh: $t is not installed" >&2; exit 2; }
done
PY=/usr/bin/python3
[ -x $PY ] || PY=$(command -v python3)
ulimit -n 8192 2>/dev/null || ulimit -n "$(ulimit -Hn)"

W=$(mktemp -d)
PIDS=()
cleanup() { for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$W"; }
trap cleanup EXIT INT TERM
head -c 1048576 /dev/urandom > "$W/big.bin"
TKC_MINIMAL_HTTP=1 "$TOVIK" "$HERE/../serve/服务器.tk" -o "$W/server"
mkdir -p "$W/go"
cp "$HERE/serve/peer.go" "$W/go/"
(cd "$W/go" && GOCACHE="$W/go/cache" GOPATH="$W/go/path" GOFLAGS=-mod=mod GOPROXY=off GOTOOLCHAIN=local \
  GO111MODULE=off go build -o "$W/goserver" peer.go)

rps() {  # url concurrency requests; "-" when ab gives up (python3's server and ab -k, for one)
  local r
  r=$( (timeout 300 ab -q $KA -s 30 -n "$3" -c "$2" "$1" 2>/dev/null || true) |
       awk '/Requests per second/ {print $4} /Failed requests/ {f=$3} END {if (f+0 > 0) print "(" f " failed)"}' | paste -sd' ')
  echo "${r:--}"
}

SERVERS=(tovik python3 go)
command -v node >/dev/null && SERVERS+=(node)
declare -A PORT
PORT[tovik]=$(free_port); "$W/server" "${PORT[tovik]}" "$W" 静默 >/dev/null & PIDS+=($!)
PORT[python3]=$(free_port); $PY "$HERE/serve/peer.py" "${PORT[python3]}" "$W" & PIDS+=($!)
PORT[go]=$(free_port); "$W/goserver" "${PORT[go]}" "$W" & PIDS+=($!)
if [ -n "$(command -v node)" ]; then PORT[node]=$(free_port); node "$HERE/serve/peer.js" "${PORT[node]}" "$W" & PIDS+=($!); fi
for s in "${SERVERS[@]}"; do wait_port "${PORT[$s]}"; done

printf '%-24s' "requests/s${KA:+ (keep-alive)}"
for s in "${SERVERS[@]}"; do printf ' %12s' "$s"; done
printf '   %s\n' "$(for s in "${SERVERS[@]:1}"; do printf 'tovik/%s ' "$s"; done)"
for res in hello static/big.bin; do
  for c in 1 100 1000; do
    n=$N; [ $res = hello ] || n=$(( N / 4 ))
    [ "$n" -ge "$c" ] || n=$c
    declare -A R=()
    for s in "${SERVERS[@]}"; do R[$s]=$(rps "http://127.0.0.1:${PORT[$s]}/$res" $c $n); done
    ratio() { awk -v a="${R[tovik]%% *}" -v b="$1" 'BEGIN { if (b > 0 && a > 0) printf "%.2f", a / b; else print "-" }'; }
    printf '%-24s' "/$res c=$c"
    for s in "${SERVERS[@]}"; do printf ' %12s' "${R[$s]}"; done
    printf '   %s\n' "$(for s in "${SERVERS[@]:1}"; do printf '%s ' "$(ratio "${R[$s]%% *}")"; done)"
  done
done

read -r cl ch ratio < <($PY "$HERE/serve/upload.py" "${PORT[tovik]}" 40000 10)
printf '\nupload of 40,000 bytes to tovik: Content-Length %s ms, 40,000 one-byte chunks %s ms, chunked/Content-Length %s\n' \
  "$cl" "$ch" "$ratio"
