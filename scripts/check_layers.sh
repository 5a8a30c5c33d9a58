#!/usr/bin/env bash
# Holds src/ to its layers, in two ways:
#  - a folder includes only its own headers and those of folders of a lower rank;
#  - a folder's CMake library links exactly the libraries of the folders its sources include:
#    none that no include needs, and none missing that one does.
# The ranks, lowest first (folders of one rank may not use each other):
#  1 image             the target image: pure data, nothing of the host
#  1 platform/device   what a console is: bytes out, keys in
#  2 platform/os       the host operating system
#  3 platform/terminal the terminals, real and virtual
#  4 console           the console toolkit
#  5 text              the configuration as text: the pieces every editor's fields share
#  6 shell             the program flow
#  7 editors/*         each editor; editors do not use each other
#  8 editors           the editor list
#  9 app               the command-line program
# SRC_ROOT names another tree to check (the tests plant faults in a copy).
set -euo pipefail
cd "${SRC_ROOT:-$(dirname "$0")/../src}"

rank_of() {
  case "$1" in
    image | platform/device) echo 1 ;;
    platform/os) echo 2 ;;
    platform/terminal) echo 3 ;;
    console) echo 4 ;;
    text) echo 5 ;;
    shell) echo 6 ;;
    editors/*) echo 7 ;;
    editors) echo 8 ;;
    app) echo 9 ;;
    *) echo 0 ;;
  esac
}

# The library a folder builds: platform/os is qv_platform_os, editors/fonts qv_editor_fonts.
library_of() {
  case "$1" in
    editors/*) echo "qv_editor_${1#editors/}" ;;
    *) echo "qv_${1//\//_}" ;;
  esac
}

# The folders other than its own whose headers a folder's sources include.
included_folders() {
  find "$1" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) -exec \
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)\/[^/"]*".*/\1/p' {} + |
    sort -u | grep -vx "$1" || true
}

# The project libraries a folder's CMakeLists.txt links, its own left out; the editor list's
# ${QV_EDITOR_TARGETS} stands for every editor folder's library.
linked_libraries() {
  local own editors
  own=$(sed -n 's/^[[:space:]]*add_library(\([A-Za-z0-9_]*\).*/\1/p' "$1/CMakeLists.txt")
  editors=$(find editors -mindepth 2 -maxdepth 2 -name CMakeLists.txt |
    sed 's|^editors/\([^/]*\)/.*|qv_editor_\1|')
  # target_link_libraries(...) calls, over as many lines as they take.
  sed -n '/target_link_libraries(/,/)/p' "$1/CMakeLists.txt" |
    sed "s/\${QV_EDITOR_TARGETS}/$(echo $editors)/" | grep -o 'qv_[A-Za-z0-9_]*' |
    grep -vxF "$own" | sort -u || true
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

while IFS= read -r folder; do
  needed=$(included_folders "$folder" | while IFS= read -r f; do library_of "$f"; done | sort -u)
  linked=$(linked_libraries "$folder")
  while IFS= read -r lib; do
    [[ -n $lib ]] && echo "$folder/CMakeLists.txt: links $lib, which no include of $folder needs" &&
      status=1
  done < <(comm -13 <(echo "$needed") <(echo "$linked"))
  while IFS= read -r lib; do
    [[ -n $lib ]] && echo "$folder/CMakeLists.txt: does not link $lib, which its includes need" &&
      status=1
  done < <(comm -23 <(echo "$needed") <(echo "$linked"))
done < <(find . -name CMakeLists.txt -exec dirname {} \; | sed 's|^\./||' | grep -vx '\.' |
  grep -vx platform | sort)

if [[ $status == 0 ]]; then
  echo "layers: no folder includes one above it, and every library links what its includes need"
fi
exit $status
