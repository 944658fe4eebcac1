#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The page end to end in headless Chromium, served from 127.0.0.1 as a
visitor gets it: the form held to the stored table (places, faces, pixel
heights, colours, read back with getBoundingClientRect and
getComputedStyle), fitting, the keyboard, exact results under English and
Russian languages against the native quadsolve-cli, the failure report,
the accessibility tree, offline use, no request to another origin, and a
phone-sized viewport at device pixel ratio 1.5. Screenshots go to
SCREENSHOT_DIR.
usage: page_test.py SITE_DIR NATIVE_CLI SCREENSHOT_DIR"""

import json
import os
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "shell"))
sys.path.insert(0, os.path.join(ROOT, "web"))
import form_description  # noqa: E402
import serve  # noqa: E402

FORM = form_description.read_form(os.path.join(ROOT, "shell", "tform1.ui"))
CONTROLS = {c["name"]: c for c in FORM["controls"]}
APP_TITLE = "quadsolve"


class Failed(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Failed(what)


def wait_for(driver, script, what, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.05)
    raise Failed("timed out waiting for " + what)


class Page:
    """One browser with a fresh profile, at the site's address."""

    def __init__(self, url, lang, width=900, height=700):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        self.profile = tempfile.TemporaryDirectory()
        for argument in ["--headless=new", "--no-sandbox", "--user-data-dir=" + self.profile.name,
                         "--lang=" + lang, "--accept-lang=" + lang,
                         "--window-size=%d,%d" % (width, height)]:
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.url = url
        self.open()

    def open(self):
        self.driver.get(self.url)
        wait_for(self.driver, "return document.documentElement.dataset.ready", "the module")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def el(self, element_id):
        return self.driver.find_element("id", element_id)

    def active(self):
        return self.js("return document.activeElement.id")

    def label(self):
        return self.js("return document.getElementById('Label1').textContent")

    def dialog_open(self):
        return self.js("return document.getElementById('failure').open")

    def solve(self, a, b, c):
        for box, text in (("Edit1", a), ("Edit2", b), ("Edit3", c)):
            self.js("document.getElementById(arguments[0]).value = arguments[1]", box, text)
        self.el("Button1").click()

    def rect(self, element_id):
        return self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height]", element_id)

    def close(self):
        self.driver.quit()
        self.profile.cleanup()


def native(cli, a, b, c, sep):
    run = subprocess.run([cli, "--separator=" + sep, a, b, c], capture_output=True, text=True)
    return run.returncode, (run.stdout if run.returncode == 0 else run.stderr).rstrip("\n")


# ---- The checks ------------------------------------------------------


def check_title_and_manifest(page):
    expect(page.driver.title == FORM["caption"], "title %r" % page.driver.title)
    for name in ("Button1", "Button2"):
        expect(page.el(name).text == CONTROLS[name]["text"], name + " caption")
    with urllib.request.urlopen(page.url + "manifest.webmanifest") as r:
        expect(r.headers["Content-Type"] == "application/manifest+json", "manifest's type")
        manifest = json.load(r)
    expect(manifest["name"] == "Решение квадратного уравнения", "the app's name")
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


def fitted(page):
    """The form's size, and the bounding box of its controls from its origin."""
    return page.js("""
        const form = document.getElementById(arguments[0]);
        let w = 1, h = 1;
        for (const c of form.children) {
          w = Math.max(w, c.offsetLeft + c.offsetWidth);
          h = Math.max(h, c.offsetTop + c.offsetHeight);
        }
        return [[form.offsetWidth, form.offsetHeight], [w, h]];""", FORM["name"])


def check_fitting(page):
    corner = page.rect(FORM["name"])[:2]
    sizes = []
    for a, b, c in (("1", "2", "1"), ("1", "-2147483648", "1"), ("1", "2", "1")):
        page.solve(a, b, c)
        expect(not page.dialog_open(), "%s %s %s failed" % (a, b, c))
        size, box = fitted(page)
        expect(size == box, "the form is %s, its controls %s" % (size, box))
        expect(page.rect(FORM["name"])[:2] == corner, "the corner moved")
        sizes.append(size)
    expect(sizes[1][0] > sizes[0][0] and sizes[2] == sizes[0],
           "the form grows and shrinks with the label: %s" % sizes)


