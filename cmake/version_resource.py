#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a program's version resource from the template (version.rc.in)
and the values that quadsolve_version_resource() gathered
(cmake/WindowsVersionResource.cmake) as JSON:
  {"fields": {"NAME": "text", ...}, "strings": [["Name", "text"], ...]}
Each @NAME@ of the template takes its field; @QS_VALUES@ takes the string
table, each text as the body of a wide string with every character outside
printable ASCII, and the quote and the backslash, written as \\x and four
hex digits (UTF-16 units, so a character beyond U+FFFF is its two
surrogates). windres reads the bytes of a wide string one at a time as
code points, so UTF-8 in the .rc would come out as one character per byte;
and it reads at most four hex digits after \\x, so an escape never runs
into the digit after it. For example "Решение 1.0" is written as
\\x0420\\x0435\\x0448\\x0435\\x043d\\x0438\\x0435 1.0.
usage: version_resource.py TEMPLATE VALUES.json OUTPUT.rc"""

import json
import os
import re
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


def fill(template, fields, strings):
    values = "".join('      VALUE "%s", L"%s"\n' % (name, wide_text(text))
                     for name, text in strings)
    filled = template.replace("@QS_VALUES@", values)
    for key, value in fields.items():
        filled = filled.replace("@%s@" % key, value)
    leftover = re.search(r"@[A-Za-z_]+@", filled)
    if leftover:
        raise ResourceError("a placeholder is left: %s" % leftover.group())
    return filled


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    template_path, values_path, output = sys.argv[1:]
    with open(template_path, encoding="utf-8") as f:
        template = f.read()
    with open(values_path, encoding="utf-8") as f:
        values = json.load(f)
    text = fill(template, values["fields"], values["strings"])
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
