#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes a Windows Installer package's summary information where wixl
(msitools 0.101) leaves it to chance: the package code, which wixl draws at
random, and the Created and Last saved dates, which it takes from the
clock. With the code given and the dates at one fixed time, the same inputs
give the same package. Both are read back afterwards, and one that did not
take is an error.

Run by Debian's own interpreter, where the GObject bindings of libmsi
(gir1.2-libmsi-1.0, python3-gi) live.

usage: msi_summary.py PACKAGE.msi PACKAGE_CODE [EPOCH]
  PACKAGE_CODE: a GUID in braces, upper case ({8-4-4-4-12 hex digits})
  EPOCH: the dates, in seconds since 1970 (UTC); without it they stay
  wixl's. For example, EPOCH 1797422400 is 2026-12-16 12:00:00 UTC, the
  FILETIME 134418960000000000 (100 ns steps since 1601)."""

import re
import sys

import gi

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402 - once require_version above has chosen its version

# Seconds from FILETIME's start, 1601-01-01, to 1970-01-01.
FILETIME_TO_UNIX = 11644473600


def filetime(epoch):
    """The FILETIME of EPOCH: msi_summary.py's worked example holds."""
    return (epoch + FILETIME_TO_UNIX) * 10 ** 7


def amend(path, code, epoch):
    database = Libmsi.Database.new(path, Libmsi.DbFlags.TRANSACT, None)
    summary = Libmsi.SummaryInfo.new(database, 3)
    summary.set_string(Libmsi.Property.UUID, code)
    if epoch is not None:
        for prop in (Libmsi.Property.CREATED_TM, Libmsi.Property.LASTSAVED_TM):
            summary.set_filetime(prop, filetime(epoch))
    if not summary.persist() or not database.commit():
        raise SystemExit("msi_summary.py: %s: could not write the summary information" % path)


def read_back(path, code, epoch):
    database = Libmsi.Database.new(path, Libmsi.DbFlags.READONLY, None)
    summary = Libmsi.SummaryInfo.new(database, 0)
    problems = []
    if summary.get_string(Libmsi.Property.UUID) != code:
        problems.append("the package code is %s, not %s"
                        % (summary.get_string(Libmsi.Property.UUID), code))
    if epoch is not None:
        for prop, name in ((Libmsi.Property.CREATED_TM, "Created"),
                           (Libmsi.Property.LASTSAVED_TM, "Last saved")):
            if summary.get_filetime(prop) != filetime(epoch):
                problems.append("%s is FILETIME %d, not %d"
                                % (name, summary.get_filetime(prop), filetime(epoch)))
    if problems:
        raise SystemExit("msi_summary.py: %s: %s" % (path, "; ".join(problems)))


def main():
    if len(sys.argv) not in (3, 4):
        raise SystemExit("usage: " + __doc__.split("usage: ")[1])
    path, code = sys.argv[1:3]
    if not re.fullmatch(r"\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}", code):
        raise SystemExit("msi_summary.py: %r is not a package code ({GUID}, upper case)" % code)
    epoch = None
    if len(sys.argv) == 4:
        if not re.fullmatch(r"[0-9]+", sys.argv[3]):
            raise SystemExit("msi_summary.py: %r is not a number of seconds" % sys.argv[3])
        epoch = int(sys.argv[3])
    amend(path, code, epoch)
    read_back(path, code, epoch)


if __name__ == "__main__":
    main()
