#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The packages as a user gets them: build the two .debs, then, with
# apt-get, the upgrade from the previous release's single package
# (tests/packaging/upgrade_test.py, the previous one made from its own
# commit by scripts/previous-release.sh), which leaves both installed;
# then tests/packaging/deb_test.py (Debian's pytest) checks their metadata,
# runs the window's end-to-end test and the quadsolve-cli smoke test
# against the installed programs, removes them, and checks that nothing of
# them is left. A trap removes the packages whatever fails, so that they
# never shadow a build tree afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo_cmd=()
[ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
name=$(/usr/bin/python3 -c 'import json; print(json.load(open("data/app.json"))["name"])')

mapfile -t debs < <(bash scripts/package.sh | tail -n 2)
[ ${#debs[@]} = 2 ] || { echo "package.sh made no packages" >&2; exit 1; }
debs=("$(realpath "${debs[0]}")" "$(realpath "${debs[1]}")")
for deb in "${debs[@]}"; do
  echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
  dpkg-deb -f "$deb" Depends Breaks Replaces
done
previous=$(bash scripts/previous-release.sh | tail -n 1)
echo "previous release: $(basename "$previous")"

# The installed packages are the machine's, not the build tree's: two runs
# on one machine (two clones tested side by side) take turns from install
# to removal, or one would remove what the other is testing. apt-get waits
# for dpkg's lock as the other installs do.
exec 9>"${TMPDIR:-/tmp}/quadsolve-installed-package.lock"
flock 9
remove() {
  local package
  for package in "$name" "$name-cli"; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
      DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 purge -y -qq \
        "$package" >/dev/null
    fi
  done
}
trap remove EXIT
remove

QUADSOLVE_PREVIOUS_DEB=$previous QUADSOLVE_CLI_DEB=${debs[0]} QUADSOLVE_WINDOW_DEB=${debs[1]} \
  /usr/bin/python3 -m pytest -p no:cacheprovider -v tests/packaging/upgrade_test.py
QUADSOLVE_CLI_DEB=${debs[0]} QUADSOLVE_WINDOW_DEB=${debs[1]} QUADSOLVE_BUILD=$PWD/build/release \
  /usr/bin/python3 -m pytest -p no:cacheprovider -v tests/packaging/deb_test.py
