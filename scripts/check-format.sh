#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file differs from what clang-format makes of it, when
# flake8 (.flake8) or shellcheck (.shellcheckrc) finds anything in a tracked
# Python or shell script, when a JavaScript file does not parse as an ES
# module, or when TypeScript's checker (tsc --checkJs, web/jsconfig*.json)
# finds a fault in the page's JavaScript: Debian's eslint (6.4, in Debian
# 12 and 13) cannot read the private class fields and logical assignments
# the page is written with (CONTRIBUTING.md).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.c' '*.h' | xargs clang-format --dry-run --Werror
git ls-files -z '*.py' | xargs -0 flake8
# Every shell script: those named .sh, and those whose first line starts
# bash or sh (.ci/run).
git ls-files -z | while IFS= read -r -d '' file; do
  case $file in
    *.sh) printf '%s\0' "$file" ;;
    *)
      if [ -f "$file" ] && head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh\b'; then
        printf '%s\0' "$file"
      fi
      ;;
  esac
done | xargs -0 shellcheck
# Every JavaScript file parses as an ES module. Read from stdin with its
# type given: handed a .js path, Node may take the file for CommonJS and
# let through what does not parse.
bash scripts/apt-missing.sh nodejs
git ls-files '*.js' '*.mjs' | while read -r f; do
  node --input-type=module --check <"$f" || { echo "$f: not a valid ES module" >&2; exit 1; }
done
# The page's scripts and its service worker, each against the platform it
# runs on: names that do not exist, members a value does not have, calls of
# the wrong shape, unused parameters, paths that return nothing.
bash scripts/apt-missing.sh node-typescript
tsc -p web/jsconfig.json
tsc -p web/jsconfig.worker.json
