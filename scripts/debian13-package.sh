#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The packages built here, on Debian 12, on Debian 13, in a fresh root
# (scripts/debian13-root.sh):
# - the amd64 quadsolve-cli alone, installed first, on a system with no
#   Qt: it brings no toolkit, and it solves, with the locale's separator
#   although no locale is generated there;
# - then the window's package as a user installs it, so that apt chooses
#   its fonts as for a user; then what the tests need, the upgrade from the
#   previous release's single package (tests/packaging/upgrade_test.py)
#   and the package test: the metadata against Debian 13's
#   desktop-file-validate and appstreamcli, its lintian, the CLI, the
#   window, the removal.
# - with --arm64, the arm64 packages scripts/arm.sh made
#   (build/linux-arm64): Debian 13's lintian, apt's plan to install them on
#   a bare Debian 13 arm64 system, then their programs, unpacked, under
#   qemu with a Debian 13 arm64 root (the CLI's smoke test, the window end
#   to end).
# The root's build tree is its own (build/debian13-package/build).
# usage: scripts/debian13-package.sh [--arm64]
set -euo pipefail
cd "$(dirname "$0")/.."
arm64=()
if [ "${1:-}" = --arm64 ]; then
  arm64=(build/linux-arm64/quadsolve-cli_*_arm64.deb build/linux-arm64/quadsolve_*_arm64.deb)
fi
. scripts/debian13-root.sh
name=$(/usr/bin/python3 -c 'import json; print(json.load(open("data/app.json"))["name"])')
mapfile -t debs < <(bash scripts/package.sh | tail -n 2)
[ ${#debs[@]} = 2 ] || { echo "package.sh made no packages" >&2; exit 1; }
previous=$(bash scripts/previous-release.sh | tail -n 1)

dir=$PWD/build/debian13-package
rm -rf "$dir"
debian13_root "$dir"
# The packages, and the metadata files their test validates, as the
# release tree has them.
mkdir -p "$dir/build/release"
cp "${debs[@]}" "$previous" "$dir/build/"
cli=/src/build/${debs[0]##*/}
window=/src/build/${debs[1]##*/}
cp -r build/release/data "$dir/build/release/"
in_root() { debian13_run "$dir" "$dir/build" "$@"; }
in_root apt-get update -qq

in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$cli" >/dev/null
# shellcheck disable=SC2016 # dpkg-query's own fields
toolkit=$(in_root dpkg-query -W -f '${Package}\n' | grep -iE '^(libqt|qt6|libicu|libglib|libpcre2-16)' || true)
if [ -n "$toolkit" ]; then
  echo "${cli##*/} brought a toolkit with it: $toolkit" >&2
  exit 1
fi
echo "${cli##*/} installed alone, with $(in_root dpkg-query -W | wc -l) packages in the root and no Qt, ICU or GLib"
got=$(in_root env LC_ALL=ru_RU.UTF-8 quadsolve-cli 0,5 -3 4)
echo "$got"
[ "$(head -n 1 <<<"$got")" = "Дискриминант равен 1,00" ] || { echo "quadsolve-cli did not solve there" >&2; exit 1; }

in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$window" >/dev/null
# shellcheck disable=SC2016
in_root dpkg-query -W -f '${Package} ${Version}\n' "$name" "$name-cli"
in_root bash scripts/setup.sh desktop package
in_root env QUADSOLVE_PREVIOUS_DEB="/src/build/${previous##*/}" QUADSOLVE_CLI_DEB="$cli" \
  QUADSOLVE_WINDOW_DEB="$window" /usr/bin/python3 -m pytest -p no:cacheprovider -v tests/packaging/upgrade_test.py
in_root env QUADSOLVE_CLI_DEB="$cli" QUADSOLVE_WINDOW_DEB="$window" QUADSOLVE_BUILD=/src/build/release \
  /usr/bin/python3 -m pytest -p no:cacheprovider -v tests/packaging/deb_test.py

if [ ${#arm64[@]} -gt 0 ]; then
  cp "${arm64[@]}" "$dir/build/"
  arm64=("build/${arm64[0]##*/}" "build/${arm64[1]##*/}")
  in_root lintian --fail-on error,warning "${arm64[@]}"
  in_root bash scripts/apt-missing.sh qemu-user
  echo "apt's plan for ${arm64[*]##*/} on a bare Debian 13 arm64 system:"
  in_root bash scripts/arm-root.sh arm64 --plan "${arm64[@]}" | sed 's/^/  /'
  in_root bash scripts/arm-root.sh arm64
  target=/src/build/arm-root/arm64/root
  runner=(qemu-aarch64 -L "$target" -E "QT_PLUGIN_PATH=$target/usr/lib/aarch64-linux-gnu/qt6/plugins")
  in_root bash scripts/packaged-programs-test.sh build/arm64-contents build/screenshots-arm64 \
    "${arm64[@]}" -- "${runner[@]}"
fi
