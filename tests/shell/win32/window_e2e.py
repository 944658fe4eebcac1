# SPDX-License-Identifier: MIT
"""quadsolve.exe under Wine on a virtual display with a window manager:
real X keyboard and mouse events from xdotool, and the window read (and
sent the window system's own commands) from outside by window_inspector.exe
in the same Wine prefix. Each way of starting and of closing the program is
a run of its own. Saves screenshots. BITS is the build's architecture (32
or 64), the second field of its emulator: it picks the Wine loader, and the
prefix is made for it.
usage: python3 -m pytest window_e2e.py --quadsolve=QUADSOLVE.exe --inspector=INSPECTOR.exe
         --wine-prefix=DIR --wine-bits=32|64 --screenshots=DIR"""

import os
import shutil
import subprocess
import time

import pytest

from desktop import ROOT, Unmet, check, eventually, stored_form, throwaway_folder, until
from wine_desktop import WineDesktop

FORM = stored_form()
CAPTION = FORM["caption"]
ID = {c["name"]: c["id"] for c in FORM["controls"]}
LABEL1, EDIT1, EDIT2, EDIT3, BUTTON1, BUTTON2 = (
    ID[n] for n in ("Label1", "Edit1", "Edit2", "Edit3", "Button1", "Button2"))
STATIC_TEXT5 = ID["StaticText5"]
STORED_CORNER = (FORM["left"], FORM["top"])
# The stored layout of the controls whose size the window does not
# compute itself: (left, top, width, height) at the design's resolution;
# of the others, the top-left corners.
STORED_BUTTONS = {c["id"]: c["bounds"] for c in FORM["controls"] if c["kind"] == "Button"}
STORED_CORNERS = {ID[n]: FORM["by_name"][n]["bounds"][:2]
                  for n in ("Edit1", "Edit2", "Edit3", "StaticText5", "Label1")}
SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE, SC_RESTORE = "0xF020", "0xF030", "0xF060", "0xF120"

TWO_ROOTS = "Дискриминант равен 1,00\rКорни уравнения\rX1=2,00 X2=1,00"
TWO_ROOTS_IRRATIONAL = "Дискриминант равен 5,00\rКорни уравнения\rX1=2,62 X2=0,38"
ONE_ROOT = "Дискриминант равен 0,00\rКорень уравнения \rX=-1,00"
NO_ROOTS_WIDE = "Дискриминант равен -1,798E308\rКорней нет"


class Desktop(WineDesktop):
    """The virtual desktop, with the inspector at hand and what the window
    manager and the X server show."""

    def __init__(self, prefix, bits, inspector):
        super().__init__(prefix, bits)
        self.inspector = inspector

    def act(self, *args):
        self.run_program(self.inspector, *args)
        time.sleep(0.4)

    def inspect(self):
        return super().inspect(self.inspector)

    def x_window(self, name, pid=None):
        """The X window titled NAME (of the process PID: a window of a
        program that has just ended may still be there)."""
        # Both conditions (xdotool matches any one by default), of a mapped window.
        by_pid = ["--all", "--onlyvisible", "--pid", str(pid)] if pid is not None else []
        out = self.run(["xdotool", "search", *by_pid, "--name", "^" + name + "$"],
                       timeout=20).stdout.split()
        return int(out[0]) if out else None

    def x_property(self, window, name):
        return self.run(["xprop", "-id", str(window), name], timeout=20).stdout.decode()


def visible(v):
    return v.form is not None and v.form.visible


def focus(v):
    return v.focus.id if v.focus is not None else None


def label(v):
    c = v.controls.get(LABEL1)
    return c.text if c is not None else None


