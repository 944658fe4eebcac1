#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the portable zip: the given files in one folder of the given name,
so that unpacking it makes that folder and scatters nothing. The entries are
in the order of their names, and their times are SOURCE_DATE_EPOCH's when it
is set (the same zip from the same build), else the files' own.
usage: make_zip.py OUTPUT.zip FOLDER FILE..."""

import os
import sys
import time
import zipfile


def main():
    output, folder, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    partial = output + ".partial"
    try:
        with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
            for path in sorted(files, key=os.path.basename):
                stamp = int(epoch) if epoch else int(os.stat(path).st_mtime)
                # Zip times have no time zone, go in two-second steps and
                # start in 1980.
                date = time.gmtime(max(stamp, 315532800))[:6]
                info = zipfile.ZipInfo(folder + "/" + os.path.basename(path), date)
                info.compress_type = zipfile.ZIP_DEFLATED
                info.create_system = 0  # MS-DOS: no Unix permissions for Windows to ignore
                info.external_attr = 0x20  # the archive attribute, as Windows sets it
                with open(path, "rb") as f:
                    z.writestr(info, f.read())
        os.replace(partial, output)
    finally:
        if os.path.exists(partial):
            os.remove(partial)


if __name__ == "__main__":
    try:
        main()
    except OSError as e:
        print("make_zip.py: %s" % e, file=sys.stderr)
        sys.exit(1)
