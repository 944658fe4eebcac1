#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds quadsolve.exe (the window), quadsolve-cli.exe and the test programs
# for 64- and 32-bit Windows with mingw-w64 and runs every Windows test
# under Wine (scripts/wine-ctest.sh: ctest runs each test program through
# scripts/wine-run.sh, in a Wine prefix of the build tree's, made before
# ctest), then holds quadsolve-cli.exe's output to the Linux program's on a
# million lines; last, builds the MSI and zip packages and installs them
# under Wine (scripts/windows-packages.sh). The 32-bit runs start as
# scripts/i386-programs.sh decides: directly, or under qemu-i386 where the
# kernel refuses 32-bit code.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build desktop windows
. scripts/wine-paths.sh
. scripts/i386-programs.sh
. scripts/dev-cli.sh
# This run's own choice, which windows-packages.sh reuses.
unset I386_WAY
i386_choose
status=0
for arch in x64 x86; do
  cmake --preset "windows-$arch"
  cmake --build --preset "windows-$arch"
  bits=64
  run=()
  under=
  if [ "$arch" = x86 ]; then
    bits=32
    if [ "$I386_WAY" = none ]; then
      echo "windows-x86: SKIPPED running the tests (ctest, and quadsolve-cli.exe's output against the Linux program's): $I386_WHY;"
      echo "windows-x86: checking the programs' files only"
      tests/shell/win32/imports_test.sh i686-w64-mingw32-objdump build/windows-x86/cli/quadsolve-cli.exe \
        build/windows-x86/shell/win32/quadsolve.exe || status=1
      continue
    fi
    run=(i386_run)
    if [ "$I386_WAY" = qemu ]; then
      under=" under qemu-i386 (emulated)"
    fi
  fi
  prefix=build/windows-$arch/wine-prefix
  start=$SECONDS
  "${run[@]}" scripts/wine-run.sh "$prefix" "$bits" || status=1
  echo "windows-$arch: making the Wine prefix$under took $((SECONDS - start)) s"
  start=$SECONDS
  "${run[@]}" scripts/wine-ctest.sh "$prefix" "$bits" "windows-$arch" || status=1
  echo "windows-$arch: ctest$under took $((SECONDS - start)) s"
  # Byte for byte the Linux program's output, on a million lines.
  dev_cli 2
  start=$SECONDS
  "${run[@]}" python3 tests/cli/identity.py "$DEV_CLI" \
    scripts/wine-run.sh "$prefix" "$bits" "build/windows-$arch/cli/quadsolve-cli.exe" || status=1
  echo "windows-$arch: the identity run$under took $((SECONDS - start)) s"
done
# The MSI and the portable zip of each architecture, with SHA256SUMS in
# build/windows-packages/, installed, upgraded and removed under Wine.
bash scripts/windows-packages.sh || status=1
exit $status
