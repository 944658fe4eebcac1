# SPDX-License-Identifier: MIT
"""The shared throwaway desktop (tests/desktop.py) with what the Windows
tests that open windows add: the environment that runs Wine programs of one
architecture in one prefix there, a program run to its end with its output,
settings imported into the prefix's registry, and window_inspector.exe's
report read back as records."""

import collections
import os
import subprocess
import tempfile

import desktop as shared

# The machine field of a PE file's header, by the bits of its programs.
PE_MACHINES = {0x8664: 64, 0x014C: 32}


def pe_bits(path):
    """32 or 64: what a Windows program is built for (None: no PE file)."""
    with open(path, "rb") as f:
        head = f.read(4096)
    if head[:2] != b"MZ" or len(head) < 0x40:
        return None
    at = int.from_bytes(head[0x3C:0x40], "little")
    if head[at:at + 4] != b"PE\0\0":
        return None
    return PE_MACHINES.get(int.from_bytes(head[at + 4:at + 6], "little"))


class WineDesktop(shared.Desktop):
    """A desktop for the Wine programs of one prefix, started with the
    loader of its architecture (BITS: 32 or 64): Russian, so that Wine's
    fonts carry Cyrillic, and without the Mono and Gecko prompts."""

    # Where start_program puts Wine's traces, when they are asked for.
    traces = None

    def __init__(self, prefix, bits, width=1024, height=768, **env):
        paths = shared.wine_paths()
        self.bits = int(bits)
        self.loader = shared.wine_loader(self.bits)
        self.wineserver = paths["WINESERVER"]
        self.prefix = os.path.abspath(prefix)
        wine_env = {"WINEPREFIX": self.prefix, "WINEARCH": "win64" if self.bits == 64 else "win32",
                    "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=",
                    "LANG": "ru_RU.UTF-8"}
        wine_env.update(env)
        # A server of the prefix left from an earlier test would not be this
        # test's own, and would outlive it: let it end first.
        subprocess.run([self.wineserver, "-w"], env=dict(os.environ, **wine_env), timeout=120,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        super().__init__(width, height, env=wine_env)
        self.env.pop("LC_ALL", None)

    def command(self, *args, bits=None):
        """The command line that starts a Windows program in the prefix,
        with the loader of BITS (default: the desktop's)."""
        return [shared.wine_loader(bits) if bits else self.loader, *args]

    def run_program(self, *args, timeout=60, cwd=None, bits=None):
        """Runs a Windows program to its end: (exit code, or None after
        TIMEOUT; standard output). Output through a file, not a pipe: a
        Wine process that the program's start brings up (the desktop, the
        server) would inherit a pipe and hold it open while it runs."""
        with tempfile.TemporaryFile() as out:
            try:
                code = subprocess.run(self.command(*args, bits=bits), env=self.env, stdout=out,
                                      stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                      timeout=timeout, cwd=cwd).returncode
            except subprocess.TimeoutExpired:
                code = None
            out.seek(0)
            return code, out.read().decode("utf-8", "replace")

    def start_program(self, *args, cwd=None, bits=None, trace=None):
        """Starts a Windows program in the prefix, without waiting for it.
        With QUADSOLVE_WINE_TRACE set to Wine's debug channels (as WINEDEBUG
        takes them: +timestamp,+event,+win,+message) and a folder given in
        traces, a start named TRACE runs with them, its trace appended to
        TRACE.log there, for following a run that failed."""
        channels = os.environ.get("QUADSOLVE_WINE_TRACE")
        if not (channels and self.traces and trace):
            return shared.start_quietly(self.command(*args, bits=bits), self.env, cwd=cwd)
        with open(os.path.join(self.traces, trace + ".log"), "ab") as log:
            return shared.start_quietly(self.command(*args, bits=bits),
                                        dict(self.env, WINEDEBUG=channels), cwd=cwd, stderr=log)

    def settle(self):
        """Waits for the prefix's Wine processes to end: some programs
        (regedit, msiexec) return before their work is done, and the
        registry reaches its files when the server ends."""
        subprocess.run([self.wineserver, "-w"], env=self.env, timeout=120,
                       stdin=subprocess.DEVNULL)

    def import_registry(self, folder, text):
        """Imports TEXT, the lines of a .reg file after its header."""
        reg = os.path.join(folder, "settings.reg")
        with open(reg, "w", encoding="utf-16") as f:
            f.write("Windows Registry Editor Version 5.00\r\n\r\n" + text)
        self.run_program("regedit", reg)
        self.settle()

    def inspect(self, inspector, seconds=30):
        """window_inspector.exe's report of the program's windows, once the
        program has answered for every control's text (a program that is
        still starting, emulated on a loaded machine, may not answer at
        once); after SECONDS, the last report, with answered False."""
        def report():
            r = parse_inspection(self.run_program(inspector)[1])
            if not r.answered:
                print("the program did not answer the inspector within 2 s; looking again",
                      flush=True)
            return r

        return shared.eventually(report, lambda v: v.answered, seconds, 0.3)

    def end_wine(self):
        """Ends the prefix's server and every Wine process connected to it."""
        subprocess.run([self.wineserver, "-k"], env=self.env, timeout=60,
                       stdin=subprocess.DEVNULL)

    def stop_programs(self):
        self.end_wine()


# window_inspector.exe's records (tests/shell/win32/inspector.cpp), one a line.
Form = collections.namedtuple("Form", "caption left top right bottom client_width client_height "
                              "owner visible state app_window enabled")
Control = collections.namedtuple("Control", "id cls text left top width height face font_height "
                                 "charset bold tab_stop style ex_style screen_left screen_top")
Focus = collections.namedtuple("Focus", "id cls")
Application = collections.namedtuple("Application", "caption visible state")
Box = collections.namedtuple("Box", "caption text stop_icon buttons owner")
# What one report shows: each part None when the report has none;
# answered False when a control's text could not be read.
Inspection = collections.namedtuple("Inspection", "form application controls focus box answered")


def unescape(text):
    """A text as the inspector writes it: \\r, \\n and \\t for themselves."""
    return text.replace("\\r", "\r").replace("\\n", "\n").replace("\\t", "\t")


def parse_inspection(report):
    """The inspector's lines as an Inspection: controls by id, texts with
    their line breaks, numbers as ints and flags as bools."""
    form = application = focus = box = None
    answered = True
    controls = {}
    for line in report.splitlines():
        f = line.split("\t")
        kind, fields = f[0], f[1:]
        if kind == "form" and len(fields) == len(Form._fields):
            form = Form(unescape(fields[0]), *map(int, fields[1:7]), fields[7],
                        fields[8] == "visible", fields[9], fields[10] == "1", fields[11] == "1")
        elif kind == "application" and len(fields) == len(Application._fields):
            application = Application(unescape(fields[0]), fields[1] == "visible", fields[2])
        elif kind == "control" and len(fields) == len(Control._fields):
            c = Control(int(fields[0]), fields[1], unescape(fields[2]), *map(int, fields[3:7]),
                        fields[7], int(fields[8] or 0), int(fields[9] or 0), fields[10] == "1",
                        fields[11] == "1", int(fields[12]), int(fields[13]), int(fields[14]),
                        int(fields[15]))
            controls[c.id] = c
        elif kind == "focus" and len(fields) == len(Focus._fields):
            focus = Focus(int(fields[0]), fields[1])
        elif kind == "box" and len(fields) == len(Box._fields):
            box = Box(unescape(fields[0]), unescape(fields[1]), fields[2] == "icon", int(fields[3]),
                      fields[4])
        elif kind == "unanswered":
            answered = False
    return Inspection(form, application, controls, focus, box, answered)
