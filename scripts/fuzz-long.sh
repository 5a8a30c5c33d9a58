#!/usr/bin/env bash
# A long run of one fuzz target, until it has made a number of executions, on its corpus in
# build-fuzz/corpus/NAME (run scripts/fuzz.sh first: it builds the targets and the seeds):
#   scripts/fuzz-long.sh NAME [JOBS [EXECUTIONS]]
# JOBS above 1 runs that many processes (libFuzzer's -fork). The log is build-fuzz/long-NAME.log;
# a finding stops the run and lands in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1
jobs=${2:-1}
total=${3:-10000000}
mkdir -p build-fuzz/long "build-fuzz/corpus/$name" build-fuzz/findings
# A copy, so that a rebuild during the run does not change the binary under it.
binary=build-fuzz/long/fuzz_$name
rm -f "$binary"
cp "build-fuzz/fuzz/fuzz_$name" "$binary"
log=build-fuzz/long-$name.log
limits=$(cat "fuzz/targets/$name.options" 2>/dev/null || true)
common=(-print_final_stats=1 -artifact_prefix=build-fuzz/findings/)
# shellcheck disable=SC2086
if ((jobs == 1)); then
  "$binary" -runs="$total" "${common[@]}" $limits "build-fuzz/corpus/$name" \
    "build-fuzz/seeds/$name" >"$log" 2>&1
else
  "$binary" -fork="$jobs" "${common[@]}" $limits "build-fuzz/corpus/$name" \
    "build-fuzz/seeds/$name" >"$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    sleep 15
    done_runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
    if ((${done_runs:-0} >= total)); then
      kill -INT "$pid"
      wait "$pid" || true
      break
    fi
  done
fi
grep -E '^#[0-9]+' "$log" | tail -1
