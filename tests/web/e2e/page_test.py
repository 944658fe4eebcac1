# SPDX-License-Identifier: MIT
"""The page end to end, served from 127.0.0.1 as a visitor gets it, in
headless Chromium, headless Firefox ESR (Marionette) and WebKitGTK
(WebKitWebDriver on a throwaway X display, under LANG=ru_RU.UTF-8 and
LANG=C.UTF-8): the module downloaded once on a first visit; the form held
to the stored table (places, faces, pixel heights, colours, read back with
getBoundingClientRect and getComputedStyle), fitting, the keyboard, exact
results under Russian and English languages against the native
quadsolve-cli, the failure report, accessible names and roles, a change of
languages, offline use, no request to another origin, nothing in the
console, a phone-sized viewport, the heading, the focus rings, and the
texts' contrast where the user asks for more contrast and in a
high-contrast theme. What an engine cannot show is said by
name: a check it cannot make at all is skipped, saying "NOT IN engine:
..."; one it makes only in part warns so, with what stands in. Each
engine's tests run in order on one fresh profile. Screenshots go to
--screenshots. Run by Debian's /usr/bin/python3 (selenium, gi).
usage: python3 -m pytest page_test.py --site=SITE_DIR --native-cli=NATIVE_CLI
         --screenshots=DIR [--engine=chromium|firefox|webkit]..."""

import importlib
import json
import os
import subprocess
import time
import urllib.request
import warnings

import pytest

from desktop import app_facts, contrast_ratio, stored_form
from engine import ENTER, ESCAPE, SHIFT, SPACE, TAB, Cannot

FORM = stored_form()
CONTROLS = FORM["by_name"]
FACTS = app_facts()
APP_TITLE = FACTS["name"]


class NotInEngine(UserWarning):
    """What an engine shows only in part, and what stands in."""


def expect(condition, what):
    if not condition:
        pytest.fail(what, pytrace=False)


class Page:
    """The site in one engine, with what the checks ask of the page."""

    def __init__(self, browser, server):
        self.engine = browser
        self.server = server
        self.url = server.url

    def wait_for(self, script, what, seconds=10):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            value = self.js(script)
            if value:
                return value
            time.sleep(0.05)
        pytest.fail("timed out waiting for " + what, pytrace=False)

    def open(self):
        self.engine.navigate(self.url)
        ready = self.wait_for("return document.documentElement.dataset.ready", "the start")
        expect(ready == "true", "the start: data-ready is %r" % ready)

    def note(self, text):
        print("NOT IN %s: %s" % (self.engine.name, text), flush=True)
        warnings.warn(NotInEngine("NOT IN %s: %s" % (self.engine.name, text)), stacklevel=2)

    def js(self, script, *args):
        return self.engine.js(script, *args)

    def text(self, element_id):
        return self.js("return document.getElementById(arguments[0]).textContent", element_id)

    def active(self):
        return self.js("return document.activeElement.id")

    def label(self):
        return self.text("Label1")

    def dialog_open(self):
        return self.js("return document.getElementById('failure').open")

    def fill(self, a, b, c):
        self.js("document.getElementById('Edit1').value = arguments[0];"
                "document.getElementById('Edit2').value = arguments[1];"
                "document.getElementById('Edit3').value = arguments[2];", a, b, c)

    def solve(self, a, b, c):
        self.fill(a, b, c)
        self.engine.click("Button1")

    def focus(self, element_id):
        self.js("document.getElementById(arguments[0]).focus()", element_id)

    def screenshot(self, path):
        """What the page shows once its last change is drawn: two frames
        on (an engine may capture the frame it had before)."""
        self.js("return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))")
        self.engine.screenshot(path)

    def rect(self, element_id):
        return self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height]", element_id)


def native(cli, a, b, c, sep):
    run = subprocess.run([cli, "--separator=" + sep, a, b, c], capture_output=True, text=True)
    return run.returncode, (run.stdout if run.returncode == 0 else run.stderr).rstrip("\n")


