#!/usr/bin/env bash
# bench/session_vs_rewrite.sh [BUILD_DIR]: a whole --keys session that loads a 64 KiB QV.EXE,
# saves it with F12 and ends, side by side with the floor of that work: a careful rewrite of the
# same file in C with nothing but libc (bench/careful_rewrite.c, the shared yardstick, built as it
# says: cc -O2; read, write new, sync, rename, sync the folder). A yardstick in C++ would pay the
# C++ runtime's start-up itself and hide the program's. ROUNDS rounds (10) of one hyperfine run
# each, RUNS runs (30) of both commands a round, so that a machine whose load changes slows both
# alike. Prints both and their ratio (bench/side_by_side.py). The work folder is made in TMPDIR:
# /dev/shm measures on tmpfs, a folder on a disk measures there.
# For steadier figures on a busy machine: TMPDIR=/dev/shm nice -n -15 taskset -c N ...
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
# shellcheck source=bench/careful_rewrite.sh
source "$bench/careful_rewrite.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
build_careful_rewrite "$bench"
"$build/make_demo_exe" --size 65536 QV.EXE
cp QV.EXE original.exe
printf 'CR F12 RETURN\n' >keys.txt
"$build/qvconfig" --terminal=h19 --keys keys.txt >/dev/null
cmp -s QV.EXE original.exe && { echo "the session saved nothing" >&2; exit 1; }
for round in $(seq "${ROUNDS:-10}"); do
  hyperfine --warmup 5 --runs "${RUNS:-30}" -N --export-json "round$round.json" \
    --prepare "cp original.exe QV.EXE" \
    -n session "$build/qvconfig --terminal=h19 --keys keys.txt" \
    -n rewrite "$work/careful_rewrite QV.EXE" >/dev/null 2>&1
done
python3 "$bench/side_by_side.py" session rewrite round*.json
