# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced by every script that packages, so that the same sources give the
# same package bytes wherever and whenever they are built:
# - SOURCE_DATE_EPOCH, the one time every packaged file, archive entry and
#   installer date is set to (the linker, dpkg-deb, the zip and MSI
#   builders read it): the last commit's time, or in a source tree without
#   git the date of the changelog's newest entry. One the caller set, as a
#   rebuilder does to match a published release, is kept;
# - umask 022, so that no file's mode depends on the user's.
# Sourced from the top of the source tree.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  # This tree's own history only: a source tarball unpacked inside some
  # other repository must not take that one's time.
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
  fi
fi
if [[ ! "$SOURCE_DATE_EPOCH" =~ ^[0-9]+$ ]]; then
  echo "SOURCE_DATE_EPOCH is '$SOURCE_DATE_EPOCH', not a number of seconds since 1970" >&2
  exit 1
fi
export SOURCE_DATE_EPOCH
umask 022
