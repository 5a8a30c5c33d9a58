#!/usr/bin/env bash
# check_package.sh BUILD_DIR SOURCE_DIR: the manual page renders without a warning and names every
# option the program has; `cmake --install` and the Debian package carry the binary, the page and
# the completion; the package declares its libraries and its binary runs from where it unpacks.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

page=$build/qvconfig.1
[[ -s $page ]] || fail "no manual page $page"
warnings=$(groff -man -t -ww -z "$page" 2>&1)
[[ -z $warnings ]] || fail "groff warns about the manual page: $warnings"
if command -v man >/dev/null; then
  rendered=$(MANWIDTH=80 man -l "$page" 2>&1 | col -b)
  for heading in NAME SYNOPSIS OPTIONS KEYS "KEY SCRIPTS" "EXIT STATUS" FILES; do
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
fi

# Every long option of --help is in the page and in the completion.
for option in $("$build/qvconfig" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
  grep -qF -- "${option//-/\\-}" "$page" || fail "the manual page does not describe $option"
  grep -qF -- "$option" "$source/tools/completion/qvconfig" || fail "no completion for $option"
done

cmake --install "$build" --prefix "$scratch/installed" >/dev/null
for file in bin/qvconfig share/man/man1/qvconfig.1.gz share/bash-completion/completions/qvconfig; do
  [[ -f $scratch/installed/$file ]] || fail "cmake --install put no $file in place"
done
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
for library in libc6 libpng libtinfo; do
  grep -q "$library" <<<"$depends" || fail "the package does not declare $library: $depends"
done
dpkg -x "$deb" "$scratch/root"
version=$("$scratch/root/usr/bin/qvconfig" --version)
grep -q "^qvconfig " <<<"$version" || fail "the unpacked binary says: $version"
echo "package and manual page: fine ($(basename "$deb"))"
