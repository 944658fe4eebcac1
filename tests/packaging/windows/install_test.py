# SPDX-License-Identifier: MIT
"""The Windows packages under Wine, in a Wine prefix of their own made anew
for each run: the tables of each MSI (msiinfo), the portable zip unpacked
and run, and each MSI installed silently, upgraded, refused as a downgrade,
replaced by the other architecture and removed, with what each step leaves
on the machine: files, the Start-menu shortcut, the entry in Add or remove
programs, the system PATH, and the programs started from where they were
installed.

Where 32-bit programs cannot run at all (a kernel that refuses them, and
no qemu-i386 to hand them to: scripts/windows-packages.sh runs this test
where scripts/i386-programs.sh says they can), the 32-bit packages are
installed, checked and removed all the same, and only starting their
programs is skipped, saying so.

The tests of one architecture's packages run in order, in one prefix: the
zip's, then the MSI's, the 64-bit ones first.

usage: python3 -m pytest install_test.py --inspector=INSPECTOR.exe --linux-cli=LINUX_CLI
         --work-dir=WORK_DIR --build-dir=BUILD_DIR...
  BUILD_DIR: a Windows build tree whose targets packages and
  msi-upgrade-test have been built (packages/, packages-test/)."""

import glob
import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import zipfile

import pytest

from desktop import (app_facts, can_run_32_bit, check, emulated_32_bit, eventually, keep_processes, skip,
                     stored_form)
from wine_desktop import WineDesktop

FORM = stored_form()
CAPTION = FORM["caption"]
FACTS = app_facts()
TITLE = FACTS["name"]
SHORTCUT = FACTS["display_name"]["ru"]
PUBLISHER = FACTS["developer"]
PRODUCT_NAMES = {"x64": TITLE + " (64-bit)", "x86": TITLE + " (32-bit)"}
PROGRAM_FILES = {"x64": "Program Files", "x86": "Program Files (x86)"}
# Where a package's entry in Add or remove programs lives: 32-bit products
# in the 32-bit view of the registry.
UNINSTALL = {"x64": "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
             "x86": "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"}
ENVIRONMENT = "System\\CurrentControlSet\\Control\\Session Manager\\Environment"
INSTALLED_FILES = {"quadsolve.exe", "quadsolve-cli.exe", "LICENSE.txt"}
ZIP_FILES = INSTALLED_FILES | {"README.txt"}
NEWER_MESSAGE = "A newer version of quadsolve is already installed"
LABEL1, BUTTON1, BUTTON2 = (FORM["by_name"][n]["id"] for n in ("Label1", "Button1", "Button2"))
# The bits of each architecture's programs, for the loader that runs them.
BITS = {"x64": 64, "x86": 32}
NO_32_BIT = "32-bit programs cannot run here"
# msiexec's 1603 as a Unix exit status, which keeps the low eight bits.
ERROR_INSTALL_FAILURE = 1603 & 0xFF


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


# --- Wine's registry files ------------------------------------------------

def unescape(text):
    """A value's string as Wine writes it: \\\\, \\", \\n, \\r, \\t, \\0 and
    \\xHHHH (at most four hex digits) for everything else."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        n = text[i + 1]
        if n == "x":
            m = re.match(r"[0-9a-fA-F]{1,4}", text[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
            continue
        out.append({"n": "\n", "r": "\r", "t": "\t", "0": "\0"}.get(n, n))
        i += 2
    return "".join(out)


def read_registry(path):
    """{key: {value name: value}} from one of Wine's .reg files; strings
    (also str(2), the expandable ones) decoded, dwords as ints, the rest as
    written. Keys are as the file has them, relative to its root, with
    single backslashes; the default value's name is ''."""
    keys, current = {}, None
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        while line.endswith("\\") and i + 1 < len(lines):  # hex data goes on
            i += 1
            line = line[:-1] + lines[i].strip()
        i += 1
        if line.startswith("["):
            name = line[1:line.rindex("]")]
            current = keys.setdefault(unescape(name), {})
        elif current is not None and (line.startswith('"') or line.startswith("@")):
            if line.startswith("@"):
                name, rest = "", line[2:]
            else:
                m = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)', line)
                name, rest = unescape(m.group(1)), m.group(2)
            m = re.match(r'(?:str\(\d\):)?"(.*)"$', rest)
            if m:
                current[name] = unescape(m.group(1))
            elif rest.startswith("dword:"):
                current[name] = int(rest[6:], 16)
            else:
                current[name] = rest
    return keys


