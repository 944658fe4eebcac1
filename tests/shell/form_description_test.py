#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""form_description.py: the C++ literals it writes say what the form says,
and a .ui file that lacks something gets a message naming the widget and
the property, not a traceback.
usage: form_description_test.py SHELL_DIR"""

import ast
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

SHELL = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "shell"
sys.path.insert(0, SHELL)
import form_description as fd  # noqa: E402 (from SHELL_DIR, put on the path above)

UI = os.path.join(SHELL, "tform1.ui")


class Literals(unittest.TestCase):
    def test_every_text_reads_back(self):
        # C++ and Python agree on the escapes written: \ooo, \" and \\.
        for text in ["", "Решить уравнение", 'a"b\\c', "1\r2\n3\t4\x7f", "\x01" + "7",
                     "\x1b[0m", "??=", "X\u00a0=0"]:
            literal = fd.cxx_string(text)
            self.assertEqual(ast.literal_eval(literal), text, literal)
            self.assertFalse(any(ord(c) < 0x20 or ord(c) == 0x7F for c in literal), literal)


class Errors(unittest.TestCase):
    def read_without(self, widget, prop):
        tree = ET.parse(UI)
        w = next(x for x in tree.iter("widget") if x.get("name") == widget)
        w.remove(next(p for p in w.findall("property") if p.get("name") == prop))
        with tempfile.NamedTemporaryFile("wb", suffix=".ui", delete=False) as f:
            tree.write(f, encoding="utf-8")
        self.addCleanup(os.unlink, f.name)
        return f.name

    def test_missing_property_names_widget_and_property(self):
        for widget, prop in [("Edit2", "fontPixelSize"), ("Button1", "geometry"),
                             ("StaticText1", "fontCharSet"), ("TForm1", "designedTextHeight")]:
            path = self.read_without(widget, prop)
            with self.assertRaises(fd.FormError) as e:
                fd.read_form(path)
            self.assertIn(widget, str(e.exception))
            self.assertIn(prop, str(e.exception))
            out = tempfile.mktemp(suffix=".h")
            run = subprocess.run([sys.executable, os.path.join(SHELL, "form_description.py"),
                                  path, out], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertNotIn("Traceback", run.stderr)
            self.assertIn(widget, run.stderr)
            self.assertFalse(os.path.exists(out), "no table is written for a broken form")


class Form(unittest.TestCase):
    def test_tab_order_and_ids(self):
        form = fd.read_form(UI)
        self.assertEqual(form["first_control_id"], 100)
        focusable = sorted((c["tab_order"], c["name"]) for c in form["controls"]
                           if c["tab_stop"])
        self.assertEqual([n for _, n in focusable],
                         ["Edit1", "Edit2", "Edit3", "Button1", "Button2"])
        # Every window but the label has its own place in the order.
        orders = [c["tab_order"] for c in form["controls"] if c["kind"] != "Label"]
        self.assertEqual(sorted(orders), list(range(len(orders))))


class Web(unittest.TestCase):
    """The page's fragment and style sheet: the rendered page is held to the
    table in the browser (tests/web/e2e); here, what only the text shows."""

    def test_texts_reach_the_page_as_text(self):
        form = fd.read_form(UI)
        button = next(c for c in form["controls"] if c["name"] == "Button1")
        button["text"] = '<b>1 & "2"</b>'
        button["accessible_name"] = 'a "quoted" <name>'
        fragment = fd.web_fragment(form, "tform1.ui")
        self.assertIn('>&lt;b&gt;1 &amp; "2"&lt;/b&gt;</button>', fragment)
        self.assertIn('aria-label="a &quot;quoted&quot; &lt;name&gt;"', fragment)
        self.assertNotIn("<b>", fragment)

    def test_tab_stops_carry_their_order_and_faces_fall_back(self):
        form = fd.read_form(UI)
        fragment = fd.web_fragment(form, "tform1.ui")
        for c in form["controls"]:
            order = 'data-tab-order="%d"' % c["tab_order"]
            line = next(x for x in fragment.splitlines() if 'id="%s"' % c["name"] in x)
            self.assertEqual(order in line, c["tab_stop"], line)
        style = fd.web_style(form, "tform1.ui")
        self.assertIn('font-family: "Times New Roman", "Liberation Serif", Times, serif;', style)
        self.assertIn('font-family: "MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans",'
                      ' Arial, sans-serif;', style)


# The page's faces, as its style sheet has them: a text on the form, and a
# button's text on its face, hover face and pressed face.
FACES = {"Form": [(240, 240, 240)], "Label": [(240, 240, 240)], "StaticText": [(240, 240, 240)],
         "Button": [(225, 225, 225), (229, 241, 251), (204, 228, 247)]}


class MoreContrast(unittest.TestCase):
    def test_contrast_is_wcag_s(self):
        for a, b, ratio in (((0, 0, 0), (255, 255, 255), 21.0), ((0, 128, 0), (225, 225, 225), 3.93),
                            ((255, 0, 0), (240, 240, 240), 3.51), ((7, 7, 7), (7, 7, 7), 1.0)):
            self.assertAlmostEqual(fd.contrast(a, b), ratio, places=2)
            self.assertAlmostEqual(fd.contrast(b, a), ratio, places=2)

    def test_each_text_darkens_in_its_hue_only_as_far_as_it_must(self):
        style = fd.web_style(fd.read_form(UI), "tform1.ui", FACES)
        more = style[style.index("@media (prefers-contrast: more)"):]
        form = fd.read_form(UI)
        for c in form["controls"]:
            colour = c["font"]["color"] or form["font"]["color"]
            if c["kind"] == "Edit" or colour is None:
                continue
            faces = FACES[c["kind"]]
            meets = all(fd.contrast(colour, f) >= 4.5 for f in faces)
            self.assertEqual("#%s {" % c["name"] in more, not meets, c["name"])
            dark = fd.darkened(colour, faces)
            self.assertTrue(all(fd.contrast(dark, f) >= 4.5 for f in faces), (c["name"], dark))
            if not meets:
                self.assertIn("rgb(%d, %d, %d)" % dark, more)
                # One step lighter, in the same hue, falls short somewhere.
                top = max(colour)
                lighter = tuple(round(x * (max(dark) + 1) / top) for x in colour)
                self.assertFalse(all(fd.contrast(lighter, f) >= 4.5 for f in faces), c["name"])
                self.assertEqual([x == 0 for x in dark], [x == 0 for x in colour], "the hue")
        # The page's other buttons follow the form's.
        self.assertIn("--button-text: rgb(0, 128, 0);", style[:style.index("@media")])
        self.assertIn("--button-text: rgb(%d, %d, %d);" % fd.darkened((0, 128, 0), FACES["Button"]),
                      more)

    def test_a_colour_with_enough_stays_and_one_that_cannot_get_there_is_an_error(self):
        self.assertEqual(fd.darkened((0, 0, 255), [(255, 255, 255)]), (0, 0, 255))
        self.assertEqual(fd.darkened((255, 255, 0), [(0, 0, 0)]), (255, 255, 0))
        # Darker only takes a text further from a dark face.
        with self.assertRaisesRegex(fd.FormError, r"rgb\(128, 128, 128\): no darker colour"):
            fd.darkened((128, 128, 128), [(60, 60, 60)])
        self.assertNotIn("@media", fd.web_style(fd.read_form(UI), "tform1.ui"))


if __name__ == "__main__":
    unittest.main()
