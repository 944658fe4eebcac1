#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web page's weight and start. Weight: every file of the built site,
raw and gzip'd (-9), as a static host would send them compressed. Start:
from navigation until the first solve is possible (the page's
"quadsolve-ready" mark), side by side with the same page without the
module (a solver.js that loads nothing, an empty quadsolve.wasm), in one
headless Chromium, the two pages taking turns, the cache and the service
worker bypassed so that every load fetches and compiles everything; the
medians of RUNS loads each. LATENCY_MS, when given, delays every request
by as much (Chromium's network emulation), as a network farther than
127.0.0.1 does: what starting the module's download early saves shows
there.
usage: bench/web_page.py SITE_DIR [RUNS [LATENCY_MS]]"""

import gzip
import os
import shutil
import statistics
import sys
import tempfile

from page_driver import chromium, ready_ms

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
import serve  # noqa: E402 - importable once the path above is set

NO_MODULE = """export async function loadSolver() {
  return { separator: ".", setSeparator: () => true, solve: () => ({ ok: true, text: "" }) };
}
"""


def weight(site):
    rows = []
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def main():
    if len(sys.argv) not in (2, 3, 4):
        sys.exit(__doc__)
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) >= 3 else 25
    latency = float(sys.argv[3]) if len(sys.argv) == 4 else 0
    if runs < 2:
        sys.exit("web_page.py: RUNS must be 2 or more (the quartiles need two loads)")
    rows = weight(site)
    print("%-22s %9s %9s" % ("file", "bytes", "gzip -9"))
    for name, raw, packed in rows:
        print("%-22s %9d %9d" % (name, raw, packed))
    print("%-22s %9d %9d" % ("all", sum(r[1] for r in rows), sum(r[2] for r in rows)))

    with tempfile.TemporaryDirectory() as tmp:
        bare = os.path.join(tmp, "bare")
        shutil.copytree(site, bare)
        with open(os.path.join(bare, "solver.js"), "w") as f:
            f.write(NO_MODULE)
        open(os.path.join(bare, "quadsolve.wasm"), "wb").close()
        servers = {"page": serve.start(site), "without the module": serve.start(bare)}
        driver = chromium(tmp + "/profile")
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        if latency:
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": latency, "downloadThroughput": -1,
                "uploadThroughput": -1})
        times = {name: [] for name in servers}
        try:
            for _ in range(runs):
                for name, server in servers.items():
                    url = "http://127.0.0.1:%d/" % server.server_port
                    driver.get(url)
                    times[name].append(ready_ms(driver))
        finally:
            driver.quit()
            for server in servers.values():
                server.shutdown()
    medians = {name: statistics.median(t) for name, t in times.items()}
    print("navigation to the first solve possible, median of %d loads, cache off%s:"
          % (runs, ", %g ms latency" % latency if latency else ""))
    for name, m in medians.items():
        q = statistics.quantiles(times[name], n=4)
        print("  %-20s %6.1f ms  (quartiles %.1f-%.1f)" % (name, m, q[0], q[2]))
    print("  page / without the module: %.2fx the time"
          % (medians["page"] / medians["without the module"]))


if __name__ == "__main__":
    main()