# ---- The checks ------------------------------------------------------


def check_module_once(page):
    # A fresh profile's first visit: the page's start, then the service
    # worker's install, which takes the page's copy of the module.
    page.server.requests.clear()
    page.open()
    page.wait_for("return navigator.serviceWorker.controller !== null", "the service worker", 20)
    counts = dict(page.server.requests)
    expect(counts.get("/quadsolve.wasm") == 1, "the module was requested %s times: %s"
           % (counts.get("/quadsolve.wasm"), counts))
    caches = page.js("return caches.keys()")
    expect(len(caches) == 1 and caches[0].startswith("quadsolve-")
           and caches[0] != "quadsolve-handed-module", "the caches left: %s" % caches)


def check_title_and_manifest(page):
    title = page.js("return document.title")
    expect(title == FORM["caption"], "title %r" % title)
    for name in ("Button1", "Button2"):
        expect(page.text(name) == CONTROLS[name]["text"], name + " caption")
    with urllib.request.urlopen(page.url + "manifest.webmanifest") as r:
        expect(r.headers["Content-Type"] == "application/manifest+json", "manifest's type")
        manifest = json.load(r)
    expect(manifest["name"] == FACTS["display_name"]["ru"], "the app's name")
    expect(manifest["short_name"] == APP_TITLE, "the app's short name")
    expect(manifest["display"] == "standalone", "display")
    sizes = {i["sizes"] for i in manifest["icons"]}
    expect({"192x192", "512x512"} <= sizes, "icon sizes %s" % sizes)
    with urllib.request.urlopen(page.url + "quadsolve.wasm") as r:
        expect(r.headers["Content-Type"] == "application/wasm", "the module's type")
        expect(r.read(4) == b"\0asm", "the module's magic")
        r.read()


def check_stored_layout(page):
    fx, fy, _, _ = page.rect(FORM["name"])
    for c in FORM["controls"]:
        x, y, w, h = page.rect(c["name"])
        left, top, width, height = c["bounds"]
        expect(abs(x - fx - left) < 0.5 and abs(y - fy - top) < 0.5,
               "%s at (%g, %g), stored (%d, %d)" % (c["name"], x - fx, y - fy, left, top))
        if c["kind"] in ("Edit", "Button"):
            expect(abs(w - width) < 0.5 and abs(h - height) < 0.5,
                   "%s is %g x %g, stored %d x %d" % (c["name"], w, h, width, height))
        style = page.js("const s = getComputedStyle(document.getElementById(arguments[0]));"
                        "return [s.fontFamily, s.fontSize, s.fontWeight, s.color, s.cursor]",
                        c["name"])
        font = c["font"]
        expect(style[0].startswith('"%s"' % font["face"]), "%s face %s" % (c["name"], style[0]))
        expect(style[1] == "%dpx" % font["pixel_height"], "%s size %s" % (c["name"], style[1]))
        expect(style[2] == ("700" if font["bold"] else "400"), "%s weight %s" % (c["name"], style[2]))
        if font["color"] is not None:
            expect(style[3] == "rgb(%d, %d, %d)" % font["color"], "%s colour %s" % (c["name"], style[3]))
        expect((style[4] == "pointer") == c["hand_cursor"], "%s cursor %s" % (c["name"], style[4]))
    # An empty static text is its borders alone; an empty label one line.
    _, _, w, h = page.rect("StaticText6")
    expect((w, h) == (4, 4), "the empty static text is %g x %g" % (w, h))
    _, _, w, h = page.rect("Label1")
    expect(w > 0 and h > 20, "the empty label is %g x %g" % (w, h))


