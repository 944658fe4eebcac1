#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the main window's stored description (a Qt Designer .ui file) as
a C++ table of the types in stored_form.h, for the front-ends that do not
read .ui files: positions, sizes, captions, fonts (face, pixel height,
character set, bold), colours, the tab order, cursors and accessible names,
and the controls' names once more as a list macro, so that code which gives
each control a field of its own takes them from here. With --web it writes
the same form for the web page instead: its controls as an HTML fragment
(captions, accessible names, tab order) and their places, faces, pixel
heights and colours as a style sheet.
usage: form_description.py FORM.ui OUTPUT.h
       form_description.py --web FORM.ui OUTPUT.html OUTPUT.css"""

import html
import sys
import xml.etree.ElementTree as ET

KINDS = {
    "quadsolve::shell::qt::TLabel": "Label",
    "QLineEdit": "Edit",
    "quadsolve::shell::qt::TButton": "Button",
    "quadsolve::shell::qt::TStaticText": "StaticText",
}
CHARSETS = {"DEFAULT_CHARSET": "Default", "ANSI_CHARSET": "Ansi", "RUSSIAN_CHARSET": "Russian"}
TEXT_ROLES = ("WindowText", "ButtonText", "Text")
# The controls are numbered from here in the stored order: above IDOK and
# IDCANCEL, which the Win32 dialog manager sends for Enter and Esc, so that
# neither key clicks anything.
FIRST_CONTROL_ID = 100


class FormError(Exception):
    """The .ui file lacks what the form needs; the message names the
    widget and what is missing."""


def prop(widget, name):
    for p in widget.findall("property"):
        if p.get("name") == name:
            return p
    return None


def need(element, path, where):
    """ELEMENT's child at PATH, or a FormError that names WHERE and PATH."""
    found = element.find(path)
    if found is None:
        raise FormError("%s: no %s" % (where, path))
    return found


def need_prop(widget, name):
    p = prop(widget, name)
    if p is None:
        raise FormError("%s: no property '%s'" % (widget.get("name"), name))
    return p


def whole(widget, name, path):
    """The whole number at PATH in WIDGET's property NAME."""
    where = "%s, property '%s'" % (widget.get("name"), name)
    text = need(need_prop(widget, name), path, where).text
    try:
        return int(text)
    except (TypeError, ValueError):
        raise FormError("%s: %s is %r, not a whole number" % (where, path, text)) from None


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
    name = widget.get("name")
    face = need(f, "font/family", "%s, property 'font'" % name).text
    bold = (f.findtext("font/bold") or "false") == "true"
    height = whole(widget, "fontPixelSize", "number")
    charset = need(need_prop(widget, "fontCharSet"), "cstring",
                   "%s, property 'fontCharSet'" % name).text
    if charset not in CHARSETS:
        raise FormError("%s, property 'fontCharSet': unknown character set %r" % (name, charset))
    charset = CHARSETS[charset]
    color = None
    pal = prop(widget, "palette")
    if pal is not None:
        for role in pal.findall("palette/active/colorrole"):
            if role.get("role") in TEXT_ROLES:
                c = need(role, "brush/color", "%s, property 'palette'" % name)
                color = tuple(int(c.findtext(k) or 0) for k in ("red", "green", "blue"))
    return {"face": face, "pixel_height": height, "charset": charset, "bold": bold,
            "color": color}


def rect_of(widget):
    return tuple(whole(widget, "geometry", "rect/" + k) for k in ("x", "y", "width", "height"))


def read_form(path):
    """The form as plain data: a dict of the window's fields and, under
    "controls", one dict a control in the stored order. Fonts are dicts of
    face, pixel_height, charset, bold and color (see font_of). Raises
    FormError when the file lacks something the form needs."""
    ui = ET.parse(path).getroot()
    form = ui.find("widget")
    if form is None:
        raise FormError("%s: no form widget" % path)
    tabstops = [t.text for t in ui.findall("tabstops/tabstop")]

    form_font = font_of(form)
    if form_font is None:
        raise FormError("%s: no property 'font'" % form.get("name"))
    controls = []
    others = 0
    for w in form.findall("widget"):
        name = w.get("name")
        if w.get("class") not in KINDS:
            raise FormError("%s: no control kind for class %r" % (name, w.get("class")))
        kind = KINDS[w.get("class")]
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
            "name": name, "kind": kind, "bounds": rect_of(w),
            "text": text_of(w, "text"), "own_font": font is not None,
            "font": font or form_font, "tab_order": order,
            "tab_stop": name in tabstops,
            "hand_cursor": cursor is not None
            and cursor.findtext("cursorShape") == "PointingHandCursor",
            "accessible_name": text_of(w, "accessibleName")})
    _, _, width, height = rect_of(form)
    return {"name": form.get("name"), "caption": text_of(form, "windowTitle"),
            "left": whole(form, "designedPosition", "point/x"),
            "top": whole(form, "designedPosition", "point/y"),
            "client_width": width, "client_height": height,
            "pixels_per_inch": whole(form, "designedPixelsPerInch", "number"),
            "text_height": whole(form, "designedTextHeight", "number"),
            "first_control_id": FIRST_CONTROL_ID,
            "font": form_font, "controls": controls}