class Prefix(WineDesktop):
    """A 64-bit Wine prefix of the test's own, on a virtual desktop of its
    own, so that the window can be typed into."""

    def __init__(self, path):
        super().__init__(path, 64)
        self.path = os.path.abspath(path)
        self.drive_c = os.path.join(path, "drive_c")
        self.wine("wineboot", "--init", timeout=180)

    def wine(self, *args, timeout=120, cwd=None, bits=None):
        """Runs a Windows program to its end (with the loader of BITS, by
        default the 64-bit one) and waits for the Wine server to save the
        registry; returns (exit code, standard output)."""
        result = self.run_program(*args, timeout=timeout, cwd=cwd, bits=bits)
        self.settle()
        return result

    def registry(self):
        return read_registry(os.path.join(self.path, "system.reg"))

    def windows_path(self, path):
        """C:\\... for a path under drive_c."""
        return "C:\\" + os.path.relpath(path, self.drive_c).replace("/", "\\")

    def unix_path(self, windows):
        assert windows[:3].upper() == "C:\\", windows
        return os.path.join(self.drive_c, *windows[3:].rstrip("\\").split("\\"))


def inspect(prefix, inspector):
    """The inspector's report (an Inspection)."""
    return prefix.inspect(inspector)


def focus(view):
    return view.focus.id if view.focus is not None else None


def label(view):
    c = view.controls.get(LABEL1)
    return c.text if c is not None else None


def wine_processes(prefix, exe_name):
    """The pids of this prefix's processes running EXE_NAME. Wine makes a
    program's path its argv[0], but under qemu-i386 the host sees qemu's
    command line, with the loader's and the program's paths after it: the
    name is looked for in every element."""
    pids = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                command = f.read().decode("utf-8", "replace").split("\0")
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if any(a.lower().endswith("\\" + exe_name) for a in command) and \
                ("WINEPREFIX=" + prefix.path).encode() in env:
            pids.append(pid)
    return pids


def window_run(prefix, inspector, command, cwd, expected_label, what, working_dir=None, bits=None):
    """Starts the window with COMMAND (with the loader of BITS), checks its
    caption and title, solves 1, -3, 2 by typing as a user does, and ends
    it with «Завершить работу»: exit code 0. WORKING_DIR: the folder the
    program must run in."""
    proc = prefix.start_program(*command, cwd=cwd, bits=bits)
    try:
        snapshot = eventually(lambda: inspect(prefix, inspector),
                              lambda view: view.form is not None and view.form.visible, 30, 0.3)
        if not check(what + ": the window opens", snapshot.form is not None, snapshot):
            return
        check(what + ": caption", snapshot.form.caption == CAPTION, snapshot.form.caption)
        check(what + ": title of the application window",
              snapshot.application is not None and snapshot.application.caption == TITLE,
              snapshot.application)
        if working_dir is not None:
            pids = wine_processes(prefix, "quadsolve.exe")
            cwds = [os.path.realpath("/proc/%s/cwd" % pid) for pid in pids]
            check(what + ": runs in the folder it was installed to",
                  cwds == [os.path.realpath(working_dir)], (cwds, working_dir))
        prefix.xdo("search", "--name", CAPTION, "windowactivate", "--sync")
        for key in ("1", "Tab", "-3", "Tab", "2", "Tab"):
            if key == "Tab":
                prefix.xdo("key", "Tab")
            else:
                prefix.xdo("type", "--delay", "30", "--", key)
        snapshot = eventually(lambda: inspect(prefix, inspector),
                              lambda view: focus(view) == BUTTON1, 5, 0.3)
        check(what + ": Tab reaches «Решить уравнение»", focus(snapshot) == BUTTON1, snapshot.focus)
        prefix.xdo("key", "Return")
        snapshot = eventually(lambda: inspect(prefix, inspector),
                              lambda view: label(view) == expected_label, 5, 0.3)
        check(what + ": solves 1, -3, 2", label(snapshot) == expected_label, label(snapshot))
        prefix.xdo("key", "Tab")
        snapshot = eventually(lambda: inspect(prefix, inspector),
                              lambda view: focus(view) == BUTTON2, 5, 0.3)
        check(what + ": Tab reaches «Завершить работу»", focus(snapshot) == BUTTON2, snapshot.focus)
        prefix.xdo("key", "Return")
        try:
            code = proc.wait(20)
        except subprocess.TimeoutExpired:
            code = None
        check(what + ": «Завершить работу» ends it with exit code 0", code == 0, code)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait(10)
        prefix.settle()


# --- what a package is ----------------------------------------------------

def msi_table(msi, table):
    """The rows of one table as dicts ('' for a null), read with msiinfo as
    SQL: its tab-separated form writes line breaks in values as they are."""
    # In a folder of its own: msiinfo writes a table's binary data (the
    # icons) out as files where it runs.
    with tempfile.TemporaryDirectory() as here:
        out = subprocess.run(["msiinfo", "export", "-s", os.path.abspath(msi), table],
                             capture_output=True, check=True, timeout=60,
                             cwd=here).stdout.decode("utf-8")
    columns = re.findall(r"`(\w+)` (?:CHAR|LONG|SHORT|INT|OBJECT)", out.split("\n")[0])
    rows = []
    for line in out.split("\n")[1:]:
        m = re.match(r"INSERT INTO `\w+` \((.*?)\) VALUES \((.*)\)$", line)
        if not m:
            continue
        names = re.findall(r"`(\w+)`", m.group(1))
        values = []
        for quoted, number in re.findall(r"'((?:[^'\\]|\\.)*)'|(-?\d+)", m.group(2)):
            if number:
                values.append(number)
            else:
                values.append(re.sub(r"\\(.)", lambda e: {"r": "\r", "n": "\n", "t": "\t"}.get(
                    e.group(1), e.group(1)), quoted))
        row = dict.fromkeys(columns, "")
        row.update(zip(names, values))
        rows.append(row)
    return rows


