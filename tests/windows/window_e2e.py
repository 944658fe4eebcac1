#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""quadsolve.exe under Wine on a virtual display with a window manager:
real X keyboard events from xdotool, and the window read from outside by
window_inspector.exe in the same Wine prefix. Saves screenshots.
usage: window_e2e.py QUADSOLVE.exe INSPECTOR.exe WINEPREFIX SCREENSHOT_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

CAPTION = "РЕШЕНИЕ КВАДРАТНОГО УРАВНЕНИЯ"
# The controls' ids: 100 and on, in the stored order of the form.
LABEL1, EDIT1, EDIT2, EDIT3, BUTTON1, BUTTON2 = range(100, 106)
STATIC_TEXT5 = 110

results = []


def check(name, ok, detail=""):
    results.append(ok)
    print(("PASS " if ok else "FAIL ") + name + ("" if ok else ": " + str(detail)), flush=True)


class Desktop:
    def __init__(self, prefix):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                      "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_fd,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=display, WINEPREFIX=os.path.abspath(prefix),
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        LANG="ru_RU.UTF-8")
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(1)

    def wine(self, *args):
        """Runs a Windows program to its end; returns its standard output.
        Through a file, not a pipe: a Wine process that the program's start
        brings up (the desktop, the server) would inherit a pipe and hold
        it open for as long as it runs."""
        with tempfile.TemporaryFile() as out:
            subprocess.run(["/usr/lib/wine/wine64", *args], env=self.env, stdout=out,
                           stderr=subprocess.DEVNULL, timeout=60)
            out.seek(0)
            return out.read().decode()

    def xdo(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, timeout=20)
        time.sleep(0.4)

    def shot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, timeout=20)

    def close(self):
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=self.env)
        self.wm.terminate()
        self.xvfb.terminate()


def inspect(desktop, inspector):
    seen = {"controls": {}}
    for line in desktop.wine(inspector).splitlines():
        f = line.split("\t")
        if f[0] == "form":
            seen["form"] = f[1:]
        elif f[0] == "application":
            seen["application"] = f[1:]
        elif f[0] == "control":
            seen["controls"][int(f[1])] = [f[2], f[3].replace("\\r", "\r")] + [int(x) for x in f[4:]]
        elif f[0] == "focus":
            seen["focus"] = int(f[1])
        elif f[0] == "box":
            seen["box"] = f[1:]
    return seen


def eventually(probe, ok, seconds=15.0):
    end = time.monotonic() + seconds
    value = probe()
    while not ok(value) and time.monotonic() < end:
        time.sleep(0.3)
        value = probe()
    return value


