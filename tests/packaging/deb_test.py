# SPDX-License-Identifier: MIT
"""The Debian package as a user gets it, installed with apt-get by
scripts/ci-package.sh, which runs this with Debian's pytest and names the
package in QUADSOLVE_DEB and the tree it was built in in QUADSOLVE_BUILD
(else build/release). Without QUADSOLVE_DEB every test is skipped: they
need the package installed. The last test removes the package and checks
that nothing of it is left, so the tests run in the order written."""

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
SUDO = [] if os.geteuid() == 0 else ["sudo"]


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=600, **kwargs)


pytestmark = pytest.mark.skipif("QUADSOLVE_DEB" not in os.environ,
                                reason="scripts/ci-package.sh installs the package and runs these")


@pytest.fixture(scope="module")
def deb():
    return os.environ["QUADSOLVE_DEB"]


@pytest.fixture(scope="module")
def installed_files():
    """What the installed package holds, read before any test removes it."""
    listing = run("dpkg", "-L", NAME)
    assert listing.returncode == 0, "the package is not installed: " + listing.stderr
    return listing.stdout.splitlines()


@pytest.mark.parametrize("command", [
    ["desktop-file-validate", "data/%s.desktop" % APP_ID],
    ["appstreamcli", "validate", "--no-net", "data/%s.metainfo.xml" % APP_ID],
], ids=["desktop entry", "AppStream metadata"])
def test_metadata_validates(command):
    result = run(*command, cwd=BUILD)
    assert result.returncode == 0, result.stdout + result.stderr


def test_lintian_finds_nothing(deb):
    result = run("lintian", "--fail-on", "error,warning", deb)
    assert result.returncode == 0, result.stdout + result.stderr


def test_control_fields_are_the_facts(deb):
    fields = run("dpkg-deb", "-f", deb, "Package", "Version").stdout
    assert fields.splitlines() == ["Package: " + NAME, "Version: " + FACTS["version"]]


def test_cli_on_path(installed_files):
    assert shutil.which("quadsolve-cli") == "/usr/bin/quadsolve-cli"
    assert "/usr/bin/quadsolve-cli" in installed_files
    result = run("quadsolve-cli", "1", "-3", "2")
    assert result.returncode == 0
    assert result.stdout.splitlines()[-1] == "X1=2.00 X2=1.00"


def test_man_page():
    assert run("man", "-w", "quadsolve-cli").stdout.strip() == \
        "/usr/share/man/man1/quadsolve-cli.1.gz"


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


def test_no_mpfr(deb):
    """MPFR is the tests' reference only: neither the package nor a
    program may need it."""
    depends = run("dpkg-deb", "-f", deb, "Depends").stdout
    libraries = run("ldd", "/usr/bin/quadsolve", "/usr/bin/quadsolve-cli").stdout
    assert not re.search(r"mpfr|libgmp", depends + libraries, re.IGNORECASE)


def test_installed_window():
    result = pytest_of(("shell", "qt", "window_e2e.py"), "--quadsolve=/usr/bin/quadsolve",
                       "--screenshots=" + os.path.join(BUILD, "screenshots-installed"))
    assert result.returncode == 0, result.stdout + result.stderr


def test_removal_leaves_nothing(installed_files):
    purge = run(*SUDO, "env", "DEBIAN_FRONTEND=noninteractive",
                "apt-get", "-o", "DPkg::Lock::Timeout=600", "purge", "-y", "-qq", NAME)
    assert purge.returncode == 0, purge.stdout + purge.stderr
    left = [f for f in installed_files if os.path.exists(f) and not os.path.isdir(f)]
    if os.path.isdir("/usr/share/doc/" + NAME):
        left.append("/usr/share/doc/" + NAME)
    assert left == []
