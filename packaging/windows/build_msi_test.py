#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""build_msi.py's read-back, on small packages made here with the real
msibuild: what it reads is what was written (line breaks, backslashes,
quotes, Cyrillic in code page 1251, numbers, nulls), and a cell that did not
take (an UPDATE that matched no row, among others) fails the build with a
message naming it. Also the check of wixl's version, on stand-in programs,
and what makes two builds of the same inputs the same package: the inputs
dated to one time, the package code from what the package is made of, the
summary information written by msi_summary.py.
usage: build_msi_test.py MSIBUILD MSIINFO"""

import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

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


UPGRADE_CODE = "23AC2D3B-6188-4BA9-8B14-EAD72C6938DC"
SUMMARY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "msi_summary.py")


class SameInputsSamePackage(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)

    def test_package_code(self):
        made_of = ("<Wix/>", ["ab" * 32], [], [], [], 1251, "x64", "0.101")
        code = build_msi.package_code(UPGRADE_CODE, *made_of)
        self.assertRegex(code, r"^\{[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\}$")
        self.assertEqual(build_msi.package_code("{%s}" % UPGRADE_CODE.lower(), *made_of), code)
        # Any input that differs, another package.
        for i, other in enumerate(["<Wix />", ["cd" * 32], [("path", "=-*PATH", "", "cli")],
                                   [("{X}", "0.0.0", None, None, 256, "P")],
                                   [("Shortcut", "Name", "Shortcut", "s", "т")], 1252, "x86",
                                   "0.102"]):
            with self.subTest(i):
                changed = made_of[:i] + (other,) + made_of[i + 1:]
                self.assertNotEqual(build_msi.package_code(UPGRADE_CODE, *changed), code)

    def test_inputs_are_copied_dated_and_named_relatively(self):
        source = os.path.join(self.work.name, "deep", "build")
        os.makedirs(source)
        for name, text in (("a.exe", b"program"), ("a.ico", b"icon")):
            with open(os.path.join(source, name), "wb") as f:
                f.write(text)
        root = ET.fromstring('<Wix><File Source="%s/a.exe"/><Icon SourceFile="%s/a.ico"/></Wix>'
                             % (source, source))
        work = os.path.join(self.work.name, "work")
        os.mkdir(work)
        digests = build_msi.gather_inputs(root, work, 1797422400)
        self.assertEqual([e.get("Source") or e.get("SourceFile") for e in root],
                         ["inputs/0/a.exe", "inputs/1/a.ico"])
        self.assertEqual(len(set(digests)), 2)
        for element in root:
            copy = os.path.join(work, element.get("Source") or element.get("SourceFile"))
            self.assertEqual(os.stat(copy).st_mtime, 1797422400)

    def summary(self, *arguments):
        return subprocess.run(["/usr/bin/python3", SUMMARY, *arguments], capture_output=True,
                              text=True)

    def test_summary_written_and_read_back(self):
        package = Package(self.work.name, *ROWS)
        code = "{0A1B2C3D-4E5F-5061-8273-8495A6B7C8D9}"
        run = self.summary(package.path, code, "1797422400")
        self.assertEqual(run.returncode, 0, run.stderr)
        # Another reader than the one that wrote it, in UTC.
        info = subprocess.run([MSIINFO, "suminfo", package.path], capture_output=True, text=True,
                              check=True, env=dict(os.environ, TZ="UTC")).stdout
        self.assertIn("Revision number (UUID): " + code, info)
        self.assertIn("Created: Wed Dec 16 12:00:00 2026", info)
        self.assertIn("Last saved: Wed Dec 16 12:00:00 2026", info)
        # The sample's rows are still there.
        self.assertEqual(len(build_msi.export_table(MSIINFO, package.path, "Sample")), 3)

    def test_bad_arguments_are_refused(self):
        package = Package(self.work.name)
        cases = [
            ((package.path, "0A1B2C3D-4E5F-5061-8273-8495A6B7C8D9"), "not a package code"),
            ((package.path, "{0a1b2c3d-4e5f-5061-8273-8495a6b7c8d9}"), "not a package code"),
            ((package.path, "{0A1B2C3D-4E5F-5061-8273-8495A6B7C8D9}", "-5"), "not a number"),
            ((package.path,), "usage"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments[1:]):
                run = self.summary(*arguments)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(message, run.stderr)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("usage: ")[1])
    MSIBUILD, MSIINFO = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
