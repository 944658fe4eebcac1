# SPDX-License-Identifier: MIT
"""What the end-to-end tests that open windows share, the Qt window's and
the Windows programs' under Wine alike:

- a throwaway desktop: Xvfb on a free display (-displayfd) and openbox,
  waited for until it manages the screen;
- every process a test starts ends with the test, however the test ends
  (its own end, an exception, a signal, or ctest killing it on a timeout);
- check(), a check that does not stop the test (tests/conftest.py fails
  the test at its end when one did not hold), and skip();
- eventually() and until(), the one way to wait for a condition;
- the Wine programs' paths, read from scripts/wine-paths.sh, which the
  scripts read too;
- the stored form (shell/form_description.py's read_form)."""

import ctypes
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid
import warnings

TESTS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TESTS)


# --- the stored form -------------------------------------------------------

def required_option(request, name):
    """The value of the pytest option NAME; the test fails without it."""
    value = request.config.getoption(name)
    if not value:
        import pytest
        pytest.fail("%s is needed" % name)
    return value


def app_facts():
    """The program's facts (data/app.json): its name, display names,
    developer and the rest, as the build takes them."""
    with open(os.path.join(ROOT, "data", "app.json"), encoding="utf-8") as f:
        return json.load(f)


def form_description():
    """shell/form_description.py, the stored form's reader."""
    sys.path.insert(0, os.path.join(ROOT, "shell"))
    try:
        import form_description as module
    finally:
        sys.path.pop(0)
    return module


def contrast_ratio(a, b):
    """WCAG 2's contrast ratio of two (r, g, b) colours, as the page's
    build darkens its texts by it."""
    return form_description().contrast(a, b)


def stored_form():
    """The form as shell/form_description.py reads it: the window's fields
    and its controls in the stored order, each with the id the Win32 shell
    gives it ("id": the first control id and on, in that order)."""
    form = form_description().read_form(os.path.join(ROOT, "shell", "tform1.ui"))
    first = form.get("first_control_id", 100)
    for i, control in enumerate(form["controls"]):
        control["id"] = first + i
    form["by_name"] = {c["name"]: c for c in form["controls"]}
    return form


# --- the Wine programs ------------------------------------------------------

def wine_paths():
    """{name: path} from scripts/wine-paths.sh: WINE_LOADER_64,
    WINE_LOADER_32, WINESERVER."""
    paths = {}
    with open(os.path.join(ROOT, "scripts", "wine-paths.sh")) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                name, value = line.split("=", 1)
                paths[name] = value
    return paths


def wine_loader(bits):
    """The loader for programs of BITS (32 or 64)."""
    return wine_paths()["WINE_LOADER_%d" % int(bits)]


