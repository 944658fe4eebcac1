#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy with .clang-tidy over the program's own sources (solver,
# locale, shell, cli) on the dev build's compile commands; any finding
# fails. usage: scripts/check-tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
git ls-files 'solver/*.cpp' 'locale/*.cpp' 'shell/*.cpp' 'cli/*.cpp' |
  grep -v -e '/windows_' -e '/win32/' | # built for Windows only, on the cross builds' compile commands
  xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null