def check_keyboard(page):
    page.open()
    expect(page.active() == "Edit1", "the focus starts in %r" % page.active())
    order = ["Edit1", "Edit2", "Edit3", "Button1", "Button2"]
    actions = webdriver.ActionChains(page.driver)
    seen = []
    for _ in range(len(order)):
        actions.send_keys(Keys.TAB).perform()
        seen.append(page.active())
    expect(seen == order[1:] + order[:1], "Tab goes %s" % seen)
    seen = []
    for _ in range(len(order)):
        actions.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        seen.append(page.active())
    expect(seen == list(reversed(order)), "Shift+Tab goes %s" % seen)
    # A box entered by keyboard has its text selected.
    page.js("document.getElementById('Edit2').value = '-3'")
    actions.send_keys(Keys.TAB).perform()  # Edit1 -> Edit2
    selection = page.js("const e = document.activeElement;"
                        "return [e.id, e.selectionStart, e.selectionEnd]")
    expect(selection == ["Edit2", 0, 2], "entering a box selects %s" % selection)
    # Enter in a box and Esc do nothing; Enter and Space click a button.
    page.js("document.getElementById('Edit1').value = '1';"
            "document.getElementById('Edit3').value = '2'")
    before = page.label()
    actions.send_keys(Keys.ENTER).send_keys(Keys.ESCAPE).perform()
    expect(page.label() == before and not page.dialog_open(), "Enter or Esc in a box did something")
    page.el("Button1").send_keys(Keys.ENTER)
    expect(page.label().startswith("Дискриминант"), "Enter on the button did not solve")
    page.js("document.getElementById('Label1').textContent = ''")
    page.el("Button1").send_keys(Keys.SPACE)
    expect(page.label().startswith("Дискриминант"), "Space on the button did not solve")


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
    page.el("failure-ok").click()


def check_failures(page, cli):
    page.solve("1", "-3", "2")
    kept = page.label()
    page.el("Button1").click()  # the focus on the button, as a user leaves it
    cases = [("abc", "1", "1"), ("1", "x", "1"), ("0", "0", "0"), ("0", "1", "1"),
             ("1e308", "0", "-1")]
    for a, b, c in cases:
        status, want = native(cli, a, b, c, ".")
        expect(status == 1, "the native CLI did not fail on %s %s %s" % (a, b, c))
        page.js("document.getElementById('Edit1').value = arguments[0];"
                "document.getElementById('Edit2').value = arguments[1];"
                "document.getElementById('Edit3').value = arguments[2];", a, b, c)
        page.el("Button1").send_keys(Keys.ENTER)
        wait_for(page.driver, "return document.getElementById('failure').open", "the report")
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
        webdriver.ActionChains(page.driver).send_keys(Keys.ENTER).perform()
        wait_for(page.driver, "return !document.getElementById('failure').open", "the report to close")
        expect(page.active() == "Button1", "the focus went to %r after OK" % page.active())


def check_accessibility(page):
    def value(node, key):
        return (node.get(key) or {}).get("value")

    page.solve("1", "-3", "2")
    nodes = page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    names = {value(n, "name") for n in nodes if value(n, "role") == "textbox"}
    expect({"Коэффициент a", "Коэффициент b", "Коэффициент c"} <= names, "box names %s" % names)
    # The label is a polite live region, so that its new text is read out.
    document = page.driver.execute_cdp_cmd("DOM.getDocument", {})["root"]["nodeId"]
    label = page.driver.execute_cdp_cmd("DOM.querySelector",
                                        {"nodeId": document, "selector": "#Label1"})["nodeId"]
    node = page.driver.execute_cdp_cmd("Accessibility.getPartialAXTree",
                                       {"nodeId": label, "fetchRelatives": False})["nodes"][0]
    live = {p["name"]: p["value"]["value"] for p in node.get("properties", [])}
    expect(live.get("live") == "polite" and live.get("atomic") is True,
           "the label's live properties: %s" % live)
    # The report, while it is up: an alert dialog named by its caption,
    # and the rest of the page out of reach.
    page.solve("abc", "1", "1")
    nodes = page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    dialogs = [n for n in nodes if value(n, "role") == "alertdialog"]
    expect(len(dialogs) == 1 and value(dialogs[0], "name") == APP_TITLE,
           "the report in the tree: %s" % [value(n, "name") for n in dialogs])
    described = [p for p in dialogs[0].get("properties", []) if p["name"] == "describedby"]
    expect(described, "the report has no description")
    page.el("failure-ok").click()


def check_language_change(page, cli):
    page.driver.execute_cdp_cmd("Network.setUserAgentOverride", {
        "userAgent": page.js("return navigator.userAgent"), "acceptLanguage": "en-US"})
    page.js("window.dispatchEvent(new Event('languagechange'))")
    _, want = native(cli, "2.5", "10", "-7", ".")
    page.solve("2.5", "10", "-7")
    expect(page.label() == want, "after the languages changed: %r" % page.label())


