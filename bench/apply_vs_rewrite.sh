#!/usr/bin/env bash
# bench/apply_vs_rewrite.sh [BUILD_DIR]: a text that turns one flag on (TEXT=line, the default: that
# one line; TEXT=dump: a whole dump with that line changed)
# applied by one `qvconfig --apply` to COUNT executables of 64 KiB (1000), side by side in one
# hyperfine run with the careful rewrite of the same files in C (bench/careful_rewrite.c, built
# with cc -O2 as its header says): FLOOR=file (the default) its per-file floor (each read,
# written to a new name, synced, renamed, its folder synced), FLOOR=batch its `-b` (every new
# file written, the file system synced once, then each renamed and each folder synced once).
# The files lie in a folder made by mktemp under DIR (TMPDIR or /tmp; /dev/shm for tmpfs, a
# folder on a disk for the disk). Every run starts from the unchanged files, synced. ROUNDS
# rounds (5) of one hyperfine run each, RUNS runs (5) of both commands a round. Prints both and
# their ratio (bench/side_by_side.py), then the most memory each took (maximum resident set, by
# /usr/bin/time).
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
# shellcheck source=bench/careful_rewrite.sh
source "$bench/careful_rewrite.sh"
count=${COUNT:-1000}
floor=${FLOOR:-file}
case $floor in
  file) floor_option= ;;
  batch) floor_option=-b ;;
  *) echo "FLOOR is file or batch, not $floor" >&2; exit 2 ;;
esac
work=$(mktemp -d "${DIR:-${TMPDIR:-/tmp}}/apply-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
build_careful_rewrite "$bench"
mkdir original files
"$build/make_demo_exe" --size 65536 original/F0001.EXE
for i in $(seq 2 "$count"); do cp original/F0001.EXE "original/$(printf 'F%04d.EXE' "$i")"; done
# TEXT=line (the default): a text of the one line that changes; TEXT=dump: the whole dump with
# that line changed, whose every other field the run compares with the file.
case ${TEXT:-line} in
  line) printf '[flags]\nQuiet = On\n' >change.txt ;;
  dump) "$build/qvconfig" --dump original/F0001.EXE | sed 's/^Quiet = Off$/Quiet = On/' >change.txt ;;
  *) echo "TEXT is line or dump, not $TEXT" >&2; exit 2 ;;
esac
grep -qx 'Quiet = On' change.txt
cp original/* files/
"$build/qvconfig" --apply change.txt files/*.EXE
# The text changes two bytes of every file: the flag's and the mark that every save sets.
[[ $(cmp -l original/F0001.EXE files/F0001.EXE | wc -l) == 2 ]]
cmp -s files/F0001.EXE "files/$(printf 'F%04d.EXE' "$count")"

cd files
names=$(printf 'F%04d.EXE ' $(seq 1 "$count"))
rounds_beside_rewrite "$build/qvconfig --apply ../change.txt $names" \
  "../careful_rewrite $floor_option $names"
cd ..
echo "$count files of 64 KiB in $(df --output=fstype "$work" | tail -1), floor: $floor"
python3 "$bench/side_by_side.py" apply rewrite round*.json
cp -f original/. files -rT
# shellcheck disable=SC2086
apply_kib=$(cd files && /usr/bin/time -f %M "$build/qvconfig" --apply ../change.txt $names 2>&1 >/dev/null | tail -1)
cp -f original/. files -rT
# shellcheck disable=SC2086
rewrite_kib=$(cd files && /usr/bin/time -f %M ../careful_rewrite $floor_option $names 2>&1 >/dev/null | tail -1)
echo "max resident set: apply ${apply_kib} KiB, rewrite ${rewrite_kib} KiB"
