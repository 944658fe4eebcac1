#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a user of the web page feels of the solver: the time from a click
on «Решить уравнение» until the label is set, and whether the label is on
screen in the frame after the click; side by side with the peer a user
would otherwise open, a page of the same controls computing in plain
JavaScript doubles (the built site with a solver.js of a few lines: the
sum in doubles, toFixed(2)), in one headless Chromium, the two pages
taking turns in blocks of clicks on the same coefficients.

Beside it, for both pages, the longest main-thread task from navigation
to the first solve possible (the page's "quadsolve-ready" mark) with the
CPU slowed 4x (Chromium's Emulation.setCPUThrottlingRate), as a slow
phone's first tap waits for it: the Long Tasks API reports tasks of 50 ms
and more, so "under 50 ms" is as near as it tells.

Both pages are served cross-origin isolated (COOP and COEP headers, which
the page's own files allow), so that performance.now() counts in steps of
5 µs rather than 0.1 ms.
usage: bench/web_click.py SITE_DIR [CLICKS [LOADS]]   (200 and 9 by default)"""

import os
import random
import shutil
import statistics
import sys
import tempfile

from page_driver import chromium, ready_ms

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
import serve  # noqa: E402 - importable once the path above is set

# The peer: the same page, its solver the sum in doubles.
PEER_SOLVER = """export async function loadSolver() {
  let sep = ".";
  const read = (t) => Number(String(t).trim().replace(sep, "."));
  const show = (v) => v.toFixed(2).replace(".", sep);
  return {
    get separator() { return sep; },
    setSeparator(s) { sep = s; return true; },
    solve(a, b, c) {
      const [x, y, z] = [a, b, c].map(read);
      if (![x, y, z].every(Number.isFinite)) {
        return { ok: false, kind: "Error", message: "Not a number" };
      }
      const d = y * y - 4 * x * z;
      let text = "Дискриминант равен " + show(d);
      if (d < 0) {
        text += "\\rКорней нет";
      } else if (d === 0) {
        text += "\\rКорень уравнения \\rX=" + show(-y / (2 * x));
      } else {
        const r = Math.sqrt(d);
        text += "\\rКорни уравнения\\rX1=" + show((-y + r) / (2 * x)) + " X2=" + show((-y - r) / (2 * x));
      }
      return { ok: true, text };
    },
  };
}
"""

# One click, measured in the page: the coefficients typed in, then, at the
# start of a frame, the click; the label's change seen by a
# MutationObserver; frames counted until the first that comes after it.
CLICK = """
const [a, b, c, done] = arguments;
for (const [id, v] of [["Edit1", a], ["Edit2", b], ["Edit3", c]]) {
  document.getElementById(id).value = v;
}
const label = document.getElementById("Label1");
let set = null;
const observer = new MutationObserver(() => { set ??= performance.now(); });
observer.observe(label, { childList: true, characterData: true, subtree: true });
requestAnimationFrame(() => setTimeout(() => {
  const start = performance.now();
  let frames = 0;
  const frame = () => requestAnimationFrame(() => {
    frames += 1;
    const now = performance.now();
    if (set !== null && set <= now) {
      observer.disconnect();
      done({ label: set - start, frame: now - start, frames });
    } else if (frames > 60) {
      observer.disconnect();
      done({ label: null, frame: null, frames });
    } else {
      frame();
    }
  });
  frame();
  document.getElementById("Button1").click();
}, 0));
"""

LONG_TASKS = """
window.quadsolveLongTasks = [];
new PerformanceObserver((list) => {
  for (const e of list.getEntries()) {
    window.quadsolveLongTasks.push([e.startTime, e.duration]);
  }
}).observe({ type: "longtask" });
"""


class IsolatingHandler(serve.Handler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


def coefficients(n):
    rng = random.Random(1)
    rows = []
    for _ in range(n):
        rows.append(("%d.%d" % (rng.choice([-1, 1]) * rng.randint(1, 9), rng.randint(0, 99)),
                     str(rng.randint(-1000, 1000)), str(rng.randint(-1000, 1000))))
    return rows


def longest_start_task(driver, url):
    driver.get(url)
    ready = ready_ms(driver)
    tasks = driver.execute_script("return window.quadsolveLongTasks")
    before = [duration for start, duration in tasks if start <= ready]
    return max(before, default=0.0), ready


def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return "%.3f / %.3f / %.3f ms" % (q[0], statistics.median(values), q[2])


def main():
    if len(sys.argv) not in (2, 3, 4):
        sys.exit(__doc__)
    site = sys.argv[1]
    clicks = int(sys.argv[2]) if len(sys.argv) >= 3 else 200
    loads = int(sys.argv[3]) if len(sys.argv) == 4 else 9
    block = 20
    if clicks < block or clicks % block:
        sys.exit("web_click.py: CLICKS must be a multiple of %d" % block)
    with tempfile.TemporaryDirectory() as tmp:
        peer = os.path.join(tmp, "peer")
        shutil.copytree(site, peer)
        with open(os.path.join(peer, "solver.js"), "w", encoding="utf-8") as f:
            f.write(PEER_SOLVER)
        servers = {"page": serve.start(site, handler=IsolatingHandler),
                   "JS doubles peer": serve.start(peer, handler=IsolatingHandler)}
        urls = {name: "http://127.0.0.1:%d/" % s.server_port for name, s in servers.items()}
        driver = chromium(tmp + "/profile", "--window-size=800,600")
        driver.set_script_timeout(30)
        results = {name: [] for name in servers}
        starts = {name: [] for name in servers}
        try:
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
            rows = coefficients(clicks)
            for first in range(0, clicks, block):
                for name, url in urls.items():
                    driver.get(url)
                    ready_ms(driver)
                    if not driver.execute_script("return crossOriginIsolated"):
                        raise SystemExit("the page is not cross-origin isolated: " + url)
                    for a, b, c in rows[first:first + block]:
                        results[name].append(driver.execute_async_script(CLICK, a, b, c))
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": LONG_TASKS})
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
            for _ in range(loads):
                for name, url in urls.items():
                    starts[name].append(longest_start_task(driver, url))
        finally:
            driver.quit()
            for server in servers.values():
                server.shutdown()

    print("%d clicks each, in blocks of %d taking turns; headless Chromium" % (clicks, block))
    medians = {}
    for name, rs in results.items():
        seen = [r for r in rs if r["label"] is not None]
        next_frame = sum(1 for r in seen if r["frames"] == 1)
        medians[name] = statistics.median(r["label"] for r in seen)
        print("  %-16s label set after the click %s (quartiles and median); label in the frame "
              "after the click %d of %d; click to that frame %s"
              % (name, quartiles([r["label"] for r in seen]), next_frame, len(rs),
                 quartiles([r["frame"] for r in seen])))
    peer = medians["JS doubles peer"]
    print("  page / peer, click to label set: %s" %
          ("%.2fx the median" % (medians["page"] / peer) if peer > 0 else
           "the peer's median is 0 at this resolution; the page's is %.2f ms" % medians["page"]))
    print("the first solve possible, CPU slowed 4x, %d loads each, cache off:" % loads)
    for name, rows in starts.items():
        longest = [t for t, _ in rows]
        ready = [r for _, r in rows]
        print("  %-16s longest main-thread task before it: %s; ready at %.0f ms (median)"
              % (name, "under 50 ms (no long task)" if max(longest) == 0 else
                 "median %.0f ms, most %.0f ms" % (statistics.median(longest), max(longest)),
                 statistics.median(ready)))


if __name__ == "__main__":
    main()