class Run:
    """One start of the program: directly, through start.exe with a show
    state, or through the inspector with any show state. NAME names its
    Wine trace, when traces are asked for (WineDesktop.start_program)."""

    def __init__(self, d, program, how=(), name="run"):
        self.d = d
        # What the inspector saw of a program that did not end in time.
        self.left = None
        windows_path = "Z:" + program.replace("/", "\\")
        if how and how[0] == "launch":
            args = [d.inspector, "launch", how[1], windows_path]
        elif how:
            args = ["start", "/wait", *how, "/unix", program]
        else:
            args = [program]
        self.proc = d.start_program(*args, trace=name)

    def shown(self, what, ok=visible):
        """The first report that OK holds of; a window not shown within 20 s
        ends the run, saying what the inspector saw."""
        s = eventually(self.d.inspect, ok, 20, 0.3)
        if not ok(s):
            self.stop()
            raise Unmet("%s: the window was not shown as expected within 20 s; the inspector saw %s"
                        % (what, s))
        return s

    def stop(self):
        """Ends the program, whatever it does: the prefix's Wine processes
        all end (start.exe's program is not its child)."""
        if self.proc.poll() is None:
            self.d.end_wine()
            self.proc.kill()
            self.proc.wait(10)

    def exit_code(self):
        """The program's exit code; None when it has not ended within 15 s,
        and then left holds what the inspector saw of it before it was
        stopped."""
        try:
            return self.proc.wait(15)
        except subprocess.TimeoutExpired:
            self.left = self.d.inspect()
            self.stop()
            return None


def fitted(v):
    f, cs = v.form, v.controls
    return f is not None and bool(cs) and (f.client_width, f.client_height) == (
        max(c.left + c.width for c in cs.values()), max(c.top + c.height for c in cs.values()))


def corner(v):
    return v.form.left, v.form.top


def client(v):
    return v.form.client_width, v.form.client_height


@pytest.fixture(scope="module")
def wine(request, program, inspector, wine_bits, screenshots):
    """The desktop, with the prefix's settings, and a folder with a copy of
    the program: (desktop, folder, program)."""
    # The build's prefix, made on first use by the tests' own runner for
    # the build's architecture.
    prefix = request.config.getoption("--wine-prefix")
    subprocess.run([os.path.join(ROOT, "scripts", "wine-run.sh"), prefix, wine_bits, inspector],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=180)
    work = throwaway_folder("windows-e2e-")
    with Desktop(prefix, wine_bits, inspector) as d:
        if os.environ.get("QUADSOLVE_WINE_TRACE"):
            d.traces = os.path.join(screenshots, "wine-traces")
            os.makedirs(d.traces, exist_ok=True)
        # The faces the form names, with Cyrillic at every size, and the
        # decimal symbol a comma, as the user's regional settings give it.
        d.import_registry(work, "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"
                          "\"MS Sans Serif\"=\"Liberation Sans\"\r\n"
                          "\"Times New Roman\"=\"Liberation Serif\"\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Control Panel\\International]\r\n"
                          "\"sDecimal\"=\",\"\r\n")
        copy = os.path.join(work, "quadsolve.exe")
        shutil.copy(program, copy)
        yield d, work, copy
    shutil.rmtree(work, ignore_errors=True)


