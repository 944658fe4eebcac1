# SPDX-License-Identifier: MIT
"""A throwaway Wayland desktop: sway's headless backend as the compositor,
with the session and accessibility buses of the Qt desktop, and no X server
at all (not even XWayland), so that a program can only be a Wayland client. Keys come from
wtype (the virtual-keyboard protocol), pictures from grim, the window tree
and the close request from swaymsg."""

import glob
import json
import os
import shutil
import time

import desktop as shared
from qt_desktop import QtDesktop

# sway will not run as root; the compositor's folder is then this user's.
NOBODY = 65534
# As GNOME and KDE, not as a tiling desktop: windows float, at the size
# they ask for; Alt+F4 asks the focused window to close, as its title
# bar's close button does.
CONFIG = """output HEADLESS-1 resolution {width}x{height}
xwayland disable
for_window [shell=".*"] floating enable
bindsym Mod1+F4 kill
"""


class WaylandDesktop(QtDesktop):
    def start_display(self, width, height, dpi):
        # Beside the home, not in it: the home is the clients' runtime
        # folder, which only they may enter.
        folder = shared.throwaway_folder("e2e-compositor-")
        with open(os.path.join(folder, "config"), "w") as f:
            f.write(CONFIG.format(width=width, height=height))
        env = {"PATH": self.env["PATH"], "HOME": folder, "XDG_RUNTIME_DIR": folder,
               "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1",
               shared.MARK: os.environ[shared.MARK]}
        if shutil.which("sway") is None:
            raise RuntimeError("sway is not installed (scripts/setup.sh desktop installs it)")
        command = ["sway", "--config", os.path.join(folder, "config")]
        if os.getuid() == 0:
            for path in (folder, os.path.join(folder, "config")):
                os.chown(path, NOBODY, NOBODY)
            command = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups",
                       *command]
        log_path = os.path.join(self.home, "sway.log")
        with open(log_path, "wb") as log:
            sway = shared.start_quietly(command, env, stderr=log)
        self.procs.append(sway)
        self.compositor = sway
        # A client as root reaches the socket in the other user's folder by
        # its full path, and keeps a runtime folder of its own.
        socket = os.path.join(folder, "wayland-1")
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["XDG_SESSION_TYPE"] = "wayland"

        def up():
            ipc = glob.glob(os.path.join(folder, "sway-ipc.*.sock"))
            if sway.poll() is not None or not ipc or not os.path.exists(socket):
                return False
            self.env["SWAYSOCK"] = ipc[0]
            return self.run(["swaymsg", "-t", "get_outputs"], timeout=10).returncode == 0
        if not shared.eventually(lambda: up() or sway.poll() is not None, bool, 30, 0.05) or not up():
            with open(log_path, "rb") as log:
                why = log.read().decode(errors="replace")
            raise RuntimeError("sway did not come up (status %s): %s" % (sway.poll(), why.strip()))

    def start_window_manager(self):
        """The compositor is the window manager. The seat gets a keyboard
        that stays, as a user's does: each wtype run brings a keyboard of
        its own and takes it away when it ends, and a seat left with no
        keyboard tells Qt the window lost the keyboard's focus, for good."""
        self.procs.append(shared.start_quietly(["wtype", "-s", "86400000", "-k", "Shift_L"], self.env))

    def views(self):
        """Every client window the compositor shows, tiled or floating:
        dicts with pid, name (the title), app_id, shell (xdg_shell or
        xwayland), geometry (the size the client asked for), rect (where it
        is), focused and floating."""
        out = self.run(["swaymsg", "-t", "get_tree"], timeout=20)
        found = []

        def walk(node, floating):
            if node.get("pid"):
                found.append(dict(node, floating=floating))
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)
        if out.returncode == 0:
            walk(json.loads(out.stdout), False)
        return found

    def keys(self, *args):
        """One wtype run: a new virtual keyboard, whose first keys a client
        can miss while it takes the keymap; so each run starts with a
        harmless Shift and a pause. ARGS are wtype's: text, or -k KEY."""
        self.run(["wtype", "-d", "40", "-k", "Shift_L", "-s", "300", *args], timeout=30)
        time.sleep(0.3)

    def command(self, *words):
        """A command to the compositor, as its key bindings give them."""
        return self.run(["swaymsg", *words], timeout=20)

    def shot(self, path):
        self.run(["grim", path], timeout=30)
