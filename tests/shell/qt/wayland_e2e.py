# SPDX-License-Identifier: MIT
"""The window as a Wayland client, as a GNOME or KDE session on Debian 13
runs it: under a headless compositor (sway) with no X server, keys from a
virtual keyboard, the compositor's own view of the window, and the
accessibility bus read as a screen reader reads it. A Wayland window
cannot place itself and learns nothing of where it is, so everything here
is done by keyboard. The first window's tests run in order, on one start
of the program.
usage: python3 -m pytest wayland_e2e.py --quadsolve=PROGRAM --screenshots=DIR"""

import json
import os

import pytest

from accessible_window import CAPTION, EDIT_A, FORM, QUIT, SOLVE, TWO_ROOTS, AccessibleWindow
from desktop import ROOT, check, eventually, settled, until
from wayland_desktop import WaylandDesktop

with open(os.path.join(ROOT, "data", "app.json")) as f:
    APP_ID = json.load(f)["app_id"]


@pytest.fixture(scope="module")
def wayland():
    """sway and the buses, for the whole module; the accessibility library
    reads the bus's address from the environment once, at import."""
    with WaylandDesktop() as desktop:
        os.environ.update(desktop.env)
        import pyatspi  # noqa: F401  (imported here, after the bus's address is set)
        yield desktop


class Session(AccessibleWindow):
    """One run of the program under the compositor."""

    def __init__(self, desktop, exe):
        self.desktop = desktop
        self.proc = desktop.start([exe])
        self.title = os.path.basename(exe)
        try:
            self.view = until(lambda: self.find_view(CAPTION), 20, "the window of %s shown" % exe)
            self.app = until(self.find_app, 20, "%s on the accessibility bus" % exe)
            eventually(self.focused_name, EDIT_A)
        except BaseException:
            self.proc.kill()
            self.proc.wait(10)
            raise

    def find_view(self, name):
        for view in self.desktop.views():
            if view["pid"] == self.proc.pid and view.get("name") == name:
                return view
        return None

    def size(self, name=CAPTION):
        """The window's size as the compositor shows it. (sway's
        "geometry" is the size first asked for, and stays.)"""
        view = self.find_view(name)
        return (view["window_rect"]["width"], view["window_rect"]["height"]) if view else None

    def solve(self, a, b, c, key="Return"):
        """From Edit1, focused: the three coefficients typed over what the
        fields hold, then KEY on the solve button."""
        self.desktop.keys("-M", "ctrl", "a", "-m", "ctrl", *typed(a), "-k", "Tab",
                          "-M", "ctrl", "a", "-m", "ctrl", *typed(b), "-k", "Tab",
                          "-M", "ctrl", "a", "-m", "ctrl", *typed(c), "-k", "Tab")
        got = eventually(self.focused_name, SOLVE)
        check("Tab reaches Button1 after " + a, got == SOLVE, got)
        self.desktop.keys("-k", key)

    def back_to_edit1(self):
        self.desktop.keys("-k", "Tab", "-k", "Tab")
        return eventually(self.focused_name, EDIT_A)


def typed(text):
    """wtype's arguments that type TEXT: a minus as a key, since wtype reads
    an argument that starts with one as an option."""
    args = []
    for i, part in enumerate(text.split("-")):
        if i:
            args += ["-k", "minus"]
        if part:
            args.append(part)
    return args


@pytest.fixture(scope="module")
def first(wayland, program):
    """The program started normally, for the tests that follow, in order,
    up to its end by Button2."""
    session = Session(wayland, program)
    yield session
    if session.proc.poll() is None:
        session.proc.kill()
        session.proc.wait(10)


def test_start(first, screenshots):
    """A Wayland client of its own, with its title, app id, size, focus and
    an empty label."""
    session = first
    check("a Wayland client, not XWayland's", session.view["shell"] == "xdg_shell", session.view["shell"])
    with open("/proc/%d/maps" % session.proc.pid) as f:
        libraries = {line.split()[-1] for line in f if ".so" in line}
    check("Qt's Wayland platform loaded",
          any("libQt6WaylandClient" in p for p in libraries), sorted(libraries))
    # (The graphics libraries bring libxcb along; Qt's X11 platform is
    # what would speak to an X server.)
    check("Qt's X11 platform not loaded", not any("XcbQpa" in p or "libqxcb" in p for p in libraries),
          sorted(p for p in libraries if "xcb" in p))
    check("title", session.view["name"] == CAPTION, session.view["name"])
    check("app id", session.view["app_id"] == APP_ID, session.view["app_id"])
    width, height = session.size()
    session.start = (width, height)
    check("fitted height", height == FORM["client_height"], height)
    # Where the controls are, relative to the window: the bus knows no
    # place on the screen under Wayland.
    boxes = session.layout()
    inside = all(0 <= x1 and 0 <= y1 and x2 <= width and y2 <= height for _, x1, y1, x2, y2 in boxes)
    check("every control inside the window", inside and len(boxes) >= 6, (width, height, boxes))
    check("initial focus in Edit1", session.focused_name() == EDIT_A, session.focused_name())
    check("label starts empty", session.label_text() == "", session.label_text())
    session.desktop.shot(os.path.join(screenshots, "wayland-start.png"))


