# SPDX-License-Identifier: MIT
"""What every pytest test here shares: the folder of screenshots, the
programs under test (the window, the Windows builds' window inspector),
and the soft checks of desktop.check(). An end-to-end test reads many things off
one window at a time; each is a check of its own, all of them are made and
reported, and the test fails after the last if any one failed."""

import os

import pytest

import desktop


def pytest_addoption(parser):
    parser.addoption("--screenshots", metavar="DIR", help="where the end-to-end tests' screenshots go")
    parser.addoption("--quadsolve", metavar="PROGRAM", help="the window's program")
    parser.addoption("--runner", action="append", default=[], metavar="ARG",
                     help="one word of the command a cross build's program runs under (qemu, Node), in order")
    parser.addoption("--inspector", metavar="EXE", help="window_inspector.exe, of a Windows build")


@pytest.fixture(scope="session")
def program(request):
    exe = request.config.getoption("--quadsolve")
    if not exe or not os.path.isfile(exe):
        pytest.fail("--quadsolve PROGRAM names no program: %r" % exe)
    return exe


@pytest.fixture(scope="session")
def screenshots(request):
    folder = request.config.getoption("--screenshots")
    if not folder:
        pytest.fail("--screenshots DIR is needed")
    os.makedirs(folder, exist_ok=True)
    return folder


@pytest.fixture(scope="session")
def runner(request):
    return request.config.getoption("--runner")


@pytest.fixture(scope="session")
def inspector(request):
    """The Windows builds' window inspector, which reads a window's
    controls, texts and boxes from outside."""
    return desktop.required_option(request, "--inspector")


@pytest.hookimpl(trylast=True)
def pytest_collection_modifyitems(items):
    """Each file's tests run in the order they are written: they are the
    steps of one program's run, one browser's visit or one prefix's
    installs. A file whose STEPS_OF names a module-wide parameter (a
    browser, an architecture's packages) runs all the steps of one value,
    in the values' order, before the next value's."""
    modules = {}

    def key(item):
        module = modules.setdefault(item.module.__name__, len(modules))
        name = getattr(item.module, "STEPS_OF", None)
        params = item.callspec.params if hasattr(item, "callspec") else {}
        value = params.get(name) if name else None
        return module, getattr(value, "order", -1), item.reportinfo()[1]
    items.sort(key=key)


def pytest_runtest_setup(item):
    desktop.begin_checks()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    if call.when != "call":
        return
    failed = desktop.end_checks()
    report = outcome.get_result()
    if failed and report.passed:
        report.outcome = "failed"
        report.longrepr = "\n".join(failed)
    elif failed:
        report.sections.append(("failed checks", "\n".join(failed)))
