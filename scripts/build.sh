#!/usr/bin/env bash
# The first command: installs what building the compiler needs (only what is
# missing), builds tovik without the tests, then compiles and runs the
# example program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_packages.sh cmake g++ make
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTOVIK_TESTS=OFF >/dev/null
cmake --build build -j"$jobs" --target tovik
build/tovik examples/你好.tk -o build/你好
build/你好
