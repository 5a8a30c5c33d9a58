#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a while on its corpus
# (build-fuzz/corpus/NAME, kept between runs) and the seeds the demonstration generator makes:
#   scripts/fuzz.sh [SECONDS_PER_TARGET [TARGET...]]
# Extra libFuzzer options go in FUZZ_OPTIONS, e.g. FUZZ_OPTIONS="-fork=4" for a long run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-6}
shift || true
if ! command -v clang++ >/dev/null; then
  echo "fuzz: SKIPPED, clang++ is not installed (scripts/setup-debian.sh installs it)"
  exit 0
fi
CXX=clang++ scripts/build.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON -DQV_TESTS=OFF \
  -DQV_BENCHMARKS=OFF -DQV_WERROR=ON
# Made afresh under the same names each time, so a long run reading them keeps finding them.
build-fuzz/fuzz/fuzz_seeds build-fuzz/seeds

targets=("$@")
if ((${#targets[@]} == 0)); then
  for binary in build-fuzz/fuzz/fuzz_*; do
    name=${binary##*/fuzz_}
    [[ $name == seeds || ! -x $binary ]] || targets+=("$name")
  done
fi
for name in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$name" build-fuzz/findings
  log=build-fuzz/fuzz-$name.log
  limits=$(cat "fuzz/targets/$name.options" 2>/dev/null || true)
  # shellcheck disable=SC2086
  if ! "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix=build-fuzz/findings/ $limits ${FUZZ_OPTIONS:-} \
      "build-fuzz/corpus/$name" "build-fuzz/seeds/$name" >"$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz_$name: FAILED (log: $log, input in build-fuzz/findings/)"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1)
  echo "fuzz_$name: ${runs:-?} executions, ${cov:-cov: ?}, no findings"
done