def check_fitting(page):
    corner = page.rect(FORM["name"])[:2]
    sizes = []
    for a, b, c in (("1", "2", "1"), ("1", "-2147483648", "1"), ("1", "2", "1")):
        page.solve(a, b, c)
        expect(not page.dialog_open(), "%s %s %s failed" % (a, b, c))
        # The form follows the label on the next ResizeObserver round.
        size, box = page.wait_for("const [s, b] = (function () {%s})();"
                                  "return s[0] === b[0] && s[1] === b[1] ? [s, b] : null"
                                  % fitted_script(), "the form to fit", 5)
        expect(page.rect(FORM["name"])[:2] == corner, "the corner moved")
        sizes.append(size)
    expect(sizes[1][0] > sizes[0][0] and sizes[2] == sizes[0],
           "the form grows and shrinks with the label: %s" % sizes)


def fitted_script():
    return """
        const form = document.getElementById(%s);
        let w = 1, h = 1;
        for (const c of form.children) {
          w = Math.max(w, c.offsetLeft + c.offsetWidth);
          h = Math.max(h, c.offsetTop + c.offsetHeight);
        }
        return [[form.offsetWidth, form.offsetHeight], [w, h]];""" % json.dumps(FORM["name"])


def check_keyboard(page):
    page.open()
    expect(page.active() == "Edit1", "the focus starts in %r" % page.active())
    order = ["Edit1", "Edit2", "Edit3", "Button1", "Button2"]
    seen = []
    for _ in range(len(order)):
        page.engine.keys(TAB)
        seen.append(page.active())
    expect(seen == order[1:] + order[:1], "Tab goes %s" % seen)
    seen = []
    for _ in range(len(order)):
        page.engine.keys((SHIFT, TAB))
        seen.append(page.active())
    expect(seen == list(reversed(order)), "Shift+Tab goes %s" % seen)
    # A box entered by keyboard has its text selected.
    page.js("document.getElementById('Edit2').value = '-3'")
    page.engine.keys(TAB)  # Edit1 -> Edit2
    selection = page.js("const e = document.activeElement;"
                        "return [e.id, e.selectionStart, e.selectionEnd]")
    expect(selection == ["Edit2", 0, 2], "entering a box selects %s" % selection)
    # Enter in a box and Esc do nothing; Enter and Space click a button.
    page.js("document.getElementById('Edit1').value = '1';"
            "document.getElementById('Edit3').value = '2'")
    before = page.label()
    page.engine.keys(ENTER, ESCAPE)
    expect(page.label() == before and not page.dialog_open(), "Enter or Esc in a box did something")
    for key, name in ((ENTER, "Enter"), (SPACE, "Space")):
        page.js("document.getElementById('Label1').textContent = ''")
        page.focus("Button1")
        page.engine.keys(key)
        expect(page.label().startswith("Дискриминант"), name + " on the button did not solve")


CASES = (("1", "-3", "2"), ("1", "2", "1"), ("0.1", "2", "10"), ("2.5", "10", "-7"))


def check_results(page, cli, sep):
    for a, b, c in CASES:
        a = a.replace(".", sep)
        status, want = native(cli, a, b, c, sep)
        expect(status == 0, "the native CLI failed on %s %s %s" % (a, b, c))
        page.solve(a, b, c)
        got = page.label()
        expect(got == want, "%s %s %s: %r, native %r" % (a, b, c, got, want))
    # The other separator is no separator here.
    other = "," if sep == "." else "."
    page.solve("0" + other + "5", "-3", "4")
    expect(page.dialog_open(), "0%s5 read under %r" % (other, sep))
    page.engine.click("failure-ok")


def check_start_and_results(page, cli, sep):
    page.open()
    check_results(page, cli, sep)