def can_run_32_bit():
    """Whether 32-bit programs run here: some virtual machines' kernels
    refuse them ("Exec format error"), and 32-bit Wine with them, unless a
    binfmt_misc handler hands them to qemu-i386 (scripts/i386-programs.sh).
    Running the loader is what tells."""
    try:
        return subprocess.run([wine_loader(32), "--version"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=60).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def emulated_32_bit():
    """Whether 32-bit programs run under qemu-i386, as scripts/i386-programs.sh
    chose and passed on in I386_WAY: their results are emulated ones."""
    return os.environ.get("I386_WAY") == "qemu"


# --- checks ---------------------------------------------------------------

_failed = []


def begin_checks():
    """A test starts: no check of its own has failed yet (tests/conftest.py)."""
    _failed.clear()


def end_checks():
    """The checks of the test that ended and did not hold, as lines."""
    failed = list(_failed)
    _failed.clear()
    return failed


def check(name, ok, detail=""):
    """Records and prints one check; returns whether it held. A check that
    fails does not stop the test: the test goes on with its other checks,
    and fails when it ends."""
    ok = bool(ok)
    line = ("PASS " if ok else "FAIL ") + name + ("" if ok else ": " + str(detail))
    print(line, flush=True)
    if not ok:
        _failed.append(line)
    return ok


def skip(name, why):
    """A step of a test that cannot run here, said in the test's summary."""
    print("SKIPPED %s: %s" % (name, why), flush=True)
    warnings.warn("SKIPPED %s: %s" % (name, why), stacklevel=2)


# --- waiting ----------------------------------------------------------------

class Unmet(Exception):
    """A condition that until() waited for in vain."""


def eventually(probe, ok=bool, seconds=10.0, interval=0.1):
    """PROBE's value once OK holds of it (OK: a predicate, or the value
    wanted), or its last value after SECONDS. Windows, X and the
    accessibility bus answer asynchronously: a single look can come too
    early."""
    holds = ok if callable(ok) else (lambda v: v == ok)
    end = time.monotonic() + seconds
    value = probe()
    while not holds(value) and time.monotonic() < end:
        time.sleep(interval)
        value = probe()
    return value


def settled(probe, seconds=0.6):
    """The value probe() gives once nothing more is expected to happen."""
    time.sleep(seconds)
    return probe()


def until(probe, seconds, what, interval=0.1):
    """PROBE's first true value within SECONDS; raises Unmet, saying WHAT
    did not happen, when there is none."""
    value = eventually(probe, bool, seconds, interval)
    if not value:
        raise Unmet("%s: not within %g s" % (what, seconds))
    return value


# --- the test's processes ----------------------------------------------------

# Every process a test starts carries this variable, with a value of its
# own run's; the reaper ends them all by it.
MARK = "QUADSOLVE_DESKTOP_RUN"
PR_SET_CHILD_SUBREAPER = 36
_reaper = None


def marked_processes(token):
    """The pids of the processes whose environment carries MARK=TOKEN."""
    wanted = ("%s=%s" % (MARK, token)).encode()
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % name, "rb") as f:
                if wanted in f.read().split(b"\0"):
                    pids.append(int(name))
        except OSError:
            pass
    return pids


def end_marked(token, spare=()):
    """Kills every process marked with TOKEN but those in SPARE, until
    none is left (a dying Wine process may start another)."""
    for _ in range(50):
        pids = [p for p in marked_processes(token) if p not in spare]
        if not pids:
            return
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        time.sleep(0.1)


def keep_processes():
    """Makes sure that whatever this test starts ends with it.

    - Each started process inherits MARK. A reaper process, started here
      outside the test's tree of processes, waits for the test to end
      however it ends (killed outright included), then kills whatever
      still carries the mark and removes the folders that
      throwaway_folder() made.
    - The test becomes its descendants' subreaper: a process that
      daemonizes (dbus-daemon --fork, wineserver, every Wine process, which
      Wine starts detached) stays the test's descendant instead of going
      to init, so that ctest, which on a timeout kills the test's whole
      tree of processes, kills them at once too.
    - SIGTERM and SIGHUP end the test through its cleanup code, as Ctrl+C
      does."""
    global _reaper
    if _reaper is not None:
        return _reaper
    token = uuid.uuid4().hex
    read_end, write_end = os.pipe()  # neither end is inherited by programs
    sys.stdout.flush()
    sys.stderr.flush()
    # Forked twice, before the test becomes a subreaper, so that the reaper
    # is no descendant of the test's: ctest's kill of the tree spares it.
    child = os.fork()
    if child == 0:
        try:
            os.setsid()  # nor is it reached by the terminal's Ctrl+C
            if os.fork() == 0:
                reap(token, read_end, write_end)
        finally:
            os._exit(0)
    os.waitpid(child, 0)
    os.close(read_end)
    os.environ[MARK] = token
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)

    # As Ctrl+C: pytest stops the run and ends its fixtures.
    def ended_by(_signum, _frame):
        raise KeyboardInterrupt

    for signum in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, ended_by)
    _reaper = (token, write_end)
    return _reaper


