#!/usr/bin/env bash
# bench/session_vs_rewrite.sh [BUILD_DIR]: a whole --keys session that loads a 64 KiB QV.EXE,
# saves it with F12 and ends, side by side in one hyperfine run with a careful rewrite of the
# same file by a small program of the benchmark's own (read, write new, sync, rename, sync the
# folder). Prints both and their ratio.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/make_demo_exe" --size 65536 QV.EXE
cp QV.EXE original.exe
printf 'CR F12 RETURN\n' >keys.txt
hyperfine --warmup 20 --runs "${RUNS:-300}" -N --export-json result.json \
  --prepare "cp original.exe QV.EXE" \
  -n session "$build/qvconfig --terminal=h19 --keys keys.txt" \
  -n rewrite "$build/careful_rewrite QV.EXE" >/dev/null
python3 - <<'PY'
import json
r = {x["command"]: x for x in json.load(open("result.json"))["results"]}
s, w = r["session"], r["rewrite"]
print(f"session {s['mean']*1e3:.3f} ms (median {s['median']*1e3:.3f}), "
      f"rewrite {w['mean']*1e3:.3f} ms (median {w['median']*1e3:.3f}), "
      f"ratio {s['mean']/w['mean']:.2f} (medians {s['median']/w['median']:.2f})")
PY
