# SPDX-License-Identifier: MIT
"""WebKitGTK on a throwaway X display (tests/desktop.py's Xvfb and
openbox), under a given LANG, from which WebKitGTK takes the browser's
languages: MiniBrowser through WebKitWebDriver (WebKit), and a bare view
of the engine of any size (WebKitView, webkit_view.py) for what
MiniBrowser's window cannot show: a phone's width and the console."""

import json
import os
import subprocess

from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk.service import Service

import desktop
import engine
from selenium_engine import SeleniumEngine

HERE = os.path.dirname(os.path.abspath(__file__))

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
VIEW_INSTEAD = "a bare WebKit view of %d x %d at 1 dppx stands in"


def start_desktop(lang, gtk_theme=None):
    """A display whose programs run under LANG alone (LC_ALL and LANGUAGE
    would override it), in GTK's GTK_THEME where one is named."""
    screen = desktop.Desktop(env={"LANG": lang})
    for name in ("LC_ALL", "LANGUAGE"):
        screen.env.pop(name, None)
    if gtk_theme:
        screen.env["GTK_THEME"] = gtk_theme
    return screen


class WebKit(SeleniumEngine):
    name = "webkit"

    def __init__(self, screen, width=900, height=700):
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        self.service = Service("/usr/bin/WebKitWebDriver", env=screen.env)
        self.service.start()
        try:
            super().__init__(webdriver.Remote(command_executor=self.service.service_url,
                                              options=options))
            self.set_window_size(width, height)
        except BaseException:
            self.service.stop()
            raise

    def console(self):
        raise engine.Cannot("the console: WebKitWebDriver has no log; the console of a bare "
                            "WebKit view, on a first visit of its own, stands in")

    def emulate_contrast(self, wish):
        raise engine.Cannot("the user's contrast wish in a running browser: WebKitGTK takes "
                            "prefers-contrast from the GTK theme at its start, and has no "
                            "forced colours; a run under GTK's HighContrast theme stands in "
                            "for prefers-contrast: more")

    def set_languages(self, languages):
        raise engine.Cannot("a change of languages in a running browser: WebKitGTK takes them "
                            "from LANG at its start; its runs under C.UTF-8 and ru_RU.UTF-8 "
                            "stand in")

    def narrow(self, width, height, ratio):
        raise engine.Cannot(("a %d-px window at %g dppx: MiniBrowser's window does not go below "
                             "about 447 px; " + VIEW_INSTEAD) % (width, ratio, width, height))

    def quit(self):
        try:
            super().quit()
        finally:
            self.service.stop()


class WebKitView(engine.Engine):
    name = "webkit, bare view"

    def __init__(self, screen, width=320, height=640):
        self.screen = screen
        self.size = (width, height)
        self.console_log = os.path.join(screen.home, "view-console.txt")
        read_end, write_end = os.pipe()
        with open(self.console_log, "wb") as log:
            self.process = screen.start(
                ["/usr/bin/python3", os.path.join(HERE, "webkit_view.py"), str(width),
                 str(height), str(write_end)],
                stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT,
                pass_fds=(write_end,))
        os.close(write_end)
        self.answers = os.fdopen(read_end)

    def ask(self, **request):
        self.process.stdin.write((json.dumps(request) + "\n").encode())
        self.process.stdin.flush()
        line = self.answers.readline()
        if not line:
            raise RuntimeError("the bare WebKit view ended (status %s)" % self.process.poll())
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError("the bare WebKit view: " + answer["error"])
        return answer["value"]

    def navigate(self, url):
        self.ask(op="navigate", url=url)

    def js(self, script, *args):
        return self.ask(op="js", script=script, args=list(args))

    def click(self, element_id):
        """A click of the X pointer: where the element is once it stands
        still (the form scales itself to the view as its fonts come)."""
        x, y = self.ask(op="origin")
        seen = []

        def still(place):
            seen.append(place)
            return len(seen) > 1 and seen[-2] == place

        left, top, width, height = desktop.eventually(lambda: self.js(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height]", element_id), still, 5, 0.05)
        # Answered once the page has had the click, as WebDriver's is: the
        # X server, GTK and the engine's processes may take a while.
        self.js("window.clickArrived = false; document.getElementById(arguments[0])"
                ".addEventListener('click', () => { window.clickArrived = true; }, {once: true})",
                element_id)
        self.screen.xdo("mousemove", str(round(x + left + width / 2)),
                        str(round(y + top + height / 2)), "click", "1", pause=0)
        desktop.until(lambda: self.js("return window.clickArrived"), 10,
                      "the click on %s to arrive" % element_id, 0.05)

    def screenshot(self, path):
        self.screen.run(["import", "-window", "root", "-crop", "%dx%d+0+0" % self.size, path],
                        timeout=30)

    def console(self):
        # One line a message: "[URL:LINE:COLUMN: ]CONSOLE SOURCE LEVEL text".
        with open(self.console_log, errors="replace") as f:
            return [line.rstrip("\n") for line in f
                    if "CONSOLE " in line
                    and line.split("CONSOLE ", 1)[1].split()[1:2] in (["ERROR"], ["WARN"])]

    def narrow(self, width, height, ratio):
        if (width, height) != self.size:
            raise engine.Cannot("a view of %d x %d: this one is %d x %d"
                                % ((width, height) + self.size))
        return 1, "%g dppx: the view draws at the X display's 1" % ratio

    def wide(self):
        pass

    def quit(self):
        self.process.stdin.close()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(10)
        self.answers.close()
