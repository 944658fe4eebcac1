#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package: build/release/quadsolve_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
(cd build/release && cpack -G DEB >/dev/null)
ls build/release/quadsolve_*.deb