def msi_properties(msi):
    return {row["Property"]: row["Value"] for row in msi_table(msi, "Property")}


class Build:
    """The packages of one build tree."""

    def __init__(self, tree):
        self.tree = tree
        # The packages of this build are those its SHA256SUMS lists: the
        # folder may still hold those of an earlier version.
        packages = os.path.join(tree, "packages")
        with open(os.path.join(packages, "SHA256SUMS")) as f:
            self.sums = {name: digest for digest, name in
                         (line.split("  ", 1) for line in f.read().splitlines())}
        msis = [n for n in self.sums if n.endswith(".msi")]
        m = re.match(r"quadsolve-(\d+\.\d+\.\d+)-(x64|x86)\.msi$", msis[0] if msis else "")
        if len(msis) != 1 or not m:
            raise ValueError("no MSI in %s/SHA256SUMS" % packages)
        self.version, self.arch = m.group(1), m.group(2)
        self.msi = os.path.join(packages, msis[0])
        self.zip = os.path.join(packages, "quadsolve-%s-windows-%s.zip" % (self.version, self.arch))
        major, minor, patch = self.version.split(".")
        self.next_version = "%s.%s.%d" % (major, minor, int(patch) + 1)
        self.next_msi = os.path.join(tree, "packages-test",
                                     "quadsolve-%s-%s.msi" % (self.next_version, self.arch))
        self.exes = {"quadsolve.exe": os.path.join(tree, "shell", "win32", "quadsolve.exe"),
                     "quadsolve-cli.exe": os.path.join(tree, "cli", "quadsolve-cli.exe")}
        self.code = msi_properties(self.msi)["ProductCode"]
        self.next_code = msi_properties(self.next_msi)["ProductCode"]


def squished(guid):
    """A GUID as Windows Installer keys its registry entries: each group
    reversed (the last two by byte pairs), no punctuation."""
    g = guid.strip("{}").split("-")

    def pairs(s):
        return "".join(s[i + 1] + s[i] for i in range(0, len(s), 2))
    return (g[0][::-1] + g[1][::-1] + g[2][::-1] + pairs(g[3]) + pairs(g[4])).upper()