def reap(token, read_end, write_end):
    """The reaper: reads the folders to remove until the test's end of
    the pipe closes, that is when the test has ended."""
    os.close(write_end)
    null = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(null, fd)
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    told = b""
    while True:
        chunk = os.read(read_end, 4096)
        if not chunk:
            break
        told += chunk
    end_marked(token)
    for folder in told.decode(errors="surrogateescape").splitlines():
        shutil.rmtree(folder, ignore_errors=True)


def throwaway_folder(prefix):
    """A new temporary folder that goes when the test ends, however it ends."""
    folder = tempfile.mkdtemp(prefix=prefix)
    _, write_end = keep_processes()
    os.write(write_end, (folder + "\n").encode(errors="surrogateescape"))
    return folder


def end_own_processes():
    """Ends every process the test started that still runs. (Neither the
    test nor its reaper is marked: the mark came after their start.)"""
    if _reaper is not None:
        end_marked(_reaper[0])


def start_quietly(args, env, **kw):
    """A process with no standard input and its output thrown away, unless
    KW says otherwise."""
    kw.setdefault("stdin", subprocess.DEVNULL)
    kw.setdefault("stdout", subprocess.DEVNULL)
    kw.setdefault("stderr", subprocess.DEVNULL)
    return subprocess.Popen(args, env=env, **kw)


# --- the desktop --------------------------------------------------------------

