#!/bin/sh
# Makes docs/font-sheet.png, the README's picture of a font sheet: the sheet of a fresh
# demonstration executable, as `qvconfig --font-sheet` writes it.
# Usage: scripts/make_font_sheet_picture.sh [BUILD_DIR]
set -eu
build=${1:-build}
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
"$build/make_demo_exe" "$here/QV.EXE"
"$build/qvconfig" --font-sheet "$here/sheet.png" "$here/QV.EXE"
mkdir -p docs
cp "$here/sheet.png" docs/font-sheet.png
