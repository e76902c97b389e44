#!/usr/bin/env bash
# Side-by-side benchmark: tovik against python3, Lua 5.4, LuaJIT, Go and C (gcc -O2)
# on the eight workloads in workloads/, plus compile time, executable size,
# peak memory, the compile on one thread against many, and a 200,000-line compile on
# eight jobs against one.  A developer's tool, not a test.
#
#   tests/bench/compare.sh [--tovik PATH] [--only NAME[,NAME...]] [--runs N]
#
# NAME is a workload (fib loop strings dict sort mandelbrot json channels) or a
# section (compile size memory single jobs).  Ratios are tovik time / peer time from
# hyperfine medians; a peer that is not installed, or a workload a peer does not
# have, shows "—".
#
# Needs: hyperfine, python3 (also reads hyperfine's JSON).  Peers when present:
# lua5.4, luajit, go (Debian golang-go), gcc.  Peak memory needs GNU time
# (Debian package `time`).
set -euo pipefail
export LC_ALL=C.UTF-8

HERE=$(cd "$(dirname "$0")" && pwd)
D=$HERE/workloads
SELF=compare.sh
RUNS=5
WORKLOADS=(fib loop strings dict sort mandelbrot json channels)
SECTIONS=(compile size memory single jobs)
NAMES=("${WORKLOADS[@]}" "${SECTIONS[@]}")
NEEDS=()
USAGE=2,14
. "$HERE/common.sh"
bench_options "$@"

has() { command -v "$1" >/dev/null; }
GNU_TIME=""
[ -x /usr/bin/time ] && /usr/bin/time -f %M true >/dev/null 2>&1 && GNU_TIME=/usr/bin/time


# Pads to a width counted in characters ("—" is one).
row() {
  rpad "$1" 12; shift
  for c in "$@"; do printf ' '; lpad "$c" 10; done
  printf '\n'
}

