#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release: every shipped package, from a clean clone of the
# commit checked out, into one folder (dist/ by default):
#   linux-amd64/quadsolve-cli_VERSION_amd64.deb  the Debian packages (12 and
#   linux-amd64/quadsolve_VERSION_amd64.deb      13): the CLI, the window
#   linux-arm64/quadsolve{-cli,}_VERSION_arm64.deb   ... for arm64, and
#   linux-arm64/quadsolve-cli                  quadsolve-cli as packaged
#   linux-armhf/quadsolve{-cli,}_VERSION+deb12_armhf.deb   ... for armhf,
#                                              Debian 12's,
#   linux-armhf-debian13/quadsolve{-cli,}_VERSION+deb13_armhf.deb   and
#                                              Debian 13's, built in a fresh
#                                              Debian 13 root
#   windows-x64/quadsolve-VERSION-x64.msi      the installer,
#   windows-x64/quadsolve-VERSION-windows-x64.zip   the portable copy,
#   windows-x64/quadsolve.exe, quadsolve-cli.exe    and the programs in them
#   windows-x86/...                            the same for 32-bit Windows
#   web/quadsolve-VERSION-web.tar.gz           the web page's site
#   README                                     the release notes, from the changelog
#   BUILDINFO.json                             the commit and the tools' versions
#   SHA256SUMS                                 of every file above
# The same commit gives the same bytes in every file, wherever, whenever
# and by whomever it is built (scripts/release-check.sh shows it): every
# packaging step runs at the last commit's time (scripts/source-date-epoch.sh)
# in build trees of a fresh clone, so that no earlier build's file can
# enter. Fails when the Debian changelog, the AppStream release list or a
# package's version disagree with the project's version in CMake.
# usage: release.sh [--out DIR] [--work DIR] [--allow-dirty] [TARGET...]
#   TARGET: linux-amd64 linux-arm64 linux-armhf linux-armhf-debian13
#           windows-x64 windows-x86 web
#   (all when none is given); --out: the release folder (dist); --work:
#   where the clone and its build trees go (build/release-source);
#   --allow-dirty: build the commit even though the checkout has changes
#   that are not committed (they are not in the release).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
all=(linux-amd64 linux-arm64 linux-armhf linux-armhf-debian13 windows-x64 windows-x86 web)
usage() {
  echo "usage: release.sh [--out DIR] [--work DIR] [--allow-dirty] [TARGET...]" >&2
  echo "  TARGET: ${all[*]}" >&2
  exit 2
}
out=dist
work=build/release-source
allow_dirty=
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --out) [ $# -ge 2 ] || usage; out=$2; shift 2 ;;
    --work) [ $# -ge 2 ] || usage; work=$2; shift 2 ;;
    --allow-dirty) allow_dirty=1; shift ;;
    -h | --help) usage ;;
    -*) echo "release.sh: unknown option $1" >&2; usage ;;
    *)
      [[ " ${all[*]} " == *" $1 "* ]] || { echo "release.sh: unknown target $1" >&2; usage; }
      targets+=("$1")
      shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
wants() { [[ " ${targets[*]} " == *" $1 "* ]]; }
start=$SECONDS
part_start=$SECONDS
part() { # what ended
  echo "--- release: $1: $((SECONDS - part_start)) s"
  part_start=$SECONDS
}

. scripts/source-date-epoch.sh
bash scripts/setup.sh build package windows
mkdir -p "$(dirname "$work")"
work=$(realpath -m "$work")
out=$(realpath -m "$out")

