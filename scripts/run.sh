#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the dev preset and opens the window
# (on the desktop this is run from; DISPLAY or WAYLAND_DISPLAY must be set).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
exec build/dev/shell/qt/quadsolve
