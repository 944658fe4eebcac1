# SPDX-License-Identifier: MIT
"""The Debian packages as a user gets them, installed with apt-get by
scripts/ci-package.sh, which runs this with Debian's pytest and names the
packages in QUADSOLVE_CLI_DEB and QUADSOLVE_WINDOW_DEB and the tree they
were built in in QUADSOLVE_BUILD (else build/release). Without them every
test is skipped: they need the packages installed. The last test removes
both and checks that nothing of them is left, so the tests run in the
order written."""

import json
import os
import re
import shutil
import subprocess

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("QUADSOLVE_BUILD", os.path.join(ROOT, "build", "release"))
with open(os.path.join(ROOT, "data", "app.json"), encoding="utf-8") as f:
    FACTS = json.load(f)
APP_ID = FACTS["app_id"]
NAME = FACTS["name"]
CLI = NAME + "-cli"
SUDO = [] if os.geteuid() == 0 else ["sudo"]


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=600, **kwargs)


pytestmark = pytest.mark.skipif(
    "QUADSOLVE_CLI_DEB" not in os.environ or "QUADSOLVE_WINDOW_DEB" not in os.environ,
    reason="scripts/ci-package.sh installs the packages and runs these")


@pytest.fixture(scope="module")
def debs():
    """Each package's file, by package name."""
    return {CLI: os.environ["QUADSOLVE_CLI_DEB"], NAME: os.environ["QUADSOLVE_WINDOW_DEB"]}


def field(deb, name):
    return run("dpkg-deb", "-f", deb, name).stdout.strip()


def owner(path):
    return run("dpkg-query", "--search", path).stdout.split(":")[0]


@pytest.fixture(scope="module")
def installed_files():
    """What the installed packages hold, read before any test removes them."""
    files = []
    for package in (CLI, NAME):
        listing = run("dpkg", "-L", package)
        assert listing.returncode == 0, package + " is not installed: " + listing.stderr
        files += listing.stdout.splitlines()
    return files


@pytest.mark.parametrize("command", [
    ["desktop-file-validate", "data/%s.desktop" % APP_ID],
    ["appstreamcli", "validate", "--no-net", "data/%s.metainfo.xml" % APP_ID],
], ids=["desktop entry", "AppStream metadata"])
def test_metadata_validates(command):
    result = run(*command, cwd=BUILD)
    assert result.returncode == 0, result.stdout + result.stderr


def test_lintian_finds_nothing(debs):
    result = run("lintian", "--fail-on", "error,warning", *debs.values())
    assert result.returncode == 0, result.stdout + result.stderr


def test_control_fields_are_the_facts(debs):
    for package, deb in debs.items():
        assert (field(deb, "Package"), field(deb, "Version")) == (package, FACTS["version"])


def test_relations(debs):
    """The CLI needs the C library alone, and takes the CLI's files over
    from the single package of 0.1.0 and before; the window brings the
    CLI of its own build."""
    assert re.fullmatch(r"libc6 \(>= [\d.]+\)", field(debs[CLI], "Depends"))
    assert field(debs[CLI], "Breaks") == field(debs[CLI], "Replaces") == NAME + " (<< 0.2.0~)"
    window_depends = [d.strip() for d in field(debs[NAME], "Depends").split(",")]
    assert "%s (= %s)" % (CLI, FACTS["version"]) in window_depends


def test_cli_on_path(installed_files):
    assert shutil.which("quadsolve-cli") == "/usr/bin/quadsolve-cli"
    assert owner("/usr/bin/quadsolve-cli") == CLI
    result = run("quadsolve-cli", "1", "-3", "2")
    assert result.returncode == 0
    assert result.stdout.splitlines()[-1] == "X1=2.00 X2=1.00"


def test_cli_loads_no_toolkit():
    libraries = run("ldd", "/usr/bin/quadsolve-cli").stdout
    assert "libc.so.6" in libraries
    assert not re.search(r"qt|icu|glib|pcre|libstdc\+\+", libraries, re.IGNORECASE), libraries


@pytest.mark.parametrize("program, package", [("quadsolve-cli", CLI), ("quadsolve", NAME)])
def test_man_page(program, package):
    path = "/usr/share/man/man1/%s.1.gz" % program
    assert run("man", "-w", program).stdout.strip() == path
    assert owner(path) == package


def test_desktop_entry():
    with open("/usr/share/applications/%s.desktop" % APP_ID, encoding="utf-8") as f:
        lines = f.read().splitlines()
    assert "Exec=quadsolve" in lines
    assert "Name=" + FACTS["display_name"]["en"] in lines
    assert "Name[ru]=" + FACTS["display_name"]["ru"] in lines


@pytest.mark.parametrize("path", [
    "/usr/share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
    "/usr/share/icons/hicolor/48x48/apps/%s.png" % APP_ID,
    "/usr/share/metainfo/%s.metainfo.xml" % APP_ID,
])
def test_installed_file(path):
    assert os.path.isfile(path)


def pytest_of(test, *options):
    """Another test file of the tree, in a pytest run of its own."""
    return run("/usr/bin/python3", "-m", "pytest", "-c", os.path.join(ROOT, "tests", "pytest.ini"),
               os.path.join(ROOT, "tests", *test), *options)


def test_installed_smoke_test():
    result = pytest_of(("cli", "smoke_test.py"), "--cli=/usr/bin/quadsolve-cli")
    assert result.returncode == 0, result.stdout + result.stderr


def test_no_mpfr(debs):
    """MPFR is the tests' reference only: neither package nor program may
    need it."""
    depends = " ".join(field(deb, "Depends") for deb in debs.values())
    libraries = run("ldd", "/usr/bin/quadsolve", "/usr/bin/quadsolve-cli").stdout
    assert not re.search(r"mpfr|libgmp", depends + libraries, re.IGNORECASE)


def test_installed_window():
    result = pytest_of(("shell", "qt", "window_e2e.py"), "--quadsolve=/usr/bin/quadsolve",
                       "--screenshots=" + os.path.join(BUILD, "screenshots-installed"))
    assert result.returncode == 0, result.stdout + result.stderr


def test_removal_leaves_nothing(installed_files):
    purge = run(*SUDO, "env", "DEBIAN_FRONTEND=noninteractive",
                "apt-get", "-o", "DPkg::Lock::Timeout=600", "purge", "-y", "-qq", NAME, CLI)
    assert purge.returncode == 0, purge.stdout + purge.stderr
    left = [f for f in installed_files if os.path.exists(f) and not os.path.isdir(f)]
    left += [d for d in ("/usr/share/doc/" + NAME, "/usr/share/doc/" + CLI) if os.path.isdir(d)]
    assert left == []
