# SPDX-License-Identifier: MIT
"""The window as a screen reader reads it over the accessibility bus, by the
program's process id: the same on X11 and on Wayland, whose display the bus
does not care about."""

import subprocess

from desktop import stored_form

FORM = stored_form()
CAPTION = FORM["caption"]
# What the accessibility bus names the controls by: the edit boxes'
# accessible names, the buttons' captions.
EDIT_A = FORM["by_name"]["Edit1"]["accessible_name"]
SOLVE = FORM["by_name"]["Button1"]["text"]
QUIT = FORM["by_name"]["Button2"]["text"]
TWO_ROOTS = "Дискриминант равен 1.00\nКорни уравнения\nX1=2.00 X2=1.00"


class AccessibleWindow:
    """Reads of the program in self.proc: its tree on the accessibility
    bus, and how it ended."""

    def find_app(self):
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.proc.pid:
                return app
        return None

    def nodes(self):
        out = []

        def walk(n):
            out.append(n)
            for c in n:
                walk(c)
        walk(self.app)
        return out

    def node(self, name=None, role=None, window=CAPTION):
        for top in self.app:
            if top.name != window:
                continue
            stack = [top]
            while stack:
                n = stack.pop()
                if (name is None or n.name == name) and (role is None or n.getRoleName() == role):
                    return n
                stack.extend(list(n))
        return None

    def label_text(self):
        top = [t for t in self.app if t.name == CAPTION][0]
        return top[0].name  # Label1 is the first control

    def focused_name(self):
        """The name of the control with the focus. (A container of the
        focused control may say it is focused too; the control is the
        innermost.)"""
        import pyatspi
        focused = [n.name for n in self.nodes() if n.getState().contains(pyatspi.STATE_FOCUSED)]
        return focused[-1] if focused else None

    def shown_report(self, title):
        """The error box's text, or None while there is no box."""
        node = self.node(role="text", window=title) or self.node(window=title)
        return node.name if node is not None else None

    def layout(self):
        """Each named control's box relative to the form's origin, placed by
        Edit1's top-left corner where the design has it, in the
        accessibility bus's coordinates."""
        import pyatspi
        boxes = []
        for n in self.nodes():
            if n.getRoleName() in ("text", "push button", "label") and n.name:
                e = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                boxes.append([n.name, e.x, e.y, e.x + e.width, e.y + e.height])
        left, top = FORM["by_name"]["Edit1"]["bounds"][:2]
        ox, oy = [(b[1] - left, b[2] - top) for b in boxes if b[0] == EDIT_A][0]
        return [(b[0], b[1] - ox, b[2] - oy, b[3] - ox, b[4] - oy) for b in boxes]

    def exit_code(self, seconds=30):
        try:
            return self.proc.wait(seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return "still running"