def main():
    exe, inspector, prefix, shots = sys.argv[1:5]
    os.makedirs(shots, exist_ok=True)
    # The build's prefix, made on first use by the tests' own runner.
    runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                          "wine-run.sh")
    subprocess.run([runner, prefix, "64", inspector], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)
    d = Desktop(prefix)
    work = tempfile.mkdtemp()
    try:
        # The faces the form names, with Cyrillic at every size, and the
        # decimal symbol a comma, as the user's regional settings give it.
        reg = os.path.join(work, "settings.reg")
        with open(reg, "w", encoding="utf-16") as f:
            f.write("Windows Registry Editor Version 5.00\r\n\r\n"
                    "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"
                    "\"MS Sans Serif\"=\"Liberation Sans\"\r\n"
                    "\"Times New Roman\"=\"Liberation Serif\"\r\n\r\n"
                    "[HKEY_CURRENT_USER\\Control Panel\\International]\r\n"
                    "\"sDecimal\"=\",\"\r\n")
        d.wine("regedit", reg)
        subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=d.env, timeout=60)
        program = os.path.join(work, "quadsolve.exe")
        shutil.copy(exe, program)
        proc = subprocess.Popen(["/usr/lib/wine/wine64", program], env=d.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        s = eventually(lambda: inspect(d, inspector),
                       lambda v: "form" in v and v["form"][-1] == "visible")
        check("window shown", "form" in s, s)
        if "form" not in s:
            return 1

        def fitted(v):
            f, cs = v.get("form"), v["controls"]
            return f is not None and cs and (int(f[5]), int(f[6])) == (
                max(x[2] + x[4] for x in cs.values()), max(x[3] + x[5] for x in cs.values()))
        # The window manager may resize the window as it maps it; the
        # window gives the fitted size back at once.
        s = eventually(lambda: inspect(d, inspector), fitted, 5)
        caption, left, top, right, bottom, cw, ch, owner, _ = s["form"]
        c = s["controls"]
        check("caption", caption == CAPTION, caption)
        check("title of the application window", s.get("application", [""])[0] == "quadsolve",
              s.get("application"))
        check("owned by the application window", owner == "TApplication", owner)
        check("outer corner where stored", (int(left), int(top)) == (328, 158), (left, top))
        fit = (max(v[2] + v[4] for v in c.values()), max(v[3] + v[5] for v in c.values()))
        check("client area fitted to the controls", (int(cw), int(ch)) == fit, ((cw, ch), fit))
        check("client width ends at StaticText5", int(cw) == c[STATIC_TEXT5][2] + c[STATIC_TEXT5][4])
        check("client height ends at Button2", int(ch) == c[BUTTON2][3] + c[BUTTON2][5])
        check("focus in Edit1", s.get("focus") == EDIT1, s.get("focus"))
        check("boxes and label empty", all(c[i][1] == "" for i in (LABEL1, EDIT1, EDIT2, EDIT3)))
        d.shot(os.path.join(shots, "windows-start.png"))

        d.xdo("search", "--name", CAPTION, "windowactivate", "--sync")
        d.xdo("type", "--delay", "30", "--", "1")
        d.xdo("key", "Tab")
        d.xdo("type", "--delay", "30", "--", "-3")
        d.xdo("key", "Tab")
        d.xdo("type", "--delay", "30", "--", "2")
        d.xdo("key", "Tab")
        s = inspect(d, inspector)
        check("Tab order reaches Button1", s.get("focus") == BUTTON1, s.get("focus"))
        d.xdo("key", "Return")
        two_roots = "Дискриминант равен 1,00\rКорни уравнения\rX1=2,00 X2=1,00"
        s = eventually(lambda: inspect(d, inspector),
                       lambda v: v["controls"].get(LABEL1, ["", ""])[1] == two_roots, 5)
        check("two roots, with the comma of the regional settings",
              s["controls"][LABEL1][1] == two_roots, s["controls"][LABEL1][1])
        check("label of three lines above Button2",
              s["controls"][LABEL1][3] + s["controls"][LABEL1][5] <= s["controls"][BUTTON2][3])
        d.shot(os.path.join(shots, "windows-two-roots.png"))

        d.xdo("key", "shift+Tab", "shift+Tab", "shift+Tab")
        d.xdo("key", "End", "shift+Home")
        d.xdo("type", "--delay", "30", "--", "abc")
        d.xdo("key", "Tab", "Tab", "Tab")
        d.xdo("key", "Return")
        s = eventually(lambda: inspect(d, inspector), lambda v: "box" in v, 5)
        box = s.get("box", ["", "", "", "0"])
        check("error box caption is the title", box[0] == "quadsolve", box)
        check("error box text with its period",
              box[1] == "'abc' is not a valid floating point value.", box)
        check("error box has the stop icon and one button", box[2:] == ["icon", "1"], box)
        check("label kept after the failure", s["controls"][LABEL1][1] == two_roots)
        d.shot(os.path.join(shots, "windows-error.png"))
        d.xdo("key", "Return")
        s = eventually(lambda: inspect(d, inspector), lambda v: "box" not in v, 5)
        check("error box closed with Enter", "box" not in s)
        check("the focus back on Button1", s.get("focus") == BUTTON1, s.get("focus"))

        d.xdo("key", "Tab")  # to Button2
        d.xdo("key", "Return")
        try:
            code = proc.wait(15)
        except subprocess.TimeoutExpired:
            proc.kill()
            code = None
        check("Button2 ends the program with exit code 0", code == 0, code)
    finally:
        d.close()
        shutil.rmtree(work, ignore_errors=True)
    failed = results.count(False)
    print("%d passed, %d failed" % (len(results) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
