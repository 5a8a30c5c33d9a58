#!/usr/bin/env bash
# The layer check passes on the tree as it is, and fails on a copy of it with one fault planted:
# an include of a higher folder, a link line that no include needs, an include whose library is
# not linked.
set -euo pipefail
root=$1
check=$root/scripts/check_layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" >/dev/null || { echo "the layer check fails on the tree itself"; exit 1; }

plant() {  # plant NAME EXPECTED-WORDS COMMAND...
  local name=$1 expected=$2
  shift 2
  rm -rf "$work/src"
  cp -r "$root/src" "$work/src"
  (cd "$work/src" && "$@")
  local out
  if out=$(SRC_ROOT=$work/src "$check" 2>&1); then
    echo "planted $name: the layer check passed"
    exit 1
  fi
  grep -qF "$expected" <<<"$out" || { echo "planted $name: no line says '$expected':"; echo "$out"; exit 1; }
}

plant "upward include" "text/value_text.cpp: includes shell/program.h" \
  sed -i '1i #include "shell/program.h"' text/value_text.cpp
plant "image using the platform" "image/area_table.cpp: includes platform/os/fcb.h" \
  sed -i '1i #include "platform/os/fcb.h"' image/area_table.cpp
plant "one editor using another" "editors/display/display_fields.cpp: includes editors/colours/" \
  sed -i '1i #include "editors/colours/colours_editor.h"' editors/display/display_fields.cpp
plant "a link no include needs" "links qv_platform_os, which no include of editors/colours needs" \
  sed -i 's/qv_console qv_shell qv_text)/qv_console qv_platform_os qv_shell qv_text)/' \
  editors/colours/CMakeLists.txt
plant "a link the image does not need" "image/CMakeLists.txt: links qv_platform_terminal" \
  sed -i '$a target_link_libraries(qv_image PUBLIC qv_platform_terminal)' image/CMakeLists.txt
plant "a missing link" "text/CMakeLists.txt: does not link qv_image" \
  sed -i 's/qv_console qv_image)/qv_console)/' text/CMakeLists.txt
echo "layer check: passes on the tree and fails on each planted fault"
