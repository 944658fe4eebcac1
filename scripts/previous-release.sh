#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the previous release's amd64 package from its own commit, for the
# upgrade tests: packaging/previous-release names its version and commit.
# The sources come from git (git archive), are built by that release's own
# scripts/package.sh in build/previous-release/src, and the package is
# left in build/previous-release/ and printed. Made once: a package
# already there is kept.
# usage: previous-release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
read -r version commit <packaging/previous-release
dir=$PWD/build/previous-release
deb=$(ls "$dir"/*_"$version"_amd64.deb 2>/dev/null || true)
if [ -n "$deb" ]; then
  echo "$deb"
  exit 0
fi
if ! git cat-file -e "$commit^{commit}" 2>/dev/null; then
  # A shallow clone: the one commit from where this one came from.
  git fetch -q --depth=1 origin "$commit" || {
    echo "previous-release.sh: $version's commit $commit is not in this clone, and origin did not give it" >&2
    exit 1
  }
fi
rm -rf "$dir"
mkdir -p "$dir/src"
git archive "$commit" | tar -x -C "$dir/src"
bash "$dir/src/scripts/package.sh" >&2
deb=$(ls "$dir"/src/build/release/*_"$version"_amd64.deb)
mv "$deb" "$dir/"
rm -rf "$dir/src"
echo "$dir/${deb##*/}"
