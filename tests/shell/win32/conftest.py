# SPDX-License-Identifier: MIT
"""The Win32 window tests' options: the build's Wine prefix and
architecture."""

import pytest

from desktop import required_option
from wine_desktop import pe_bits


def pytest_addoption(parser):
    parser.addoption("--wine-prefix", metavar="DIR", help="the build's Wine prefix")
    parser.addoption("--wine-bits", choices=("32", "64"), help="the build's architecture")


@pytest.fixture(scope="session")
def wine_bits(request, program, inspector):
    """The build's architecture; its programs must be built for it."""
    bits = required_option(request, "--wine-bits")
    for exe in (program, inspector):
        if pe_bits(exe) != int(bits):
            pytest.fail("%s is no %s-bit Windows program (%s)" % (exe, bits, pe_bits(exe)))
    return bits
