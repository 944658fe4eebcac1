# SPDX-License-Identifier: MIT
"""The real program on a real (virtual) desktop: Xvfb, openbox, real X
keyboard and mouse events from xdotool, and the accessibility bus read as a
screen reader reads it. A program for another processor runs under
--runner (qemu with its options); the process it makes is the program's
own, whose windows, libraries and place on the accessibility bus the
checks read by its process id. The first window's tests run in order, on
one start of the program.
usage: python3 -m pytest window_e2e.py --quadsolve=PROGRAM --screenshots=DIR [--runner=ARG...]"""

import os
import time

import pytest

from accessible_window import CAPTION, EDIT_A, FORM, QUIT, SOLVE, TWO_ROOTS, AccessibleWindow
from desktop import check, eventually, settled, until

STORED_CORNER = (FORM["left"], FORM["top"])


class Session(AccessibleWindow):
    """One run of the program on the desktop."""

    def __init__(self, desktop, exe, runner, extra_env=None):
        self.desktop = desktop
        self.proc = desktop.start([*runner, exe], extra_env)
        self.title = os.path.basename(exe).split(".")[0]
        try:
            self.window = until(lambda: self.find_window(CAPTION), 20,
                                "the window of %s shown" % exe)
            self.app = until(self.find_app, 20, "%s on the accessibility bus" % exe)
        except BaseException:
            self.proc.kill()
            self.proc.wait(10)
            raise

    def find_window(self, name):
        # xdotool's --name also matches the icon name, and Qt keeps unmapped
        # helper windows named after the program: check the caption itself.
        for w in self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid),
                                   "--name", "^" + name + "$"]).stdout.split():
            caption = self.desktop.run(["xprop", "-id", w, "_NET_WM_NAME"]).stdout.decode()
            info = self.desktop.run(["xwininfo", "-id", w]).stdout
            if caption.endswith('= "%s"\n' % name) and b"Map State: IsViewable" in info:
                return w.decode()
        return None

    def xdo(self, *args):
        self.desktop.run(["xdotool", *args])
        time.sleep(0.15)

    def type(self, text):
        self.xdo("type", "--delay", "15", "--", text)

    def key(self, *keys):
        self.xdo("key", "--delay", "40", *keys)

    def geometry(self, window=None):
        """The client area's x, y, width, height and the outer top-left corner."""
        return until(lambda: self.desktop.frame(window or self.window), 10, "the window framed")

    def click_node(self, node):
        import pyatspi
        ext = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.xdo("mousemove", "--sync", str(ext.x + ext.width // 2), str(ext.y + ext.height // 2))
        self.xdo("click", "1")

    def fill(self, a, b, c):
        """Types the coefficients by keyboard, starting in Edit1 (selected)."""
        edit1 = self.node(EDIT_A)
        self.click_node(edit1)
        eventually(self.focused_name, EDIT_A)
        self.key("ctrl+a")
        self.type(a)
        self.key("Tab")
        self.type(b)
        self.key("Tab")
        self.type(c)

    def solve(self, a, b, c):
        self.fill(a, b, c)
        self.key("Tab")
        eventually(self.focused_name, SOLVE)
        self.key("Return")

    def screenshot(self, path):
        self.desktop.run(["import", "-window", "root", path])


@pytest.fixture(scope="module")
def first(desktop, program, runner):
    """The program started normally, for the tests that follow, in order,
    up to its end by Button2."""
    session = Session(desktop, program, runner)
    session.start = session.geometry()
    yield session
    if session.proc.poll() is None:
        session.proc.kill()
        session.proc.wait(10)


def test_start(first, desktop, screenshots):
    """Properties, place, size, focus and label as the program starts."""
    session = first
    props = desktop.run(["xprop", "-id", session.window, "WM_NAME", "_NET_WM_NAME", "_NET_WM_ICON_NAME",
                         "WM_CLASS"]).stdout.decode()
    check("caption", '_NET_WM_NAME(UTF8_STRING) = "%s"' % CAPTION in props, props)
    check("icon name is the title", '_NET_WM_ICON_NAME(UTF8_STRING) = "%s"' % session.title in props,
          props)
    icon = desktop.run(["xprop", "-id", session.window, "-notype", "_NET_WM_ICON"]).stdout[:200]
    check("window icon set", b"Icon (" in icon, icon)
    # The icon is built in as PNGs: the package depends on no SVG library.
    with open("/proc/%d/maps" % session.proc.pid) as f:
        svg = sorted({line.split()[-1] for line in f
                      if "libQt6Svg" in line or "/libqsvg" in line})
    check("start-up loads no SVG library", not svg, svg)
    _, _, _, h, corner = session.start
    check("opens at the stored corner", corner == STORED_CORNER, corner)
    check("fitted height", h == FORM["client_height"], h)
    got = eventually(session.focused_name, EDIT_A)
    check("initial focus in Edit1", got == EDIT_A, got)
    check("label starts empty", session.label_text() == "", session.label_text())
    session.screenshot(os.path.join(screenshots, "window-start.png"))


def test_keyboard(first, screenshots):
    """Typing and Tab, then Enter on the focused solve button."""
    session = first
    session.type("1")
    session.key("Tab")
    session.type("-3")
    session.key("Tab")
    session.type("2")
    session.key("Return")
    got = settled(session.label_text)
    check("Enter in Edit3 does not solve", got == "", got)
    session.key("Escape")
    check("Esc does nothing", session.find_window(CAPTION) is not None)
    session.key("Tab")
    got = eventually(session.focused_name, SOLVE)
    check("Tab reaches Button1", got == SOLVE, got)
    session.key("Return")
    got = eventually(session.label_text, TWO_ROOTS)
    check("Enter on Button1 solves", got == TWO_ROOTS, got)
    session.key("Tab", "Tab")
    got = eventually(session.focused_name, EDIT_A)
    check("Tab from Button2 to Edit1", got == EDIT_A, got)
    session.screenshot(os.path.join(screenshots, "window-solved.png"))


def test_fitting(first, desktop, screenshots):
    """Wider after a wide result, back after a narrow one; a size asked for
    from outside given back."""
    session = first
    _, _, w, h, corner = session.start
    session.solve("4.4942E307", "1", "1")
    eventually(lambda: session.geometry()[2] > w, True)
    _, _, ww, wh, wcorner = session.geometry()
    check("wide result widens", ww > w and wh == FORM["client_height"], (w, ww, wh))
    check("corner kept", wcorner == corner, wcorner)
    session.screenshot(os.path.join(screenshots, "window-wide.png"))
    session.solve("1", "-3", "2")
    got = eventually(lambda: session.geometry()[2], w)
    check("narrow result shrinks back", got == w, got)
    desktop.run(["xdotool", "windowsize", session.window, "700", "500"])
    got = settled(lambda: session.geometry()[2:4], 1.0)
    check("resize request given back", got == (w, h), got)


@pytest.mark.parametrize("text, message", [("abc", "'abc' is not a valid floating point value."),
                                           ("1E400", "Floating point overflow.")])
def test_failure_report(first, desktop, screenshots, text, message):
    """The error box with the title as caption, Label1 unchanged."""
    session = first
    session.solve(text, "1", "1")
    box = until(lambda: session.find_window(session.title), 10, "the error box of " + text)
    # Keys go to the box only once the window manager has focused it.
    until(lambda: desktop.run(["xdotool", "getactivewindow"]).stdout.strip().decode() == box, 10,
          "the error box of %s focused" % text)

    shown = eventually(lambda: session.shown_report(session.title), message)
    check("error box text " + text, shown == message, shown)
    # An alert, which a screen reader speaks at once, caption and text.
    tops = [t for t in session.app if t.name == session.title]
    role = tops[0].getRoleName() if tops else None
    check("error box is an alert " + text, role == "alert", role)
    said = tops[0].description if tops else None
    check("alert describes the failure " + text, said == message, said)
    session.screenshot(os.path.join(screenshots, "error-box.png"))
    session.key("Return")
    gone = eventually(lambda: session.find_window(session.title) is None, True, 10)
    check("error box closes with Enter", gone)
    got = settled(session.label_text, 0.3)
    check("label unchanged after failure", got == TWO_ROOTS, got)


def test_button2_exits(first):
    first.click_node(first.node(QUIT))
    check("Button2 exits 0", first.exit_code() == 0)


def alt_f4(session):
    session.xdo("windowactivate", "--sync", session.window)
    session.key("alt+F4")


def close_box(session):
    session.desktop.click_close_box(session.window)


@pytest.mark.parametrize("name, close", [("Alt+F4", alt_f4), ("close box", close_box)])
def test_closing(desktop, program, runner, name, close):
    """Every other way of closing, each on a program of its own."""
    session = Session(desktop, program, runner)
    close(session)
    check(name + " exits 0", session.exit_code() == 0)


def test_scaled(desktop, program, runner, screenshots):
    """Scaled by 1.5: the window grows by the factor, and the controls keep
    their designed places (in Qt's logical pixels, as the accessibility
    bus reports them): nothing clipped, no overlap the design lacks."""
    session = Session(desktop, program, runner)
    session.solve("1", "-3", "2")
    plain = session.layout()
    w = session.geometry()[2]
    session.key("alt+F4")
    session.exit_code()
    session = Session(desktop, program, runner, {"QT_SCALE_FACTOR": "1.5"})
    # By keyboard only: the bus's logical coordinates are no place to click.
    eventually(session.focused_name, EDIT_A)
    session.type("1")
    session.key("Tab")
    session.type("-3")
    session.key("Tab")
    session.type("2")
    session.key("Tab")
    eventually(session.focused_name, SOLVE)
    session.key("Return")
    eventually(session.label_text, TWO_ROOTS)
    _, _, w2, h2, _ = session.geometry()
    check("scaled window", abs(h2 - FORM["client_height"] * 1.5) <= 3 and abs(w2 - w * 1.5) <= 3,
          (w, w2, h2))
    scaled = session.layout()
    same = len(plain) == len(scaled) and all(
        p[0] == q[0] and all(abs(u - v) <= 2 for u, v in zip(p[1:], q[1:]))
        for p, q in zip(plain, scaled))
    check("scaled layout keeps the design", same, (plain, scaled))
    inside = all(bx2 <= w2 / 1.5 + 2 and by2 <= h2 / 1.5 + 2 for _, _, _, bx2, by2 in scaled)
    check("scaled controls inside the window", inside, (w2, h2, scaled))
    session.screenshot(os.path.join(screenshots, "window-scaled.png"))
    session.key("alt+F4")
    session.exit_code()