# The source: a fresh clone of the commit, or, in a source tree without
# git, this tree itself, which then must hold no build trees.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$top" ]; then
  commit=$(git rev-parse HEAD)
  if [ -z "$allow_dirty" ] && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "release.sh: the checkout has changes that are not committed; commit them" >&2
    echo "  (or give --allow-dirty to build $commit without them)" >&2
    git status --short --untracked-files=no >&2
    exit 1
  fi
  src=$work/quadsolve
  rm -rf "$work"
  mkdir -p "$work"
  git clone -q --no-checkout "$top" "$src"
  git -C "$src" -c advice.detachedHead=false checkout -q --detach "$commit"
  # Debian's packages for the ARM roots, as this checkout downloaded
  # them: apt checks each against the archive's lists before using it.
  for arch in arm64 armhf; do
    cache=build/arm-root/$arch/apt/cache/archives
    if ls "$cache"/*.deb >/dev/null 2>&1; then
      mkdir -p "$src/$cache"
      cp "$cache"/*.deb "$src/$cache/"
    fi
  done
else
  commit=
  src=$top
  for target in "${targets[@]}"; do
    preset=${target/linux-amd64/release}
    if [ -e "build/$preset" ]; then
      echo "release.sh: build/$preset is there; a release is built in new build trees only" >&2
      exit 1
    fi
  done
fi
part "source"

cd "$src"
if wants linux-arm64 || wants linux-armhf; then
  arches=()
  for arch in arm64 armhf; do
    if wants "linux-$arch"; then arches+=("$arch"); fi
  done
  bash scripts/arm.sh --setup "${arches[@]}"
  # Kept for the next release from this checkout.
  if [ "$src" != "$top" ]; then
    for arch in "${arches[@]}"; do
      cache=build/arm-root/$arch/apt/cache/archives
      mkdir -p "$top/$cache"
      cp -n "$cache"/*.deb "$top/$cache/"
    done
  fi
  part "ARM target roots"
fi
# The Debian packages, each built and checked by the stage's own script.
for target in linux-amd64 linux-arm64 linux-armhf; do
  if wants "$target"; then
    bash scripts/package.sh "${target/linux-amd64/release}"
    part "$target"
  fi
done
# Debian 13's armhf package, by the same scripts in a fresh Debian 13 root
# of this clone's, with that release's cross compiler and Qt.
debian13_armhf=build/debian13-armhf
if wants linux-armhf-debian13; then
  . scripts/debian13-root.sh
  mkdir -p "$debian13_armhf/build"
  debian13_root "$PWD/$debian13_armhf"
  debian13_run "$PWD/$debian13_armhf" "$PWD/$debian13_armhf/build" bash scripts/arm.sh --setup armhf
  debian13_run "$PWD/$debian13_armhf" "$PWD/$debian13_armhf/build" bash scripts/package.sh linux-armhf
  part "linux-armhf-debian13"
fi
if wants windows-x64 || wants windows-x86; then
  # windows-packages.sh builds both architectures' packages.
  for arch in x64 x86; do
    cmake --preset "windows-$arch" >/dev/null
  done
  bash scripts/windows-packages.sh --build-only
  part "Windows"
fi
if wants web; then
  bash scripts/web.sh --build-only
  part "web"
fi

# The project's version, as CMake has it, and the other places that name it.
version=
for tree in build/*/CMakeCache.txt "$debian13_armhf"/build/*/CMakeCache.txt; do
  [ -e "$tree" ] || continue
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree")
  [ -z "$version" ] || break
done
[ -n "$version" ] || { echo "release.sh: no build tree names the project's version" >&2; exit 1; }
problems=()
disagree() { # what, its version
  [ "$2" = "$version" ] || problems+=("$1 says ${2:-nothing}, CMake's project version is $version")
}
disagree "packaging/changelog's newest entry" "$(dpkg-parsechangelog -l packaging/changelog -S Version)"
release_date=$(date -u -d "@$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)" +%F)
for metainfo in build/*/data/*.metainfo.xml; do
  [ -e "$metainfo" ] || continue
  newest=$(python3 -c 'import sys, xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).find("releases/release")
print("" if r is None else r.get("version", "") + " " + r.get("date", ""))' "$metainfo")
  disagree "$metainfo's newest release" "${newest% *}"
  [ "${newest#* }" = "$release_date" ] ||
    problems+=("$metainfo's newest release is dated ${newest#* }, the changelog's $release_date")
done
# (An armhf package's version adds the release it is for: 0.2.0+deb13.)
for deb in build/*/quadsolve*.deb "$debian13_armhf"/build/*/quadsolve*.deb; do
  [ -e "$deb" ] || continue
  disagree "$deb" "$(dpkg-deb -f "$deb" Version | sed 's/+deb[0-9]*$//')"
done
for msi in build/windows-packages/*.msi; do
  [ -e "$msi" ] || continue
  disagree "$msi's ProductVersion" "$(msiinfo export "$msi" Property |
    sed -n 's/^ProductVersion\t\(.*\)\r\?$/\1/p' | tr -d '\r')"
done
if [ ${#problems[@]} -gt 0 ]; then
  printf 'release.sh: %s\n' "${problems[@]}" >&2
  exit 1
fi

# The release folder, made anew.
rm -rf "$out"
mkdir -p "$out"
put() { # folder, file...
  mkdir -p "$out/$1"
  cp "${@:2}" "$out/$1/"
}
for target in linux-amd64 linux-arm64 linux-armhf; do
  if wants "$target"; then
    put "$target" "build/${target/linux-amd64/release}"/quadsolve*.deb
  fi
done
if wants linux-armhf-debian13; then
  put linux-armhf-debian13 "$debian13_armhf"/build/linux-armhf/quadsolve*.deb
fi
if wants linux-arm64; then
  # quadsolve-cli as the package installs it (stripped).
  dpkg-deb --fsys-tarfile "$out/linux-arm64/quadsolve-cli_${version}_arm64.deb" |
    tar -xO ./usr/bin/quadsolve-cli >"$out/linux-arm64/quadsolve-cli"
  chmod 755 "$out/linux-arm64/quadsolve-cli"
fi
for arch in x64 x86; do
  if wants "windows-$arch"; then
    put "windows-$arch" "build/windows-packages/quadsolve-$version-$arch.msi" \
      "build/windows-packages/quadsolve-$version-windows-$arch.zip" \
      "build/windows-$arch/shell/win32/quadsolve.exe" "build/windows-$arch/cli/quadsolve-cli.exe"
  fi
done
if wants web; then
  # The site in one folder of the archive, its entries sorted, dated to
  # the commit and owned by no one in particular.
  mkdir -p "$out/web"
  tar --create --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --mode=u=rwX,go=rX --format=gnu --directory=build/web \
    --transform="s,^site,quadsolve-$version-web," site |
    gzip -9 -n >"$out/web/quadsolve-$version-web.tar.gz"
fi

python3 scripts/release_notes.py packaging/changelog "$out" >"$out/README"
python3 scripts/buildinfo.py "$commit" "$version" "$out" >"$out/BUILDINFO.json"
# Every file, in a fixed order, with its path from the release folder.
sums=$(cd "$out" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' sha256sum)
printf '%s\n' "$sums" >"$out/SHA256SUMS"
find "$out" -type f -printf '%8s  %P\n' | LC_ALL=C sort -k2
echo "release.sh: quadsolve $version (${commit:-no git}) in $out, $((SECONDS - start)) s"
