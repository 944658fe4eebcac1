#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""quadsolve.exe under Wine on a virtual display with a window manager:
real X keyboard and mouse events from xdotool, and the window read (and
sent the window system's own commands) from outside by window_inspector.exe
in the same Wine prefix. Each way of starting and of closing the program is
a run of its own. Saves screenshots.
usage: window_e2e.py QUADSOLVE.exe INSPECTOR.exe WINEPREFIX SCREENSHOT_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay, protocol

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_desktop import WINE, VirtualDesktop, eventually  # noqa: E402

CAPTION = "РЕШЕНИЕ КВАДРАТНОГО УРАВНЕНИЯ"
# The controls' ids: 100 and on, in the stored order of the form.
LABEL1, EDIT1, EDIT2, EDIT3, BUTTON1, BUTTON2 = range(100, 106)
STATIC_TEXT5 = 110
# The stored layout of the controls whose size the window does not
# compute itself: (left, top, width, height) at 96 pixels per inch.
STORED_BUTTONS = {BUTTON1: (72, 72, 209, 33), BUTTON2: (72, 216, 209, 33)}
STORED_CORNERS = {EDIT1: (0, 8), EDIT2: (120, 8), EDIT3: (232, 8), STATIC_TEXT5: (344, 8),
                  LABEL1: (0, 112)}
SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE, SC_RESTORE = "0xF020", "0xF030", "0xF060", "0xF120"

TWO_ROOTS = "Дискриминант равен 1,00\rКорни уравнения\rX1=2,00 X2=1,00"
TWO_ROOTS_IRRATIONAL = "Дискриминант равен 5,00\rКорни уравнения\rX1=2,62 X2=0,38"
ONE_ROOT = "Дискриминант равен 0,00\rКорень уравнения \rX=-1,00"
NO_ROOTS_WIDE = "Дискриминант равен -1,798E308\rКорней нет"

results = []


def check(name, ok, detail=""):
    results.append(ok)
    print(("PASS " if ok else "FAIL ") + name + ("" if ok else ": " + str(detail)), flush=True)


class Desktop(VirtualDesktop):
    """The virtual desktop, with the inspector at hand and what the window
    manager and the X server show."""

    def __init__(self, prefix, inspector):
        super().__init__(prefix)
        self.inspector = inspector

    def act(self, *args):
        self.run(self.inspector, *args)
        time.sleep(0.4)

    def inspect(self):
        return super().inspect(self.inspector)

    def x_window(self, name):
        out = subprocess.run(["xdotool", "search", "--name", "^" + name + "$"], env=self.env,
                             capture_output=True, text=True, timeout=20).stdout.split()
        return int(out[0]) if out else None

    def x_property(self, window, name):
        return subprocess.run(["xprop", "-id", str(window), name], env=self.env,
                              capture_output=True, text=True, timeout=20).stdout

    def close_box(self, window):
        """What the window manager's close box does: WM_DELETE_WINDOW."""
        d = xdisplay.Display(self.display)
        w = d.create_resource_object("window", window)
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        w.send_event(protocol.event.ClientMessage(window=w, client_type=protocols,
                                                  data=(32, [delete, X.CurrentTime, 0, 0, 0])))
        d.flush()
        d.close()

    def shot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, timeout=20)


class Run:
    """One start of the program: directly, through start.exe with a show
    state, or through the inspector with any show state."""

    def __init__(self, d, program, how=()):
        self.d = d
        windows_path = "Z:" + program.replace("/", "\\")
        if how and how[0] == "launch":
            argv = [WINE, d.inspector, "launch", how[1], windows_path]
        elif how:
            argv = [WINE, "start", "/wait", *how, "/unix", program]
        else:
            argv = [WINE, program]
        self.proc = subprocess.Popen(argv, env=d.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)

    def shown(self, ok=lambda v: "form" in v and v["form"][8] == "visible"):
        return eventually(self.d.inspect, ok, 20)

    def exit_code(self):
        try:
            return self.proc.wait(15)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return None


def fitted(v):
    f, cs = v.get("form"), v["controls"]
    return f is not None and bool(cs) and (int(f[5]), int(f[6])) == (
        max(x[2] + x[4] for x in cs.values()), max(x[3] + x[5] for x in cs.values()))


def corner(v):
    return int(v["form"][1]), int(v["form"][2])


def client(v):
    return int(v["form"][5]), int(v["form"][6])