ratio() { python3 -c 'import sys; print("%.2f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"; }
secs() { python3 -c 'import sys; v = float(sys.argv[1]); print("%.3f" % v if v < 10 else "%.1f" % v)' "$1"; }

echo "tovik side-by-side benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -m), $(nproc) cores"
echo "tovik: $TOVIK"
echo "median of $RUNS runs ($(hyperfine --version))"
v=()
has python3 && v+=("$(python3 --version 2>&1)")
has lua5.4 && v+=("$(lua5.4 -v 2>&1 | cut -d' ' -f1-2)")
has luajit && v+=("$(luajit -v 2>&1 | cut -d' ' -f1-2)")
has go && v+=("$(go version | cut -d' ' -f3)")
has gcc && v+=("gcc $(gcc -dumpfullversion)")
if [ ${#v[@]} -gt 0 ]; then printf 'peers: %s' "${v[0]}"; printf ', %s' "${v[@]:1}"; echo; fi
echo

# ---- workloads: tovik time / peer time
PEERS=(python3 lua5.4 luajit go C)
# Go builds offline, its caches in the scratch directory
export GOCACHE=$W/gocache GOPATH=$W/gopath GOPROXY=off GOFLAGS= GO111MODULE=off
peer_cmd() {  # peer workload -> command line, empty when the peer has none
  case $1 in
    python3) has python3 && [ -f "$D/$2.py" ] && echo "python3 -I $D/$2.py" ;;
    lua5.4) has lua5.4 && [ -f "$D/$2.lua" ] && echo "lua5.4 $D/$2.lua" ;;
    luajit) has luajit && [ -f "$D/$2.lua" ] && echo "luajit $D/$2.lua" ;;
    go) [ -x "$W/go_$2" ] && echo "$W/go_$2" ;;
    C) [ -x "$W/c_$2" ] && echo "$W/c_$2" ;;
  esac
  return 0
}
ran_workload=0
for w in "${WORKLOADS[@]}"; do selected "$w" && ran_workload=1; done
if [ $ran_workload = 1 ]; then
  table=()
  for w in "${WORKLOADS[@]}"; do
    selected "$w" || continue
    "$TOVIK" "$D/$w.tk" -o "$W/tk_$w" || { echo "compare.sh: tovik failed to compile $w.tk" >&2; exit 1; }
    if has gcc && [ -f "$D/$w.c" ]; then
      gcc -O2 -o "$W/c_$w" "$D/$w.c" || { echo "compare.sh: gcc failed on $w.c" >&2; exit 1; }
    fi
    if has go && [ -f "$D/$w.go" ]; then
      go build -o "$W/go_$w" "$D/$w.go" || { echo "compare.sh: go failed on $w.go" >&2; exit 1; }
    fi
    cmds=("$W/tk_$w")
    for p in "${PEERS[@]}"; do
      c=$(peer_cmd "$p" "$w")
      [ -n "$c" ] && cmds+=("$c")
    done
    # every version must print exactly what tovik prints
    note "[$w] checking outputs"
    want=$("$W/tk_$w") || { echo "compare.sh: $w: tovik program failed" >&2; exit 1; }
    for c in "${cmds[@]:1}"; do
      # shellcheck disable=SC2086
      got=$($c) || { echo "compare.sh: $w: '$c' failed" >&2; exit 1; }
      if [ "$got" != "$want" ]; then
        echo "compare.sh: $w: outputs differ, nothing timed" >&2
        echo "  tovik: $want" >&2
        echo "  $c: $got" >&2
        exit 1
      fi
    done
    note "[$w] timing ${#cmds[@]} versions"
    medians 0 "${cmds[@]}" >"$W/m"; mapfile -t m <"$W/m"
    line=("$w" "$(secs "${m[0]}")")
    k=1
    for p in "${PEERS[@]}"; do
      if [ -n "$(peer_cmd "$p" "$w")" ]; then line+=("$(ratio "${m[0]}" "${m[$k]}")"); k=$((k + 1))
      else line+=("—"); fi
    done
    table+=("$(row "${line[@]}")")
  done
  echo "run time: tovik median and ratio tovik / peer (below 1 = tovik faster)"
  row workload "tovik s" "${PEERS[@]}"
  printf '%s\n' "${table[@]}"
  echo
fi

# ---- generated programs: line for line the same functions in tovik and C
gen_programs() {  # functions tovik-file c-file; each function is 10 lines in both
  python3 "$HERE/gen_programs.py" "$@"
}
printf '打印("你好")\n' >"$W/hello.tk"
printf '#include <stdio.h>\nint main(void) { puts("你好"); return 0; }\n' >"$W/hello.c"

if selected compile; then
  note "[compile] timing"
  gen_programs 200 "$W/g2k.tk" "$W/g2k.c"
  echo "compile time: tovik vs gcc -O0 (generated programs: $(wc -l <"$W/g2k.tk") lines of tovik, $(wc -l <"$W/g2k.c") of C)"
  row program "tovik s" "gcc s" "ratio"
  for p in hello g2k; do
    if has gcc; then
      medians 1 "$TOVIK $W/$p.tk -o $W/$p.tko" "gcc -O0 $W/$p.c -o $W/$p.co" >"$W/m"; mapfile -t m <"$W/m"
      row "$p" "$(secs "${m[0]}")" "$(secs "${m[1]}")" "$(ratio "${m[0]}" "${m[1]}")"
    else
      medians 1 "$TOVIK $W/$p.tk -o $W/$p.tko" >"$W/m"; mapfile -t m <"$W/m"
      row "$p" "$(secs "${m[0]}")" "—" "—"
    fi
  done
  echo
fi

