#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the dev preset and opens the window
# (on the desktop this is run from; DISPLAY or WAYLAND_DISPLAY must be set).
# With --web: installs what is missing, builds the web page instead and
# serves it on 127.0.0.1 at a free port, printing the address.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --web ]; then
  bash scripts/web.sh --build-only
  exec python3 web/serve.py build/web/site
fi
bash scripts/setup.sh build
cmake --preset dev >/dev/null
cmake --build --preset dev
exec build/dev/shell/qt/quadsolve
