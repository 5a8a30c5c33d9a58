#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a folder above it. The layers, lowest first:
# the console device interface, the host operating system, the terminal, the target image, the
# console toolkit, the program flow, each editor, the editor list, the command-line program. A
# folder uses its own headers and those of lower layers; editors do not use each other.
set -euo pipefail
cd "$(dirname "$0")/../src"

rank_of() {
  case "$1" in
    platform/device) echo 1 ;;
    platform/os) echo 2 ;;
    platform/terminal) echo 3 ;;
    shell/image) echo 4 ;;
    console) echo 5 ;;
    shell) echo 6 ;;
    editors/*) echo 7 ;;
    editors) echo 8 ;;
    app) echo 9 ;;
    *) echo 0 ;;
  esac
}

status=0
while IFS= read -r file; do
  folder=$(dirname "$file")
  from=$(rank_of "$folder")
  if [[ $from == 0 ]]; then
    echo "$file: its folder has no place in the layers (add it to scripts/check_layers.sh)"
    status=1
    continue
  fi
  while IFS= read -r header; do
    target=$(dirname "$header")
    [[ $target == "$folder" ]] && continue
    to=$(rank_of "$target")
    if [[ $to == 0 || $to -ge $from ]]; then
      echo "$file: includes $header, which is not below $folder"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
if [[ $status == 0 ]]; then echo "layers: no folder includes one above it"; fi
exit $status
