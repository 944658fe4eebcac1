#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A bare WebKitGTK view of WIDTH x HEIGHT at the top-left corner of the X
display, with no browser around it, driven by webkit.py: one JSON command
a line on standard input, one JSON answer a line on file descriptor
ANSWER_FD. The engine writes the page's console messages to standard
output, which the driver keeps. Run by Debian's /usr/bin/python3, where gi
lives.
usage: webkit_view.py WIDTH HEIGHT ANSWER_FD

Commands: {"op": "navigate", "url": U} (answered once the page has
loaded), {"op": "js", "script": BODY, "args": [...]} (BODY a function body
as WebDriver runs it; its value comes back as JSON), {"op": "origin"} (the
view's top-left corner on the screen)."""

import json
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402 (once the versions are chosen)


def main():
    width, height, answer_fd = (int(a) for a in sys.argv[1:4])
    answers = os.fdopen(answer_fd, "w", buffering=1)
    window = Gtk.Window(type=Gtk.WindowType.POPUP)  # no frame, placed where asked
    window.set_default_size(width, height)
    window.move(0, 0)
    view = WebKit2.WebView()
    view.get_settings().set_enable_write_console_messages_to_stdout(True)
    window.add(view)
    window.show_all()
    loading = []

    def answer(value=None, error=None):
        answers.write(json.dumps({"value": value} if error is None else {"error": error}) + "\n")

    def loaded(_view, event):
        if event == WebKit2.LoadEvent.FINISHED and loading:
            loading.pop()
            answer()

    def failed(_view, _event, uri, error):
        if loading:
            loading.pop()
            answer(error="loading %s: %s" % (uri, error.message))
        return True

    view.connect("load-changed", loaded)
    view.connect("load-failed", failed)

    def evaluated(source, result):
        try:
            value = source.evaluate_javascript_finish(result)
            answer(json.loads(value.to_string()))
        except GLib.Error as e:
            answer(error=e.message)

    def command(line):
        request = json.loads(line)
        if request["op"] == "navigate":
            loading.append(request["url"])
            view.load_uri(request["url"])
        elif request["op"] == "js":
            script = "JSON.stringify((function () { %s }).apply(null, %s) ?? null)" % (
                request["script"], json.dumps(request.get("args", [])))
            view.evaluate_javascript(script, -1, None, None, None, evaluated)
        elif request["op"] == "origin":
            _, x, y = view.get_window().get_origin()
            answer([x, y])
        else:
            answer(error="no such command: %s" % request["op"])

    def readable(stream, _condition):
        line = stream.readline()
        if not line:
            Gtk.main_quit()
            return False
        command(line)
        return True

    GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, readable)
    Gtk.main()


if __name__ == "__main__":
    main()
