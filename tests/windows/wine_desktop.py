# SPDX-License-Identifier: MIT
"""What the Windows tests that open windows share: a virtual desktop
(Xvfb with openbox) for the Wine programs of one prefix, a program run to
its end with its output, settings imported into the prefix's registry, and
window_inspector.exe's report read back."""

import os
import subprocess
import tempfile
import time

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"


def eventually(probe, ok, seconds=10.0):
    """PROBE's value once OK holds of it, or its last value after SECONDS."""
    end = time.monotonic() + seconds
    value = probe()
    while not ok(value) and time.monotonic() < end:
        time.sleep(0.3)
        value = probe()
    return value


class VirtualDesktop:
    """A display of its own with a window manager, and the environment
    that runs Wine programs in PREFIX there: Russian, so that Wine's
    fonts carry Cyrillic, and without the Mono and Gecko prompts."""

    def __init__(self, prefix, **env):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                      "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_fd,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            self.display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display, WINEPREFIX=os.path.abspath(prefix),
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        LANG="ru_RU.UTF-8", **env)
        self.env.pop("LC_ALL", None)
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(1)

    def run(self, *args, timeout=60, cwd=None):
        """Runs a Windows program to its end: (exit code, or None after
        TIMEOUT; standard output). Output through a file, not a pipe: a
        Wine process that the program's start brings up (the desktop, the
        server) would inherit a pipe and hold it open while it runs."""
        with tempfile.TemporaryFile() as out:
            try:
                code = subprocess.run([WINE, *args], env=self.env, stdout=out,
                                      stderr=subprocess.DEVNULL, timeout=timeout,
                                      cwd=cwd).returncode
            except subprocess.TimeoutExpired:
                code = None
            out.seek(0)
            return code, out.read().decode("utf-8", "replace")

    def settle(self):
        """Waits for the prefix's Wine processes to end: some programs
        (regedit, msiexec) return before their work is done, and the
        registry reaches its files when the server ends."""
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=120)

    def import_registry(self, folder, text):
        """Imports TEXT, the lines of a .reg file after its header."""
        reg = os.path.join(folder, "settings.reg")
        with open(reg, "w", encoding="utf-16") as f:
            f.write("Windows Registry Editor Version 5.00\r\n\r\n" + text)
        self.run("regedit", reg)
        self.settle()

    def inspect(self, inspector):
        """window_inspector.exe's report of the program's windows."""
        return parse_inspection(self.run(inspector)[1])

    def xdo(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.4)

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, timeout=60)
        self.wm.terminate()
        self.xvfb.terminate()
        self.wm.wait(10)
        self.xvfb.wait(10)


def parse_inspection(report):
    """The inspector's lines as a dict: "form" and "application" (their
    fields), "controls" (by id: class, text, left, top, width, height in
    the client area, and the left and top on the screen), "focus" (the
    focused control's id) and "box" (the error box's fields)."""
    seen = {"controls": {}}
    for line in report.splitlines():
        f = line.split("\t")
        if f[0] == "form":
            seen["form"] = f[1:]
        elif f[0] == "application":
            seen["application"] = f[1:]
        elif f[0] == "control":
            seen["controls"][int(f[1])] = ([f[2], f[3].replace("\\r", "\r")]
                                           + [int(x) for x in f[4:8]]
                                           + [int(x) for x in f[15:17]])
        elif f[0] == "focus":
            seen["focus"] = int(f[1])
        elif f[0] == "box":
            seen["box"] = f[1:]
    return seen
