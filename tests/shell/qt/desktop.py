# SPDX-License-Identifier: MIT
"""A throwaway desktop for end-to-end tests: Xvfb on a free display, a
session D-Bus with the accessibility bus, and the openbox window manager.
Everything started here is stopped again on exit."""

import os
import shutil
import signal
import subprocess
import tempfile
import time


class Desktop:
    def __init__(self, width=1280, height=800, dpi=96):
        self.procs = []
        self.home = tempfile.mkdtemp(prefix="quadsolve-e2e-")
        self.env = dict(os.environ)
        for var in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                    "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER"):
            self.env.pop(var, None)
        self.env.update({"HOME": self.home, "XDG_RUNTIME_DIR": self.home,
                         "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                         "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
                         "NO_AT_BRIDGE": "0", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                         "QT_ACCESSIBILITY": "1", "LC_ALL": "C.UTF-8"})
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                 "%dx%dx24" % (width, height), "-dpi", str(dpi), "-nolisten",
                                 "tcp"], pass_fds=(write_fd,), env=self.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(xvfb)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        self.display = ":" + number
        self.env["DISPLAY"] = self.display
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                              "--print-pid=1"], env=self.env, capture_output=True, text=True,
                             check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        self.bus_pid = int(bus[1])
        # Start the accessibility bus now, so that programs find it at once.
        self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"])
        # A loaded machine may take a while to bring the window manager up,
        # and once in a while openbox starts and never takes the screen:
        # then it gets a second start.
        wm_log = os.path.join(self.home, "openbox.log")
        for attempt, seconds in enumerate((15, 30)):
            with open(wm_log, "ab") as log:
                wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=log)
            self.procs.append(wm)
            try:
                self.wait_for(lambda: b"_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                              self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout,
                              seconds)
                break
            except TimeoutError:
                wm.kill()
                wm.wait(5)
                if attempt == 1:
                    with open(wm_log, "rb") as log:
                        why = log.read().decode(errors="replace")
                    self.close()
                    raise TimeoutError("the window manager did not come up: " + why.strip())

    def run(self, args, **kw):
        return subprocess.run(args, env=self.env, capture_output=True, check=False, **kw)

    def start(self, args, extra_env=None):
        env = dict(self.env)
        env.update(extra_env or {})
        p = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        return p

    @staticmethod
    def wait_for(predicate, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            value = predicate()
            if value:
                return value
            time.sleep(0.05)
        raise TimeoutError("condition not met within %ss" % seconds)

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        try:
            os.kill(self.bus_pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        # The accessibility bus launcher and registry follow the session bus.
        subprocess.run(["pkill", "-f", "at-spi.*" + self.home], check=False)
        shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