def main_run(d, program, shots):
    """The program started normally: layout, keyboard, solving, error
    boxes, sizes and states, closed by Button2."""
    r = Run(d, program)
    s = r.shown()
    check("window shown", "form" in s, s)
    if "form" not in s:
        return
    # The window manager may resize the window as it maps it; the window
    # gives the fitted size back at once.
    s = eventually(d.inspect, fitted, 5)
    caption, left, top = s["form"][0:3]
    owner = s["form"][7]
    c = s["controls"]
    check("caption", caption == CAPTION, caption)
    check("title of the application window", s.get("application", [""])[0] == "quadsolve",
          s.get("application"))
    check("owned by the application window", owner == "TApplication", owner)
    check("outer corner where stored", (int(left), int(top)) == (328, 158), (left, top))
    check("client area fitted to the controls", fitted(s), s["form"])
    check("client width ends at StaticText5", client(s)[0] == c[STATIC_TEXT5][2] + c[STATIC_TEXT5][4])
    check("client height ends at Button2", client(s)[1] == c[BUTTON2][3] + c[BUTTON2][5])
    check("focus in Edit1", s.get("focus") == EDIT1, s.get("focus"))
    check("boxes and label empty", all(c[i][1] == "" for i in (LABEL1, EDIT1, EDIT2, EDIT3)))
    check("the empty label measures one blank", c[LABEL1][4] > 0 and c[LABEL1][5] > 0, c[LABEL1])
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
          s["controls"][LABEL1][1] == "" and s["form"][8] == "visible" and "box" not in s
          and s.get("focus") == EDIT3, (s["controls"][LABEL1], s.get("focus")))
    d.xdo("key", "Tab")
    s = d.inspect()
    check("Tab order reaches Button1", s.get("focus") == BUTTON1, s.get("focus"))
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: v["controls"][LABEL1][1] == TWO_ROOTS, 5)
    check("Enter on Button1 solves: two roots, with the comma of the regional settings",
          s["controls"][LABEL1][1] == TWO_ROOTS, s["controls"][LABEL1][1])
    check("label of three lines above Button2",
          s["controls"][LABEL1][3] + s["controls"][LABEL1][5] <= s["controls"][BUTTON2][3])
    d.shot(os.path.join(shots, "windows-two-roots.png"))

    # Shift+Tab into Edit3 selects its text: typing replaces it.
    d.xdo("key", "shift+Tab")
    d.xdo("type", "--delay", "30", "--", "1")
    s = d.inspect()
    check("keyboard entry selects the box's text", s["controls"][EDIT3][1] == "1",
          s["controls"][EDIT3][1])
    d.xdo("key", "Tab")
    d.xdo("key", "space")
    s = eventually(d.inspect, lambda v: v["controls"][LABEL1][1] == TWO_ROOTS_IRRATIONAL, 5)
    check("Space on Button1 solves", s["controls"][LABEL1][1] == TWO_ROOTS_IRRATIONAL,
          s["controls"][LABEL1][1])
    d.xdo("key", "Tab")
    focus_button2 = d.inspect().get("focus")
    d.xdo("key", "Tab")
    focus_wrapped = d.inspect().get("focus")
    d.xdo("key", "shift+Tab")
    focus_back = d.inspect().get("focus")
    check("Tab cycles Button1, Button2, Edit1 and back",
          (focus_button2, focus_wrapped, focus_back) == (BUTTON2, EDIT1, BUTTON2),
          (focus_button2, focus_wrapped, focus_back))

    # A click into Edit2 keeps its text unselected: typing adds to it.
    e2 = d.inspect()["controls"][EDIT2]
    d.xdo("mousemove", "--sync", str(e2[6] + e2[4] - 6), str(e2[7] + e2[5] // 2))
    d.xdo("click", "1")
    d.xdo("type", "--delay", "30", "--", "x")
    s = d.inspect()
    check("a click into Edit2 does not select its text", s["controls"][EDIT2][1] == "-3x",
          s["controls"][EDIT2][1])

    # Two failures in a row: two boxes, one after the other.
    d.xdo("key", "Tab", "Tab")  # Edit3, Button1
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: "box" in v, 5)
    box = s.get("box", ["", "", "", "0", ""])
    check("error box caption is the title", box[0] == "quadsolve", box)
    check("error box text with its period", box[1] == "'-3x' is not a valid integer value.", box)
    check("error box has the stop icon and one button", box[2:4] == ["icon", "1"], box)
    check("error box owned by the application window", box[4] == "TApplication", box)
    check("the main window disabled while the box is up", s["form"][11] == "0", s["form"])
    check("label kept after the failure", s["controls"][LABEL1][1] == TWO_ROOTS_IRRATIONAL)
    d.shot(os.path.join(shots, "windows-error.png"))
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: "box" not in v, 5)
    check("error box closed with Enter; the window enabled again",
          "box" not in s and s["form"][11] == "1", s["form"])
    check("the focus back on Button1", s.get("focus") == BUTTON1, s.get("focus"))
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: "box" in v, 5)
    check("a second failure, a second box", s.get("box", [""])[0:2] ==
          ["quadsolve", "'-3x' is not a valid integer value."], s.get("box"))
    d.act("box-ok")
    s = eventually(d.inspect, lambda v: "box" not in v, 5)
    check("second box dismissed, the window goes on", "box" not in s and s["form"][11] == "1")

    # Fitting: wider after a wide result, back after a narrow one; the
    # corner stays.
    start_corner = corner(s)
    for control, text in ((EDIT1, "4,4942E307"), (EDIT2, "1"), (EDIT3, "1")):
        d.act("settext", str(control), text)
    d.xdo("search", "--name", CAPTION, "windowactivate", "--sync")
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: v["controls"][LABEL1][1] == NO_ROOTS_WIDE, 5)
    s = eventually(d.inspect, fitted, 5)
    check("a wide result widens the window", client(s)[0] > fitted_client[0] and fitted(s)
          and client(s)[1] == fitted_client[1], (client(s), fitted_client))
    check("the corner kept when widening", corner(s) == start_corner, corner(s))
    d.shot(os.path.join(shots, "windows-wide.png"))
    for control, text in ((EDIT1, "1"), (EDIT2, "2"), (EDIT3, "1")):
        d.act("settext", str(control), text)
    d.xdo("key", "Return")
    s = eventually(d.inspect, lambda v: v["controls"][LABEL1][1] == ONE_ROOT, 5)
    s = eventually(d.inspect, lambda v: client(v) == fitted_client, 5)
    check("one root; a narrow result shrinks it back", s["controls"][LABEL1][1] == ONE_ROOT
          and client(s) == fitted_client, (s["controls"][LABEL1][1], client(s)))
    check("the corner kept when shrinking", corner(s) == start_corner, corner(s))

    # Sizes from outside are given back; maximized is the fitted size.
    d.act("size", "800", "600")
    s = eventually(d.inspect, lambda v: client(v) == fitted_client, 5)
    check("a size from outside given back", client(s) == fitted_client and corner(s) ==
          start_corner, (client(s), corner(s)))
    d.act("syscommand", "form", SC_MAXIMIZE)
    s = eventually(d.inspect, lambda v: v["form"][9] == "maximized" and client(v) == fitted_client,
                   5)
    check("maximized at the fitted size", s["form"][9] == "maximized" and client(s) ==
          fitted_client, s["form"])
    d.act("syscommand", "form", SC_RESTORE)
    s = eventually(d.inspect, lambda v: v["form"][9] == "normal" and corner(v) == start_corner, 5)
    check("restored where it stood", s["form"][9] == "normal" and corner(s) == start_corner,
          s["form"])

    # Minimizing the main window minimizes the whole application.
    d.act("syscommand", "form", SC_MINIMIZE)
    s = eventually(d.inspect, lambda v: v["application"][2] == "minimized", 5)
    check("minimized as a whole: the main window hidden, the application minimized",
          s["form"][8] == "hidden" and s["application"][2] == "minimized",
          (s["form"], s["application"]))
    d.act("syscommand", "application", SC_RESTORE)
    s = eventually(d.inspect, lambda v: v["form"][8] == "visible", 5)
    check("restoring the application restores the main window",
          s["form"][8] == "visible" and s["application"][2] == "normal" and fitted(s),
          (s["form"], s["application"]))
    check("the label kept through it all", s["controls"][LABEL1][1] == ONE_ROOT)

    d.xdo("search", "--name", CAPTION, "windowactivate", "--sync")
    s = d.inspect()
    # To Button2 from wherever the focus came back.
    for _ in range(5):
        if s.get("focus") == BUTTON2:
            break
        d.xdo("key", "Tab")
        s = d.inspect()
    d.xdo("key", "Return")
    check("Button2 ends the program with exit code 0", r.exit_code() == 0)