def table_checks(builds):
    print("-- the packages' tables (msiinfo)", flush=True)
    upgrade_codes = set()
    for build in builds:
        what = os.path.basename(build.msi)
        props = msi_properties(build.msi)
        check(what + ": ProductName", props.get("ProductName") == PRODUCT_NAMES[build.arch],
              props.get("ProductName"))
        check(what + ": Manufacturer", props.get("Manufacturer") == PUBLISHER,
              props.get("Manufacturer"))
        check(what + ": ProductVersion is the file name's",
              props.get("ProductVersion") == build.version, props.get("ProductVersion"))
        check(what + ": per machine (ALLUSERS 1)", props.get("ALLUSERS") == "1",
              props.get("ALLUSERS"))
        check(what + ": no Change or Repair in Add or remove programs",
              props.get("ARPNOMODIFY") == "1" and props.get("ARPNOREPAIR") == "1")
        check(what + ": help link and icon",
              props.get("ARPHELPLINK", "").startswith("https://")
              and props.get("ARPPRODUCTICON") in {r["Name"] for r in msi_table(build.msi, "Icon")},
              props)
        upgrade_codes.add(props.get("UpgradeCode"))
        next_props = msi_properties(build.next_msi)
        check(what + ": the next version's package has its own ProductCode, the same UpgradeCode",
              next_props["ProductCode"] != props["ProductCode"]
              and next_props["UpgradeCode"] == props["UpgradeCode"]
              and next_props["ProductVersion"] == build.next_version, next_props)

        # Older versions, this one of the other architecture included, are
        # removed; a newer one is only detected, and stops the install.
        rows = {r["ActionProperty"]: r for r in msi_table(build.msi, "Upgrade")}
        conditions = {r["Condition"]: r["Description"] for r in msi_table(build.msi, "LaunchCondition")}
        removing = [r for r in rows.values() if not int(r["Attributes"]) & 2]
        detecting = [r for r in rows.values() if int(r["Attributes"]) & 2]
        check(what + ": Upgrade table removes every version up to this one, itself included",
              len(removing) == 1 and removing[0]["UpgradeCode"] == props["UpgradeCode"]
              and (removing[0]["VersionMin"], removing[0]["VersionMax"]) == ("0.0.0", build.version)
              and int(removing[0]["Attributes"]) & 0x300 == 0x300, rows)
        check(what + ": Upgrade table detects a newer version",
              len(detecting) == 1 and detecting[0]["VersionMin"] == build.version
              and detecting[0]["VersionMax"] == ""
              and not int(detecting[0]["Attributes"]) & 0x100, rows)
        newer = detecting[0]["ActionProperty"] if detecting else None
        message = conditions.get("NOT %s" % newer, "")
        check(what + ": a newer version stops the install with a message in Russian and English",
              NEWER_MESSAGE in message and "Уже установлена более новая версия" in message,
              conditions)
        sequence = {r["Action"]: int(r["Sequence"]) for r in msi_table(build.msi, "InstallExecuteSequence")}
        check(what + ": the older version is removed before anything is installed",
              sequence.get("InstallValidate", 0) < sequence.get("RemoveExistingProducts", 0)
              < sequence.get("InstallInitialize", 0), sequence)
        check(what + ": the PATH is written and taken back",
              "WriteEnvironmentStrings" in sequence and "RemoveEnvironmentStrings" in sequence)
        env = msi_table(build.msi, "Environment")
        check(what + ": PATH gets the folder at its end, system-wide, removed on uninstall",
              [(r["Name"], r["Value"]) for r in env] == [("=-*PATH", "[~];[INSTALLDIR]")], env)
        shortcuts = msi_table(build.msi, "Shortcut")
        check(what + ": the Start-menu shortcut's name (in code page 1251)",
              [(r["Name"], r["Directory_"], r["WkDir"]) for r in shortcuts]
              == [(SHORTCUT, "ProgramMenuFolder", "INSTALLDIR")], shortcuts)
        files = {r["FileName"]: int(r["FileSize"]) for r in msi_table(build.msi, "File")}
        expected = {name: os.path.getsize(path) for name, path in build.exes.items()}
        check(what + ": the files, the programs of its build",
              set(files) == INSTALLED_FILES and all(files[n] == s for n, s in expected.items()),
              (files, expected))
        summary = subprocess.run(["msiinfo", "suminfo", build.msi], capture_output=True, text=True,
                                 timeout=60).stdout
        template = {"x64": "x64", "x86": "Intel"}[build.arch]
        check(what + ": platform %s" % template,
              re.search(r"^Template: %s;" % template, summary, re.M) is not None, summary)
    check("one UpgradeCode for every package", len(upgrade_codes) == 1, upgrade_codes)
    if len(builds) > 1:
        check("each architecture has its own ProductCode",
              len({build.code for build in builds}) == len(builds))


def sums_checks(builds):
    for build in builds:
        wanted = {os.path.basename(build.msi): sha256(build.msi),
                  os.path.basename(build.zip): sha256(build.zip)}
        check("%s/packages/SHA256SUMS lists the packages beside it" % os.path.basename(build.tree),
              build.sums == wanted, (build.sums, wanted))


# --- the machine's state ---------------------------------------------------

def entries(prefix):
    """The entries in Add or remove programs that are quadsolve's, in both
    views of the registry: {key: values}."""
    reg = prefix.registry()
    found = {}
    for view in UNINSTALL.values():
        for key, values in reg.items():
            if key.lower().startswith(view.lower() + "\\") and \
                    str(values.get("DisplayName", "")).startswith("quadsolve"):
                found[key] = values
    return found


def system_path(prefix):
    return prefix.registry().get(ENVIRONMENT, {}).get("PATH", "")


def path_entries(path):
    return [e for e in path.split(";") if e]


def same_folder(a, b):
    return a.rstrip("\\").lower() == b.rstrip("\\").lower()


def shortcuts(prefix):
    return sorted(glob.glob(os.path.join(prefix.drive_c, "**", SHORTCUT + ".lnk"), recursive=True))


def read_link(path):
    """The target, working folder and icon of a shell link (.lnk)."""
    with open(path, "rb") as f:
        data = f.read()
    flags = int.from_bytes(data[20:24], "little")
    at = 76
    if flags & 0x1:  # an ID list of the target
        at += 2 + int.from_bytes(data[at:at + 2], "little")
    target = None
    if flags & 0x2:  # link info, with the target's local path
        size = int.from_bytes(data[at:at + 4], "little")
        header = int.from_bytes(data[at + 4:at + 8], "little")
        offset = int.from_bytes(data[at + 16:at + 20], "little")
        if header >= 0x24:  # the path in UTF-16 too
            start = at + int.from_bytes(data[at + 28:at + 32], "little")
            end = start
            while data[end:end + 2] != b"\0\0":
                end += 2
            target = data[start:end].decode("utf-16-le")
        else:
            target = data[at + offset:data.index(b"\0", at + offset)].decode("cp1252")
        at += size
    strings = {}
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "working"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = int.from_bytes(data[at:at + 2], "little")
            if flags & 0x80:
                # Wine counts the terminating null in; Windows does not.
                strings[name] = data[at + 2:at + 2 + 2 * count].decode("utf-16-le").rstrip("\0")
                at += 2 + 2 * count
            else:
                strings[name] = data[at + 2:at + 2 + count].decode("cp1252").rstrip("\0")
                at += 2 + count
    return target, strings.get("working"), strings.get("icon"), strings.get("name")