def test_first_start(wine, screenshots):
    """The program started normally: layout, keyboard, solving, error
    boxes, sizes and states, closed by Button2."""
    d, _, program = wine
    shots = screenshots
    r = Run(d, program)
    s = eventually(d.inspect, visible, 20, 0.3)
    if not check("window shown", visible(s), s):
        r.stop()
        return
    # The window manager may resize the window as it maps it; the window
    # gives the fitted size back at once.
    s = eventually(d.inspect, fitted, 5, 0.3)
    c = s.controls
    check("caption", s.form.caption == CAPTION, s.form.caption)
    check("title of the application window",
          s.application is not None and s.application.caption == "quadsolve", s.application)
    check("owned by the application window", s.form.owner == "TApplication", s.form.owner)
    check("outer corner where stored", corner(s) == STORED_CORNER, corner(s))
    check("client area fitted to the controls", fitted(s), s.form)
    check("client width ends at StaticText5",
          client(s)[0] == c[STATIC_TEXT5].left + c[STATIC_TEXT5].width)
    check("client height ends at Button2", client(s)[1] == c[BUTTON2].top + c[BUTTON2].height)
    check("focus in Edit1", focus(s) == EDIT1, s.focus)
    check("boxes and label empty", all(c[i].text == "" for i in (LABEL1, EDIT1, EDIT2, EDIT3)))
    check("the empty label measures one blank", c[LABEL1].width > 0 and c[LABEL1].height > 0,
          c[LABEL1])
    # The taskbar lists the application window, never the main window.
    form_x, app_x = d.x_window(CAPTION), d.x_window("quadsolve")
    check("taskbar button: the application window's",
          app_x is not None and "SKIP_TASKBAR" not in d.x_property(app_x, "_NET_WM_STATE"),
          app_x)
    check("no taskbar button of the main window's own",
          form_x is not None and "SKIP_TASKBAR" in d.x_property(form_x, "_NET_WM_STATE"), form_x)
    d.shot(os.path.join(shots, "windows-start.png"))
    fitted_client = client(s)

    d.xdo("search", "--name", CAPTION, "windowactivate", "--sync")
    d.xdo("type", "--delay", "30", "--", "1")
    d.xdo("key", "Tab")
    d.xdo("type", "--delay", "30", "--", "-3")
    d.xdo("key", "Tab")
    d.xdo("type", "--delay", "30", "--", "2")
    d.xdo("key", "Return")
    d.xdo("key", "Escape")
    s = d.inspect()
    check("Enter and Esc in Edit3 do nothing",
          label(s) == "" and visible(s) and s.box is None and focus(s) == EDIT3,
          (label(s), s.focus))
    d.xdo("key", "Tab")
    s = d.inspect()
    check("Tab order reaches Button1", focus(s) == BUTTON1, s.focus)
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: label(v) == TWO_ROOTS, 5, 0.3)
    check("Enter on Button1 solves: two roots, with the comma of the regional settings",
          label(s) == TWO_ROOTS, label(s))
    check("label of three lines above Button2",
          s.controls[LABEL1].top + s.controls[LABEL1].height <= s.controls[BUTTON2].top)
    d.shot(os.path.join(shots, "windows-two-roots.png"))

    # Shift+Tab into Edit3 selects its text: typing replaces it.
    d.xdo("key", "shift+Tab")
    d.xdo("type", "--delay", "30", "--", "1")
    s = d.inspect()
    check("keyboard entry selects the box's text", s.controls[EDIT3].text == "1",
          s.controls[EDIT3].text)
    d.xdo("key", "Tab")
    d.xdo("key", "space")
    s = eventually(d.inspect, lambda v: label(v) == TWO_ROOTS_IRRATIONAL, 5, 0.3)
    check("Space on Button1 solves", label(s) == TWO_ROOTS_IRRATIONAL, label(s))
    d.xdo("key", "Tab")
    focus_button2 = focus(d.inspect())
    d.xdo("key", "Tab")
    focus_wrapped = focus(d.inspect())
    d.xdo("key", "shift+Tab")
    focus_back = focus(d.inspect())
    check("Tab cycles Button1, Button2, Edit1 and back",
          (focus_button2, focus_wrapped, focus_back) == (BUTTON2, EDIT1, BUTTON2),
          (focus_button2, focus_wrapped, focus_back))

    # A click into Edit2 keeps its text unselected: typing adds to it.
    e2 = d.inspect().controls[EDIT2]
    d.xdo("mousemove", "--sync", str(e2.screen_left + e2.width - 6),
          str(e2.screen_top + e2.height // 2))
    d.xdo("click", "1")
    d.xdo("type", "--delay", "30", "--", "x")
    s = d.inspect()
    check("a click into Edit2 does not select its text", s.controls[EDIT2].text == "-3x",
          s.controls[EDIT2].text)

    # Two failures in a row: two boxes, one after the other.
    d.xdo("key", "Tab", "Tab")  # Edit3, Button1
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: v.box is not None, 5, 0.3)
    box = s.box
    check("error box caption is the title", box is not None and box.caption == "quadsolve", box)
    check("error box text with its period",
          box is not None and box.text == "'-3x' is not a valid integer value.", box)
    check("error box has the stop icon and one button",
          box is not None and box.stop_icon and box.buttons == 1, box)
    check("error box owned by the application window",
          box is not None and box.owner == "TApplication", box)
    check("the main window disabled while the box is up", not s.form.enabled, s.form)
    check("label kept after the failure", label(s) == TWO_ROOTS_IRRATIONAL)
    d.shot(os.path.join(shots, "windows-error.png"))
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: v.box is None, 5, 0.3)
    check("error box closed with Enter; the window enabled again",
          s.box is None and s.form.enabled, s.form)
    check("the focus back on Button1", focus(s) == BUTTON1, s.focus)
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: v.box is not None, 5, 0.3)
    check("a second failure, a second box", s.box is not None and (s.box.caption, s.box.text) ==
          ("quadsolve", "'-3x' is not a valid integer value."), s.box)
    d.act("box-ok")
    s = eventually(d.inspect, lambda v: v.box is None, 5, 0.3)
    check("second box dismissed, the window goes on", s.box is None and s.form.enabled)

    # Fitting: wider after a wide result, back after a narrow one; the
    # corner stays.
    start_corner = corner(s)
    for control, text in ((EDIT1, "4,4942E307"), (EDIT2, "1"), (EDIT3, "1")):
        d.act("settext", str(control), text)
    d.xdo("search", "--name", CAPTION, "windowactivate", "--sync")
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: label(v) == NO_ROOTS_WIDE, 5, 0.3)
    s = eventually(d.inspect, fitted, 5, 0.3)
    check("a wide result widens the window", client(s)[0] > fitted_client[0] and fitted(s)
          and client(s)[1] == fitted_client[1], (client(s), fitted_client))
    check("the corner kept when widening", corner(s) == start_corner, corner(s))
    d.shot(os.path.join(shots, "windows-wide.png"))
    for control, text in ((EDIT1, "1"), (EDIT2, "2"), (EDIT3, "1")):
        d.act("settext", str(control), text)
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: label(v) == ONE_ROOT, 5, 0.3)
    s = eventually(d.inspect, lambda v: client(v) == fitted_client, 5, 0.3)
    check("one root; a narrow result shrinks it back", label(s) == ONE_ROOT
          and client(s) == fitted_client, (label(s), client(s)))
    check("the corner kept when shrinking", corner(s) == start_corner, corner(s))

    # Sizes from outside are given back; maximized is the fitted size.
    # (Wine, on a machine busy with other work, can take several seconds
    # over a size change.)
    d.act("size", "800", "600")
    s = eventually(d.inspect, lambda v: client(v) == fitted_client, 15, 0.3)
    check("a size from outside given back", client(s) == fitted_client and corner(s) ==
          start_corner, (client(s), corner(s)))
    d.act("syscommand", "form", SC_MAXIMIZE)
    s = eventually(d.inspect, lambda v: v.form.state == "maximized" and client(v) == fitted_client,
                   15, 0.3)
    check("maximized at the fitted size", s.form.state == "maximized" and client(s) ==
          fitted_client, s.form)
    d.act("syscommand", "form", SC_RESTORE)
    s = eventually(d.inspect, lambda v: v.form.state == "normal" and corner(v) == start_corner, 15,
                   0.3)
    check("restored where it stood", s.form.state == "normal" and corner(s) == start_corner,
          s.form)

    # Minimizing the main window minimizes the whole application.
    d.act("syscommand", "form", SC_MINIMIZE)
    s = eventually(d.inspect, lambda v: v.application.state == "minimized", 5, 0.3)
    check("minimized as a whole: the main window hidden, the application minimized",
          not s.form.visible and s.application.state == "minimized", (s.form, s.application))
    d.act("syscommand", "application", SC_RESTORE)
    s = eventually(d.inspect, visible, 5, 0.3)
    check("restoring the application restores the main window",
          s.form.visible and s.application.state == "normal" and fitted(s),
          (s.form, s.application))
    check("the label kept through it all", label(s) == ONE_ROOT)

    d.xdo("search", "--name", CAPTION, "windowactivate", "--sync")
    s = d.inspect()
    # To Button2 from wherever the focus came back.
    for _ in range(5):
        if focus(s) == BUTTON2:
            break
        d.xdo("key", "Tab")
        s = d.inspect()
    d.xdo("key", "Return")
    check("Button2 ends the program with exit code 0", r.exit_code() == 0)


