# SPDX-License-Identifier: MIT
"""The Qt window's end-to-end test's desktop."""

import os

import pytest

from qt_desktop import QtDesktop


@pytest.fixture(scope="session")
def desktop():
    """Xvfb, openbox and the buses, for the whole run; the accessibility
    library reads the bus's address from the environment once, at import."""
    with QtDesktop() as d:
        os.environ.update(d.env)
        import pyatspi  # noqa: F401  (imported here, after the bus's address is set)
        yield d
