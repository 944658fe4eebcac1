#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The amd64 package built here, on Debian 12, installed in a fresh Debian 13
# root (scripts/debian13-root.sh) as a user there installs it, and the
# package test run there: the metadata against Debian 13's desktop-file-
# validate and appstreamcli, its lintian, the CLI, the window, the removal.
# The package is installed first, so that apt chooses its fonts as for a
# user, then what the test needs.
# usage: scripts/debian13-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/debian13-root.sh
name=$(/usr/bin/python3 -c 'import json; print(json.load(open("data/app.json"))["name"])')
deb=$(bash scripts/package.sh | tail -n 1)

dir=$PWD/build/debian13-package
rm -rf "$dir"
debian13_root "$dir"
in_root() { debian13_run "$dir" "$PWD/build" "$@"; }
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/src/$deb" >/dev/null
# shellcheck disable=SC2016 # dpkg-query's own fields
in_root dpkg-query -W -f '${Package} ${Version}\n' "$name"
in_root bash scripts/setup.sh desktop package
in_root env QUADSOLVE_DEB="/src/$deb" QUADSOLVE_BUILD=/src/build/release \
  /usr/bin/python3 -m pytest -p no:cacheprovider -v tests/packaging/deb_test.py
