#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file differs from what clang-format makes of it, or when
# flake8 (.flake8) or shellcheck (.shellcheckrc) finds anything in a tracked
# Python or shell script.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
git ls-files -z '*.py' | xargs -0 flake8
# Every shell script: those named .sh, and those whose first line starts
# bash or sh (.ci/run).
git ls-files -z | while IFS= read -r -d '' file; do
  case $file in
    *.sh) printf '%s\0' "$file" ;;
    *) [ -f "$file" ] && head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh\b' && printf '%s\0' "$file" ;;
  esac
done | xargs -0 shellcheck
