# SPDX-License-Identifier: MIT
"""Start-up of the window program against bare Qt Widgets windows built in
the same run: the time from exec until the window is mapped, until the
program has first drawn into it, and the resident memory once it is up,
each the median of several runs, on a private Xvfb display without a
window manager (so that mapping is the program's own act).
usage: startup.py RUNS NAME=PROGRAM...   (Debian's python3, python3-xlib)
The first program is compared with each of the others (the yardsticks in
bench/: bare_form_window, the same form in plain code, is the fair one);
runs alternate between the programs so that a slow moment of the machine
hits all alike, and each ratio is the median of the ratios round by round.
The quartiles of the map time show how steady the machine was during the
run."""

import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage


def start_xvfb():
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        return proc, ":" + f.readline().strip()


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def one_run(exe, disp_name, env):
    """The times from exec until the window is mapped and until the program
    first draws into it (the first damage to its contents, which X reports
    through the DAMAGE extension), and the resident memory once it is up."""
    d = xdisplay.Display(disp_name)
    # Input-only windows have no contents to watch; the refusal is harmless.
    d.set_error_handler(lambda *_: None)
    d.damage_query_version()
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    t0 = time.perf_counter()
    proc = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = painted = None
    window = None
    deadline = t0 + 30
    while painted is None and time.perf_counter() < deadline:
        while d.pending_events():
            ev = d.next_event()
            if ev.type == X.CreateNotify:
                # Watched from its creation, so that no drawing goes unseen.
                ev.window.damage_create(damage.DamageReportNonEmpty)
            elif ev.type == X.MapNotify and mapped is None:
                mapped = time.perf_counter()
                window = ev.window.id
            elif (ev.type == d.extension_event.DamageNotify and window is not None
                  and ev.drawable.id == window):
                painted = time.perf_counter()
                break
        if painted is None:
            time.sleep(0.0005)
    time.sleep(1.0)  # let it settle: fonts, icons, first paint
    rss = rss_kib(proc.pid)
    proc.terminate()
    proc.wait(10)
    d.close()
    return (mapped - t0) * 1000.0, rss, (painted - t0) * 1000.0


def main():
    runs = int(sys.argv[1])
    programs = [arg.split("=", 1) for arg in sys.argv[2:]]
    xvfb, disp = start_xvfb()
    env = dict(os.environ, DISPLAY=disp, QT_QPA_PLATFORM="xcb")
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    try:
        samples = {name: [] for name, _ in programs}
        for _, path in programs:
            one_run(path, disp, env)  # warm the file cache
        for _ in range(runs):
            for name, path in programs:
                samples[name].append(one_run(path, disp, env))
        medians = {name: tuple(statistics.median(s[i] for s in v) for i in range(3))
                   for name, v in samples.items()}
        print("%-18s %10s %15s %12s %11s" % ("", "map (ms)", "quartiles", "drawn (ms)",
                                             "RSS (MiB)"))
        for name, (ms, kib, drawn) in medians.items():
            times = [s[0] for s in samples[name]]
            q1, _, q3 = statistics.quantiles(times, n=4) if len(times) > 1 else (ms, ms, ms)
            print("%-18s %10.1f %7.1f-%-7.1f %12.1f %11.1f"
                  % (name, ms, q1, q3, drawn, kib / 1024))
        # Each ratio is the median of the round-by-round ratios: the two
        # programs of a round ran next to each other, so a slow spell of
        # the machine hits both alike.
        first = programs[0][0]
        for name, _ in programs[1:]:
            ratio = [statistics.median(a[i] / b[i] for a, b in zip(samples[first], samples[name]))
                     for i in range(3)]
            print("%s / %s: map %.2fx, drawn %.2fx, memory %.2fx"
                  % (first, name, ratio[0], ratio[2], ratio[1]))
    finally:
        xvfb.terminate()


if __name__ == "__main__":
    main()
