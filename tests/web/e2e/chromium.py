# SPDX-License-Identifier: MIT
"""Headless Chromium through Debian's chromedriver, with a fresh profile;
its DevTools protocol gives the accessibility tree, the network log, the
languages and a phone's viewport."""

import json
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from selenium_engine import SeleniumEngine


class Chromium(SeleniumEngine):
    name = "chromium"

    def __init__(self, lang, width=900, height=700):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        self.profile = tempfile.TemporaryDirectory()
        # --accept-lang sets navigator.languages; --lang alone does not.
        for argument in ["--headless=new", "--no-sandbox", "--user-data-dir=" + self.profile.name,
                         "--lang=" + lang, "--accept-lang=" + lang,
                         "--window-size=%d,%d" % (width, height)]:
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        super().__init__(webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                                          options=options))
        self.origin = None

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def navigate(self, url):
        self.origin = url.rstrip("/")
        super().navigate(url)

    def console(self):
        return ["%s %s" % (e["level"], e["message"]) for e in self.driver.get_log("browser")
                if e["level"] in ("SEVERE", "WARNING")]

    def accessibility_tree(self):
        return self.cdp("Accessibility.getFullAXTree")["nodes"]

    def live_properties(self, element_id):
        """The element's accessibility properties (live, atomic...)."""
        document = self.cdp("DOM.getDocument")["root"]["nodeId"]
        node = self.cdp("DOM.querySelector", {"nodeId": document, "selector": "#" + element_id})
        ax = self.cdp("Accessibility.getPartialAXTree",
                      {"nodeId": node["nodeId"], "fetchRelatives": False})["nodes"][0]
        return {p["name"]: p["value"].get("value") for p in ax.get("properties", [])}

    def set_languages(self, languages):
        self.cdp("Network.setUserAgentOverride", {
            "userAgent": self.js("return navigator.userAgent"),
            "acceptLanguage": ",".join(languages)})
        # The override changes navigator.languages but announces nothing.
        self.js("window.dispatchEvent(new Event('languagechange'))")

    def narrow(self, width, height, ratio):
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True})
        return ratio, None

    def wide(self):
        self.cdp("Emulation.clearDeviceMetricsOverride")

    def emulate_contrast(self, wish):
        features = {None: [], "more": [{"name": "prefers-contrast", "value": "more"}],
                    "forced": [{"name": "forced-colors", "value": "active"}]}[wish]
        # Emulated forced colours are drawn as the real ones: the system's
        # colours replace the page's.
        self.cdp("Emulation.setEmulatedMedia", {"features": features})

    def other_origin_requests(self):
        others = set()
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            # Requests the page made (the browser's own pages make theirs).
            if (message["method"] == "Network.requestWillBeSent"
                    and message["params"].get("documentURL", "").startswith(self.origin)):
                url = message["params"]["request"]["url"]
                if not url.startswith(self.origin + "/") and not url.startswith("data:"):
                    others.add(url)
        return sorted(others)

    def quit(self):
        try:
            super().quit()
        finally:
            self.profile.cleanup()
