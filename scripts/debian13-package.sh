#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The packages built here, on Debian 12, on Debian 13, in a fresh root
# (scripts/debian13-root.sh):
# - the amd64 package installed there as a user installs it, and the
#   package test run there: the metadata against Debian 13's
#   desktop-file-validate and appstreamcli, its lintian, the CLI, the
#   window, the removal. The package is installed first, so that apt
#   chooses its fonts as for a user, then what the test needs.
# - with --arm64, the arm64 package scripts/arm.sh made
#   (build/linux-arm64): Debian 13's lintian, apt's plan to install it on a
#   bare Debian 13 arm64 system, then its programs, unpacked, under qemu with a Debian 13
#   arm64 root (the CLI's smoke test, the window end to end).
# The root's build tree is its own (build/debian13-package/build).
# usage: scripts/debian13-package.sh [--arm64]
set -euo pipefail
cd "$(dirname "$0")/.."
arm64=
if [ "${1:-}" = --arm64 ]; then
  arm64=$(ls build/linux-arm64/quadsolve_*_arm64.deb)
fi
. scripts/debian13-root.sh
name=$(/usr/bin/python3 -c 'import json; print(json.load(open("data/app.json"))["name"])')
deb=$(bash scripts/package.sh | tail -n 1)

dir=$PWD/build/debian13-package
rm -rf "$dir"
debian13_root "$dir"
# The package, and the metadata files its test validates, as the release
# tree has them.
mkdir -p "$dir/build/release"
cp "$deb" "$dir/build/"
cp -r build/release/data "$dir/build/release/"
in_root() { debian13_run "$dir" "$dir/build" "$@"; }
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/src/build/${deb##*/}" >/dev/null
# shellcheck disable=SC2016 # dpkg-query's own fields
in_root dpkg-query -W -f '${Package} ${Version}\n' "$name"
in_root bash scripts/setup.sh desktop package
in_root env QUADSOLVE_DEB="/src/build/${deb##*/}" QUADSOLVE_BUILD=/src/build/release \
  /usr/bin/python3 -m pytest -p no:cacheprovider -v tests/packaging/deb_test.py

if [ -n "$arm64" ]; then
  cp "$arm64" "$dir/build/"
  in_root lintian --fail-on error,warning "build/${arm64##*/}"
  in_root bash scripts/apt-missing.sh qemu-user
  echo "apt's plan for ${arm64##*/} on a bare Debian 13 arm64 system:"
  in_root bash scripts/arm-root.sh arm64 --plan "build/${arm64##*/}" | sed 's/^/  /'
  in_root bash scripts/arm-root.sh arm64
  target=/src/build/arm-root/arm64/root
  runner=(qemu-aarch64 -L "$target" -E "QT_PLUGIN_PATH=$target/usr/lib/aarch64-linux-gnu/qt6/plugins")
  in_root bash scripts/packaged-programs-test.sh "build/${arm64##*/}" build/arm64-contents \
    build/screenshots-arm64 "${runner[@]}"
fi
