#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project on Debian 13 ("trixie") from a Debian 12 machine: a fresh
# root made with mmdebstrap from the machine's own archive (trixie,
# trixie-updates and trixie-security), entered with bwrap. Inside it, the
# project's own set-up (setup.sh build desktop), the dev build with
# warnings as errors, the unit tests and the window's end-to-end test on
# Xvfb. The work tree is read-only there; the root's build tree is its own
# (build/debian13/build, seen inside as build/). Nothing is kept from one
# run to the next.
# usage: scripts/debian13.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/apt-missing.sh mmdebstrap bubblewrap

# The archive and the security archive this machine's apt uses for its own
# release, as apt itself reads its sources.
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
# shellcheck disable=SC2016 # apt's own fields, not the shell's
uri() { apt-get indextargets --format '$(REPO_URI)' "Release: $1" | head -n 1 | grep .; }
archive=$(uri "$release")
security=$(uri "$release-security" || echo http://security.debian.org/debian-security/)

dir=$PWD/build/debian13
rm -rf "$dir"
mkdir -p "$dir/build"
mmdebstrap --quiet --variant=apt --mode=root --include=ca-certificates trixie "$dir/root" \
  "deb $archive trixie main" "deb $archive trixie-updates main" \
  "deb $security trixie-security main"
cp /etc/resolv.conf "$dir/root/etc/resolv.conf"

in_root() {
  bwrap --bind "$dir/root" / --dev /dev --proc /proc --ro-bind /sys /sys \
    --perms 1777 --tmpfs /tmp --tmpfs /run \
    --ro-bind "$PWD" /src --bind "$dir/build" /src/build --chdir /src \
    --setenv PYTHONDONTWRITEBYTECODE 1 "$@"
}
# shellcheck disable=SC2016 # expanded in the root's shell
in_root sh -c '. /etc/os-release && echo "$PRETTY_NAME"'
in_root bash scripts/setup.sh build desktop
# shellcheck disable=SC2016 # dpkg-query's own field
in_root sh -c 'g++ --version | head -n 1; cmake --version | head -n 1; dpkg-query -W -f "Qt \${Version}\n" qt6-base-dev'
in_root cmake --preset dev
in_root cmake --build --preset dev
in_root ctest --preset dev -j "$(nproc)" --label-regex 'unit|e2e'
