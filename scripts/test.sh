#!/usr/bin/env bash
# Installs what the tests need (only what is missing), builds tovik and runs
# every test: unit tests and the program corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian packages the build and the tests use.
packages=(cmake strace g++ make libgtest-dev libgmock-dev libbenchmark-dev python3 binutils wine64 python3-pefile binutils-aarch64-linux-gnu qemu-user-static nodejs chromium gdb python3-pyelftools tzdata gettext zip unzip python3-yaml python3-msgpack python3-cbor2 python3-tomli-w dnsmasq-base openssl curl redis-server mosquitto mosquitto-clients python3-websockets python3-aiosmtpd python3-cryptography apache2-utils gcc mingw-w64 g++-mingw-w64-x86-64-posix g++-aarch64-linux-gnu gcc-aarch64-linux-gnu libc6-dev-arm64-cross)
scripts/install_packages.sh "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTOVIK_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
# The compiler cross-built for a Windows host (mingw-w64) and an AArch64 Linux
# host, the compiler alone; tests/hosts/ compare what they write with build/.
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DTOVIK_TESTS=OFF >/dev/null
cmake --build build-win -j"$jobs" --target tovik
cmake -S . -B build-a64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release -DTOVIK_TESTS=OFF >/dev/null
cmake --build build-a64 -j"$jobs" --target tovik
scripts/asan_hello.sh "$jobs"
cd build
# Debian's wine64 loader has no preloader and sits at a fixed address: with a
# randomized layout, about one start in 3,000 finds the address of wine's
# shared user data taken and ends at once with exit code 1 and, under
# WINEDEBUG=-all, no word.  The suite starts wine thousands of times, so it
# runs without address randomization where the kernel allows that.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  norandom=(setarch "$(uname -m)" -R)
fi
"${norandom[@]}" ctest --output-on-failure -j"$jobs" </dev/null
