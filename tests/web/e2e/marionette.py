# SPDX-License-Identifier: MIT
"""Headless Firefox ESR through Marionette, its own remote protocol,
spoken here over a TCP socket with the standard library (Debian has no
geckodriver and no Python client): each message is LENGTH:JSON, a command
[0, id, name, params], its answer [1, id, error, result]. The browser's
chrome context gives the console, the languages and the content's width."""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

import engine

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
PREFERENCES = {
    # 0: a free port, which Firefox writes to MarionetteActivePort.
    "marionette.port": 0,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.newtabpage.enabled": False,
    "browser.startup.page": 0,
}


class MarionetteError(Exception):
    pass


class Firefox(engine.Engine):
    name = "firefox"

    def __init__(self, lang, width=900, height=700, start_seconds=60):
        self.profile = tempfile.mkdtemp(prefix="page-test-firefox-")
        prefs = dict(PREFERENCES, **{"intl.accept_languages": lang})
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in prefs.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        env = dict(os.environ, HOME=self.profile, MOZ_CRASHREPORTER_DISABLE="1")
        self.process = subprocess.Popen(
            ["firefox-esr", "--headless", "--marionette", "-remote-allow-system-access",
             "--no-remote", "--profile", self.profile, "about:blank"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.next_id = 0
        self.sock = None
        try:
            self.connect(start_seconds)
            self.command("WebDriver:NewSession", {"capabilities": {}})
            self.set_window_size(width, height)
        except BaseException:
            self.quit()
            raise

    # ---- the protocol ------------------------------------------------

    def connect(self, seconds):
        port_file = os.path.join(self.profile, "MarionetteActivePort")
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.process.poll() is not None:
                raise MarionetteError("firefox-esr ended (status %s)" % self.process.returncode)
            try:
                with open(port_file) as f:
                    port = int(f.read().strip())
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
                self.buffer = b""
                self.receive()  # the greeting: the protocol's level
                return
            except (OSError, ValueError):
                time.sleep(0.1)
        raise MarionetteError("Marionette did not answer within %d s" % seconds)

    def receive(self):
        while b":" not in self.buffer:
            self.read_more()
        length, _, rest = self.buffer.partition(b":")
        length = int(length)
        while len(rest) < length:
            self.buffer = rest
            self.read_more()
            rest = self.buffer
        self.buffer = rest[length:]
        return json.loads(rest[:length])

    def read_more(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise MarionetteError("Marionette closed the connection")
        self.buffer += chunk

    def command(self, name, params=None):
        self.next_id += 1
        data = json.dumps([0, self.next_id, name, params or {}]).encode()
        self.sock.sendall(b"%d:%s" % (len(data), data))
        while True:
            kind, message_id, error, result = self.receive()
            if kind == 1 and message_id == self.next_id:
                break
        if error is not None:
            raise MarionetteError("%s: %s: %s" % (name, error.get("error"), error.get("message")))
        return result

    def chrome(self, script, *args):
        """A script in the browser's own (privileged) context."""
        self.command("Marionette:SetContext", {"value": "chrome"})
        try:
            return self.js(script, *args)
        finally:
            self.command("Marionette:SetContext", {"value": "content"})

    def element(self, element_id):
        return self.command("WebDriver:FindElement",
                            {"using": "css selector", "value": "#" + element_id})["value"]

    # ---- the engine interface -----------------------------------------

    def navigate(self, url):
        self.command("WebDriver:Navigate", {"url": url})

    def js(self, script, *args):
        return self.command("WebDriver:ExecuteScript",
                            {"script": script, "args": list(args), "sandbox": None})["value"]

    def click(self, element_id):
        self.command("WebDriver:ElementClick", {"id": self.element(element_id)[ELEMENT]})

    def keys(self, *chords):
        actions = []
        for chord in chords:
            chord = (chord,) if isinstance(chord, str) else chord
            actions += [{"type": "keyDown", "value": k} for k in chord]
            actions += [{"type": "keyUp", "value": k} for k in reversed(chord)]
        self.command("WebDriver:PerformActions",
                     {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
        self.command("WebDriver:ReleaseActions")

    def screenshot(self, path):
        data = self.command("WebDriver:TakeScreenshot", {"full": False})["value"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def console(self):
        # Script errors and warnings (the policy's among them) and the
        # console API's calls, from the page's own files only.
        return self.chrome("""
            const levels = {error: 1, warn: 1};
            const out = [];
            for (const m of Services.console.getMessageArray()) {
              if (m instanceof Ci.nsIScriptError && (m.sourceName || "").startsWith("http")
                  && !(m.flags & Ci.nsIScriptError.infoFlag)) {
                out.push((m.flags & Ci.nsIScriptError.warningFlag ? "warning " : "error ")
                         + m.sourceName + ": " + m.errorMessage);
              }
            }
            const storage = Cc["@mozilla.org/consoleAPI-storage;1"]
                .getService(Ci.nsIConsoleAPIStorage);
            for (const e of storage.getEvents()) {
              if (levels[e.level] && (e.filename || "").startsWith("http")) {
                out.push(e.level + " " + e.filename + ": " + e.arguments.map(String).join(" "));
              }
            }
            return out;""")

    def set_window_size(self, width, height):
        self.command("WebDriver:SetWindowRect", {"width": width, "height": height})

    def role_and_name(self, element_id):
        element = self.element(element_id)[ELEMENT]
        return (self.command("WebDriver:GetComputedRole", {"id": element})["value"],
                self.command("WebDriver:GetComputedLabel", {"id": element})["value"])

    def set_languages(self, languages):
        # The preference is what the settings page changes; Firefox
        # announces it to the page with languagechange.
        self.chrome("Services.prefs.setStringPref('intl.accept_languages', arguments[0])",
                    ",".join(languages))

    def narrow(self, width, height, ratio):
        # Firefox's window does not go below about 500 px: the content
        # area is narrowed inside it; the ratio is the browser's own.
        self.chrome("""
            Services.prefs.setStringPref('layout.css.devPixelsPerPx', String(arguments[2]));
            const style = gBrowser.selectedBrowser.style;
            style.minWidth = style.maxWidth = arguments[0] + 'px';
            style.minHeight = style.maxHeight = arguments[1] + 'px';""", width, height, ratio)
        return ratio, ("a %d-px window: Firefox's window cannot go below about 500 px; "
                       "its content area is narrowed to %d x %d instead" % (width, width, height))

    def emulate_contrast(self, wish):
        # The settings a user changes: the accessibility theme's flag,
        # which the platform sets with its high-contrast themes (it gives
        # prefers-contrast: more), and the colours' override, "always",
        # Firefox's own high-contrast mode (forced colours).
        self.chrome("""
            const [theme, colours] = ['ui.useAccessibilityTheme', 'browser.display.document_color_use'];
            Services.prefs.clearUserPref(theme);
            Services.prefs.clearUserPref(colours);
            if (arguments[0] === 'more') Services.prefs.setIntPref(theme, 1);
            if (arguments[0] === 'forced') Services.prefs.setIntPref(colours, 2);""", wish)

    def wide(self):
        self.chrome("""
            Services.prefs.clearUserPref('layout.css.devPixelsPerPx');
            const style = gBrowser.selectedBrowser.style;
            style.minWidth = style.maxWidth = style.minHeight = style.maxHeight = '';""")

    def quit(self):
        try:
            if self.sock is not None:
                try:
                    self.command("Marionette:Quit", {"flags": ["eForceQuit"]})
                except (OSError, MarionetteError):
                    pass
                self.sock.close()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
