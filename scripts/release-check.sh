#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shows that the release is reproducible: builds it twice with
# scripts/release.sh, each from its own clean clone of the commit checked
# out, the second in another path, with another time zone, umask and
# locale, minutes later, and compares every file of the two release
# folders. On a difference it names each file that differs and shows how
# with diffoscope (Debian's diffoscope-minimal), and fails.
# By default it builds the targets whose packaging can differ in the most
# ways (the x86-64 Debian package and both Windows architectures' programs,
# installers and zips) and the web page, which costs little; --all builds
# the whole release, the ARM packages too.
# usage: release-check.sh [--all | TARGET...]   (TARGET as release.sh takes)
# The two builds: build/release-check/{first,second}/ (their clones and
# build trees under work/, their release folders under dist/).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(linux-amd64 windows-x64 windows-x86 web)
if [ "${1:-}" = --all ]; then
  targets=()
elif [ $# -gt 0 ]; then
  targets=("$@")
fi
bash scripts/apt-missing.sh diffoscope-minimal
top=build/release-check
rm -rf "$top"
start=$SECONDS

# Both from the commit checked out (release.sh refuses a checkout with
# changes that are not committed).
bash scripts/release.sh --work "$top/first/work" --out "$top/first/dist" \
  ${targets[@]+"${targets[@]}"}
first=$((SECONDS - start))
# Another path (deeper, and with a blank in it), another time zone and
# locale, a tighter umask; and, by now, another time.
(
  umask 077
  export TZ="<+14>-14" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
  bash scripts/release.sh --work "$top/second/a longer/path to/work" \
    --out "$top/second/dist" ${targets[@]+"${targets[@]}"}
)
second=$((SECONDS - start - first))

a=$top/first/dist
b=$top/second/dist
differ=()
while IFS= read -r name; do
  if [ ! -f "$b/$name" ] || ! cmp -s "$a/$name" "$b/$name"; then differ+=("$name"); fi
done < <(cd "$a" && find . -type f -printf '%P\n' | LC_ALL=C sort)
while IFS= read -r name; do
  [ -f "$a/$name" ] || differ+=("$name")
done < <(cd "$b" && find . -type f -printf '%P\n' | LC_ALL=C sort)
count=$(cd "$a" && find . -type f | wc -l)
echo "release-check: the first build took $first s, the second $second s"
if [ ${#differ[@]} -eq 0 ]; then
  echo "release-check: PASS: all $count files are byte for byte the same"
  exit 0
fi
for name in "${differ[@]}"; do
  echo "release-check: FAIL: $name differs between the two builds"
  if [ -f "$a/$name" ] && [ -f "$b/$name" ]; then
    # diffoscope exits 1 when it finds a difference, which is known here.
    timeout 600 diffoscope --no-progress --max-report-size 200000 "$a/$name" "$b/$name" || true
  else
    echo "  (only one of the builds has it)"
  fi
done
exit 1
