#!/usr/bin/env bash
# bench/apply_vs_rewrite.sh [BUILD_DIR]: one dump with one changed field (a flag turned on)
# applied by one `qvconfig --apply` to 1000 executables of 64 KiB, side by side in one hyperfine
# run with a careful rewrite of the same 1000 files by a small program of the benchmark's own
# (each read, written to a new name, synced, renamed, its folder synced). Every run starts from
# the unchanged files. Prints both and their ratio. COUNT and RUNS change the figures.
set -euo pipefail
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
hyperfine --warmup 2 --runs "${RUNS:-20}" -N --export-json ../result.json \
  --prepare "cp -f ../original/. . -rT" \
  -n apply "$build/qvconfig --apply ../change.txt $names" \
  -n rewrite "$build/careful_rewrite $names" >/dev/null
cd ..
python3 - "$count" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open("result.json"))["results"]}
a, w = r["apply"], r["rewrite"]
spread = lambda x: f"{min(x['times'])*1e3:.1f}-{max(x['times'])*1e3:.1f}"
print(f"{sys.argv[1]} files: apply {a['mean']*1e3:.1f} ms (median {a['median']*1e3:.1f}, "
      f"range {spread(a)}), rewrite {w['mean']*1e3:.1f} ms (median {w['median']*1e3:.1f}, "
      f"range {spread(w)}), ratio {a['mean']/w['mean']:.2f} (medians {a['median']/w['median']:.2f})")
PY
