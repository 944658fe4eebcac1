#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages of the release preset or of an ARM one
# (linux-arm64, linux-armhf, whose target root scripts/arm.sh makes first)
# and prints their paths, the CLI's first:
#   build/PRESET/quadsolve-cli_<version>_<arch>.deb
#   build/PRESET/quadsolve_<version>_<arch>.deb
# Fails when the window's Depends names no Qt library (dpkg-shlibdeps found
# none of its libraries, which CPack would not report), or when the CLI's
# names anything but the C library.
# usage: package.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/source-date-epoch.sh
preset=${1:-release}
[ "$preset" != release ] || bash scripts/setup.sh build package
name=$(/usr/bin/python3 -c 'import json; print(json.load(open("data/app.json"))["name"])')
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
rm -f build/"$preset"/*.deb
(cd build/"$preset" && cpack -G DEB >/dev/null)
cli=$(ls build/"$preset"/"$name"-cli_*.deb)
window=$(ls build/"$preset"/"$name"_*.deb)
depends=$(dpkg-deb -f "$window" Depends)
if [[ ! "$depends" =~ libqt6[a-z]+6 ]]; then
  echo "$window: Depends names no Qt library: $depends" >&2
  exit 1
fi
depends=$(dpkg-deb -f "$cli" Depends)
if [[ ! "$depends" =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]]; then
  echo "$cli: Depends should name the C library alone: $depends" >&2
  exit 1
fi
echo "$cli"
echo "$window"