def close_runs(d, work):
    """Every other way of closing, each on a program of its own; one of
    them renamed, for the title rule."""
    renamed = os.path.join(work, "My.Solver.exe")
    shutil.copy(os.path.join(work, "quadsolve.exe"), renamed)

    def close_box(r):
        d.close_box(d.x_window(CAPTION))

    def alt_f4(r):
        d.xdo("search", "--name", CAPTION, "windowactivate", "--sync")
        d.xdo("key", "alt+F4")

    ways = (
        ("the window menu's Close", renamed, lambda r: d.act("syscommand", "form", SC_CLOSE)),
        ("the close box", os.path.join(work, "quadsolve.exe"), close_box),
        ("Alt+F4", os.path.join(work, "quadsolve.exe"), alt_f4),
        ("the taskbar button's Close", os.path.join(work, "quadsolve.exe"),
         lambda r: d.act("syscommand", "application", SC_CLOSE)),
    )
    for name, program, close in ways:
        r = Run(d, program)
        s = r.shown()
        if program == renamed:
            check("My.Solver.exe is titled My", s.get("application", [""])[0] == "My",
                  s.get("application"))
        close(r)
        check("closed by %s, exit code 0" % name, r.exit_code() == 0)


def show_state_runs(d, program):
    r = Run(d, program, ("/max",))
    s = r.shown(lambda v: "form" in v and v["form"][9] == "maximized")
    s = eventually(d.inspect, fitted, 5)
    check("start /max: maximized, at the fitted size", s["form"][9] == "maximized" and fitted(s),
          s.get("form"))
    d.act("syscommand", "form", SC_CLOSE)
    check("start /max: exit code 0", r.exit_code() == 0)

    # Wine's start /min asks for 2, which the program ignores.
    r = Run(d, program, ("/min",))
    s = r.shown()
    check("start /min (state 2): shown normally", s.get("form", [""] * 10)[8:10] ==
          ["visible", "normal"], s.get("form"))
    d.act("syscommand", "form", SC_CLOSE)
    check("start /min: exit code 0", r.exit_code() == 0)

    r = Run(d, program, ("launch", "7"))
    s = r.shown(lambda v: "application" in v and v["application"][2] == "minimized")
    check("state 7: the application minimized, the main window not shown",
          s.get("application", ["", "", ""])[2] == "minimized" and s.get("form", [""] * 9)[8] ==
          "hidden", (s.get("application"), s.get("form")))
    d.act("syscommand", "application", SC_RESTORE)
    s = eventually(d.inspect, lambda v: "form" in v and v["form"][8] == "visible", 5)
    check("state 7: restoring shows the main window with the focus in Edit1",
          s["form"][8] == "visible" and s.get("focus") == EDIT1, (s["form"], s.get("focus")))
    d.act("syscommand", "form", SC_CLOSE)
    check("state 7: exit code 0", r.exit_code() == 0)


