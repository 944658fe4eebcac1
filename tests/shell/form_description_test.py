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


if __name__ == "__main__":
    unittest.main()
