# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced: a fresh Debian 13 ("trixie") root made with mmdebstrap from this
# machine's own archive (trixie, trixie-updates and trixie-security), and a
# way into it with bwrap, the work tree read-only at /src.
#   debian13_root DIR            makes DIR/root anew
#   debian13_run DIR BUILD CMD   runs CMD in DIR/root from /src, with BUILD
#                                (a folder of the host's) as /src/build
bash scripts/apt-missing.sh mmdebstrap bubblewrap

debian13_root() {
  local dir=$1 release archive security
  release=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # The archive and the security archive this machine's apt uses for its
  # own release, as apt itself reads its sources.
  # shellcheck disable=SC2016 # apt's own fields, not the shell's
  archive=$(apt-get indextargets --format '$(REPO_URI)' "Release: $release" | head -n 1 | grep .)
  # shellcheck disable=SC2016
  security=$(apt-get indextargets --format '$(REPO_URI)' "Release: $release-security" | head -n 1 |
    grep . || echo http://security.debian.org/debian-security/)
  rm -rf "$dir/root"
  mkdir -p "$dir"
  mmdebstrap --quiet --variant=apt --mode=root --include=ca-certificates trixie "$dir/root" \
    "deb $archive trixie main" "deb $archive trixie-updates main" \
    "deb $security trixie-security main"
  cp /etc/resolv.conf "$dir/root/etc/resolv.conf"
  # From here on the root's apt keeps no package once installed: the roots
  # are made anew each run, and the downloads would double their size on
  # disk. (Not for mmdebstrap itself, which installs from that cache.)
  echo 'APT::Keep-Downloaded-Packages "false";' >"$dir/root/etc/apt/apt.conf.d/90no-kept-packages"
}

debian13_run() {
  local dir=$1 build=$2
  shift 2
  # /dev/shm as on a machine, open to every user: the Wayland compositor,
  # run as another user, shares its buffers and keymaps through it.
  bwrap --bind "$dir/root" / --dev /dev --perms 1777 --tmpfs /dev/shm --proc /proc --ro-bind /sys /sys \
    --perms 1777 --tmpfs /tmp --tmpfs /run \
    --ro-bind "$PWD" /src --bind "$build" /src/build --chdir /src \
    --setenv PYTHONDONTWRITEBYTECODE 1 "$@"
}