def installed_checks(prefix, build, version, code, what):
    """What an installed package leaves: its files, its shortcut, its one
    entry and its folder on the PATH."""
    folder = os.path.join(prefix.drive_c, PROGRAM_FILES[build.arch], "quadsolve")
    windows_folder = prefix.windows_path(folder)
    present = set(os.listdir(folder)) if os.path.isdir(folder) else set()
    check(what + ": the files in %s" % windows_folder, present == INSTALLED_FILES, present)
    for name, path in build.exes.items():
        installed = os.path.join(folder, name)
        check(what + ": %s is the build's" % name,
              os.path.isfile(installed) and sha256(installed) == sha256(path))

    links = shortcuts(prefix)
    if check(what + ": one Start-menu shortcut «%s»" % SHORTCUT, len(links) == 1, links):
        common = os.path.join(prefix.drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu",
                              "Programs")
        if os.path.dirname(links[0]) != common:
            # Wine's installer gives ProgramMenuFolder the user's Start menu
            # even when ALLUSERS is 1; Windows gives the one of all users.
            print("note: Wine put the shortcut in the user's Start menu: %s"
                  % prefix.windows_path(links[0]), flush=True)
        target, working, icon, _ = read_link(links[0])
        check(what + ": the shortcut starts quadsolve.exe",
              target is not None and same_folder(target, windows_folder + "\\quadsolve.exe"), target)
        check(what + ": the shortcut's working folder", working is not None
              and same_folder(working, windows_folder), working)
        icon_file = icon.split(",")[0] if icon else ""
        check(what + ": the shortcut's icon", icon_file.lower().endswith(".ico")
              and os.path.isfile(prefix.unix_path(icon_file)), icon)

    found = entries(prefix)
    key = UNINSTALL[build.arch] + "\\" + code
    check(what + ": one entry in Add or remove programs, this version's",
          list(found) == [key], list(found))
    entry = found.get(key, {})
    check(what + ": entry DisplayName", entry.get("DisplayName") == PRODUCT_NAMES[build.arch],
          entry.get("DisplayName"))
    check(what + ": entry DisplayVersion", entry.get("DisplayVersion") == version,
          entry.get("DisplayVersion"))
    check(what + ": entry Publisher", entry.get("Publisher") == PUBLISHER, entry.get("Publisher"))
    icon = str(entry.get("DisplayIcon", ""))
    check(what + ": entry DisplayIcon is the installed program's",
          same_folder(icon.split(",")[0], windows_folder + "\\quadsolve.exe"), icon)
    check(what + ": entry help link, no Change and no Repair",
          str(entry.get("HelpLink", "")).startswith("https://") and entry.get("NoModify") == 1
          and entry.get("NoRepair") == 1, entry)
    check(what + ": entry InstallLocation",
          same_folder(str(entry.get("InstallLocation", "")), windows_folder),
          entry.get("InstallLocation"))
    check(what + ": uninstalled by msiexec",
          str(entry.get("UninstallString", "")).lower() == ("msiexec.exe /x" + code).lower(),
          entry.get("UninstallString"))

    on_path = [e for e in path_entries(system_path(prefix)) if same_folder(e, windows_folder)]
    check(what + ": its folder once on the system PATH", len(on_path) == 1, system_path(prefix))


def removed_checks(prefix, codes, path_before, what):
    """Nothing of the program left: no file, no shortcut, no entry, no PATH
    entry, no word of it in the registry, and the rest of the PATH kept."""
    for arch, files in PROGRAM_FILES.items():
        folder = os.path.join(prefix.drive_c, files, "quadsolve")
        check(what + ": no %s\\quadsolve" % files, not os.path.exists(folder),
              os.listdir(folder) if os.path.isdir(folder) else "")
    check(what + ": no shortcut", shortcuts(prefix) == [], shortcuts(prefix))
    check(what + ": no entry in Add or remove programs", entries(prefix) == {}, list(entries(prefix)))
    path = system_path(prefix)
    check(what + ": the PATH as it was before (but for empty entries)",
          path_entries(path) == path_entries(path_before), (path, path_before))
    words = ["quadsolve"] + [c.strip("{}") for c in codes] + [squished(c) for c in codes]
    left = []
    for name in ("system.reg", "user.reg", "userdef.reg"):
        with open(os.path.join(prefix.path, name), encoding="utf-8", errors="replace") as f:
            text = f.read().lower()
        left += ["%s: %s" % (name, w) for w in words if w.lower() in text]
    check(what + ": nothing of it in the registry", left == [], left)
    cache = [c for c in codes if os.path.exists(os.path.join(prefix.drive_c, "windows", "Installer", c))]
    check(what + ": no cached icon in C:\\windows\\Installer", cache == [], cache)


