# SPDX-License-Identifier: MIT
"""The Windows tests' options: the build's programs, its Wine prefix and
architecture, and, for the install test, the build trees whose packages
it installs."""

import pytest

from wine_desktop import pe_bits


def pytest_addoption(parser):
    parser.addoption("--inspector", metavar="EXE", help="window_inspector.exe")
    parser.addoption("--wine-prefix", metavar="DIR", help="the build's Wine prefix")
    parser.addoption("--wine-bits", choices=("32", "64"), help="the build's architecture")
    parser.addoption("--linux-cli", metavar="PROGRAM",
                     help="the Linux quadsolve-cli, whose answer the installed one must give")
    parser.addoption("--work-dir", metavar="DIR", help="the install test's folder, made anew")
    parser.addoption("--build-dir", action="append", default=[], metavar="DIR",
                     help="a Windows build tree whose packages are installed (once per tree)")


def required(request, name):
    value = request.config.getoption(name)
    if not value:
        pytest.fail("%s is needed" % name)
    return value


@pytest.fixture(scope="session")
def inspector(request):
    return required(request, "--inspector")


@pytest.fixture(scope="session")
def wine_bits(request, program, inspector):
    """The build's architecture; its programs must be built for it."""
    bits = required(request, "--wine-bits")
    for exe in (program, inspector):
        if pe_bits(exe) != int(bits):
            pytest.fail("%s is no %s-bit Windows program (%s)" % (exe, bits, pe_bits(exe)))
    return bits