def check_offline(page):
    # The worker takes the page over once it has cached every file.
    wait_for(page.driver, "return navigator.serviceWorker.controller !== null",
             "the service worker", 20)
    page.driver.execute_cdp_cmd("Network.enable", {})
    page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    try:
        page.open()
        page.solve("1", "-3", "2")
        expect(page.label().startswith("Дискриминант"), "offline: %r" % page.label())
    finally:
        page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


def check_no_other_origin(page):
    origin = page.url.rstrip("/")
    others = set()
    for entry in page.driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        # Requests the page made (the browser's own pages make theirs).
        if (message["method"] == "Network.requestWillBeSent"
                and message["params"].get("documentURL", "").startswith(origin)):
            url = message["params"]["request"]["url"]
            if not url.startswith(origin + "/") and not url.startswith("data:"):
                others.add(url)
    expect(not others, "requests to other origins: %s" % sorted(others))
    problems = [e["message"] for e in page.driver.get_log("browser")
                if e["level"] == "SEVERE" or "Content Security Policy" in e["message"]]
    expect(not problems, "console: %s" % problems)


def check_quit(page):
    page.el("Button2").click()
    expect(page.js("return document.getElementById('finished').hidden") is False, "not finished")
    expect(page.active() == "restart", "the focus after quitting: %r" % page.active())
    page.el("restart").click()
    expect(page.js("return document.getElementById('fit').hidden") is False, "no form again")
    expect(page.active() == "Edit1" and page.label() == "", "not begun again")


def check_quit_installed(page):
    # The installed app's own window: the page closes it. Headless Chromium
    # installs no app and cannot emulate its display mode, so the page is
    # told it is standalone, and a tab the test opened may not be closed by
    # its page, so the call is only recorded.
    page.js("const real = window.matchMedia.bind(window);"
            "window.matchMedia = (q) => q === '(display-mode: standalone)' ? {matches: true} : real(q);"
            "window.close = () => { window.closedByPage = true; }")
    page.el("Button2").click()
    expect(page.js("return window.closedByPage === true"), "the app's window was not closed")
    page.open()


def check_phone(page, shots):
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 320, "height": 640, "deviceScaleFactor": 1.5, "mobile": True})
    page.open()
    page.solve("1", "-3", "2")
    page.driver.save_screenshot(os.path.join(shots, "page-320px-dpr1.5.png"))
    right = page.js("const r = document.getElementById('fit').getBoundingClientRect();"
                    "return [r.right, document.documentElement.clientWidth,"
                    " document.documentElement.scrollWidth]")
    expect(right[0] <= right[1] and right[2] <= right[1], "cut off at 320 px: %s" % right)
    _, _, w, _ = page.rect(FORM["name"])
    expect(w < 320, "the form did not scale down: %g wide" % w)
    expect(page.label().startswith("Дискриминант"), "not usable at 320 px")
    expect(page.js("return devicePixelRatio") == 1.5, "device pixel ratio")
    page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    site, cli, shots = sys.argv[1:]
    os.makedirs(shots, exist_ok=True)
    server = serve.start(site)
    url = "http://127.0.0.1:%d/" % server.server_port
    passed = failed = 0

    def run(name, check, page, *args):
        nonlocal passed, failed
        # Each check from a page with no report up, whatever the last left.
        page.js("const d = document.getElementById('failure'); if (d.open) d.close()")
        try:
            check(page, *args)
            print("PASS", name)
            passed += 1
        except Failed as e:
            print("FAIL %s: %s" % (name, e))
            failed += 1
        except Exception:  # noqa: BLE001 - one check's error must not stop the others
            print("FAIL %s: %s" % (name, traceback.format_exc(limit=3)))
            failed += 1

    for lang, sep in (("ru-RU", ","), ("en-US", ".")):
        page = Page(url, lang)
        try:
            run("results " + lang, check_results, page, cli, sep)
            page.solve("1", "-3", "2")
            page.driver.save_screenshot(os.path.join(shots, "page-%s.png" % lang))
            if lang == "ru-RU":
                run("title and manifest", check_title_and_manifest, page)
                run("stored layout", check_stored_layout, page)
                run("fitting", check_fitting, page)
                run("keyboard", check_keyboard, page)
                run("failure reports", check_failures, page, cli)
                page.solve("abc", "1", "1")
                page.driver.save_screenshot(os.path.join(shots, "page-failure.png"))
                page.el("failure-ok").click()
                run("accessibility tree", check_accessibility, page)
                run("languages change", check_language_change, page, cli)
                run("quit and begin again", check_quit, page)
                run("quit in the installed app", check_quit_installed, page)
                run("offline", check_offline, page)
                run("no other origin", check_no_other_origin, page)
                run("320 px at 1.5 dppx", check_phone, page, shots)
        finally:
            page.close()
    server.shutdown()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
