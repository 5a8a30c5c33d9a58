#!/usr/bin/env bash
# Builds and runs the whole test suite twice, once plain and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs each fuzz target briefly, then checks src/ with clang-tidy.
# Fails on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
jobs=$(nproc)

echo "== layers"
scripts/check_layers.sh

echo "== plain build"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz targets, a few seconds each"
scripts/fuzz.sh 6

echo "== clang-tidy"
mapfile -t sources < <(find src -name '*.cpp' | sort)
run-clang-tidy -quiet -p build -j "$jobs" "${sources[@]}" >build/clang-tidy.log 2>&1 || {
  grep -E 'warning:|error:' build/clang-tidy.log | sort -u | head -50
  echo "clang-tidy found problems (full log: build/clang-tidy.log)"
  exit 1
}
echo "clang-tidy: no findings"
