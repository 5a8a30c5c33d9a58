#!/usr/bin/env bash
# bench/dump_vs_cat.sh [BUILD_DIR]: one `qvconfig --dump` of 1000 executables of 64 KiB, and one
# `qvconfig --dump=json` of them, side by side in one hyperfine run with one `cat` of the same
# files, all three writing to OUTPUT (null, /dev/null; or pipe, a pipe hyperfine reads).
# ROUNDS rounds (5) of one hyperfine run each, RUNS runs (10) of every command a round; COUNT
# files (1000). Prints each dump beside cat and their ratios (bench/side_by_side.py), then the
# largest resident size of a text dump of COUNT files and of four times as many.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
count=${COUNT:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir files
"$build/make_demo_exe" --size 65536 files/F00001.EXE
for i in $(seq 2 $((count * 4))); do cp files/F00001.EXE "files/$(printf 'F%05d.EXE' "$i")"; done

cd files
names=$(printf 'F%05d.EXE ' $(seq 1 "$count"))
# Every file is dumped whole, under its own heading.
[[ $("$build/qvconfig" --dump $names | grep -c '^==> ') == "$count" ]]
[[ $("$build/qvconfig" --dump=json $names | wc -l) == "$count" ]]
for round in $(seq "${ROUNDS:-5}"); do
  hyperfine --warmup 2 --runs "${RUNS:-10}" -N --output="${OUTPUT:-null}" \
    --export-json "../round$round.json" \
    -n dump "$build/qvconfig --dump $names" \
    -n json "$build/qvconfig --dump=json $names" \
    -n cat "cat $names" >/dev/null 2>&1
done
echo "$count files of 64 KiB, output to ${OUTPUT:-null}:"
python3 "$bench/side_by_side.py" dump cat ../round*.json
python3 "$bench/side_by_side.py" json cat ../round*.json | grep -v '^cat:'
# What a dump holds does not grow with the number of files it dumps.
for n in "$count" $((count * 4)); do
  /usr/bin/time -f "largest resident size of a dump of $n files: %M KiB" \
    "$build/qvconfig" --dump $(printf 'F%05d.EXE ' $(seq 1 "$n")) >/dev/null
done
