#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a program's version resource: the template (version.rc.in as
quadsolve_version_resource() configured it, cmake/WindowsVersionResource.cmake)
with its string table in place of @QS_VALUES@, from the JSON list
[["Name", "text"], ...]. Each text is written as the body of a wide string
with every character outside printable ASCII, and the quote and the
backslash, as \\x and four hex digits (UTF-16 units, so a character beyond
U+FFFF is its two surrogates). windres reads the bytes of a wide string one
at a time as code points, so UTF-8 in the .rc would come out as one
character per byte; and it reads at most four hex digits after \\x, so an
escape never runs into the digit after it. For example "Решение 1.0" is
written as \\x0420\\x0435\\x0448\\x0435\\x043d\\x0438\\x0435 1.0.
usage: version_resource.py TEMPLATE.rc.in STRINGS.json OUTPUT.rc"""

import json
import os
import sys


class ResourceError(Exception):
    pass


def wide_text(text):
    """TEXT as the body of an rc wide string."""
    out = []
    for char in text:
        code = ord(char)
        if code < 32 or code == 127:
            raise ResourceError("%r holds a control character" % text)
        if code < 127 and char not in '"\\':
            out.append(char)
            continue
        units = char.encode("utf-16-le", "strict")
        for i in range(0, len(units), 2):
            out.append("\\x%04x" % int.from_bytes(units[i:i + 2], "little"))
    return "".join(out)


def fill(template, strings):
    """TEMPLATE with the string table of STRINGS at its one @QS_VALUES@."""
    if template.count("@QS_VALUES@") != 1:
        raise ResourceError("the template has %d places for the string table, not 1"
                            % template.count("@QS_VALUES@"))
    return template.replace("@QS_VALUES@", "".join(
        '      VALUE "%s", L"%s"\n' % (name, wide_text(text)) for name, text in strings))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    template_path, strings_path, output = sys.argv[1:]
    with open(template_path, encoding="utf-8") as f:
        template = f.read()
    with open(strings_path, encoding="utf-8") as f:
        strings = json.load(f)
    text = fill(template, strings)
    # Every byte ASCII: what windres reads is what was meant, whatever its
    # code page.
    with open(output + ".partial", "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    os.replace(output + ".partial", output)


if __name__ == "__main__":
    try:
        main()
    except (ResourceError, OSError, ValueError, KeyError, UnicodeError) as e:
        print("version_resource.py: %s" % e, file=sys.stderr)
        sys.exit(1)
