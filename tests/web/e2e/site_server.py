# SPDX-License-Identifier: MIT
"""web/serve.py's server for the page's tests: it counts the requests for
each path, and can go offline (every connection closed unanswered, as a
network that is down fails a request)."""

import collections
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "web"))
import serve  # noqa: E402 (from the web folder, put on the path above)


class CountingHandler(serve.Handler):
    def handle(self):
        if self.server.offline:
            return
        super().handle()

    def log_request(self, code="-", size="-"):
        with self.server.counting:
            self.server.requests[self.path.split("?")[0]] += 1


def start(site):
    server = serve.start(site, handler=CountingHandler)
    server.requests = collections.Counter()
    server.counting = threading.Lock()
    server.offline = False
    server.url = "http://127.0.0.1:%d/" % server.server_port
    return server
