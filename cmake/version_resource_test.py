#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""version_resource.py: the texts it writes as rc wide strings (the
worked example of its header among them), the characters it refuses, and
the template it fills. The resource as Windows reads it back is the
Windows tests' (win32.version_resources).
usage: version_resource_test.py"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import version_resource as vr  # noqa: E402 - importable once the path above is set


class WideText(unittest.TestCase):
    def test_escapes(self):
        for text, written in [
            ("quadsolve 0.1.0", "quadsolve 0.1.0"),
            # The header's example.
            ("Решение 1.0", "\\x0420\\x0435\\x0448\\x0435\\x043d\\x0438\\x0435 1.0"),
            # Four digits always, so that a hex digit after an escape is
            # never read into it.
            ("Я1f", "\\x042f1f"),
            ('a "b" \\ c', "a \\x0022b\\x0022 \\x005c c"),
            # Beyond U+FFFF: its two surrogates.
            ("\U0001d465", "\\xd835\\xdc65"),
            ("~\u00a0", "~\\x00a0"),
        ]:
            with self.subTest(text=text):
                self.assertEqual(vr.wide_text(text), written)

    def test_refuses_control_characters(self):
        for text in ("a\nb", "tab\t", "\x7f", "\x00"):
            with self.subTest(text=text), self.assertRaises(vr.ResourceError):
                vr.wide_text(text)


class Fill(unittest.TestCase):
    def test_fills_the_string_table(self):
        filled = vr.fill("FILEVERSION 1,2\n@QS_VALUES@END\n",
                         [["FileDescription", "Решение"], ["FileVersion", "1.2"]])
        self.assertEqual(filled, "FILEVERSION 1,2\n"
                         '      VALUE "FileDescription", L"\\x0420\\x0435\\x0448\\x0435\\x043d'
                         '\\x0438\\x0435"\n'
                         '      VALUE "FileVersion", L"1.2"\nEND\n')

    def test_needs_one_place_for_the_table(self):
        for template in ("BLOCK\n", "@QS_VALUES@@QS_VALUES@"):
            with self.subTest(template=template), self.assertRaises(vr.ResourceError):
                vr.fill(template, [])


if __name__ == "__main__":
    unittest.main()
