# SPDX-License-Identifier: MIT
"""The page test's fixtures: the site served from 127.0.0.1 by the test's
own server (which counts requests and can go offline), and the native
quadsolve-cli whose answers the page must give."""

import os

import pytest

import site_server
from engine import Cannot

ENGINES = ("chromium", "firefox", "webkit")


def pytest_addoption(parser):
    parser.addoption("--site", metavar="DIR", help="the built site (the web build's site/)")
    parser.addoption("--native-cli", metavar="PROGRAM", help="the native quadsolve-cli")
    parser.addoption("--engine", action="append", choices=ENGINES, default=[],
                     help="an engine to run the page in (default: every one)")


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """A check that an engine cannot make at all is skipped, saying so by
    name, not failed."""
    outcome = yield
    report = outcome.get_result()
    if call.when == "call" and call.excinfo is not None and call.excinfo.errisinstance(Cannot):
        report.outcome = "skipped"
        report.longrepr = (str(item.path), item.location[1],
                           "NOT IN %s: %s" % (item.callspec.id, call.excinfo.value))


@pytest.fixture(scope="session")
def server(request):
    site = request.config.getoption("--site")
    if not site or not os.path.isfile(os.path.join(site, "index.html")):
        pytest.fail("--site DIR names no built site: %r" % site)
    s = site_server.start(site)
    yield s
    s.shutdown()


@pytest.fixture(scope="session")
def cli(request):
    program = request.config.getoption("--native-cli")
    if not program or not os.access(program, os.X_OK):
        pytest.fail("--native-cli PROGRAM names no program: %r" % program)
    return program