def check_failures(page, cli):
    page.solve("1", "-3", "2")
    kept = page.label()
    page.engine.click("Button1")  # the focus on the button, as a user leaves it
    cases = [("abc", "1", "1"), ("1", "x", "1"), ("0", "0", "0"), ("0", "1", "1"),
             ("1e308", "0", "-1")]
    for a, b, c in cases:
        status, want = native(cli, a, b, c, ".")
        expect(status == 1, "the native CLI did not fail on %s %s %s" % (a, b, c))
        page.fill(a, b, c)
        page.engine.keys(ENTER)
        page.wait_for("return document.getElementById('failure').open", "the report")
        info = page.js("""
            const d = document.getElementById('failure');
            return [d.getAttribute('role'), document.getElementById('failure-caption').textContent,
                    document.getElementById('failure-message').textContent,
                    [...d.querySelectorAll('button')].map(b => b.textContent),
                    document.activeElement.id, d.querySelector('img').getAttribute('src')]""")
        expect(info[0] == "alertdialog", "the report's role %r" % info[0])
        expect(info[1] == APP_TITLE, "the report's caption %r" % info[1])
        expect(info[2] == want, "the report says %r, native %r" % (info[2], want))
        expect(info[3] == ["OK"] and info[4] == "failure-ok", "buttons %s, focus %s" % (info[3], info[4]))
        expect(info[5].endswith(".svg"), "the stop icon")
        expect(page.label() == kept, "the label lost its text")
        page.engine.keys(ENTER)
        page.wait_for("return !document.getElementById('failure').open", "the report to close")
        expect(page.active() == "Button1", "the focus went to %r after OK" % page.active())


def check_accessibility(page):
    # Names and roles as the engine computes them, in every engine.
    for box, name in (("Edit1", "Коэффициент a"), ("Edit2", "Коэффициент b"),
                      ("Edit3", "Коэффициент c")):
        got = page.engine.role_and_name(box)
        expect(got == ("textbox", name), "%s is %s" % (box, got))
    page.solve("abc", "1", "1")
    got = page.engine.role_and_name("failure")
    expect(got == ("alertdialog", APP_TITLE), "the report is %s" % (got,))
    page.engine.click("failure-ok")
    try:
        page.engine.accessibility_tree()
    except Cannot as e:
        page.note(str(e) + " (not shown: the label's live region, the report's description, "
                  "the page behind the report out of reach)")
        return
    check_accessibility_tree(page)


def check_accessibility_tree(page):
    def value(node, key):
        return (node.get(key) or {}).get("value")

    page.solve("1", "-3", "2")
    nodes = page.engine.accessibility_tree()
    names = {value(n, "name") for n in nodes if value(n, "role") == "textbox"}
    expect({"Коэффициент a", "Коэффициент b", "Коэффициент c"} <= names, "box names %s" % names)
    # The label is a polite live region, so that its new text is read out.
    live = page.engine.live_properties("Label1")
    expect(live.get("live") == "polite" and live.get("atomic") is True,
           "the label's live properties: %s" % live)
    # The report, while it is up: an alert dialog named by its caption,
    # described by its message, and the rest of the page out of reach.
    page.solve("abc", "1", "1")
    nodes = page.engine.accessibility_tree()
    dialogs = [n for n in nodes if value(n, "role") == "alertdialog"]
    expect(len(dialogs) == 1 and value(dialogs[0], "name") == APP_TITLE,
           "the report in the tree: %s" % [value(n, "name") for n in dialogs])
    described = [p for p in dialogs[0].get("properties", []) if p["name"] == "describedby"]
    expect(described, "the report has no description")
    reachable = {value(n, "name") for n in nodes if not n.get("ignored")
                 and value(n, "role") == "textbox"}
    expect(not reachable & names, "the boxes behind the report are reachable: %s" % reachable)
    page.engine.click("failure-ok")


def check_language_change(page, cli):
    page.engine.set_languages(["en-US"])
    page.wait_for("return navigator.languages[0] === 'en-US'", "the languages to change")
    # The separator follows on languagechange, which may come a moment later.
    _, want = native(cli, "2.5", "10", "-7", ".")
    end = time.monotonic() + 5
    while True:
        page.solve("2.5", "10", "-7")
        if page.label() == want or time.monotonic() > end:
            break
        page.js("const d = document.getElementById('failure'); if (d.open) d.close()")
        time.sleep(0.1)
    expect(page.label() == want, "after the languages changed: %r" % page.label())
    check_results(page, cli, ".")


