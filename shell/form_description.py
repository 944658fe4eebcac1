#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the main window's stored description (a Qt Designer .ui file) as
a C++ table of the types in stored_form.h, for the front-ends that do not
read .ui files: positions, sizes, captions, fonts (face, pixel height,
character set, bold), colours, the tab order, cursors and accessible names.
usage: form_description.py FORM.ui OUTPUT.h"""

import sys
import xml.etree.ElementTree as ET

KINDS = {
    "quadsolve::shell::TLabel": "Label",
    "QLineEdit": "Edit",
    "quadsolve::shell::TButton": "Button",
    "quadsolve::shell::TStaticText": "StaticText",
}
CHARSETS = {"DEFAULT_CHARSET": "Default", "ANSI_CHARSET": "Ansi", "RUSSIAN_CHARSET": "Russian"}
TEXT_ROLES = ("WindowText", "ButtonText", "Text")


def prop(widget, name):
    for p in widget.findall("property"):
        if p.get("name") == name:
            return p
    return None


def text_of(widget, name):
    p = prop(widget, name)
    if p is None:
        return ""
    s = p.find("string")
    return (s.text or "") if s is not None else ""


def font_of(widget):
    """(face, pixel height, charset, bold, colour) or None without a font."""
    f = prop(widget, "font")
    if f is None:
        return None
    face = f.find("font/family").text
    bold = (f.findtext("font/bold") or "false") == "true"
    height = int(prop(widget, "fontPixelSize").findtext("number"))
    charset = CHARSETS[prop(widget, "fontCharSet").findtext("cstring")]
    color = None
    pal = prop(widget, "palette")
    if pal is not None:
        for role in pal.findall("palette/active/colorrole"):
            if role.get("role") in TEXT_ROLES:
                c = role.find("brush/color")
                color = tuple(int(c.findtext(k)) for k in ("red", "green", "blue"))
    return face, height, charset, bold, color


def cxx_string(s):
    return '"' + "".join(ch if ch not in '"\\' else "\\" + ch for ch in s) + '"'


def cxx_font(font):
    face, height, charset, bold, color = font
    c = "{}" if color is None else "{false, %d, %d, %d}" % color
    return "{%s, %d, CharSet::%s, %s, %s}" % (cxx_string(face), height, charset,
                                             "true" if bold else "false", c)


def main():
    ui = ET.parse(sys.argv[1]).getroot()
    form = ui.find("widget")
    form_font = font_of(form)
    tabstops = [t.text for t in ui.findall("tabstops/tabstop")]
    controls = []
    others = 0
    for w in form.findall("widget"):
        name = w.get("name")
        rect = prop(w, "geometry").find("rect")
        bounds = tuple(int(rect.findtext(k)) for k in ("x", "y", "width", "height"))
        font = font_of(w)
        # A label is no window of its own and has no place in the tab order;
        # the other controls that take no focus follow the ones that do.
        if name in tabstops:
            order = tabstops.index(name)
        elif KINDS[w.get("class")] == "Label":
            order = -1
        else:
            order = len(tabstops) + others
            others += 1
        cursor = prop(w, "cursor")
        controls.append("    {%s, ControlKind::%s, {%d, %d, %d, %d}, %s, %s, %s, %d, %s, %s, %s},"
                        % (cxx_string(name), KINDS[w.get("class")], *bounds,
                           cxx_string(text_of(w, "text")),
                           "true" if font else "false", cxx_font(font or form_font), order,
                           "true" if name in tabstops else "false",
                           "true" if cursor is not None and
                           cursor.findtext("cursorShape") == "PointingHandCursor" else "false",
                           cxx_string(text_of(w, "accessibleName"))))
    rect = prop(form, "geometry").find("rect")
    pos = prop(form, "designedPosition").find("point")
    out = ["// Generated from %s by form_description.py; do not edit." % sys.argv[1].split("/")[-1],
           "#pragma once", "", '#include "stored_form.h"', "", "#include <array>", "",
           "namespace quadsolve::shell {", "",
           "inline constexpr std::array<StoredControl, %d> k%sControls = {{" % (len(controls),
                                                                             form.get("name")),
           *controls, "}};", "",
           "inline constexpr StoredForm k%s = {%s, %s, %s, %s, %s, %s, %s, k%sControls};" % (
               form.get("name"), cxx_string(form.get("name")), cxx_string(text_of(form, "windowTitle")),
               pos.findtext("x"), pos.findtext("y"), rect.findtext("width"), rect.findtext("height"),
               cxx_font(form_font), form.get("name")),
           "", "} // namespace quadsolve::shell", ""]
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