def dpi_run(d, work, program, shots):
    """At 144 pixels per inch the window's font is 1.5 times as high, and
    the layout grows by the height of "0" measured in it over 32."""
    d.import_registry(work, "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"LogPixels\"=dword:00000090\r\n"
               "\r\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n\"LogPixels\"=dword:00000090\r\n")
    try:
        r = Run(d, program)
        s = r.shown()
        s = eventually(d.inspect, fitted, 5)
        c = s["controls"]

        def muldiv(x, h):
            return (x * h + 16) // 32

        scales = [h for h in range(33, 80)
                  if all(tuple(c[i][2:6]) == tuple(muldiv(x, h) for x in b)
                         for i, b in STORED_BUTTONS.items())
                  and all(tuple(c[i][2:4]) == tuple(muldiv(x, h) for x in p)
                          for i, p in STORED_CORNERS.items())]
        check("144 dpi: every stored position and size scaled by one measured height / 32",
              len(scales) == 1 and scales[0] >= 44, (scales, c[BUTTON1]))
        check("144 dpi: the client area fitted to the scaled controls", fitted(s), s["form"])
        check("144 dpi: the corner where stored", corner(s) == (328, 158), corner(s))
        d.shot(os.path.join(shots, "windows-144dpi.png"))
        d.act("syscommand", "form", SC_CLOSE)
        check("144 dpi: exit code 0", r.exit_code() == 0)
    finally:
        d.import_registry(work, "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
                   "\"LogPixels\"=dword:00000060\r\n\r\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n"
                   "\"LogPixels\"=dword:00000060\r\n")


def main():
    exe, inspector, prefix, shots = sys.argv[1:5]
    os.makedirs(shots, exist_ok=True)
    # The build's prefix, made on first use by the tests' own runner.
    runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                          "wine-run.sh")
    subprocess.run([runner, prefix, "64", inspector], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)
    d = Desktop(prefix, inspector)
    work = tempfile.mkdtemp()
    try:
        # The faces the form names, with Cyrillic at every size, and the
        # decimal symbol a comma, as the user's regional settings give it.
        d.import_registry(work, "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"
                   "\"MS Sans Serif\"=\"Liberation Sans\"\r\n"
                   "\"Times New Roman\"=\"Liberation Serif\"\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Control Panel\\International]\r\n"
                   "\"sDecimal\"=\",\"\r\n")
        program = os.path.join(work, "quadsolve.exe")
        shutil.copy(exe, program)
        main_run(d, program, shots)
        close_runs(d, work)
        show_state_runs(d, program)
        dpi_run(d, work, program, shots)
    finally:
        d.close()
        shutil.rmtree(work, ignore_errors=True)
    failed = results.count(False)
    print("%d passed, %d failed" % (len(results) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
