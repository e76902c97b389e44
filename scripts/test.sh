#!/usr/bin/env bash
# Installs what the tests need (only what is missing), builds tovik and runs
# every test: unit tests and the program corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian packages the build and the tests use.
packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev python3 binutils wine64 python3-pefile binutils-aarch64-linux-gnu qemu-user-static nodejs chromium gdb python3-pyelftools gcc-aarch64-linux-gnu libc6-dev-arm64-cross tzdata gettext zip unzip python3-yaml python3-msgpack python3-cbor2 dnsmasq-base openssl curl redis-server mosquitto mosquitto-clients python3-websockets python3-aiosmtpd apache2-utils gcc mingw-w64)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq </dev/null
  $sudo apt-get install -y -qq "${missing[@]}" </dev/null
fi

jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
cd build
ctest --output-on-failure -j"$jobs" </dev/null
