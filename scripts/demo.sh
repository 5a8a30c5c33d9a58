#!/usr/bin/env bash
# Builds the program, its manual page and the generator of demonstration executables (nothing
# else), makes the demonstration QV.EXE in demo/ and starts the program there. QV_BUILD_DIR names
# another build folder than build/; QV_JOBS bounds the parallel jobs. The page is built too, so
# that `man -l`, `cmake --install` and `cpack` work after it as the README lists them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh >&2
folder=${QV_BUILD_DIR:-build}
[[ -f "$folder/build.ninja" ]] || cmake -S . -B "$folder" -G Ninja >&2
ninja -C "$folder" ${QV_JOBS:+-j "$QV_JOBS"} qvconfig make_demo_exe man_page >&2
mkdir -p demo
[[ -f demo/QV.EXE ]] || "$folder/make_demo_exe" demo/QV.EXE
cd demo
exec "../$folder/qvconfig" "$@"
