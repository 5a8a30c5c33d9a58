#!/usr/bin/env bash
# bench/apply_images_vs_rewrite.sh [BUILD_DIR]: one dump with one changed field (a flag turned
# on) applied by one `qvconfig --apply` to QV.EXE inside COUNT floppy images of 360 KiB (100),
# each made by mformat and holding a demonstration QV.EXE, side by side in one hyperfine run
# with the careful rewrite of the same images in C (bench/careful_rewrite.c, built with cc -O2
# as its header says): each image read whole, written to a new name, synced, renamed, its folder
# synced. The apply replaces each image as the image drive's save does (a copy, the tool's change
# to it, a sync, the identity check, the rename, the folder's sync). The images lie in a folder
# made by mktemp under DIR (TMPDIR or /tmp; /dev/shm for tmpfs, a folder on a disk for the disk).
# Every run starts from the unchanged images, synced. ROUNDS rounds (5) of one hyperfine run
# each, RUNS runs (5) of both commands a round. Prints both and their ratio
# (bench/side_by_side.py).
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
# shellcheck source=bench/careful_rewrite.sh
source "$bench/careful_rewrite.sh"
count=${COUNT:-100}
work=$(mktemp -d "${DIR:-${TMPDIR:-/tmp}}/apply-images-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
build_careful_rewrite "$bench"
mkdir original images
"$build/make_demo_exe" QV.EXE
mformat -C -f 360 -i original/F001.IMG ::
mcopy -i original/F001.IMG QV.EXE ::QV.EXE
for i in $(seq 2 "$count"); do cp original/F001.IMG "original/$(printf 'F%03d.IMG' "$i")"; done
"$build/qvconfig" --dump QV.EXE | sed 's/^Quiet = Off$/Quiet = On/' >change.txt
grep -qx 'Quiet = On' change.txt
cp original/* images/
targets=$(printf 'F%03d.IMG::QV.EXE ' $(seq 1 "$count"))
# shellcheck disable=SC2086
(cd images && "$build/qvconfig" --apply ../change.txt $targets)
[[ $("$build/qvconfig" --get flags.Quiet "images/$(printf 'F%03d.IMG' "$count")::QV.EXE") == On ]]
fsck.fat -n images/F001.IMG >/dev/null

cd images
names=$(printf 'F%03d.IMG ' $(seq 1 "$count"))
rounds_beside_rewrite "$build/qvconfig --apply ../change.txt $targets" \
  "../careful_rewrite $names"
cd ..
echo "$count floppy images of 360 KiB in $(df --output=fstype "$work" | tail -1)"
python3 "$bench/side_by_side.py" apply rewrite round*.json
