#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh [FOLDER [cmake options...]]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
shift || true
cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
# QV_JOBS bounds the parallel jobs, for a machine that runs several builds at once.
ninja -C "$folder" ${QV_JOBS:+-j "$QV_JOBS"}
