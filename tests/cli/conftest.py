# SPDX-License-Identifier: MIT
"""The CLI tests' options: the program, and what its C library has."""
import os

import pytest


def pytest_addoption(parser):
    parser.addoption("--cli", metavar="PROGRAM", help="quadsolve-cli")
    parser.addoption("--no-locale-data", action="store_true", help="the C library has no locale data")


@pytest.fixture(scope="session")
def cli_program(request):
    program = request.config.getoption("--cli")
    if not program or not os.path.isfile(program):
        pytest.fail("--cli PROGRAM names no program: %r" % program)
    return program
