#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. With CI set, also runs the tests in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, so that memory faults fail the run.
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)

bash scripts/build.sh build
(cd build && ctest --output-on-failure --parallel "$jobs" --timeout 600)

if [ -n "${CI:-}" ]; then
  bash scripts/build.sh build-asan -DRAVELHORN_SANITIZE=ON -DRAVELHORN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd build-asan && ctest --output-on-failure --parallel "$jobs" --timeout 900)
fi