logs = []


def msiexec(prefix, work, *args):
    """msiexec ARGS silently, with a verbose log; (exit code, the log)."""
    log = os.path.join(work, "msiexec-%d.log" % len(logs))
    logs.append(log)
    code, _ = prefix.wine("msiexec", *args, "/qn", "/l*v", p_windows(log), timeout=180)
    with open(log, "rb") as f:
        raw = f.read()
    # In the ANSI code page of the prefix's Russian locale.
    text = raw.decode("utf-16") if raw.startswith(b"\xff\xfe") else raw.decode("cp1251", "replace")
    return code, text


def p_windows(path):
    """Wine's name for a Unix path."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def cli_through_path(prefix, work, expected, folder, what):
    """quadsolve-cli found through the system PATH by a new cmd.exe, from a
    folder that is not the program's."""
    elsewhere = tempfile.mkdtemp(dir=work)
    parts = system_path(prefix).split(";")
    ours = [i for i, e in enumerate(parts) if same_folder(e, folder)]
    if ours and "" in parts[:ours[0]]:
        # Wine's msiexec takes the folder out of the PATH but leaves its
        # separator, and Wine's cmd.exe ends its search at an empty entry
        # (silently, with exit code 0); Windows does neither. So after an
        # upgrade under Wine, the search runs on the PATH without its empty
        # entries.
        print("note: Wine left an empty entry on the PATH before ours; searching without it",
              flush=True)
        script = os.path.join(elsewhere, "lookup.cmd")
        with open(script, "w", newline="\r\n") as f:
            f.write("@set PATH=%s\n@quadsolve-cli 1 -3 2\n" % ";".join(e for e in parts if e))
        command = p_windows(script)
    else:
        command = "quadsolve-cli 1 -3 2"
    code, out = prefix.wine("cmd", "/c", command, cwd=elsewhere, timeout=60)
    check(what + ": cmd /c quadsolve-cli 1 -3 2 finds it through the PATH and answers",
          code == 0 and out == expected, (code, out, expected))


# --- the runs --------------------------------------------------------------

def zip_checks(prefix, build, inspector, work, expected_cli, two_roots, can_run):
    what = os.path.basename(build.zip)
    folder = "quadsolve-%s-windows-%s" % (build.version, build.arch)
    with zipfile.ZipFile(build.zip) as z:
        names = z.namelist()
        check(what + ": one folder with the programs, LICENSE.txt and README.txt",
              sorted(names) == sorted(folder + "/" + n for n in ZIP_FILES), names)
        texts = {n: z.read(folder + "/" + n) for n in ("README.txt", "LICENSE.txt")
                 if folder + "/" + n in names}
        exes = {n: hashlib.sha256(z.read(folder + "/" + n)).hexdigest() for n in build.exes
                if folder + "/" + n in names}
    check(what + ": the programs of its build",
          exes == {n: sha256(path) for n, path in build.exes.items()}, exes)
    readme = texts.get("README.txt", b"")
    check(what + ": README.txt is UTF-8 with a byte-order mark, for every Notepad",
          readme.startswith(b"\xef\xbb\xbf") and readme.decode("utf-8", "replace").find("\ufffd") < 0)
    for name, text in texts.items():
        check(what + ": %s has CRLF line ends only" % name,
              text.count(b"\n") > 0 and text.count(b"\n") == text.count(b"\r\n"))
    text = readme.decode("utf-8", "replace")
    check(what + ": README.txt names its version and says how to run both programs, "
          "in Russian and in English",
          build.version in text and "quadsolve-cli 1 -3 2" in text and "quadsolve.exe" in text
          and "Командная строка" in text and "The command line" in text)
    if not can_run:
        skip(what + ": running the programs", NO_32_BIT)
        return

    unpacked = tempfile.mkdtemp(dir=work)
    with zipfile.ZipFile(build.zip) as z:
        z.extractall(unpacked)
    here = os.path.join(unpacked, folder)
    bits = BITS[build.arch]
    before, wine_own = wine_records(prefix, here, inspector, bits)
    code, out = prefix.wine(os.path.join(here, "quadsolve-cli.exe"), "1", "-3", "2", cwd=here,
                            timeout=60, bits=bits)
    check(what + ": quadsolve-cli.exe answers 1 -3 2 from the unpacked folder",
          code == 0 and out == expected_cli, (code, out))
    window_run(prefix, inspector, [os.path.join(here, "quadsolve.exe")], here, two_roots,
               what + ": quadsolve.exe from the unpacked folder", bits=bits)
    after = state(prefix, here)
    changes = [c for c in differences(before, after) if c not in wine_own]
    check(what + ": running both wrote nothing to the registry or to disk", changes == [],
          changes)


