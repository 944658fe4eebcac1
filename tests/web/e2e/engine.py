# SPDX-License-Identifier: MIT
"""What the page's checks ask of a browser engine. chromium.py,
marionette.py (Firefox) and webkit.py implement it; the checks in
page_test.py are written once against it.

Scripts are WebDriver's: a function body that sees its arguments as
`arguments` and gives its value with `return`. Keys are WebDriver's key
values (selenium's Keys constants): keys() types each chord in turn, a
chord being one key or a tuple of keys held together, modifiers first."""

TAB = "\ue004"
ENTER = "\ue007"
SHIFT = "\ue008"
ESCAPE = "\ue00c"
SPACE = " "


class Cannot(Exception):
    """What an engine cannot show, by name, with the nearest honest
    substitute where there is one."""


class Engine:
    name = "engine"

    def navigate(self, url):
        raise NotImplementedError

    def js(self, script, *args):
        raise NotImplementedError

    def click(self, element_id):
        """A real pointer click on the element's centre."""
        raise NotImplementedError

    def keys(self, *chords):
        """Real key input, to whatever has the focus."""
        raise NotImplementedError

    def screenshot(self, path):
        raise NotImplementedError

    def console(self):
        """The page's console messages of warning or error level, as text."""
        raise NotImplementedError

    def set_window_size(self, width, height):
        raise NotImplementedError

    def role_and_name(self, element_id):
        """The element's role and accessible name as the engine computes
        them (WebDriver's Get Computed Role and Label)."""
        raise NotImplementedError

    def accessibility_tree(self):
        """The full accessibility tree (Chromium's DevTools protocol)."""
        raise Cannot("the accessibility tree: no protocol of this engine's gives it; "
                     "its computed roles and names stand in")

    def set_languages(self, languages):
        """Changes the browser's languages in the running browser, as a
        user's settings would (a languagechange follows)."""
        raise NotImplementedError

    def narrow(self, width, height, ratio):
        """The page in a viewport of WIDTH x HEIGHT CSS pixels at device
        pixel ratio RATIO, or the nearest the engine offers. Gives the
        ratio shown, and None or, where it is only near, a text naming
        what cannot be shown and what stands in. wide() undoes it."""
        raise NotImplementedError

    def wide(self):
        raise NotImplementedError

    def emulate_contrast(self, wish):
        """The user's wish for contrast, in the running browser, as its
        settings or emulation give it: None (no wish), "more"
        (prefers-contrast: more) or "forced" (a high-contrast theme:
        forced-colors: active)."""
        raise Cannot("the user's contrast wish: this engine emulates none")

    def other_origin_requests(self):
        """Requests the page made beyond its own origin as the engine's
        network log shows them, or None where there is no such log (the
        page's resource timing stands in)."""
        return None

    def quit(self):
        raise NotImplementedError