if selected size; then
  echo "hello-world executable size (bytes)"
  for t in x86_64-linux-gnu aarch64-linux-gnu x86_64-windows-gnu; do
    out=$W/hello_$t
    [ "$t" = x86_64-windows-gnu ] && out=$out.exe
    if "$TOVIK" "$W/hello.tk" --target "$t" -o "$out" >/dev/null 2>&1; then
      printf '%-20s %10s\n' "$t" "$(stat -c %s "$out")"
    else
      printf '%-20s %10s\n' "$t" "—"
    fi
  done
  echo
fi

if selected memory; then
  echo "peak memory (max RSS, KB)"
  row workload tovik python3 ratio
  for w in dict strings; do
    if [ -z "$GNU_TIME" ]; then row "$w" "—" "—" "—"; continue; fi
    note "[memory] $w"
    "$TOVIK" "$D/$w.tk" -o "$W/mem_$w"
    a=$("$GNU_TIME" -f %M "$W/mem_$w" 2>&1 >/dev/null | tail -1)
    if has python3; then
      b=$("$GNU_TIME" -f %M python3 -I "$D/$w.py" 2>&1 >/dev/null | tail -1)
      row "$w" "$a" "$b" "$(ratio "$a" "$b")"
    else
      row "$w" "$a" "—" "—"
    fi
  done
  [ -z "$GNU_TIME" ] && echo "(GNU time not found: install the Debian package 'time')"
  echo
fi

if selected single; then
  note "[single] timing"
  gen_programs 2000 "$W/g20k.tk" "$W/g20k.c"
  cmds=("env TKC_PAR_SERIAL=1 $TOVIK $W/g20k.tk -o $W/g20k_1" "$TOVIK $W/g20k.tk -o $W/g20k_n")
  has gcc && cmds+=("gcc -O0 $W/g20k.c -o $W/g20k_c")
  medians 1 "${cmds[@]}" >"$W/m"; mapfile -t m <"$W/m"
  cmp -s "$W/g20k_1" "$W/g20k_n" || { echo "compare.sh: the one-thread and default compiles differ" >&2; exit 1; }
  gcc_s="—"
  has gcc && gcc_s=$(secs "${m[2]}")
  echo "compile time of a generated $(wc -l <"$W/g20k.tk")-line program"
  row "" "one s" "many s" "one/many" "gcc -O0 s"
  row "20k" "$(secs "${m[0]}")" "$(secs "${m[1]}")" "$(ratio "${m[0]}" "${m[1]}")" "$gcc_s"
  echo "(one: TKC_PAR_SERIAL=1, the compiler on one thread; many: unset, the default job count)"
fi

if selected jobs; then
  note "[jobs] timing"
  gen_programs 20000 "$W/g200k.tk"
  medians 1 "env TKC_COMPILE_JOBS=1 TKC_CACHE_DIR=0 $TOVIK $W/g200k.tk -o $W/g200k_1" \
    "env TKC_COMPILE_JOBS=8 TKC_CACHE_DIR=0 $TOVIK $W/g200k.tk -o $W/g200k_8" \
    "env TKC_PAR_GEN=0 TKC_COMPILE_JOBS=8 TKC_CACHE_DIR=0 $TOVIK $W/g200k.tk -o $W/g200k_s" >"$W/m"; mapfile -t m <"$W/m"
  cmp -s "$W/g200k_1" "$W/g200k_8" || { echo "compare.sh: the 1-job and 8-job compiles differ" >&2; exit 1; }
  echo "compile time of a generated $(wc -l <"$W/g200k.tk")-line program (TKC_COMPILE_JOBS, parse cache off)"
  row "" "1 job s" "8 jobs s" "1/8" "serial s" "serial/8"
  row "200k" "$(secs "${m[0]}")" "$(secs "${m[1]}")" "$(ratio "${m[0]}" "${m[1]}")" "$(secs "${m[2]}")" "$(ratio "${m[2]}" "${m[1]}")"
  echo "(serial: TKC_PAR_GEN=0, functions generated one after another, as programs below 256 functions and statements are)"
fi
