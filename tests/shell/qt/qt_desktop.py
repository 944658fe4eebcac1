# SPDX-License-Identifier: MIT
"""The shared throwaway desktop (tests/desktop.py) with what the Qt window's
end-to-end test adds: a home of its own, a session D-Bus with the
accessibility bus, and the settings that make Qt speak to it."""

import os
import signal

import desktop as shared


class QtDesktop(shared.Desktop):
    def __init__(self, width=1280, height=800, dpi=96):
        self.bus_pid = None
        super().__init__(width, height, dpi,
                         env={"NO_AT_BRIDGE": "0", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                              "QT_ACCESSIBILITY": "1", "LC_ALL": "C.UTF-8"})

    def before_window_manager(self):
        self.env["HOME"] = self.home
        bus = self.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                        "--print-pid=1"], timeout=30)
        if bus.returncode != 0:
            raise RuntimeError("the session bus did not start: " + bus.stderr.decode(errors="replace"))
        address, pid = bus.stdout.decode().split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.bus_pid = int(pid)
        # Start the accessibility bus now, so that programs find it at once.
        self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"], timeout=30)

    def stop_programs(self):
        # The accessibility bus's launcher and registry follow the session
        # bus; what is left of them the shared desktop ends by its mark.
        if self.bus_pid is not None:
            try:
                os.kill(self.bus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