class Desktop:
    """Xvfb on a free display with openbox managing it, and the environment
    that runs programs there: a throwaway configuration and cache (no
    setting of the user's reaches the window manager), no session of the
    user's. Subclasses start what must run before the window manager in
    before_window_manager(). Everything started is stopped on close()."""

    SESSION = ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
               "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "DISPLAY", "XAUTHORITY")

    def __init__(self, width=1280, height=800, dpi=96, env=None):
        keep_processes()
        self.procs = []
        self.home = throwaway_folder("e2e-desktop-")
        self.env = dict(os.environ)
        for var in self.SESSION:
            self.env.pop(var, None)
        self.env.update({"XDG_RUNTIME_DIR": self.home,
                         "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                         "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
                         "XDG_DATA_HOME": os.path.join(self.home, ".local", "share")})
        self.env.update(env or {})
        try:
            self.start_display(width, height, dpi)
            self.before_window_manager()
            self.start_window_manager()
        except BaseException:
            self.close()
            raise

    def start_display(self, width, height, dpi):
        read_fd, write_fd = os.pipe()
        # -noreset: an X server resets when its last client leaves. Until
        # the window manager is up, the only clients are the probes that
        # look for it, each leaving at once; openbox that connects while
        # the server resets loses its connection and exits (status 1,
        # saying nothing) — the window manager that "never came up".
        xvfb = start_quietly(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                              "%dx%dx24" % (width, height), "-dpi", str(dpi), "-nolisten", "tcp",
                              "-noreset"], self.env, pass_fds=(write_fd,))
        os.close(write_fd)
        self.procs.append(xvfb)
        # Xvfb writes its display's number once it takes connections.
        with os.fdopen(read_fd) as f:
            ready, _, _ = select.select([f], [], [], 30)
            number = f.readline().strip() if ready else ""
        if not number.isdigit():
            raise RuntimeError("Xvfb gave no display within 30 s (exit status %s)" % xvfb.poll())
        self.display = ":" + number
        self.env["DISPLAY"] = self.display

    def before_window_manager(self):
        pass

    def window_manager_up(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], timeout=10).stdout
        return b"_NET_SUPPORTING_WM_CHECK(WINDOW)" in out

    def start_window_manager(self):
        # A loaded machine may take a while to bring the window manager up;
        # one that did not come up all the same gets a second start, and
        # the log says how the first one ended.
        log_path = os.path.join(self.home, "openbox.log")
        for attempt, seconds in enumerate((15, 30)):
            with open(log_path, "ab") as log:
                wm = start_quietly(["openbox", "--sm-disable"], self.env, stderr=log)
            self.procs.append(wm)
            # Up, or ended: no use waiting for one that has ended.
            if eventually(lambda: self.window_manager_up() or wm.poll() is not None, bool, seconds,
                          0.05) and self.window_manager_up():
                self.wm = wm
                return
            state = process_state(wm.pid) if wm.poll() is None else "ended, status %s" % wm.poll()
            wm.kill()
            wm.wait(5)
            with open(log_path, "ab") as log:
                log.write(("[start %d: not up within %d s; openbox %s]\n"
                           % (attempt + 1, seconds, state)).encode())
        with open(log_path, "rb") as log:
            why = log.read().decode(errors="replace")
        raise RuntimeError("the window manager did not come up: " + why.strip())

    def run(self, args, timeout=60, **kw):
        """Runs a Linux program on the desktop to its end, its output captured."""
        return subprocess.run(args, env=self.env, capture_output=True, check=False,
                              timeout=timeout, stdin=subprocess.DEVNULL, **kw)

    def start(self, args, extra_env=None, **kw):
        """Starts a program on the desktop; its output is piped to the test."""
        env = dict(self.env)
        env.update(extra_env or {})
        kw.setdefault("stdout", subprocess.PIPE)
        kw.setdefault("stderr", subprocess.PIPE)
        return start_quietly(args, env, **kw)

    def xdo(self, *args, pause=0.4):
        """xdotool ARGS, then a pause for the events to arrive."""
        self.run(["xdotool", *args], timeout=20)
        time.sleep(pause)

    def frame(self, window):
        """X WINDOW's client area as x, y, width, height and the outer
        top-left corner of the window manager's frame around it; None while
        the window manager has not framed and shown it yet."""
        state = self.run(["xprop", "-id", str(window), "WM_STATE", "_NET_FRAME_EXTENTS"],
                         timeout=20).stdout.decode()
        if "window state: Normal" not in state or "_NET_FRAME_EXTENTS(CARDINAL) =" not in state:
            return None
        extents = state.split("_NET_FRAME_EXTENTS(CARDINAL) =")[1].splitlines()[0]
        left, _right, top, _bottom = [int(v) for v in extents.split(",")]
        info = self.run(["xwininfo", "-id", str(window)], timeout=20).stdout.decode()
        val = {k.strip(): v.strip() for k, v in
               (line.split(":", 1) for line in info.splitlines() if ":" in line)}
        x, y = int(val["Absolute upper-left X"]), int(val["Absolute upper-left Y"])
        return x, y, int(val["Width"]), int(val["Height"]), (x - left, y - top)

    def click_close_box(self, window):
        """A click on the close box of X WINDOW's frame, at the right end of
        openbox's title bar, as a user closes it: openbox then sends the
        window WM_DELETE_WINDOW. Waits until the window manager has framed
        the window (a click before that lands on no close box)."""
        x, _, width, _, corner = until(lambda: self.frame(window), 20,
                                       "the window manager framing window %s" % window)
        self.xdo("mousemove", "--sync", str(x + width - 10), str(corner[1] + 10))
        self.xdo("click", "1")

    def shot(self, path):
        """A screenshot of the whole screen."""
        self.run(["import", "-window", "root", path], timeout=30)

    def stop_programs(self):
        """What subclasses stop before the window manager and the display."""

    def close(self):
        if getattr(self, "closed", False):
            return
        self.closed = True
        try:
            self.stop_programs()
        finally:
            for p in reversed(self.procs):
                if p.poll() is None:
                    p.terminate()
                    try:
                        p.wait(5)
                    except subprocess.TimeoutExpired:
                        p.kill()
                        p.wait(5)
            end_own_processes()
            shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def process_state(pid):
    """A process's state and what it waits in, from /proc, for a report."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        with open("/proc/%d/wchan" % pid) as f:
            wchan = f.read().strip()
        return "still running, in state %s, waiting in %s" % (state, wchan or "-")
    except OSError:
        return "gone"
