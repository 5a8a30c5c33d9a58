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
