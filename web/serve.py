#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the built site on 127.0.0.1, at a free port unless one is given,
and prints its address; for trying the page and for its tests. Any static
host serves it as well, given the MIME types below (the module must come
as application/wasm to be compiled while it downloads).
usage: serve.py SITE_DIR [PORT]"""

import functools
import http.server
import sys
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".js": "text/javascript",
    ".svg": "image/svg+xml",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


def start(site, port=0, handler=Handler):
    """A server for SITE on a thread of its own; its address is
    "http://127.0.0.1:%d/" % server.server_port. HANDLER: Handler or a
    class derived from it."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(handler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    server = start(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 0)
    print("quadsolve in the browser: http://127.0.0.1:%d/ (Ctrl+C stops)" % server.server_port,
          flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()


if __name__ == "__main__":
    main()