def check_quit(page):
    page.engine.click("Button2")
    expect(page.js("return document.getElementById('finished').hidden") is False, "not finished")
    expect(page.active() == "restart", "the focus after quitting: %r" % page.active())
    page.engine.click("restart")
    expect(page.js("return document.getElementById('fit').hidden") is False, "no form again")
    expect(page.active() == "Edit1" and page.label() == "", "not begun again")


def check_quit_installed(page):
    # The installed app's own window: the page closes it. No engine here
    # installs the app or emulates its display mode, so the page is told it
    # is standalone, and a tab the test opened may not be closed by its
    # page, so the call is only recorded.
    page.js("const real = window.matchMedia.bind(window);"
            "window.matchMedia = (q) => q === '(display-mode: standalone)' ? {matches: true} : real(q);"
            "window.close = () => { window.closedByPage = true; }")
    page.engine.click("Button2")
    expect(page.js("return window.closedByPage === true"), "the app's window was not closed")
    page.open()


def check_offline(page):
    # The worker takes the page over once it has cached every file.
    page.wait_for("return navigator.serviceWorker.controller !== null", "the service worker", 20)
    page.server.offline = True
    try:
        page.open()
        page.solve("1", "-3", "2")
        expect(page.label().startswith("Дискриминант"), "offline: %r" % page.label())
    finally:
        page.server.offline = False


def check_no_other_origin(page):
    origin = page.url.rstrip("/")
    loaded = page.js("return performance.getEntriesByType('navigation')"
                     ".concat(performance.getEntriesByType('resource')).map(e => e.name)")
    others = [u for u in loaded if not u.startswith(origin + "/") and not u.startswith("data:")]
    expect(not others, "the page loaded from other origins: %s" % others)
    requested = page.engine.other_origin_requests()
    if requested is None:
        page.note("a network log: the page's resource timing stands in")
    else:
        expect(not requested, "requests to other origins: %s" % requested)


def check_console(page):
    messages = page.engine.console()
    expect(not messages, "console: %s" % messages)


def check_phone(page, shots):
    ratio, instead = page.engine.narrow(320, 640, 1.5)
    if instead:
        page.note(instead)
    try:
        page.open()
        page.solve("1", "-3", "2")
        page.screenshot(os.path.join(shots, "page-%s-320px.png"
                                     % page.engine.name.split(",")[0]))
        right = page.js("const r = document.getElementById('fit').getBoundingClientRect();"
                        "return [r.right, document.documentElement.clientWidth,"
                        " document.documentElement.scrollWidth]")
        expect(right[1] == 320, "the viewport is %s px wide" % right[1])
        expect(right[0] <= right[1] and right[2] <= right[1], "cut off at 320 px: %s" % right)
        _, _, w, _ = page.rect(FORM["name"])
        expect(w < 320, "the form did not scale down: %g wide" % w)
        expect(page.label().startswith("Дискриминант"), "not usable at 320 px")
        expect(page.js("return devicePixelRatio") == ratio, "device pixel ratio")
    finally:
        page.engine.wide()


# The page's texts, each with its colour and the background it is drawn
# on: the first colour behind it that is not transparent.
TEXTS_SCRIPT = """
    const background = (e) => {
      for (; e; e = e.parentElement) {
        const b = getComputedStyle(e).backgroundColor;
        if (b !== 'transparent' && !/^rgba\\(.*, 0\\)$/.test(b)) return b;
      }
      return getComputedStyle(document.documentElement).backgroundColor;
    };
    return arguments[0].map((selector) => {
      const e = document.querySelector(selector);
      const s = getComputedStyle(e);
      return [selector, s.color, background(e), s.outlineStyle, s.outlineWidth,
              s.outlineColor, s.outlineOffset, background(e.parentElement)];
    });"""
