# SPDX-License-Identifier: MIT
"""The Windows packages' test's options: the build trees whose packages it
installs, its folder, and the Linux program whose answers the installed
one must give."""


def pytest_addoption(parser):
    parser.addoption("--linux-cli", metavar="PROGRAM",
                     help="the Linux quadsolve-cli, whose answer the installed one must give")
    parser.addoption("--work-dir", metavar="DIR", help="the install test's folder, made anew")
    parser.addoption("--build-dir", action="append", default=[], metavar="DIR",
                     help="a Windows build tree whose packages are installed (once per tree)")
