#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds quadsolve.exe (the window), quadsolve-cli.exe and the test programs
# for 64- and 32-bit Windows with mingw-w64 and runs every Windows test
# under Wine (ctest runs each test program through scripts/wine-run.sh, in
# a Wine prefix made in the build tree on first use), then holds
# quadsolve-cli.exe's output to the Linux program's on a million lines;
# last, builds the MSI and zip packages and installs them under Wine
# (scripts/windows-packages.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
. scripts/wine-paths.sh
status=0
# Some virtual machines cannot run 32-bit programs at all (the kernel
# refuses them: "Exec format error"), so neither can 32-bit Wine: running
# its loader is what tells.
if "$WINE_LOADER_32" --version >/dev/null 2>&1; then
  run_32=yes
  echo "windows-x86: this machine runs 32-bit programs ($WINE_LOADER_32 --version works): running every 32-bit test"
else
  run_32=no
  echo "windows-x86: this machine cannot run 32-bit programs ($WINE_LOADER_32 --version fails): the 32-bit runs will be skipped"
fi
for arch in x64 x86; do
  cmake --preset "windows-$arch"
  cmake --build --preset "windows-$arch"
  if [ "$arch" = x86 ] && [ "$run_32" = no ]; then
    echo "windows-x86: SKIPPED running the tests (ctest, and quadsolve-cli.exe's output against the Linux program's): this machine cannot run 32-bit programs;"
    echo "windows-x86: checking the programs' files only"
    tests/windows/imports_test.sh i686-w64-mingw32-objdump build/windows-x86/cli/quadsolve-cli.exe \
      build/windows-x86/shell/win32/quadsolve.exe || status=1
    continue
  fi
  ctest --preset "windows-$arch" || status=1
  # Byte for byte the Linux program's output, on a million lines.
  if [ ! -x build/dev/cli/quadsolve-cli ]; then
    cmake --preset dev >/dev/null && cmake --build --preset dev --target quadsolve-cli
  fi
  bits=${arch#x}
  [ "$bits" = 86 ] && bits=32
  python3 tests/cli/identity.py build/dev/cli/quadsolve-cli \
    scripts/wine-run.sh "build/windows-$arch/wine-prefix" "$bits" \
    "build/windows-$arch/cli/quadsolve-cli.exe" || status=1
done
# The MSI and the portable zip of each architecture, with SHA256SUMS in
# build/windows-packages/, installed, upgraded and removed under Wine.
bash scripts/windows-packages.sh || status=1
exit $status