def cxx_string(s):
    """S as a C++ string literal of UTF-8: quotes, backslashes and every
    control character escaped; an octal escape of three digits, which no
    digit after it can lengthen."""
    out = []
    for ch in s:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ord(ch) < 0x20 or ord(ch) == 0x7F:
            out.append("\\%03o" % ord(ch))
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def cxx_bool(b):
    return "true" if b else "false"


def cxx_font(font):
    color = ("{}" if font["color"] is None else
             "{.system = false, .red = %d, .green = %d, .blue = %d}" % font["color"])
    return ("{.face = %s, .pixel_height = %d, .charset = CharSet::%s, .bold = %s, .color = %s}"
            % (cxx_string(font["face"]), font["pixel_height"], font["charset"],
               cxx_bool(font["bold"]), color))


def cxx_control(c):
    return ("    {.name = %s,\n     .kind = ControlKind::%s,\n"
            "     .bounds = {.left = %d, .top = %d, .width = %d, .height = %d},\n"
            "     .text = %s,\n     .own_font = %s,\n     .font = %s,\n"
            "     .tab_order = %d,\n     .tab_stop = %s,\n     .hand_cursor = %s,\n"
            "     .accessible_name = %s},"
            % (cxx_string(c["name"]), c["kind"], *c["bounds"], cxx_string(c["text"]),
               cxx_bool(c["own_font"]), cxx_font(c["font"]), c["tab_order"],
               cxx_bool(c["tab_stop"]), cxx_bool(c["hand_cursor"]),
               cxx_string(c["accessible_name"])))


def header(form, source):
    name = form["name"]
    macro = "QUADSOLVE_%s_CONTROLS" % name.upper()
    out = ["// Generated from %s by form_description.py; do not edit." % source,
           "#pragma once", "", '#include "stored_form.h"', "", "#include <array>", "",
           "// The controls' names in the stored order: X(name) for each.",
           "#define %s(X) %s" % (macro, " ".join("X(%s)" % c["name"] for c in form["controls"])),
           "", "namespace quadsolve::shell {", "",
           "inline constexpr std::array<StoredControl, %d> k%sControls = {{"
           % (len(form["controls"]), name),
           *[cxx_control(c) for c in form["controls"]], "}};", "",
           "inline constexpr StoredForm k%s = {" % name,
           "    .name = %s," % cxx_string(name),
           "    .caption = %s," % cxx_string(form["caption"]),
           "    .left = %d," % form["left"], "    .top = %d," % form["top"],
           "    .client_width = %d," % form["client_width"],
           "    .client_height = %d," % form["client_height"],
           "    .pixels_per_inch = %d," % form["pixels_per_inch"],
           "    .text_height = %d," % form["text_height"],
           "    .first_control_id = %d," % form["first_control_id"],
           "    .font = %s," % cxx_font(form["font"]),
           "    .controls = k%sControls," % name, "};", "",
           "} // namespace quadsolve::shell", ""]
    return "\n".join(out)


# The stored faces are the classic Windows ones; a browser elsewhere has
# none of them, so each falls back to the metric-compatible face of Debian's
# fonts-liberation, then to what every system has.
WEB_FACES = {
    "MS Sans Serif": ['"MS Sans Serif"', '"Microsoft Sans Serif"', '"Liberation Sans"', "Arial",
                      "sans-serif"],
    "Times New Roman": ['"Times New Roman"', '"Liberation Serif"', "Times", "serif"],
}
# What each kind of control is on the page. A label is a polite live
# region, so that a screen reader reads a new result out.
WEB_ELEMENTS = {
    "Label": ('<div id="%s" class="control label" aria-live="polite" aria-atomic="true"%s>',
              "</div>"),
    "Edit": ('<input id="%s" class="control edit" type="text" autocomplete="off" '
             'spellcheck="false"%s>', ""),
    "Button": ('<button id="%s" class="control button" type="button"%s>', "</button>"),
    "StaticText": ('<div id="%s" class="control static"%s>', "</div>"),
}
# An edit box holds up to this many characters, as the desktop boxes do.
WEB_EDIT_LIMIT = 32767
# A static text's border on each side: half of its four border widths of
# one pixel (layout_rules.h).
WEB_STATIC_PADDING = 2
# The contrast every text meets where the user asks for more: WCAG's
# minimum for text below 24 px, or 19 px bold, as the buttons' is.
WEB_MORE_CONTRAST = 4.5


def web_font(font):
    faces = WEB_FACES.get(font["face"], ['"%s"' % font["face"], "sans-serif"])
    out = ["font-family: %s;" % ", ".join(faces), "font-size: %dpx;" % font["pixel_height"],
           "font-weight: %s;" % ("bold" if font["bold"] else "normal")]
    if font["color"] is not None:
        out.append("color: rgb(%d, %d, %d);" % font["color"])
    return out


