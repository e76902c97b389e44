#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet
# (apt-get, through sudo when not root); does nothing when all are present.
set -euo pipefail
missing=()
for p in "$@"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  # Neither root nor allowed to run apt-get through sudo: say so once, instead
  # of retrying.  Asks for what installing needs, not for sudo -v, which a rule
  # that lets apt-get run without a password may still refuse; at a terminal
  # sudo may ask for the password once.
  ask=(-n)
  [ -t 0 ] && ask=()
  if ! command -v sudo >/dev/null 2>&1 || ! sudo "${ask[@]}" apt-get --version >/dev/null 2>&1; then
    echo "missing packages: ${missing[*]}; installing them needs root or sudo" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another process may hold the package locks for a while: wait for them.
lock=(-o DPkg::Lock::Timeout=900)
for try in 1 2 3 4 5 6; do
  "${sudo[@]}" apt-get "${lock[@]}" update -qq </dev/null && break
  [ "$try" -eq 6 ] && exit 1
  sleep 30
done
"${sudo[@]}" apt-get "${lock[@]}" install -y -qq "${missing[@]}" </dev/null
