#!/usr/bin/env bash
# Builds the program and the generator of demonstration executables (nothing else), makes the
# demonstration QV.EXE in demo/ and starts the program there. QV_BUILD_DIR names another build
# folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh >&2
folder=${QV_BUILD_DIR:-build}
[[ -f "$folder/build.ninja" ]] || cmake -S . -B "$folder" -G Ninja >&2
ninja -C "$folder" qvconfig make_demo_exe >&2
mkdir -p demo
[[ -f demo/QV.EXE ]] || "$folder/make_demo_exe" demo/QV.EXE
cd demo
exec "../$folder/qvconfig" "$@"