def web_fragment(form, source):
    """The controls in the stored order; tab stops carry their place in
    the tab order, which the page's script follows."""
    out = ["<!-- Generated from %s by form_description.py; do not edit. -->" % source]
    for c in form["controls"]:
        opening, closing = WEB_ELEMENTS[c["kind"]]
        attributes = ""
        if c["tab_stop"]:
            attributes += ' data-tab-order="%d"' % c["tab_order"]
        else:
            attributes += ' tabindex="-1"' if c["kind"] in ("Edit", "Button") else ""
        if c["accessible_name"]:
            attributes += ' aria-label="%s"' % html.escape(c["accessible_name"], quote=True)
        if c["kind"] == "Edit":
            attributes += ' maxlength="%d" value="%s"' % (WEB_EDIT_LIMIT,
                                                          html.escape(c["text"], quote=True))
            out.append(opening % (c["name"], attributes))
        else:
            out.append(opening % (c["name"], attributes) + html.escape(c["text"], quote=False)
                       + closing)
    return "\n".join(out) + "\n"


def luminance(colour):
    """WCAG 2's relative luminance of an sRGB colour (0-255 channels)."""
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = colour
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    """WCAG 2's contrast ratio of two colours, 1 to 21."""
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def darkened(colour, faces, ratio=WEB_MORE_CONTRAST):
    """COLOUR in its own hue, as light as it can be and at RATIO or more on
    every one of FACES: its channels scaled down alike, the largest one
    step at a time. A colour that is there already stays as it is."""
    top = max(colour)
    for value in range(top, -1, -1):
        candidate = tuple(round(c * value / top) for c in colour) if top else colour
        if all(contrast(candidate, face) >= ratio for face in faces):
            return candidate
    raise FormError("rgb%s: no darker colour of its hue meets %g:1 on %s"
                    % (colour, ratio, ", ".join("rgb%s" % (f,) for f in faces)))


def web_style(form, source, faces=None):
    """Each control at its stored place in CSS pixels (one CSS pixel is a
    pixel at 96 per inch, the stored resolution). Edit boxes and buttons
    keep their stored sizes; labels and static texts size themselves to
    their text, as they do in the windows.
    FACES maps "Form" and each kind of control to the page's colours a
    text of it is drawn on (a button's face, its hover and pressed faces);
    where a user asks for more contrast, each text colour darkens, in its
    own hue, until it meets WEB_MORE_CONTRAST on all of them. The first
    button's colour is also --button-text, for the page's other buttons."""
    out = ["/* Generated from %s by form_description.py; do not edit. */" % source,
           "#%s {" % form["name"], *("  " + d for d in web_font(form["font"])), "}"]
    texts = [(form["name"], "Form", form["font"]["color"])]
    for c in form["controls"]:
        left, top, width, height = c["bounds"]
        rules = ["left: %dpx;" % left, "top: %dpx;" % top]
        if c["kind"] in ("Edit", "Button"):
            rules += ["width: %dpx;" % width, "height: %dpx;" % height]
        if c["kind"] == "StaticText":
            rules.append("padding: %dpx;" % WEB_STATIC_PADDING)
        if c["hand_cursor"]:
            rules.append("cursor: pointer;")
        rules += web_font(c["font"])
        out += ["#%s {" % c["name"], *("  " + r for r in rules), "}"]
        # An edit's text is the page's own black on white.
        if c["kind"] != "Edit":
            texts.append((c["name"], c["kind"], c["font"]["color"] or form["font"]["color"]))
    if faces is None:
        return "\n".join(out) + "\n"

    def rule(selector, name, colour, indent=""):
        return [indent + selector + " {", indent + "  %s: rgb(%d, %d, %d);" % (name, *colour),
                indent + "}"]

    colours = [("#" + name, "color", kind, colour) for name, kind, colour in texts if colour]
    button = next((colour for _, _, kind, colour in colours if kind == "Button"), None)
    if button:
        out += rule(":root", "--button-text", button)
        colours.append((":root", "--button-text", "Button", button))
    more = []
    for selector, name, kind, colour in colours:
        dark = darkened(colour, faces[kind])
        if dark != colour:
            more += rule(selector, name, dark, "  ")
    if more:
        out += ["@media (prefers-contrast: more) {", *more, "}"]
    return "\n".join(out) + "\n"


def main():
    web = len(sys.argv) > 1 and sys.argv[1] == "--web"
    args = sys.argv[2:] if web else sys.argv[1:]
    if len(args) != (3 if web else 2):
        sys.exit(__doc__)
    try:
        form = read_form(args[0])
    except FormError as e:
        sys.exit("form_description.py: %s: %s" % (args[0], e))
    source = args[0].split("/")[-1]
    outputs = ([(args[1], web_fragment(form, source)), (args[2], web_style(form, source))]
               if web else [(args[1], header(form, source))])
    for path, text in outputs:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