def close_by_menu(d, r):
    d.act("syscommand", "form", SC_CLOSE)


def close_by_box(d, r):
    # The X window is mapped a moment after Windows calls it visible.
    d.click_close_box(until(lambda: d.x_window(CAPTION, r.proc.pid), 20,
                            "an X window titled %s" % CAPTION))


def close_by_alt_f4(d, r):
    d.xdo("search", "--name", CAPTION, "windowactivate", "--sync")
    d.xdo("key", "alt+F4")


def close_by_taskbar(d, r):
    d.act("syscommand", "application", SC_CLOSE)


@pytest.mark.parametrize("name, renamed, close", [
    ("the window menu's Close", True, close_by_menu),
    ("the close box", False, close_by_box),
    ("Alt+F4", False, close_by_alt_f4),
    ("the taskbar button's Close", False, close_by_taskbar),
])
def test_closing(wine, name, renamed, close):
    """Every other way of closing, each on a program of its own; one of
    them renamed, for the title rule."""
    d, work, program = wine
    if renamed:
        program = os.path.join(work, "My.Solver.exe")
        shutil.copy(os.path.join(work, "quadsolve.exe"), program)
    r = Run(d, program, name=close.__name__)
    s = r.shown("closed by " + name)
    if renamed:
        check("My.Solver.exe is titled My",
              s.application is not None and s.application.caption == "My", s.application)
    try:
        close(d, r)
    finally:
        code = r.exit_code()
        check("closed by %s, exit code 0" % name, code == 0,
              code if code is not None else "still running 15 s after; the inspector saw %s"
              % (r.left,))


