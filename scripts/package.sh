#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package: build/PRESET/quadsolve_<version>_<arch>.deb,
# of the release preset or of an ARM one (linux-arm64, linux-armhf, whose
# target root scripts/arm.sh makes first). Fails when the package's Depends
# names no Qt library: dpkg-shlibdeps found none of the programs'
# libraries, which CPack would not report.
# usage: package.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/source-date-epoch.sh
preset=${1:-release}
[ "$preset" != release ] || bash scripts/setup.sh build package
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
rm -f build/"$preset"/quadsolve_*.deb
(cd build/"$preset" && cpack -G DEB >/dev/null)
deb=$(ls build/"$preset"/quadsolve_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
if [[ ! "$depends" =~ libqt6[a-z]+6 ]]; then
  echo "$deb: Depends names no Qt library: $depends" >&2
  exit 1
fi
echo "$deb"
