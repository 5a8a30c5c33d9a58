#!/usr/bin/env bash
# Checks the layers and the formatting, builds and runs the whole test suite twice, once plain and
# once under AddressSanitizer and UndefinedBehaviorSanitizer, runs each fuzz target briefly (the
# text format's a minute), then checks src/ with clang-tidy, then builds what a user may choose
# (a g++ Release and a clang Release without the tests, the demonstration's build). Its own
# builds make warnings errors.
# Fails on any failure.
# The whole body is one block, read before it runs: a test that moves the offset of a file
# descriptor it inherited must not make bash skip lines of this script.
{
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
jobs=$(nproc)

echo "== layers"
scripts/check_layers.sh

echo "== format"
# Every C++ file as .clang-format has it; a table kept by hand says so with clang-format off.
{ git ls-files -z '*.cpp' '*.h' 2>/dev/null ||
  find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0; } |
  xargs -0 clang-format --dry-run --Werror

echo "== plain build"
scripts/build.sh build -DQV_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== test names"
# Every ctest name is readable and the same on every build: no parameter dumps, no numbers alone.
if ctest --test-dir build -N | grep -E 'GetParam|object <|/[0-9]+$'; then
  echo "test names above carry parameter values or bare numbers"
  exit 1
fi

echo "== sanitizer build"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BENCHMARKS=OFF \
  -DQV_WERROR=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz targets, a few seconds each, the text format a minute"
# The text format's target reaches every field with arbitrary area contents, where each other
# target feeds one kind of input: it is given the longest run.
others=()
for source in fuzz/targets/*.cpp; do
  name=$(basename "$source" .cpp)
  [[ $name == config_text ]] || others+=("$name")
done
scripts/fuzz.sh 6 "${others[@]}"
scripts/fuzz.sh 60 config_text

echo "== clang-tidy"
mapfile -t sources < <(find src -name '*.cpp' | sort)
run-clang-tidy -quiet -p build -j "$jobs" "${sources[@]}" >build/clang-tidy.log 2>&1 || {
  grep -E 'warning:|error:' build/clang-tidy.log | sort -u | head -50
  echo "clang-tidy found problems (full log: build/clang-tidy.log)"
  exit 1
}
echo "clang-tidy: no findings"

echo "== builds a user may choose"
# A user's build: g++, Release, no tests, the project's warnings not made errors; it should
# still print none (the optimiser's own warnings show only at -O3).
mkdir -p build-release
scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_WERROR=OFF \
  2>&1 | tee build-release/build-output.log
if grep -q 'warning:' build-release/build-output.log; then
  echo "the Release build prints warnings"
  exit 1
fi
# clang, Release, no tests, every warning an error.
CXX=clang++ scripts/build.sh build-clang -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_WERROR=ON
for binary in qvconfig make_demo_exe qv_benchmarks; do
  [[ -x build-release/$binary && -x build-clang/$binary ]] || { echo "no $binary built"; exit 1; }
done
# Without the tests nothing may need GoogleTest, even where its headers are installed.
if ninja -C build-release -t deps | grep -q 'gtest/'; then
  echo "a build without the tests reads GoogleTest's headers:"
  ninja -C build-release -t deps | grep -B1000 'gtest/' | grep -E '^[^ ].*: #deps' | tail -3
  exit 1
fi
# The demonstration builds the program and the generator only.
rm -rf build-demo
QV_BUILD_DIR=build-demo scripts/demo.sh --version >/dev/null
if [[ -e build-demo/qv_benchmarks ]] || compgen -G 'build-demo/tests/*_tests' >/dev/null; then
  echo "scripts/demo.sh built more than the demonstration needs"
  exit 1
fi
if [[ ! -s build-demo/qvconfig.1 || ! -s build-demo/qvconfig.1.gz ]]; then
  echo "scripts/demo.sh built no manual page, which man -l and cmake --install need"
  exit 1
fi
echo "user builds: fine"
exit 0
}
