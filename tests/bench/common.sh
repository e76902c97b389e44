# Shared by the side-by-side benchmark scripts: the options, the choice of
# names, the scratch directory, table cells, hyperfine medians and the
# local port of a peer.  The
# script that sources it sets SELF (its file name), NAMES (the names --only
# accepts), RUNS (the default run count) and USAGE (the sed range of its
# usage comment), then calls bench_options "$@".

bench_usage() { sed -n "${USAGE}p" "$0" | sed 's/^# \{0,1\}//'; exit "${1:-0}"; }

bench_options() {
  TOVIK=build/tovik
  ONLY=""
  while [ $# -gt 0 ]; do
    case $1 in
      --tovik) TOVIK=${2:?--tovik needs a path}; shift 2 ;;
      --only) ONLY=${2:?--only needs names}; shift 2 ;;
      --runs) RUNS=${2:?--runs needs a number}; shift 2 ;;
      -h|--help) bench_usage 0 ;;
      *) echo "$SELF: unknown option $1" >&2; bench_usage 2 >&2 ;;
    esac
  done
  [[ $RUNS =~ ^[1-9][0-9]*$ ]] || { echo "$SELF: --runs needs a positive number" >&2; exit 2; }
  [ -x "$TOVIK" ] || { echo "$SELF: no tovik at $TOVIK (build it or give --tovik)" >&2; exit 2; }
  TOVIK=$(realpath "$TOVIK")
  local c
  for c in hyperfine python3 "${NEEDS[@]}"; do
    command -v "$c" >/dev/null || { echo "$SELF: $c is not installed" >&2; exit 2; }
  done
  if [ -n "$ONLY" ]; then
    local x names
    IFS=, read -ra names <<<"$ONLY"
    for x in "${names[@]}"; do
      case " ${NAMES[*]} " in
        *" $x "*) ;;
        *) echo "$SELF: unknown name '$x' (one of: ${NAMES[*]})" >&2; exit 2 ;;
      esac
    done
  fi
  W=$(mktemp -d)
  trap 'rm -rf "$W"' EXIT
}

selected() {
  [ -z "$ONLY" ] && return 0
  local n x
  IFS=, read -ra n <<<"$ONLY"
  for x in "${n[@]}"; do [ "$x" = "$1" ] && return 0; done
  return 1
}

# A port on 127.0.0.1 that is free now; waiting until something listens on it.
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() {  # port [what]
  for _ in $(seq 100); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1',$1),0.2)" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "$(basename "$0"): ${2:-server} on port $1 did not start" >&2; exit 1
}
note() { printf '%s\n' "$*" >&2; }
rpad() { local s=$1; printf '%s%*s' "$s" $(($2 - ${#s})) ''; }
lpad() { local s=$1; printf '%*s%s' $(($2 - ${#s})) '' "$s"; }

# hyperfine medians (seconds) of the given commands after WARM warm-up runs,
# one a line, in order.
medians() {
  local warm=$1; shift
  hyperfine -N --style none --warmup "$warm" --runs "$RUNS" --export-json "$W/h.json" "$@" \
    >/dev/null 2>"$W/h.err" || { cat "$W/h.err" >&2; return 1; }
  python3 -c 'import json,sys
for r in json.load(open(sys.argv[1]))["results"]: print("%.6f" % r["median"])' "$W/h.json"
}
