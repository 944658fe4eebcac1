# SPDX-License-Identifier: MIT
"""The engine interface over a selenium WebDriver session: what Chromium's
and WebKitGTK's engines share."""

from selenium.webdriver.common.action_chains import ActionChains

import engine


class SeleniumEngine(engine.Engine):
    def __init__(self, driver):
        self.driver = driver

    def navigate(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def click(self, element_id):
        self.driver.find_element("id", element_id).click()

    def keys(self, *chords):
        for chord in chords:
            chord = (chord,) if isinstance(chord, str) else chord
            actions = ActionChains(self.driver)
            for key in chord[:-1]:
                actions.key_down(key)
            actions.send_keys(chord[-1])
            for key in reversed(chord[:-1]):
                actions.key_up(key)
            actions.perform()

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def set_window_size(self, width, height):
        self.driver.set_window_size(width, height)

    def role_and_name(self, element_id):
        element = self.driver.find_element("id", element_id)
        return element.aria_role, element.accessible_name

    def quit(self):
        self.driver.quit()