def state(prefix, unpacked):
    """The registry and every file of the prefix and of the unpacked folder,
    with sizes and times."""
    snapshot = {}
    for name in ("system.reg", "user.reg", "userdef.reg"):
        for key, values in read_registry(os.path.join(prefix.path, name)).items():
            snapshot[(name, key)] = values
    for root in (prefix.drive_c, unpacked):
        for folder, _, files in os.walk(root):
            for f in files:
                path = os.path.join(folder, f)
                st = os.lstat(path)
                snapshot[("file", path)] = (st.st_size, st.st_mtime_ns)
    return snapshot


def differences(before, after):
    return ["%s: %s" % item for item in sorted(set(before) | set(after))
            if before.get(item) != after.get(item)]


def wine_records(prefix, unpacked, inspector, bits):
    """The state before a program runs, and what Wine itself changes in a
    session of programs of BITS, whatever they are: a program of no
    interest (cmd.exe with the loader of BITS, starting the inspector,
    which opens the desktop and its display driver) runs first, and what
    it changes is Wine's. Wine rewrites some records in every session (the
    display adapter's driver date), and others when programs of an
    architecture first run in a prefix."""
    first = state(prefix, unpacked)
    prefix.wine("cmd", "/c", p_windows(inspector), bits=bits)
    before = state(prefix, unpacked)
    own = differences(first, before)
    if own:
        print("note: Wine's own records, which a program of no interest changes too: %s" % own,
              flush=True)
    return before, set(own)


def refusal_box(prefix, build, inspector):
    """Started by hand over a newer version, the package says why it stops
    in a message box, and installs nothing."""
    what = os.path.basename(build.msi) + " started by hand over " + build.next_version
    message = msi_table(build.msi, "LaunchCondition")[0]["Description"]
    proc = prefix.start_program("msiexec", "/i", p_windows(build.msi))
    try:
        box = eventually(lambda: prefix.inspect(inspector).box, lambda found: found is not None, 30, 0.3)
        shown = box.text if box else None
        check(what + ": a message box says why", shown == message, (shown, message))
        prefix.run_program(inspector, "box-ok")
        try:
            code = proc.wait(30)
        except subprocess.TimeoutExpired:
            code = None
        check(what + ": ends with 1603 once the box is closed", code == ERROR_INSTALL_FAILURE, code)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait(10)
        prefix.settle()
    installed_checks(prefix, build, build.next_version, build.next_code, what)


def msi_run(prefix, build, builds, inspector, work, expected_cli, two_roots, can_run):
    """Install, upgrade, a refused downgrade and removal of one
    architecture's packages; a trap removes whatever is left."""
    name = os.path.basename(build.msi)
    path_before = system_path(prefix)
    try:
        code, log = msiexec(prefix, work, "/i", p_windows(build.msi))
        check(name + ": silent install, no reboot asked for", code == 0, (code, log[-2000:]))
        installed_checks(prefix, build, build.version, build.code, name)
        folder = os.path.join(prefix.drive_c, PROGRAM_FILES[build.arch], "quadsolve")
        if can_run:
            cli_through_path(prefix, work, expected_cli, prefix.windows_path(folder), name)
            link = shortcuts(prefix)[0] if shortcuts(prefix) else None
            if link:
                # From the Start menu, as a user starts it: start.exe opens
                # the shortcut and waits, and gives back the exit code.
                window_run(prefix, inspector, ["start", "/wait", "/unix", link], work, two_roots,
                           name + ": quadsolve.exe from its shortcut", working_dir=folder)
        else:
            skip(name + ": running the installed programs", NO_32_BIT)

        upgrade = os.path.basename(build.next_msi)
        code, log = msiexec(prefix, work, "/i", p_windows(build.next_msi))
        check(upgrade + ": silent upgrade over " + build.version, code == 0, (code, log[-2000:]))
        installed_checks(prefix, build, build.next_version, build.next_code, upgrade)
        components = [k for k in prefix.registry()
                      if k.lower().startswith("software\\microsoft\\windows\\currentversion\\"
                                              "installer\\userdata\\s-1-5-18\\components\\")]
        owners = {v for k in components for v in prefix.registry()[k]}
        check(upgrade + ": the installed files are the new version's, none the old one's",
              squished(build.next_code) in owners and squished(build.code) not in owners, owners)
        if can_run:
            cli_through_path(prefix, work, expected_cli, prefix.windows_path(folder), upgrade)

        code, log = msiexec(prefix, work, "/i", p_windows(build.msi))
        check(name + ": refused over " + build.next_version, code == ERROR_INSTALL_FAILURE,
              (code, log[-2000:]))
        installed_checks(prefix, build, build.next_version, build.next_code, name + " refused")
        refusal_box(prefix, build, inspector)

        others = [o for o in builds if o.arch != build.arch]
        last = build
        if build.arch == "x86" and others:
            # The 64-bit package of the same version replaces the 32-bit
            # one: one shortcut, one entry, one folder on the PATH.
            x64 = others[0]
            code, log = msiexec(prefix, work, "/i", p_windows(x64.next_msi))
            what = os.path.basename(x64.next_msi) + " over " + upgrade
            check(what + ": replaces it", code == 0, (code, log[-2000:]))
            installed_checks(prefix, x64, x64.next_version, x64.next_code, what)
            check(what + ": no %s\\quadsolve left" % PROGRAM_FILES["x86"], not os.path.exists(folder))
            last = x64

        # Removed by the package's file, as an administrator's script does,
        # or by its product code, as Add or remove programs does.
        how = p_windows(last.next_msi) if last is build else last.next_code
        code, log = msiexec(prefix, work, "/x", how)
        check("silent uninstall of %s (msiexec /x %s)" % (os.path.basename(last.next_msi), how),
              code == 0, (code, log[-2000:]))
    finally:
        # Whatever failed, nothing of this run stays installed.
        for o in builds:
            for product in (o.code, o.next_code):
                if any(k.endswith("\\" + product) for k in entries(prefix)):
                    print("removing %s after a failure" % product, flush=True)
                    msiexec(prefix, work, "/x", product)
    removed_checks(prefix, [c for o in builds for c in (o.code, o.next_code)], path_before,
                   "after removing " + name)


