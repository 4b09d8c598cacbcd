#!/usr/bin/env bash
# Builds the editor and runs every test: once in a plain Release build (the
# build type a packager uses, and the editor's own), once with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, which also builds
# and runs the fuzz targets).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

. tools/jobs.sh
# Sanitizers read these at start-up, before any test code runs.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
gen=()
if command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi

# Warnings are errors here (only here: a plain build keeps working with a
# newer compiler).
cmake -S . -B build/release "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DTL2_WERROR=ON
cmake --build build/release -j "$jobs"
# Every program the tests start was built just now: one that is missing
# fails the tests that need it, where a partial build skips them.
export TL2_TEST_PROGRAMS_BUILT=1
ctest --test-dir build/release --output-on-failure --timeout 300 -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build/asan "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DTL2_SANITIZE=ON -DTL2_BUILD_FUZZ=ON -DTL2_BUILD_BENCH=OFF -DTL2_WERROR=ON
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure --timeout 300 -j "$jobs"
