#!/usr/bin/env bash
# bench/apply_vs_rewrite.sh [BUILD_DIR]: one dump with one changed field (a flag turned on)
# applied by one `qvconfig --apply` to 1000 executables of 64 KiB, side by side in one hyperfine
# run with a careful rewrite of the same 1000 files by a small program of the benchmark's own
# (each read, written to a new name, synced, renamed, its folder synced). Every run starts from
# the unchanged files. ROUNDS rounds (5) of one hyperfine run each, RUNS runs (5) of both
# commands a round; COUNT files (1000). Prints both and their ratio (bench/side_by_side.py).
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
count=${COUNT:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir original files
"$build/make_demo_exe" --size 65536 original/F0001.EXE
for i in $(seq 2 "$count"); do cp original/F0001.EXE "original/$(printf 'F%04d.EXE' "$i")"; done
"$build/qvconfig" --dump original/F0001.EXE | sed 's/^Quiet = Off$/Quiet = On/' >change.txt
grep -qx 'Quiet = On' change.txt
cp original/* files/
"$build/qvconfig" --apply change.txt files/*.EXE
# The text changes two bytes of every file: the flag's and the mark that every save sets.
[[ $(cmp -l original/F0001.EXE files/F0001.EXE | wc -l) == 2 ]]
cmp -s files/F0001.EXE "files/$(printf 'F%04d.EXE' "$count")"

cd files
names=$(printf 'F%04d.EXE ' $(seq 1 "$count"))
for round in $(seq "${ROUNDS:-5}"); do
  hyperfine --warmup 1 --runs "${RUNS:-5}" -N --export-json "../round$round.json" \
    --prepare "cp -f ../original/. . -rT" \
    -n apply "$build/qvconfig --apply ../change.txt $names" \
    -n rewrite "$build/careful_rewrite $names" >/dev/null 2>&1
done
cd ..
echo "$count files of 64 KiB:"
python3 "$bench/side_by_side.py" apply rewrite round*.json
