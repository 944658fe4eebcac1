#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Assembles the web page into a folder that any static host can serve:
index.html with the form's controls from the stored form, form.css with
their places, faces and colours (darker ones, for a user who asks for
more contrast, made against style.css's faces), the page's own files,
the solver module, the web app manifest with its icons (the program's
SVG icon, and its 192 and 512 pixel renderings from ICON_DIR, as
192x192.png and 512x512.png), and the service worker with the list of
files it keeps offline. The app's
names and description are the program's facts (data/app.json).
usage: build_site.py FORM.ui MODULE.wasm ICON_DIR OUTPUT_DIR"""

import base64
import hashlib
import html
import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "shell"))
import form_description  # noqa: E402 - importable once the path above is set

with open(os.path.join(ROOT, "data", "app.json"), encoding="utf-8") as facts_file:
    FACTS = json.load(facts_file)
# The installed app's name, and its short name: the program's title, which
# the title rule makes of the program's name unchanged.
APP_NAME = FACTS["display_name"]["ru"]
APP_TITLE = FACTS["name"]
DESCRIPTION = FACTS["summary"]["ru"] + " a·x² + b·x + c = 0 в 80-битной арифметике"
THEME_COLOR = "#0a246a"
BACKGROUND_COLOR = "#d4d0c8"
ICON_SIZES = (192, 512)
COPIED = ("app.js", "application.js", "error_report.js", "failure.js", "form.js",
          "handler_guard.js", "layout_rules.js", "separator.js", "solver.js", "style.css",
          "stop.svg")
# The page's one inline script, which the policy admits by its hash: it
# starts the module's download as the page is read, and its compiling as
# it comes, while the page's other files load (application.js takes both
# up). The compiler reads a copy: the download itself goes to the service
# worker on a first visit. An engine without the streaming compiler gets
# a copy of the download instead, which loadSolver compiles.
MODULE_FETCH = ('window.quadsolveModule = fetch("quadsolve.wasm"); '
                'window.quadsolveCompiled = quadsolveModule.then((r) => '
                '(r.ok && WebAssembly.compileStreaming ? WebAssembly.compileStreaming(r.clone()) '
                ': r.clone()));')


def page_faces():
    """The colours the form's texts are drawn on, by kind of control, as
    style.css names them in its :root."""
    with open(os.path.join(HERE, "style.css"), encoding="utf-8") as f:
        root = re.search(r":root\s*\{([^}]*)\}", f.read()).group(1)
    palette = {name: tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
               for name, value in re.findall(r"--([a-z-]+):\s*#([0-9a-f]{6});", root)}
    face = [palette["face"]]
    return {"Form": face, "Label": face, "StaticText": face,
            "Button": [palette["button-face"], palette["button-hover"], palette["button-pressed"]]}


def fill(template, values):
    for key, value in values.items():
        template = template.replace("@%s@" % key, value)
    leftover = re.search(r"@[A-Z_]+@", template)
    if leftover:
        raise SystemExit("build_site.py: a placeholder is left: %s" % leftover.group())
    return template


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    ui, module, icons, out = sys.argv[1:]
    try:
        form = form_description.read_form(ui)
        style = form_description.web_style(form, os.path.basename(ui), page_faces())
    except form_description.FormError as e:
        sys.exit("build_site.py: %s: %s" % (ui, e))
    source = os.path.basename(ui)
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)

    def write(name, text):
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            f.write(text)

    with open(os.path.join(HERE, "index.html.in"), encoding="utf-8") as f:
        page = fill(f.read(), {
            "CAPTION": html.escape(form["caption"], quote=False),
            "DESCRIPTION": html.escape(DESCRIPTION, quote=True),
            "THEME_COLOR": THEME_COLOR,
            "FORM": form["name"],
            "CONTROLS": form_description.web_fragment(form, source).rstrip("\n"),
            "TITLE": html.escape(APP_TITLE, quote=False),
            "MODULE_FETCH": MODULE_FETCH,
            "MODULE_FETCH_HASH": "sha256-" + base64.b64encode(
                hashlib.sha256(MODULE_FETCH.encode()).digest()).decode(),
        })
    write("index.html", page)
    write("form.css", style)
    for name in COPIED:
        shutil.copyfile(os.path.join(HERE, name), os.path.join(out, name))
    shutil.copyfile(module, os.path.join(out, "quadsolve.wasm"))
    icon = os.path.join(ROOT, "shell", "icons", "quadsolve.svg")
    shutil.copyfile(icon, os.path.join(out, "icon.svg"))
    for size in ICON_SIZES:
        shutil.copyfile(os.path.join(icons, "%dx%d.png" % (size, size)),
                        os.path.join(out, "icon-%d.png" % size))
    manifest = {
        "name": APP_NAME,
        "short_name": APP_TITLE,
        "description": DESCRIPTION,
        "lang": "ru",
        "dir": "ltr",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": BACKGROUND_COLOR,
        "theme_color": THEME_COLOR,
        "icons": [{"src": "icon-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png"}
                  for s in ICON_SIZES] + [{"src": "icon.svg", "sizes": "any",
                                           "type": "image/svg+xml"}],
    }
    write("manifest.webmanifest", json.dumps(manifest, ensure_ascii=False, indent=2) + "\n")

    # Every file but the worker itself, and the page under its folder's
    # own address too, as a visitor first asks for it.
    files = sorted(os.listdir(out))
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(HERE, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    with open(os.path.join(out, "quadsolve.wasm"), "rb") as f:
        kept_module = {"name": "quadsolve.wasm", "sha256": hashlib.sha256(f.read()).hexdigest()}
    write("sw.js", "const CACHE = %s;\nconst FILES = %s;\nconst MODULE = %s;\n%s" % (
        json.dumps("quadsolve-" + digest.hexdigest()[:16]), json.dumps(["./"] + files),
        json.dumps(kept_module), worker))


if __name__ == "__main__":
    main()
