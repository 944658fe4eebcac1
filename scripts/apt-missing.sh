#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs those of the given Debian packages that are not installed yet,
# without their recommended packages unless asked (they may do more than
# asked: qemu-user's would hand every foreign program to qemu, 32-bit x86
# ones included); quiet and quick when all are there. Uses sudo when not
# root.
# usage: apt-missing.sh [--with-recommends] PACKAGE...
set -euo pipefail
recommends=--no-install-recommends
if [ "${1:-}" = --with-recommends ]; then
  recommends=--install-recommends
  shift
fi
# CI's stages run side by side: one installs at a time, and the next sees
# what the first installed.
exec 9>"${TMPDIR:-/tmp}/quadsolve-apt.lock"
flock 9
missing=()
for p in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -gt 0 ] || exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" != 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$recommends" \
  "${missing[@]}" >/dev/null
