#!/usr/bin/env bash
# check_package.sh BUILD_DIR SOURCE_DIR STATIC FORTIFIED: the manual page renders without a warning and names
# every option the program has; `cmake --install` and the Debian package carry the binaries
# stripped, the page and the completion; the package declares its libraries (none when STATIC is
# 1), lintian finds no error or warning in it, and from where it unpacks the demonstration is made
# and a key script saves it. FORTIFIED is 1 for a build whose functions are fortified (not
# Debug, no sanitizers).
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
static=${3:-0}
fortified=${4:-0}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

page=$build/qvconfig.1
[[ -s $page ]] || fail "no manual page $page"
warnings=$(groff -man -t -ww -z "$page" 2>&1)
[[ -z $warnings ]] || fail "groff warns about the manual page: $warnings"
if command -v man >/dev/null; then
  rendered=$(MANWIDTH=80 man -l "$page" 2>&1 | col -b)
  for heading in NAME SYNOPSIS OPTIONS KEYS "KEY SCRIPTS" "EXIT STATUS" FILES ENVIRONMENT \
                 EXAMPLES DEMONSTRATION COPYRIGHT "SEE ALSO"; do
    grep -qx "$heading" <<<"$rendered" || fail "man -l shows no $heading section"
  done
  # The key map is the program's own: every row --help-keys shows is a row of the page.
  squeeze() { sed -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//'; }
  page_rows=$(squeeze <<<"$rendered")
  rows=0
  while IFS= read -r row; do
    grep -qxF -- "$row" <<<"$page_rows" || fail "the page lacks the key row '$row'"
    rows=$((rows + 1))
  done < <("$build/qvconfig" --help-keys | sed -n '/^Keys on/,/^$/p' | grep '^  [^ ]' |
           grep -v '^  Alt-? or' | squeeze)
  ((rows > 100)) || fail "only $rows key rows read from --help-keys"
  # At 80 columns each key map is one block under its heading: no blank line breaks it up.
  block_rows=$(awk '/^[[:space:]]*Key[[:space:]]+Program key$/ { inside = 1; next }
                    inside && /^[[:space:]]*$/ { inside = 0 }
                    inside { n++ } END { print n + 0 }' <<<"$rendered")
  ((block_rows == rows)) ||
    fail "the key maps show $block_rows of their $rows rows before a blank line at 80 columns"
fi

# Every long option of --help is in the page and in the completion.
for option in $("$build/qvconfig" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
  grep -qF -- "${option//-/\\-}" "$page" || fail "the manual page does not describe $option"
  grep -qF -- "$option" "$source/tools/completion/qvconfig" || fail "no completion for $option"
done

cmake --install "$build" --prefix "$scratch/installed" >/dev/null
for file in bin/qvconfig bin/qvconfig-make-demo share/man/man1/qvconfig.1.gz \
            share/man/man1/qvconfig-make-demo.1.gz share/bash-completion/completions/qvconfig \
            share/doc/qvconfig/copyright share/doc/qvconfig/changelog.gz \
            share/doc/qvconfig/README.md.gz; do
  [[ -f $scratch/installed/$file ]] || fail "cmake --install put no $file in place"
done
# Stripped as Debian strips: no symbols, no debug information, no compiler's identification.
# Hardened as Debian hardens, which lintian does not check of a static PIE: position-independent,
# relocations read-only and bound at start, the stack protector and fortified functions (the
# last two seen by the calls of the program's own objects: the C library linked in has its own).
for program in qvconfig qvconfig-make-demo; do
  installed=$scratch/installed/bin/$program
  sections=$(readelf -SW "$installed")
  for section in .symtab .debug_info .comment; do
    ! grep -qF " $section " <<<"$sections" || fail "the installed $program keeps $section"
  done
  readelf -hW "$installed" | grep -q 'Type: *DYN' || fail "$program is not position-independent"
  readelf -lW "$installed" | grep -q 'GNU_RELRO' || fail "$program has no read-only relocations"
  readelf -dW "$installed" | grep -q 'FLAGS.*BIND_NOW' || fail "$program is not bound at start"
done
calls=$(find "$build/src" -name 'libqv_*.a' -exec nm {} + 2>/dev/null | grep ' U ')
grep -qE ' U __stack_chk_fail$' <<<"$calls" || fail "qvconfig is built without the stack protector"
if ((fortified)); then
  grep -qE ' U __(snprintf|fprintf|longjmp)_chk$' <<<"$calls" ||
    fail "qvconfig is built without fortified functions"
fi
cmp <(gzip -dc "$scratch/installed/share/man/man1/qvconfig.1.gz") "$page" ||
  fail "the installed page is not the built one"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(ls "$scratch"/package/qvconfig_*.deb)
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/qvconfig ./usr/share/man/man1/qvconfig.1.gz \
            ./usr/share/bash-completion/completions/qvconfig; do
  grep -qF " $file" <<<"$contents" || fail "the package lacks $file: $contents"
done
depends=$(dpkg-deb -f "$deb" Depends)
if ((static)); then
  # Linked whole: no loader, so nothing to depend on.
  [[ -z $depends ]] || fail "a package of static programs depends on: $depends"
  for program in qvconfig make_demo_exe; do
    ! readelf -lW "$build/$program" | grep -q 'INTERP' || fail "$program is linked dynamically"
  done
else
  for library in libc6 libpng libtinfo; do
    grep -q "$library" <<<"$depends" || fail "the package does not declare $library: $depends"
  done
fi
command -v lintian >/dev/null || fail "no lintian (scripts/setup-debian.sh installs it)"
lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log"; fail "lintian finds errors or warnings in the package"; }

# What the package's user does first: make the demonstration, then change and save it.
dpkg -x "$deb" "$scratch/root"
version=$("$scratch/root/usr/bin/qvconfig" --version)
grep -q "^qvconfig " <<<"$version" || fail "the unpacked binary says: $version"
usage=$("$scratch/root/usr/bin/qvconfig-make-demo" --help | head -1)
[[ $usage == "Usage: qvconfig-make-demo [OPTION]... OUTFILE" ]] ||
  fail "the installed generator does not say its name: $usage"
mkdir "$scratch/demo"
(cd "$scratch/demo" && "$scratch/root/usr/bin/qvconfig-make-demo" QV.EXE) ||
  fail "the unpacked qvconfig-make-demo made no demonstration"
cp "$scratch/demo/QV.EXE" "$scratch/original.exe"
# Drive A, the flag menu's first page, F3 turns "Tab Character Display" on, F12 saves.
printf 'CR\nF0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN\nF12 RETURN\n' >"$scratch/keys.txt"
(cd "$scratch/demo" && "$scratch/root/usr/bin/qvconfig" --terminal=h19 --keys "$scratch/keys.txt" \
   >/dev/null) || fail "the key script did not run on the demonstration"
! cmp -s "$scratch/demo/QV.EXE" "$scratch/original.exe" || fail "the key script saved nothing"
"$scratch/root/usr/bin/qvconfig" --diff "$scratch/original.exe" "$scratch/demo/QV.EXE" \
  >"$scratch/diff.txt" || [[ $? == 1 ]] || fail "the saved demonstration does not load"
grep -qi 'tab' "$scratch/diff.txt" || fail "the saved change is not the flag's: $(cat "$scratch/diff.txt")"
echo "package and manual page: fine ($(basename "$deb"))"
