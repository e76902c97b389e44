#!/usr/bin/env bash
# Shared-library call benchmark: a C loop calling 相加 of the example library
# (tovik-arith.so, export tk_add) 10^7 times, side by side with the same loop
# calling a C function of another .so compiled by gcc -O2.  Prints calls per
# second of both and the ratio of the per-call cost.  A developer's tool, not
# a test.
#
#   tests/bench/shared_compare.sh [--tovik PATH] [--calls N]
#
# Needs: gcc.
set -euo pipefail
export LC_ALL=C.UTF-8

TOVIK=build/tovik
CALLS=10000000
while [ $# -gt 0 ]; do
  case $1 in
    --tovik) TOVIK=${2:?--tovik needs a path}; shift 2 ;;
    --calls) CALLS=${2:?--calls needs a number}; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "shared_compare.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$TOVIK" ] || { echo "shared_compare.sh: no tovik at $TOVIK" >&2; exit 2; }
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

"$TOVIK" --共享库 "$ROOT/examples/共享库/算术.tk" -o "$W/tovik-arith.so"
cat >"$W/peer.c" <<'C'
#include <stdint.h>
int64_t tk_add(int64_t a, int64_t b) { return a + b; }
C
gcc -O2 -shared -fPIC -o "$W/peer.so" "$W/peer.c"
cat >"$W/loop.c" <<'C'
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
int main(int argc, char** argv) {
  long n = atol(argv[2]);
  void* h = dlopen(argv[1], RTLD_NOW);
  if (!h) { fprintf(stderr, "%s\n", dlerror()); return 1; }
  int64_t (*add)(int64_t, int64_t) = (int64_t(*)(int64_t, int64_t))dlsym(h, "tk_add");
  add(1, 2); /* the library initialises itself on its first call */
  struct timespec a, b;
  clock_gettime(CLOCK_MONOTONIC, &a);
  int64_t s = 0;
  for (long i = 0; i < n; ++i) s = add(s, 1);
  clock_gettime(CLOCK_MONOTONIC, &b);
  double t = (double)(b.tv_sec - a.tv_sec) + (double)(b.tv_nsec - a.tv_nsec) / 1e9;
  if (s != n) { fprintf(stderr, "wrong sum %lld\n", (long long)s); return 1; }
  printf("%.6f\n", t);
  return 0;
}
C
gcc -O2 -o "$W/loop" "$W/loop.c" -ldl
T1=$("$W/loop" "$W/tovik-arith.so" "$CALLS")
T2=$("$W/loop" "$W/peer.so" "$CALLS")
python3 - "$CALLS" "$T1" "$T2" <<'PY'
import sys
n, t1, t2 = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
print("%-26s %14s %12s" % ("callee", "calls/s", "ns/call"))
print("%-26s %14.0f %12.1f" % ("tovik-arith.so tk_add", n / t1, t1 / n * 1e9))
print("%-26s %14.0f %12.1f" % ("gcc -O2 .so tk_add", n / t2, t2 / n * 1e9))
print("call overhead ratio (tovik / gcc): %.1f" % (t1 / t2))
PY