FORM_TEXTS = ["#Label1", "#Edit1", "#Edit2", "#Edit3", "#Button1", "#Button2"] + [
    "#" + c["name"] for c in FORM["controls"] if c["kind"] == "StaticText" and c["text"]]
REPORT_TEXTS = ["#failure-caption", "#failure-message", "#failure-ok"]
FINISHED_TEXTS = ["#finished p", "#restart"]


def rgb(css):
    """A computed colour as (r, g, b)."""
    inside = css[css.index("(") + 1:css.index(")")]
    return tuple(round(float(v)) for v in inside.replace(",", " ").split()[:3])


def contrast(a, b):
    return contrast_ratio(rgb(a), rgb(b))


def texts(page, selectors):
    return page.js(TEXTS_SCRIPT, selectors)


def each_state(page, check):
    """CHECK(rows) on the form with a result, the report over it, and the
    page after quitting, each as the user reaches it."""
    page.open()
    page.solve("1", "-3", "2")
    check(texts(page, FORM_TEXTS))
    page.solve("abc", "1", "1")
    page.wait_for("return document.getElementById('failure').open", "the report")
    check(texts(page, REPORT_TEXTS))
    page.engine.click("failure-ok")
    page.engine.click("Button2")
    check(texts(page, FINISHED_TEXTS))
    page.engine.click("restart")


def check_structure(page):
    page.open()
    headings = page.js("return [...document.querySelectorAll('h1, h2, h3')]"
                       ".map(h => [h.tagName, h.textContent, h.getBoundingClientRect().width])")
    expect(len(headings) == 1 and headings[0][:2] == ["H1", FORM["caption"]],
           "the page's headings: %s" % headings)
    expect(headings[0][2] <= 1, "the heading shows: %g px wide" % headings[0][2])
    # The messages are English in a Russian page: read in an English voice.
    lang = page.js("return document.getElementById('failure-message').lang")
    expect(lang == "en", "the report's message is lang=%r" % lang)


def check_focus_rings(page):
    def ring(row, what):
        selector, _, own, style, width, colour, offset, around = row
        behind = around if float(offset[:-2]) >= 0 else own
        expect(style != "none" and float(width[:-2]) >= 2,
               "%s: a focus ring of %s %s" % (what, style, width))
        expect(contrast(colour, behind) >= 3, "%s: the focus ring %s on %s is %.2f:1"
               % (what, colour, behind, contrast(colour, behind)))

    page.open()
    for step in range(5):
        ring(texts(page, ["#" + page.active()])[0], "%s by keyboard" % page.active())
        page.engine.keys(TAB)
    # A report opened with the mouse puts the focus on OK: it shows there too.
    page.fill("abc", "1", "1")
    page.engine.click("Button1")
    page.wait_for("return document.activeElement.id === 'failure-ok'", "OK to have the focus")
    ring(texts(page, ["#failure-ok"])[0], "OK after a click")
    page.engine.click("failure-ok")


def check_more_contrast(page, screenshots):
    def enough(rows):
        for selector, colour, background, *_ in rows:
            expect(contrast(colour, background) >= 4.5, "%s: %s on %s is %.2f:1"
                   % (selector, colour, background, contrast(colour, background)))

    each_state(page, enough)
    page.solve("1", "-3", "2")
    page.screenshot(os.path.join(screenshots, "page-%s-more-contrast.png" % page.engine.name))


# The system colour each part of the page takes in a high-contrast theme.
SYSTEM_COLOURS = {
    "#Label1": ("CanvasText", "Canvas"), "#Button1": ("ButtonText", "ButtonFace"),
    "#Button2": ("ButtonText", "ButtonFace"), "#Edit1": ("FieldText", "Field"),
    "#Edit2": ("FieldText", "Field"), "#Edit3": ("FieldText", "Field"),
    "#failure-caption": ("CanvasText", "Canvas"), "#failure-message": ("CanvasText", "Canvas"),
    "#failure-ok": ("ButtonText", "ButtonFace"), "#finished p": ("CanvasText", "Canvas"),
    "#restart": ("ButtonText", "ButtonFace"),
}
SYSTEM_COLOURS.update({t: ("CanvasText", "Canvas") for t in FORM_TEXTS if t not in SYSTEM_COLOURS})


