#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh [build-dir] [extra cmake options...]
set -eu
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
jobs=$(nproc 2>/dev/null || echo 4)
# Clang: GCC 12 miscompiles temporaries that live across a coroutine's suspension (the timed sequences
# rely on them). A build tree keeps the compiler it was configured with.
export CC=${CC:-clang}
export CXX=${CXX:-clang++}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" --parallel "$jobs"
