#!/usr/bin/env bash
# Builds everything, makes the demonstration QV.EXE in demo/ and starts the program there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh >&2
scripts/build.sh build >&2
mkdir -p demo
[[ -f demo/QV.EXE ]] || build/make_demo_exe demo/QV.EXE
cd demo
exec ../build/qvconfig "$@"