def check_forced_colours(page, screenshots):
    def system(rows):
        names = sorted({n for pair in SYSTEM_COLOURS.values() for n in pair})
        resolved = dict(zip(names, page.js("""
            const probe = document.body.appendChild(document.createElement('div'));
            const got = arguments[0].map((name) => {
              probe.style.setProperty('color', name);
              return getComputedStyle(probe).color;
            });
            probe.remove();
            return got;""", names)))
        for selector, colour, background, *_ in rows:
            text, face = SYSTEM_COLOURS[selector]
            expect(rgb(colour) == rgb(resolved[text]) and rgb(background) == rgb(resolved[face]),
                   "%s: %s on %s, not %s (%s) on %s (%s)"
                   % (selector, colour, background, text, resolved[text], face, resolved[face]))

    each_state(page, system)
    kept = page.js("return [...document.querySelectorAll('*')]"
                   ".filter(e => getComputedStyle(e).forcedColorAdjust === 'none').map(e => e.id)")
    expect(not kept, "kept from the forced colours: %s" % kept)
    page.solve("1", "-3", "2")
    page.screenshot(os.path.join(screenshots, "page-%s-forced-colors.png" % page.engine.name))


# ---- The engines' runs -------------------------------------------------


class Variant:
    """One engine on one fresh profile, under the languages of LANG, whose
    decimal separator is SEP."""

    def __init__(self, order, name, engine, lang, sep, make):
        self.order, self.name, self.engine, self.lang, self.sep = order, name, engine, lang, sep
        self.make = make

    def __repr__(self):
        return self.name


def browser(module, name):
    def make(lang):
        return getattr(importlib.import_module(module), name)(lang), None
    return make


def webkit_engine(view, gtk_theme=None):
    """WebKitGTK on a display of its own under LANG: through WebDriver, or
    as a bare view for what MiniBrowser's window cannot show; in GTK's
    GTK_THEME where one is named."""
    def make(lang):
        import webkit
        screen = webkit.start_desktop(lang, gtk_theme)
        try:
            return (webkit.WebKitView(screen) if view else webkit.WebKit(screen)), screen
        except BaseException:
            screen.close()
            raise
    return make


# Every check in the browsers under Russian languages, and in WebKitGTK
# under LANG=ru_RU.UTF-8; under C.UTF-8, whose language "C" is no language
# tag, the start, the separator it falls back to, the module once and the
# console.
VARIANTS = {v.name: v for v in (
    Variant(0, "chromium", "chromium", "ru-RU", ",", browser("chromium", "Chromium")),
    Variant(1, "firefox", "firefox", "ru-RU", ",", browser("marionette", "Firefox")),
    Variant(2, "webkit-ru_RU", "webkit", "ru_RU.UTF-8", ",", webkit_engine(False)),
    Variant(3, "webkit-view-ru_RU", "webkit", "ru_RU.UTF-8", ",", webkit_engine(True)),
    Variant(4, "webkit-C", "webkit", "C.UTF-8", ".", webkit_engine(False)),
    Variant(5, "webkit-view-C", "webkit", "C.UTF-8", ".", webkit_engine(True)),
    Variant(6, "webkit-high-contrast", "webkit", "ru_RU.UTF-8", ",",
            webkit_engine(False, "HighContrast")),
)}
EVERY_CHECK = ("chromium", "firefox", "webkit-ru_RU")
# Each variant's tests in turn, on its own fresh profile.
STEPS_OF = "page"


def runs_in(*names):
    """The variants a test runs in (default: those that make every check)."""
    return pytest.mark.variants(names)


