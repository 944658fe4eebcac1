# SPDX-License-Identifier: MIT
"""What the page benchmarks share: a headless Chromium through Debian's
chromedriver, and the wait for the page's "quadsolve-ready" mark, the
moment its first solve is possible."""

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def chromium(profile, *arguments):
    """A headless Chromium with a profile of its own in PROFILE."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--no-sandbox", "--user-data-dir=" + profile, *arguments]:
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def ready_ms(driver):
    """The page's time from navigation to its "quadsolve-ready" mark, once
    the mark is there."""
    for _ in range(2000):
        mark = driver.execute_script(
            "const m = performance.getEntriesByName('quadsolve-ready'); "
            "return m.length ? m[0].startTime : null")
        if mark is not None:
            return mark
        driver.execute_script("return new Promise(r => setTimeout(r, 10))")
    raise SystemExit("the page never became ready: " + driver.current_url)
