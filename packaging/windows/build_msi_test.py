#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""build_msi.py's read-back, on small packages made here with the real
msibuild: what it reads is what was written (line breaks, backslashes,
quotes, Cyrillic in code page 1251, numbers, nulls), and a cell that did not
take (an UPDATE that matched no row, among others) fails the build with a
message naming it. Also the check of wixl's version, on stand-in programs.
usage: build_msi_test.py MSIBUILD MSIINFO"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_msi  # noqa: E402 - importable once the path above is set

MSIBUILD = MSIINFO = None

TABLE = ("CREATE TABLE `Sample` (`Key` CHAR(72) NOT NULL, `Text` CHAR(255) LOCALIZABLE, "
         "`Number` INT PRIMARY KEY `Key`)")
CYRILLIC = "Уже установлена более новая версия.\r\n\r\nA newer one"


class Package:
    """A package with the table Sample, built by msibuild from QUERIES, in
    code page 1251 as the real one is."""

    def __init__(self, work, *queries):
        self.path = os.path.join(work, "sample.msi")
        codepage = os.path.join(work, "_ForceCodepage.idt")
        with open(codepage, "w", newline="") as f:
            f.write("\r\n\r\n1251\t_ForceCodepage\r\n")
        subprocess.run([MSIBUILD, self.path, "-q", TABLE], check=True, cwd=work)
        subprocess.run([MSIBUILD, self.path, "-i", codepage], check=True, cwd=work)
        if queries:
            command = [MSIBUILD, self.path]
            for q in queries:
                command += ["-q", q]
            subprocess.run(command, check=True, cwd=work)


ROWS = [
    build_msi.insert("Sample", Key="text", Text=CYRILLIC, Number=-7),
    build_msi.insert("Sample", Key="registry", Text="Software\\Microsoft\\[ProductCode]"),
    build_msi.insert("Sample", Key="empty", Number=0),
]


class ReadBack(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)

    def test_reads_what_was_written(self):
        package = Package(self.work.name, *ROWS)
        rows = build_msi.export_table(MSIINFO, package.path, "Sample")
        self.assertCountEqual(rows, [
            {"Key": "text", "Text": CYRILLIC, "Number": -7},
            {"Key": "registry", "Text": "Software\\Microsoft\\[ProductCode]"},
            {"Key": "empty", "Number": 0},
        ])
        self.assertIsNone(build_msi.export_table(MSIINFO, package.path, "Environment"))
        build_msi.read_back(MSIINFO, package.path, 1251, [
            ("Sample", {"Key": "text"}, {"Text": CYRILLIC, "Number": -7}),
            ("Sample", {"Key": "empty"}, {"Text": None, "Number": 0}),
        ])

    def test_a_quote_comes_back(self):
        # The installer's SQL cannot write one, but a table imported from a
        # file can hold one, and the export escapes it.
        package = Package(self.work.name)
        idt = os.path.join(self.work.name, "Sample.idt")
        with open(idt, "w", newline="") as f:
            f.write("Key\tText\tNumber\r\ns72\tL255\tI2\r\nSample\tKey\r\nq\tit's \\ 'so'\t\r\n")
        subprocess.run([MSIBUILD, package.path, "-i", idt], check=True, cwd=self.work.name)
        self.assertEqual(build_msi.export_table(MSIINFO, package.path, "Sample"),
                         [{"Key": "q", "Text": "it's \\ 'so'"}])

    def test_a_cell_that_did_not_take_fails(self):
        update_nothing = "UPDATE `Sample` SET `Text` = 'new' WHERE `Key` = 'nothing'"
        update_text = "UPDATE `Sample` SET `Text` = 'new' WHERE `Key` = 'text'"
        cases = [
            # (what, queries after the rows, expectation, words of the message)
            ("an UPDATE that matched no row", [update_nothing],
             ("Sample", {"Key": "nothing"}, {"Text": "new"}), "0 such rows"),
            ("a cell that holds another value", [update_text],
             ("Sample", {"Key": "text"}, {"Text": "newer"}), "Text is 'new', not 'newer'"),
            ("a null where a value should be", [],
             ("Sample", {"Key": "empty"}, {"Text": "x"}), "Text is None, not 'x'"),
            ("a number that differs", [],
             ("Sample", {"Key": "text"}, {"Number": 7}), "Number is -7, not 7"),
            ("a key that two rows match",
             ["UPDATE `Sample` SET `Number` = 0 WHERE `Key` = 'registry'"],
             ("Sample", {"Number": 0}, {}), "2 such rows"),
            ("a table that was not made", [],
             ("Environment", {"Environment": "path"}, {"Name": "=-*PATH"}), "no table Environment"),
        ]
        for what, queries, expectation, message in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as work:
                package = Package(work, *(ROWS + queries))
                with self.assertRaises(build_msi.BuildError) as raised:
                    build_msi.read_back(MSIINFO, package.path, 1251, [
                        ("Sample", {"Key": "registry"},
                         {"Text": "Software\\Microsoft\\[ProductCode]"}),
                        expectation])
                self.assertIn(message, str(raised.exception))
                self.assertNotIn("registry", str(raised.exception).split("did not take")[1])

    def test_another_code_page_fails(self):
        package = Package(self.work.name, *ROWS)
        with self.assertRaisesRegex(build_msi.BuildError, "the code page is 1251, not 1252"):
            build_msi.read_back(MSIINFO, package.path, 1252, [])


class WixlVersion(unittest.TestCase):
    def stand_in(self, script):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        path = os.path.join(work.name, "wixl")
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + script + "\n")
        os.chmod(path, 0o755)
        return path

    def test_versions(self):
        cases = [
            # (what the stand-in does, the version, a warning expected)
            ("echo 0.101", "0.101", False),
            ("echo 0.103", "0.103", True),
        ]
        for script, version, warns in cases:
            with self.subTest(script):
                wixl = self.stand_in(script)
                run = subprocess.run(
                    [sys.executable, "-c", "import sys; sys.path.insert(0, %r); import build_msi; "
                     "print(build_msi.wixl_version(%r))"
                     % (os.path.dirname(build_msi.__file__), wixl)],
                    capture_output=True, text=True, check=True)
                self.assertEqual(run.stdout.strip(), version)
                self.assertEqual("warning: wixl %s" % version in run.stderr, warns, run.stderr)

    def test_a_program_that_gives_no_version_is_refused(self):
        for script in ("echo 'usage: wixl [OPTION...]'", "exit 1", "echo 0.101; exit 3"):
            with self.subTest(script), self.assertRaisesRegex(build_msi.BuildError,
                                                              "gave no version"):
                build_msi.wixl_version(self.stand_in(script))
        with self.assertRaisesRegex(build_msi.BuildError, "cannot run"):
            build_msi.wixl_version(os.path.join(tempfile.gettempdir(), "no-such-wixl"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("usage: ")[1])
    MSIBUILD, MSIINFO = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