def test_start_max(wine):
    d, _, program = wine
    r = Run(d, program, ("/max",))
    r.shown("start /max", lambda v: v.form is not None and v.form.state == "maximized")
    s = eventually(d.inspect, fitted, 5, 0.3)
    check("start /max: maximized, at the fitted size",
          s.form is not None and s.form.state == "maximized" and fitted(s), s.form)
    d.act("syscommand", "form", SC_CLOSE)
    check("start /max: exit code 0", r.exit_code() == 0)


def test_start_min(wine):
    d, _, program = wine
    # Wine's start /min asks for 2, which the program ignores.
    r = Run(d, program, ("/min",))
    s = r.shown("start /min")
    check("start /min (state 2): shown normally", s.form.visible and s.form.state == "normal",
          s.form)
    d.act("syscommand", "form", SC_CLOSE)
    check("start /min: exit code 0", r.exit_code() == 0)


def test_show_state_7(wine):
    d, _, program = wine
    r = Run(d, program, ("launch", "7"))
    # Both windows made (the application window comes first).
    s = r.shown("show state 7", lambda v: v.form is not None and v.application is not None
                and v.application.state == "minimized")
    check("state 7: the application minimized, the main window not shown",
          s.application.state == "minimized" and s.form is not None and not s.form.visible,
          (s.application, s.form))
    d.act("syscommand", "application", SC_RESTORE)
    s = eventually(d.inspect, visible, 5, 0.3)
    check("state 7: restoring shows the main window with the focus in Edit1",
          visible(s) and focus(s) == EDIT1, (s.form, s.focus))
    d.act("syscommand", "form", SC_CLOSE)
    check("state 7: exit code 0", r.exit_code() == 0)


def test_144_dpi(wine, screenshots):
    """At 144 pixels per inch the window's font is 1.5 times as high, and
    the layout grows by the height of "0" measured in it over the design's
    text height."""
    d, work, program = wine
    shots = screenshots
    design = FORM["text_height"]
    d.import_registry(work, "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"LogPixels\"=dword:00000090\r\n"
                      "\r\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n\"LogPixels\"=dword:00000090\r\n")
    try:
        r = Run(d, program)
        r.shown("at 144 dpi")
        s = eventually(d.inspect, fitted, 5, 0.3)
        c = s.controls

        def muldiv(x, h):
            return (x * h + design // 2) // design

        def box(i):
            return (c[i].left, c[i].top, c[i].width, c[i].height)

        scales = [h for h in range(design + 1, design * 5 // 2)
                  if all(box(i) == tuple(muldiv(x, h) for x in b)
                         for i, b in STORED_BUTTONS.items())
                  and all(box(i)[:2] == tuple(muldiv(x, h) for x in p)
                          for i, p in STORED_CORNERS.items())]
        # 1.5 times the design's height, give or take the font's rounding.
        check("144 dpi: every stored position and size scaled by one measured height / %d" % design,
              len(scales) == 1 and scales[0] * 8 >= design * 11, (scales, c.get(BUTTON1)))
        check("144 dpi: the client area fitted to the scaled controls", fitted(s), s.form)
        check("144 dpi: the corner where stored", corner(s) == STORED_CORNER, corner(s))
        d.shot(os.path.join(shots, "windows-144dpi.png"))
        d.act("syscommand", "form", SC_CLOSE)
        check("144 dpi: exit code 0", r.exit_code() == 0)
    finally:
        d.import_registry(work, "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
                          "\"LogPixels\"=dword:00000060\r\n\r\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n"
                          "\"LogPixels\"=dword:00000060\r\n")
