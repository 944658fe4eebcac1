#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package as a user gets it: build the .deb and install it with
# apt-get, then tests/packaging/deb_test.py (Debian's pytest) checks its
# metadata, runs the window's end-to-end test and the quadsolve-cli smoke
# test against the installed programs, removes it, and checks that nothing
# of it is left. A trap removes the package whatever fails, so that it
# never shadows a build tree afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
sudo_cmd=()
[ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
name=$(/usr/bin/python3 -c 'import json; print(json.load(open("data/app.json"))["name"])')

bash scripts/package.sh
deb=$(ls "$root"/build/release/"$name"_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Depends

# The installed package is the machine's, not the build tree's: two runs on
# one machine (two clones tested side by side) take turns from install to
# removal, or one would remove what the other is testing. apt-get waits for
# dpkg's lock as the other installs do.
exec 9>"${TMPDIR:-/tmp}/quadsolve-installed-package.lock"
flock 9
remove() {
  if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "ok installed"; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 purge -y -qq \
      "$name" >/dev/null
  fi
}
trap remove EXIT
remove
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
  "$deb" >/dev/null

QUADSOLVE_DEB=$deb QUADSOLVE_BUILD=$root/build/release \
  /usr/bin/python3 -m pytest -p no:cacheprovider -v tests/packaging/deb_test.py
