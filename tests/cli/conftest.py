# SPDX-License-Identifier: MIT
"""The CLI tests' options: the program, and where its locale data is."""
import os

import pytest


def pytest_addoption(parser):
    parser.addoption("--cli", metavar="PROGRAM", help="quadsolve-cli")
    parser.addoption("--locale-data", choices=("own", "c-library", "none"), default="own",
                     help="where the program finds each locale's decimal point: its own table or "
                          "the system's (Linux, Windows), the C library's generated locales, or "
                          "nowhere (WASI)")


@pytest.fixture(scope="session")
def cli_program(request):
    program = request.config.getoption("--cli")
    if not program or not os.path.isfile(program):
        pytest.fail("--cli PROGRAM names no program: %r" % program)
    return program
