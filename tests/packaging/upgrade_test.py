# SPDX-License-Identifier: MIT
"""The upgrade from the previous release's single package (the window and
the CLI in one, up to 0.1.0) to the split ones, with apt-get as a user
upgrades. scripts/ci-package.sh runs this with Debian's pytest, with the
previous release's package in QUADSOLVE_PREVIOUS_DEB (made from its own
commit by scripts/previous-release.sh) and this build's in QUADSOLVE_CLI_DEB
and QUADSOLVE_WINDOW_DEB; without them every test is skipped. Each test
starts from the previous release installed; the last leaves this build's
two packages installed, for tests/packaging/deb_test.py."""

import json
import os
import subprocess

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
with open(os.path.join(ROOT, "data", "app.json"), encoding="utf-8") as f:
    FACTS = json.load(f)
NAME = FACTS["name"]
CLI = NAME + "-cli"
SUDO = [] if os.geteuid() == 0 else ["sudo"]
ENVIRONMENT = ("QUADSOLVE_PREVIOUS_DEB", "QUADSOLVE_CLI_DEB", "QUADSOLVE_WINDOW_DEB")

pytestmark = pytest.mark.skipif(any(v not in os.environ for v in ENVIRONMENT),
                                reason="scripts/ci-package.sh builds the packages and runs these")


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=600)


def apt_get(*args):
    result = run(*SUDO, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-o",
                 "DPkg::Lock::Timeout=600", "-y", "-q", *args)
    assert result.returncode == 0, result.stdout + result.stderr
    return result.stdout


def installed():
    """Each of the two packages' installed version, or None."""
    versions = {}
    for package in (NAME, CLI):
        status = run("dpkg-query", "-W", "-f", "${Status} ${Version}", package).stdout.split()
        versions[package] = status[3] if status[:3] == ["install", "ok", "installed"] else None
    return versions


def owner(path):
    return run("dpkg-query", "--search", path).stdout.split(":")[0]


@pytest.fixture()
def previous():
    """The previous release alone, installed afresh."""
    present = [package for package, version in installed().items() if version]
    if present:
        apt_get("purge", *present)
    apt_get("install", os.environ["QUADSOLVE_PREVIOUS_DEB"])
    deb_version = run("dpkg-deb", "-f", os.environ["QUADSOLVE_PREVIOUS_DEB"], "Version").stdout.strip()
    assert installed() == {NAME: deb_version, CLI: None}
    assert owner("/usr/bin/quadsolve-cli") == NAME
    return deb_version


def this_version(variable):
    return run("dpkg-deb", "-f", os.environ[variable], "Version").stdout.strip()


def assert_cli_works():
    result = run("/usr/bin/quadsolve-cli", "1", "-3", "2")
    assert (result.returncode, result.stdout.splitlines()[-1:]) == (0, ["X1=2.00 X2=1.00"])
    version = run("/usr/bin/quadsolve-cli", "--version").stdout
    assert FACTS["version"] in version


def test_the_new_cli_alone_takes_the_old_package_away(previous):
    """The CLI's Breaks: the old single package goes, rather than two
    packages claiming one file or the install failing."""
    out = apt_get("install", os.environ["QUADSOLVE_CLI_DEB"])
    assert installed() == {NAME: None, CLI: this_version("QUADSOLVE_CLI_DEB")}, out
    assert owner("/usr/bin/quadsolve-cli") == CLI
    assert not os.path.exists("/usr/bin/quadsolve")
    assert_cli_works()


def test_upgrade_to_both(previous):
    apt_get("install", os.environ["QUADSOLVE_CLI_DEB"], os.environ["QUADSOLVE_WINDOW_DEB"])
    assert installed() == {NAME: this_version("QUADSOLVE_WINDOW_DEB"), CLI: this_version("QUADSOLVE_CLI_DEB")}
    assert (owner("/usr/bin/quadsolve"), owner("/usr/bin/quadsolve-cli")) == (NAME, CLI)
    assert (owner("/usr/share/man/man1/quadsolve.1.gz"),
            owner("/usr/share/man/man1/quadsolve-cli.1.gz")) == (NAME, CLI)
    # Nothing half-installed or unconfigured.
    assert run("dpkg", "--audit").stdout == ""
    assert_cli_works()
