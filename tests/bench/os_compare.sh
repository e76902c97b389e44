#!/usr/bin/env bash
# Side-by-side benchmark of the operating-system layer: tovik against python3
# doing the same in one run, and against cat and cp for the file throughput.
# A developer's tool, not a test.
#
#   tests/bench/os_compare.sh [--tovik PATH] [--only NAME[,NAME...]] [--runs N]
#
# NAME is one of: read (文件.读文件 of a 100 MB file; also cat), copy
# (文件.复制文件 of it to a new file; also cp), list (文件.列目录 of a directory
# of 10,000 entries), spawn (`true` run 1,000 times with 执行捕获, output
# captured; python3 uses subprocess.run).  Ratios are tovik time / peer time
# from hyperfine medians.
#
# Needs: hyperfine, python3 (also reads hyperfine's JSON), cat and cp.
set -euo pipefail
export LC_ALL=C.UTF-8

HERE=$(cd "$(dirname "$0")" && pwd)
D=$HERE/os
SELF=os_compare.sh
RUNS=5
TASKS=(read copy list spawn)
NAMES=("${TASKS[@]}")
NEEDS=()
USAGE=2,14
. "$HERE/common.sh"
bench_options "$@"
# The interpreter itself, not a wrapper such as a pyenv shim, whose start-up
# would be timed with it.
PY=$(python3 -c 'import sys; print(sys.executable)')

# The scratch directory holds the 100 MB file and its copies: put it on a disk
# file system (TMPDIR) rather than a small tmpfs if need be.
row() {
  rpad "$1" 12; shift
  for c in "$@"; do printf ' '; lpad "$c" 11; done
  printf '\n'
}
ratio() { python3 -c 'import sys; print("%.2f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"; }
secs() { python3 -c 'import sys; print("%.4f" % float(sys.argv[1]))' "$1"; }

echo "tovik OS-layer benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -m), $(nproc) cores"
echo "tovik: $TOVIK"
echo "median of $RUNS runs ($(hyperfine --version)), peers: $PY ($("$PY" --version 2>&1)), $(cat --version | head -1)"
echo

# The inputs: 100 MB of ASCII lines (so the character count is the byte
# count) and a directory of 10,000 empty files.
BIG=$W/big.txt
if selected read || selected copy; then
  note "[setup] 100 MB file"
  python3 - "$BIG" <<'PY'
import sys
line = b"".join(bytes([48 + (i * 7 + j) % 75 for j in range(99)]) + b"\n" for i in range(100))
with open(sys.argv[1], "wb") as f:
    for _ in range(10000):
        f.write(line)
PY
fi
if selected list; then
  note "[setup] directory of 10,000 entries"
  python3 - "$W/dir" <<'PY'
import os, sys
os.mkdir(sys.argv[1])
for i in range(10000):
    open(os.path.join(sys.argv[1], "条目_%05d" % i), "w").close()
PY
fi

# task -> arguments of the programs
args_of() {
  case $1 in
    read) echo "$BIG" ;;
    copy) echo "$BIG $W/copy.out" ;;
    list) echo "$W/dir" ;;
    spawn) echo "" ;;
  esac
}
tool_of() {
  case $1 in
    read) echo "cat $BIG" ;;
    copy) echo "cp $BIG $W/copy.cp" ;;
  esac
  return 0
}
label_of() {
  case $1 in
    read) echo "read 100 MB" ;;
    copy) echo "copy 100 MB" ;;
    list) echo "list 10,000" ;;
    spawn) echo "spawn 1,000" ;;
  esac
}

table=()
for t in "${TASKS[@]}"; do
  selected "$t" || continue
  "$TOVIK" "$D/$t.tk" -o "$W/tk_$t" || { echo "os_compare.sh: tovik failed to compile $t.tk" >&2; exit 1; }
  a=$(args_of "$t")
  # shellcheck disable=SC2086
  want=$("$W/tk_$t" $a) || { echo "os_compare.sh: $t: tovik program failed" >&2; exit 1; }
  # shellcheck disable=SC2086
  got=$("$PY" -I "$D/$t.py" $a) || { echo "os_compare.sh: $t: python3 program failed" >&2; exit 1; }
  if [ "$got" != "$want" ]; then
    echo "os_compare.sh: $t: outputs differ (tovik $want, python3 $got), nothing timed" >&2
    exit 1
  fi
  cmds=("$W/tk_$t $a" "$PY -I $D/$t.py $a")
  tool=$(tool_of "$t")
  [ -n "$tool" ] && cmds+=("$tool")
  note "[$t] timing ${#cmds[@]} versions"
  medians 1 "${cmds[@]}" >"$W/m"; mapfile -t m <"$W/m"
  line=("$(label_of "$t")" "$(secs "${m[0]}")" "$(secs "${m[1]}")" "$(ratio "${m[0]}" "${m[1]}")")
  if [ -n "$tool" ]; then line+=("$(secs "${m[2]}")" "$(ratio "${m[0]}" "${m[2]}")")
  else line+=("—" "—"); fi
  table+=("$(row "${line[@]}")")
done
echo "run time: medians in seconds and ratio tovik / peer (below 1 = tovik faster); tool = cat (read), cp (copy)"
row task "tovik s" "python3 s" "tk/py" "tool s" "tk/tool"
printf '%s\n' "${table[@]}"
