#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when any is missing, without
# the packages they only recommend (groff alone would bring forty). clang with its runtime
# libraries (libclang-rt-dev: libFuzzer and the sanitizers) builds the fuzz targets; lintian
# checks the Debian package the tests build. mtools reads and writes the drives that are disk
# images; the tests check those with fsck.fat (dosfstools). console-setup-linux has the console
# fonts an import test reads.
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-dev clang-tidy clang-format pkg-config strace
          libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libncurses-dev nlohmann-json3-dev
          tmux groff man-db dpkg-dev hyperfine lintian mtools dosfstools console-setup-linux)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
