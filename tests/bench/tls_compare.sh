#!/usr/bin/env bash
# Side-by-side benchmark of the built-in TLS client against curl, both fetching
# from one local openssl s_server (TLS 1.3, a throw-away CA): a full HTTPS GET
# of 1 KB (a new connection and handshake each time) and a bulk download of
# 100 MB.  A developer's tool, not a test.
#
#   tests/bench/tls_compare.sh [--tovik PATH] [--only NAME[,NAME...]] [--runs N]
#
# NAME is get, bulk or crypto.  Ratios are tovik time / curl time from hyperfine
# medians; the GET row times 50 requests in one process for each side.  The
# bulk size is 100 MB, or BULK_MB megabytes when that is set.  The crypto
# row compares RSA-2048 and ECDSA P-256 verifications and X25519 per second
# with `openssl speed` (tovik: tls/ops.tk on the TLS module's public functions).
#
# Needs: hyperfine, python3, openssl, curl.
set -euo pipefail
export LC_ALL=C.UTF-8

HERE=$(cd "$(dirname "$0")" && pwd)
SELF=tls_compare.sh
RUNS=5
NAMES=(get bulk crypto)
NEEDS=(openssl curl)
USAGE=2,12
. "$HERE/common.sh"
bench_options "$@"

note "[setup] certificates, the 1 KB and bulk files, s_server"
(
  cd "$W"
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout ca.key -out ca.pem \
    -days 2 -subj "/CN=bench CA" 2>/dev/null
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout srv.key -out srv.csr \
    -subj /CN=127.0.0.1 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1\n' >ext
  openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out srv.pem -days 2 \
    -extfile ext 2>/dev/null
  head -c 1024 /dev/urandom >1k.bin
  head -c $((${BULK_MB:-100} * 1048576)) /dev/zero >bulk.bin
)
PORT=$(free_port)
(cd "$W" && exec openssl s_server -accept "127.0.0.1:$PORT" -cert srv.pem -key srv.key -WWW -quiet) \
  >/dev/null 2>&1 &
SRV=$!
trap 'kill $SRV 2>/dev/null; rm -rf "$W"' EXIT
wait_port "$PORT" "openssl s_server"
"$TOVIK" "$HERE/tls/get.tk" -o "$W/get" >/dev/null
export TOVIK_CA_FILE="$W/ca.pem"
# curl fetching the same URL N times in one process (connection reuse off)
curl_n() {
  local n=$1 file=$2 i args=()
  for i in $(seq "$n"); do args+=(--next -s --cacert "$W/ca.pem" -H "Connection: close" -o /dev/null "https://127.0.0.1:$PORT/$file"); done
  printf '%s ' curl "${args[@]:1}"
}

echo "run time: medians in seconds and ratio tovik / curl (below 1 = tovik faster)"
printf '%-14s %10s %10s %8s\n' task "tovik s" "curl s" ratio
if selected get; then
  mapfile -t m < <(medians 1 "$W/get $PORT 1k.bin 50" "$(curl_n 50 1k.bin)")
  printf '%-14s %10.3f %10.3f %8.2f\n' "GET 1 KB ×50" "${m[0]}" "${m[1]}" "$(python3 -c "print(${m[0]}/${m[1]})")"
fi
if selected bulk; then
  mapfile -t m < <(medians 0 "$W/get $PORT bulk.bin 1" "$(curl_n 1 bulk.bin)")
  printf '%-14s %10.3f %10.3f %8.2f\n' "${BULK_MB:-100} MB" "${m[0]}" "${m[1]}" "$(python3 -c "print(${m[0]}/${m[1]})")"
fi
if selected crypto; then
  "$TOVIK" "$HERE/tls/ops.tk" -o "$W/ops" >/dev/null
  "$W/ops" "$HERE/../programs/TLS公钥/库/证书" 30 >"$W/ops.out"
  openssl speed -seconds 1 rsa2048 ecdsap256 ecdhx25519 2>/dev/null >"$W/speed.out"
  echo
  echo "operations per second: tovik, openssl speed, ratio openssl / tovik"
  python3 - "$W/ops.out" "$W/speed.out" <<'PY'
import re, sys
t = dict(l.split() for l in open(sys.argv[1]) if l.strip())
s = open(sys.argv[2]).read()
o = {"rsa2048": float(re.search(r"^rsa 2048 bits .* ([0-9.]+)$", s, re.M).group(1)),
     "ecdsap256": float(re.search(r"256 bits ecdsa \(nistp256\).* ([0-9.]+)$", s, re.M).group(1)),
     "x25519": float(re.search(r"253 bits ecdh \(X25519\).* ([0-9.]+)$", s, re.M).group(1))}
for k, label in (("rsa2048", "RSA-2048 verify"), ("ecdsap256", "ECDSA P-256 verify"), ("x25519", "X25519")):
    print("%-20s %8s %10.0f %8.0f" % (label, t[k], o[k], o[k] / float(t[k])))
PY
fi
