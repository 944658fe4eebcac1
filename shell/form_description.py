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
    """The widget's font as a dict of face, pixel_height, charset, bold and
    color (None: the system's), or None when it sets none."""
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
    return {"face": face, "pixel_height": height, "charset": charset, "bold": bold,
            "color": color}


def cxx_string(s):
    return '"' + "".join(ch if ch not in '"\\' else "\\" + ch for ch in s) + '"'


def cxx_font(font):
    c = "{}" if font["color"] is None else "{false, %d, %d, %d}" % font["color"]
    return "{%s, %d, CharSet::%s, %s, %s}" % (cxx_string(font["face"]), font["pixel_height"],
                                             font["charset"], cxx_bool(font["bold"]), c)


def read_form(path):
    """The form as plain data: a dict of the window's fields and, under
    "controls", one dict a control in the stored order. Fonts are dicts of
    face, pixel_height, charset, bold and color (see font_of)."""
    ui = ET.parse(path).getroot()
    form = ui.find("widget")
    tabstops = [t.text for t in ui.findall("tabstops/tabstop")]

    form_font = font_of(form)
    controls = []
    others = 0
    for w in form.findall("widget"):
        name = w.get("name")
        kind = KINDS[w.get("class")]
        rect = prop(w, "geometry").find("rect")
        font = font_of(w)
        # A label is no window of its own and has no place in the tab order;
        # the other controls that take no focus follow the ones that do.
        if name in tabstops:
            order = tabstops.index(name)
        elif kind == "Label":
            order = -1
        else:
            order = len(tabstops) + others
            others += 1
        cursor = prop(w, "cursor")
        controls.append({
            "name": name, "kind": kind,
            "bounds": tuple(int(rect.findtext(k)) for k in ("x", "y", "width", "height")),
            "text": text_of(w, "text"), "own_font": font is not None,
            "font": font or form_font, "tab_order": order,
            "tab_stop": name in tabstops,
            "hand_cursor": cursor is not None
            and cursor.findtext("cursorShape") == "PointingHandCursor",
            "accessible_name": text_of(w, "accessibleName")})
    rect = prop(form, "geometry").find("rect")
    pos = prop(form, "designedPosition").find("point")
    return {"name": form.get("name"), "caption": text_of(form, "windowTitle"),
            "left": int(pos.findtext("x")), "top": int(pos.findtext("y")),
            "client_width": int(rect.findtext("width")),
            "client_height": int(rect.findtext("height")),
            "pixels_per_inch": int(prop(form, "designedPixelsPerInch").findtext("number")),
            "text_height": int(prop(form, "designedTextHeight").findtext("number")),
            "font": form_font, "controls": controls}


def cxx_bool(b):
    return "true" if b else "false"


def main():
    form = read_form(sys.argv[1])
    controls = ["    {%s, ControlKind::%s, {%d, %d, %d, %d}, %s, %s, %s, %d, %s, %s, %s},"
                % (cxx_string(c["name"]), c["kind"], *c["bounds"], cxx_string(c["text"]),
                   cxx_bool(c["own_font"]), cxx_font(c["font"]), c["tab_order"],
                   cxx_bool(c["tab_stop"]), cxx_bool(c["hand_cursor"]),
                   cxx_string(c["accessible_name"]))
                for c in form["controls"]]
    name = form["name"]
    out = ["// Generated from %s by form_description.py; do not edit." % sys.argv[1].split("/")[-1],
           "#pragma once", "", '#include "stored_form.h"', "", "#include <array>", "",
           "namespace quadsolve::shell {", "",
           "inline constexpr std::array<StoredControl, %d> k%sControls = {{" % (len(controls), name),
           *controls, "}};", "",
           "inline constexpr StoredForm k%s = {%s, %s, %d, %d, %d, %d, %d, %d, %s, k%sControls};" % (
               name, cxx_string(name), cxx_string(form["caption"]), form["left"], form["top"],
               form["client_width"], form["client_height"], form["pixels_per_inch"],
               form["text_height"], cxx_font(form["font"]), name),
           "", "} // namespace quadsolve::shell", ""]
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
