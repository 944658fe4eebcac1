# SPDX-License-Identifier: MIT
"""The CLI smoke test's options: the program, and what its C library has."""


def pytest_addoption(parser):
    parser.addoption("--cli", metavar="PROGRAM", help="quadsolve-cli")
    parser.addoption("--no-locale-data", action="store_true", help="the C library has no locale data")
