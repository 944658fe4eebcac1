#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows build's ctest under Wine, in its prefix (made already).
# A Windows program starts in under a second while Wine's own processes
# (services, devices) are up, but in seven or eight under qemu-i386 when
# they must start too, and Wine ends them a second after the last program
# has ended: so the test programs run with the prefix's server kept up, and
# Wine's processes started once before them, without the terminal's output
# (a test whose start brought them up would hand them its output pipe, which
# ctest would wait on while they run).
# The tests that open windows on a display of their own (label "display")
# wait for the prefix's server to end, so that none of an earlier test is
# bound to another display: they run after it, in a second pass.
# The install test (label "package") has a prefix of its own, and runs
# from scripts/windows-packages.sh.
#   usage: scripts/wine-ctest.sh PREFIX_DIR 32|64 PRESET
set -euo pipefail
. "$(dirname "$0")/wine-paths.sh"
export WINEPREFIX
WINEPREFIX=$(realpath -m "$1")
bits=$2
preset=$3
status=0
"$WINESERVER" -w
"$WINESERVER" -p
trap '"$WINESERVER" -k 2>/dev/null || true' EXIT
"$(dirname "$0")/wine-run.sh" "$WINEPREFIX" "$bits" cmd /c exit </dev/null >/dev/null 2>&1
ctest --preset "$preset" --label-exclude 'display|package' || status=1
"$WINESERVER" -k || true
"$WINESERVER" -w
ctest --preset "$preset" --label-regex display --label-exclude package || status=1
exit $status
