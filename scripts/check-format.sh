#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
# Every JavaScript file parses as an ES module. Read from stdin with its
# type given: handed a .js path, Node may take the file for CommonJS and
# let through what does not parse.
bash scripts/apt-missing.sh nodejs
git ls-files '*.js' '*.mjs' | while read -r f; do
  node --input-type=module --check <"$f" || { echo "$f: not a valid ES module" >&2; exit 1; }
done