def pytest_generate_tests(metafunc):
    if "page" not in metafunc.fixturenames:
        return
    chosen = metafunc.config.getoption("--engine") or ("chromium", "firefox", "webkit")
    marker = metafunc.definition.get_closest_marker("variants")
    names = marker.args[0] if marker else EVERY_CHECK
    variants = [VARIANTS[n] for n in names if VARIANTS[n].engine in chosen]
    metafunc.parametrize("page", variants, ids=[v.name for v in variants], indirect=True,
                         scope="module")


@pytest.fixture(scope="module")
def page(request, server):
    v = request.param
    engine, screen = v.make(v.lang)
    try:
        p = Page(engine, server)
        p.sep, p.lang = v.sep, v.lang
        yield p
    finally:
        try:
            engine.quit()
        finally:
            if screen is not None:
                screen.close()


@pytest.fixture(autouse=True)
def no_report_up(page):
    """Each check from a page with no report up, whatever the last left."""
    try:
        page.js("const d = document.getElementById('failure'); if (d && d.open) d.close()")
    except Exception:  # noqa: BLE001 - a page that never loaded: the check says so
        pass


@runs_in(*EVERY_CHECK, "webkit-C")
def test_module_once_on_a_first_visit(page):
    check_module_once(page)


@runs_in(*EVERY_CHECK, "webkit-C")
def test_results(page, cli, screenshots):
    try:
        check_results(page, cli, page.sep)
    finally:
        if page.lang != "C.UTF-8":
            page.solve("1", "-3", "2")
            page.screenshot(os.path.join(screenshots, "page-%s-%s.png"
                                         % (page.engine.name, page.lang)))


def test_title_and_manifest(page):
    check_title_and_manifest(page)


def test_stored_layout(page):
    check_stored_layout(page)


def test_fitting(page):
    check_fitting(page)


def test_keyboard(page):
    check_keyboard(page)


def test_failure_reports(page, cli, screenshots):
    try:
        check_failures(page, cli)
    finally:
        page.solve("abc", "1", "1")
        page.screenshot(os.path.join(screenshots, "page-%s-failure.png" % page.engine.name))
        page.engine.click("failure-ok")


def test_accessibility(page):
    check_accessibility(page)


def test_structure(page):
    check_structure(page)


def test_focus_rings(page):
    check_focus_rings(page)


@runs_in("chromium", "firefox", "webkit-high-contrast")
def test_more_contrast(page, screenshots):
    if page.engine.name == "webkit":
        # GTK's HighContrast theme, from the browser's start.
        expect(page.js("return matchMedia('(prefers-contrast: more)').matches"),
               "WebKitGTK under GTK's HighContrast theme does not ask for more contrast")
    else:
        page.engine.emulate_contrast("more")
    try:
        check_more_contrast(page, screenshots)
    finally:
        if page.engine.name != "webkit":
            page.engine.emulate_contrast(None)


@runs_in("chromium", "firefox", "webkit-ru_RU")
def test_forced_colours(page, screenshots):
    page.engine.emulate_contrast("forced")
    try:
        check_forced_colours(page, screenshots)
    finally:
        page.engine.emulate_contrast(None)


def test_languages_change(page, cli):
    check_language_change(page, cli)


def test_quit_and_begin_again(page):
    check_quit(page)


def test_quit_in_the_installed_app(page):
    check_quit_installed(page)


def test_offline(page):
    check_offline(page)


def test_no_other_origin(page):
    check_no_other_origin(page)


def test_console(page):
    check_console(page)


@runs_in("webkit-view-C")
def test_start_and_results(page, cli):
    check_start_and_results(page, cli, page.sep)


@runs_in(*EVERY_CHECK, "webkit-view-ru_RU")
def test_320_px_at_1_5_dppx(page, screenshots):
    check_phone(page, screenshots)


@runs_in("webkit-view-ru_RU", "webkit-view-C")
def test_console_of_the_bare_view(page):
    """After the view's own checks: what they logged."""
    check_console(page)