# --- the tests ---------------------------------------------------------------

def all_builds(config):
    """The build trees' packages, the 64-bit ones first."""
    trees = config.getoption("--build-dir")
    if not trees:
        raise pytest.UsageError("--build-dir BUILD_DIR is needed, once per build tree")
    builds = sorted((Build(os.path.abspath(t)) for t in trees), key=lambda build: build.arch != "x64")
    for order, build in enumerate(builds):
        build.order = order
    return builds


# One architecture's tests in turn, in the one prefix.
STEPS_OF = "build"


def pytest_generate_tests(metafunc):
    # One architecture's packages at a time: its zip's tests, then its MSI's.
    if "build" in metafunc.fixturenames:
        builds = all_builds(metafunc.config)
        metafunc.parametrize("build", builds, ids=[build.arch for build in builds], scope="module")


@pytest.fixture(scope="module")
def builds(request):
    return all_builds(request.config)


@pytest.fixture(scope="module")
def work(request):
    """The test's folder, made anew; kept for a look when a test failed."""
    folder = os.path.abspath(request.config.getoption("--work-dir") or "")
    if not request.config.getoption("--work-dir"):
        pytest.fail("--work-dir WORK_DIR is needed")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    keep_processes()
    yield folder
    if request.session.testsfailed:
        print("the Wine prefix is kept for a look: " + os.path.join(folder, "prefix"))
    else:
        shutil.rmtree(folder, ignore_errors=True)


@pytest.fixture(scope="module")
def can_run_32():
    can = can_run_32_bit()
    if can and emulated_32_bit():
        print("note: the 32-bit programs run under qemu-i386: their results are emulated ones "
              "(QEMU's x87 is software, not a CPU)", flush=True)
    return can


@pytest.fixture(scope="module")
def expected(request):
    """The Linux program's answer, with the comma of Russian settings, as
    the Windows one gives it with the comma of the prefix's: (the CLI's
    output, the window's label)."""
    linux_cli = request.config.getoption("--linux-cli")
    if not linux_cli or not os.access(linux_cli, os.X_OK):
        pytest.fail("--linux-cli PROGRAM names no program: %r" % linux_cli)
    out = subprocess.run([linux_cli, "1", "-3", "2"], capture_output=True, text=True,
                         env=dict(os.environ, LC_ALL="ru_RU.UTF-8"), timeout=30).stdout
    return out, out.rstrip("\n").replace("\n", "\r")


@pytest.fixture(scope="module")
def prefix(work):
    """A fresh Wine prefix, its decimal symbol a comma."""
    prefix = Prefix(os.path.join(work, "prefix"))
    try:
        prefix.import_registry(work, "[HKEY_CURRENT_USER\\Control Panel\\International]\r\n"
                               "\"sDecimal\"=\",\"\r\n")
        yield prefix
    finally:
        prefix.close()


def test_package_tables(builds):
    table_checks(builds)


def test_sha256sums(builds):
    sums_checks(builds)


def test_zip(prefix, build, inspector, work, expected, can_run_32):
    zip_checks(prefix, build, inspector, work, expected[0], expected[1],
               build.arch == "x64" or can_run_32)


def test_msi(prefix, build, builds, inspector, work, expected, can_run_32):
    msi_run(prefix, build, builds, inspector, work, expected[0], expected[1],
            build.arch == "x64" or can_run_32)
