#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package as a user gets it: build the .deb, check its metadata, install
# it with apt-get, run the window's end-to-end test and the quadsolve-cli
# smoke test against the installed programs, remove it, and check that
# nothing of it is left. A trap removes the package whatever fails, so that
# it never shadows a build tree afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
sudo_cmd=()
[ "$(id -u)" = 0 ] || sudo_cmd=(sudo)

bash scripts/package.sh
deb=$(ls "$root"/build/release/quadsolve_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Depends

desktop-file-validate build/release/data/*.desktop
appstreamcli validate --no-net build/release/data/*.metainfo.xml
lintian --fail-on error,warning "$deb"

remove() {
  if dpkg-query -W -f='${Status}' quadsolve 2>/dev/null | grep -q "ok installed"; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y -qq quadsolve >/dev/null
  fi
}
trap remove EXIT
remove

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$deb" >/dev/null
mapfile -t files < <(dpkg -L quadsolve)

fail=0
check() { # name, command...
  if "${@:2}"; then echo "PASS $1"; else echo "FAIL $1"; fail=1; fi
}
app_id=org.quadsolve.QuadSolve
check "quadsolve-cli on PATH" test "$(command -v quadsolve-cli)" = /usr/bin/quadsolve-cli
check "quadsolve-cli from PATH" test "$(quadsolve-cli 1 -3 2 | tail -n 1)" = "X1=2.00 X2=1.00"
check "man page" test "$(man -w quadsolve-cli)" = /usr/share/man/man1/quadsolve-cli.1.gz
check "desktop entry" grep -qx "Exec=quadsolve" /usr/share/applications/$app_id.desktop
check "icon in the theme" test -f /usr/share/icons/hicolor/scalable/apps/$app_id.svg -a \
  -f /usr/share/icons/hicolor/48x48/apps/$app_id.png
check "metainfo" test -f /usr/share/metainfo/$app_id.metainfo.xml
check "installed smoke test" /usr/bin/python3 -m pytest -c tests/pytest.ini tests/cli/smoke_test.py \
  --cli=/usr/bin/quadsolve-cli
# MPFR is the tests' reference only: neither the package nor a program
# may need it.
no_mpfr() {
  local needs
  needs="$(dpkg-deb -f "$deb" Depends) $(ldd /usr/bin/quadsolve /usr/bin/quadsolve-cli)"
  [[ ! "$needs" =~ [Mm][Pp][Ff][Rr]|libgmp ]]
}
check "no MPFR in Depends or ldd" no_mpfr
check "installed window" /usr/bin/python3 -m pytest -c tests/pytest.ini tests/shell/qt/window_e2e.py \
  --quadsolve=/usr/bin/quadsolve --screenshots="$root/build/release/screenshots-installed"

trap - EXIT
remove
left=()
for f in "${files[@]}"; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then left+=("$f"); fi
done
[ -d /usr/share/doc/quadsolve ] && left+=(/usr/share/doc/quadsolve)
check "nothing left after removal" test ${#left[@]} -eq 0
[ ${#left[@]} -eq 0 ] || printf '  left: %s\n' "${left[@]}"
[ $fail = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