def test_keyboard(first, screenshots):
    """Typing and Tab; Enter in a field does nothing, Enter on the solve
    button solves."""
    session = first
    session.desktop.keys("1", "-k", "Tab", "-k", "minus", "3", "-k", "Tab", "2", "-k", "Return")
    got = settled(session.label_text)
    check("Enter in Edit3 does not solve", got == "", got)
    session.desktop.keys("-k", "Escape")
    check("Esc does nothing", settled(lambda: session.find_view(CAPTION)) is not None)
    session.desktop.keys("-k", "Tab")
    got = eventually(session.focused_name, SOLVE)
    check("Tab reaches Button1", got == SOLVE, got)
    session.desktop.keys("-k", "Return")
    got = eventually(session.label_text, TWO_ROOTS)
    check("Enter on Button1 solves", got == TWO_ROOTS, got)
    got = session.back_to_edit1()
    check("Tab from Button2 to Edit1", got == EDIT_A, got)
    session.desktop.shot(os.path.join(screenshots, "wayland-solved.png"))


def test_space_and_fitting(first, screenshots):
    """Space on the solve button; a wide result widens the window, a narrow
    one gives the designed size back."""
    session = first
    width, height = session.start
    session.solve("4.4942E307", "1", "1", key="space")
    got = eventually(session.size, lambda v: v is not None and v[0] > width)
    check("Space on Button1 solves, and the wide result widens",
          got[0] > width and got[1] == height, (session.start, got))
    session.desktop.shot(os.path.join(screenshots, "wayland-wide.png"))
    session.back_to_edit1()
    session.solve("1", "-3", "2")
    got = eventually(session.size, session.start)
    check("narrow result shrinks back", got == session.start, (session.start, got))
    check("and solves", session.label_text() == TWO_ROOTS, session.label_text())
    session.back_to_edit1()


@pytest.mark.parametrize("text, message", [("abc", "'abc' is not a valid floating point value."),
                                           ("1E400", "Floating point overflow.")])
def test_failure_report(first, screenshots, text, message):
    """The error box: over the form, modal, OK focused, closed by Enter."""
    session = first
    session.solve(text, "1", "1")
    box = until(lambda: session.find_view(session.title), 10, "the error box of " + text)
    check("error box floats over the form " + text, box["floating"], box)
    check("error box has the compositor's focus " + text,
          eventually(lambda: (session.find_view(session.title) or {}).get("focused"), True), box)
    got = eventually(session.focused_name, "OK")
    check("OK has the focus " + text, got == "OK", got)
    shown = eventually(lambda: session.shown_report(session.title), message)
    check("error box text " + text, shown == message, shown)
    session.desktop.shot(os.path.join(screenshots, "wayland-error-box.png"))
    # Modal: the form, given the keyboard by the compositor, takes no key.
    # Were it not blocked, Tab and Space would press Button2 and end the
    # program.
    session.desktop.command("[pid=%d title=\"^%s$\"] focus" % (session.proc.pid, CAPTION))
    check("the compositor gives the form the keyboard " + text,
          eventually(lambda: (session.find_view(CAPTION) or {}).get("focused"), True))
    session.desktop.keys("-k", "Tab", "-k", "space")
    check("the form takes no key while the box is open " + text,
          settled(lambda: session.proc.poll() is None and session.find_view(session.title) is not None),
          session.proc.poll())
    session.desktop.command("[pid=%d title=\"^%s$\"] focus" % (session.proc.pid, session.title))
    session.desktop.keys("-k", "Return")
    gone = eventually(lambda: session.find_view(session.title) is None, True, 10)
    check("error box closes with Enter " + text, gone)
    got = settled(session.label_text, 0.3)
    check("label unchanged after failure " + text, got == TWO_ROOTS, got)
    got = eventually(session.focused_name, SOLVE)
    check("focus back on Button1 " + text, got == SOLVE, got)
    session.desktop.keys("-k", "Tab", "-k", "Tab")
    eventually(session.focused_name, EDIT_A)


def test_button2_exits(first):
    """Enter on Button2."""
    session = first
    session.desktop.keys("-M", "shift", "-k", "Tab", "-m", "shift")
    got = eventually(session.focused_name, QUIT)
    check("Shift+Tab from Edit1 to Button2", got == QUIT, got)
    session.desktop.keys("-k", "Return")
    code = session.exit_code()
    check("Enter on Button2 exits 0", code == 0, code)


def space_on_button2(session):
    session.desktop.keys("-M", "shift", "-k", "Tab", "-m", "shift")
    eventually(session.focused_name, QUIT)
    session.desktop.keys("-k", "space")


def alt_f4(session):
    session.desktop.keys("-M", "alt", "-k", "F4", "-m", "alt")


def close_request(session):
    session.desktop.command("[pid=%d] kill" % session.proc.pid)


@pytest.mark.parametrize("name, close", [("Space on Button2", space_on_button2), ("Alt+F4", alt_f4),
                                         ("the compositor's close request", close_request)])
def test_closing(wayland, program, name, close):
    """Every other way of closing, each on a program of its own."""
    session = Session(wayland, program)
    close(session)
    code = session.exit_code()
    check(name + " exits 0", code == 0, code)
