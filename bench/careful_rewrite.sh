# shellcheck shell=bash
# Sourced by the benchmarks: builds the yardstick, bench/careful_rewrite.c, into the current
# folder as its header says (cc -O2), once it is known to be the shared one as it is: a copy that
# drifted would measure something else. The shared copy lies beside the repository's checkout,
# where there is one; a tree outside git builds its own copy.
build_careful_rewrite() {
  local bench=$1 common shared
  common=$(git -C "$bench" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
  if [[ -n $common ]]; then
    shared=$(dirname "$(dirname "$common")")/shared/bench/careful_rewrite.c
    if [[ -f $shared ]] && ! cmp -s "$shared" "$bench/careful_rewrite.c"; then
      echo "bench/careful_rewrite.c differs from $shared" >&2
      return 1
    fi
  fi
  cc -O2 -o careful_rewrite "$bench/careful_rewrite.c"
}

# ROUNDS rounds (5) of one hyperfine run each, RUNS runs (5) of both commands a round, from the
# folder of the files, each run starting from ../original synced, so that neither command's sync
# pays for the copies of the one before; the rounds' results go to ../roundN.json, for
# side_by_side.py.
rounds_beside_rewrite() {
  local apply=$1 rewrite=$2 round
  local prepare="sh -c 'cp -f ../original/. . -rT && sync -f .'"
  for round in $(seq "${ROUNDS:-5}"); do
    hyperfine --warmup 1 --runs "${RUNS:-5}" -N --export-json "../round$round.json" \
      --prepare "$prepare" -n apply "$apply" -n rewrite "$rewrite" >/dev/null 2>&1
  done
}
