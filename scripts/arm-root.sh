#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes build/arm-root/ARCH/root: Debian's Qt 6 for ARCH (arm64, armhf)
# with everything it needs at run time, the target's C library among it,
# unpacked into a folder. The cross build links against it, and qemu runs
# the programs with it as their root (-L). Nothing is installed on the
# machine: apt runs with a configuration of its own (the machine's
# sources, but lists, cache and an empty package database under
# build/arm-root/ARCH/apt), so the machine's apt-get update never fetches
# ARM lists and its own Qt stays as it is. Quick when the root is there and
# its package list unchanged.
# With --plan DEB... it makes nothing, and prints what apt would install
# with the packages DEB... on a bare system of ARCH and the machine's
# release, or fails when they cannot be installed there.
# usage: arm-root.sh ARCH [--plan DEB...]
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:?usage: arm-root.sh ARCH [--plan DEB...]}
plan=()
if [ "${2:-}" = --plan ]; then
  [ $# -gt 2 ] || { echo "usage: arm-root.sh ARCH [--plan DEB...]" >&2; exit 2; }
  for deb in "${@:3}"; do
    plan+=("$(realpath "$deb")")
  done
fi
# What the window and its tests build against, and what the package
# depends on without linking it: the platform plugins (X11, offscreen) and
# the fonts its Depends names first, whose metrics the window is fitted to
# (the tests hold its width to them).
packages=(qt6-base-dev qt6-qpa-plugins fonts-liberation)

top=build/arm-root/$arch
apt_dir=$top/apt
root=$PWD/$top/root
# The root's own package database, where dpkg-shlibdeps reads it.
admin=$root/var/lib/dpkg
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
[ -e "$apt_dir/status" ] || : >"$apt_dir/status"
apt_opts=(
  -o "APT::Architecture=$arch" -o "APT::Architectures=$arch"
  -o "Dir::State=$PWD/$apt_dir" -o "Dir::State::Lists=$PWD/$apt_dir/lists"
  -o "Dir::State::status=$PWD/$apt_dir/status" -o "Dir::Cache=$PWD/$apt_dir/cache"
  -o APT::Install-Recommends=0 -o APT::Get::Download-Only=1
)

apt-get "${apt_opts[@]}" update -qq
if [ ${#plan[@]} -gt 0 ]; then
  apt-get "${apt_opts[@]}" -s install "${plan[@]}" | grep '^Inst '
  exit "${PIPESTATUS[0]}"
fi
# With an empty package database the closure of the packages is what apt
# would install on a bare system: exactly what the root holds. Its files
# are named from apt's plan, so that an older download left in the cache
# is never unpacked.
wanted=$(apt-get "${apt_opts[@]}" -s install "${packages[@]}" |
  sed -n 's/^Inst \([^ ]*\) (\([^ ]*\) .*\[\([a-z0-9]*\)\]).*/\1_\2_\3.deb/p' | sed 's/:/%3a/' | sort)
[ -n "$wanted" ] || { echo "arm-root $arch: apt planned no packages" >&2; exit 1; }
if [ -f "$top/unpacked" ] && [ "$(cat "$top/unpacked")" = "$wanted" ]; then
  echo "arm-root $arch: $root is up to date"
  exit 0
fi
apt-get "${apt_opts[@]}" install -y -qq "${packages[@]}" >/dev/null
rm -rf "$root" "$top/unpacked"
mkdir -p "$root" "$admin/info" "$admin/updates"
echo 1 >"$admin/info/format"
printf '%s\n%s\n' "$(dpkg --print-architecture)" "$arch" >"$admin/arch"
# Each package into the root, and into the database its control data and
# the list of its files as they lie in the root: what dpkg-query --search
# and --control-path give dpkg-shlibdeps for a library found there.
# Few programs per package: on a small machine starting them is much of
# the time.
unpack() { # DEB
  local control field name='' arch='' same='' info
  control=$(dpkg-deb -f "$1")
  while IFS= read -r field; do
    case $field in
      "Package: "*) name=${field#Package: } ;;
      "Architecture: "*) arch=${field#Architecture: } ;;
      "Multi-Arch: same") same=1 ;;
    esac
  done <<<"$control"
  info=$admin/info/$name${same:+:$arch}
  dpkg-deb -X "$1" "$root" | sed "s|^\./|$root/|; s|^\.\$|$root|; s|/\$||" >"$info.list"
  dpkg-deb --ctrl-tarfile "$1" |
    tar -x -C "$admin/info" --transform "s|^\./|${info##*/}.|" --wildcards './shlibs' './symbols' \
      2>/dev/null || true
  printf '%s\nStatus: install ok installed\n\n' "$control" >"$info.status"
}
export -f unpack
export root admin
# shellcheck disable=SC2016 # unpack and $1 are the inner shell's
printf '%s\n' "$wanted" | sed "s|^|$apt_dir/cache/archives/|" | xargs -P 4 -I{} bash -c 'unpack "$1"' _ {}
# Debian 13's packages hold their files under /usr only; /lib, where
# programs find their dynamic loader, is the merged /usr's link, which a
# system gets at its installation, not from a package.
for dir in bin lib sbin; do
  [ -e "$root/$dir" ] || [ ! -d "$root/usr/$dir" ] || ln -s "usr/$dir" "$root/$dir"
done
# The hinting every installed system gets: fontconfig-config's postinst
# links debconf's default style ("slight"), and nothing runs it here.
# Without it FreeType hints fully, and Qt 6.8's lines of text come out
# taller than on any Debian 13 system.
conf=$root/etc/fonts/conf.d
if [ -d "$conf" ] && [ -e "$root/usr/share/fontconfig/conf.avail/10-hinting-slight.conf" ] &&
  [ ! -e "$conf/10-hinting-slight.conf" ]; then
  ln -s ../../../usr/share/fontconfig/conf.avail/10-hinting-slight.conf "$conf/10-hinting-slight.conf"
fi
cat "$admin"/info/*.status >"$admin/status"
rm "$admin"/info/*.status
echo "$wanted" >"$top/unpacked"
echo "arm-root $arch: $(echo "$wanted" | wc -l) packages in $root ($(du -sh "$root" | cut -f1))"
