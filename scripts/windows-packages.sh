#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows packages of both architectures (the MSI and the
# portable zip of each, and the next patch version's MSI for the upgrade
# test), gathers them with their SHA256SUMS in build/windows-packages/, and
# installs, upgrades and removes them under Wine (ctest's windows_packages.install
# in the 64-bit tree: tests/packaging/windows/install_test.py); with --build-only it
# stops once they are gathered.
#   usage: scripts/windows-packages.sh [--build-only] [BUILD_X64 [BUILD_X86]]
# The build trees default to the presets' (build/windows-x64,
# build/windows-x86), already configured.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/source-date-epoch.sh
build_only=
if [ "${1:-}" = --build-only ]; then
  build_only=1
  shift
fi
x64=${1:-build/windows-x64}
x86=${2:-build/windows-x86}
out=build/windows-packages

for tree in "$x64" "$x86"; do
  cmake --build "$tree" --target packages msi-upgrade-test
done
rm -rf "$out"
mkdir -p "$out"
# Each tree's SHA256SUMS names its packages: its folder may still hold those
# of an earlier version.
for tree in "$x64" "$x86"; do
  (cd "$tree/packages" && sha256sum --check --quiet SHA256SUMS && cut -d' ' -f3- SHA256SUMS) |
    while read -r name; do cp "$tree/packages/$name" "$out/"; done
done
python3 packaging/windows/sha256sums.py "$out/SHA256SUMS" "$out"/*.msi "$out"/*.zip
(cd "$out" && sha256sum --check --quiet SHA256SUMS)
ls -l "$out"
[ -z "$build_only" ] || exit 0

# The Linux program's answer is the one the installed program must give.
. scripts/dev-cli.sh
dev_cli 2
cmake --build "$x64" --target window_inspector
. scripts/wine-paths.sh
. scripts/i386-programs.sh
i386_choose
# Both architectures' packages in one prefix: where 32-bit programs cannot
# run, the test still installs and removes the 32-bit ones, and says what
# it skipped.
run=()
if [ "$I386_WAY" != none ]; then
  run=(i386_run)
fi
cmake -B "$x64" -D"QUADSOLVE_INSTALL_TEST_TREES=$(realpath "$x64");$(realpath "$x86")" \
  -D"QUADSOLVE_NATIVE_CLI=$(realpath build/dev/cli/quadsolve-cli)" >/dev/null
start=$SECONDS
status=0
"${run[@]}" ctest --test-dir "$x64" --label-regex package --output-on-failure || status=1
echo "windows packages: the install tests took $((SECONDS - start)) s"
exit $status
