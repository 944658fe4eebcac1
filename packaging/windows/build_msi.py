#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds a Windows Installer package from a .wxs source with wixl, and then
writes into it what wixl (msitools 0.101) leaves out or gets wrong:

- the database's code page: wixl writes code page 0 and drops every
  character outside ASCII, so the Russian texts (the shortcut's name, the
  messages) come out empty. The code page is set from Product/@Codepage and
  the texts are written again;
- the Environment table, which wixl does not know (it stops on the
  element): the elements are taken out of the source before wixl sees it,
  and their rows and the two actions that apply them are added afterwards;
- the Upgrade table's attributes, where wixl loses IncludeMaximum: every
  row is written again from its UpgradeVersion element;
- the files' paths, which wixl takes only relative to where it runs;
- what makes two builds of the same inputs differ: wixl dates the files in
  its cabinet by their own times and the summary information by the clock,
  and draws the package code at random. The files are copied and dated to
  SOURCE_DATE_EPOCH (when set), and the summary information is written
  last (msi_summary.py): the package code a name-based UUID from the
  UpgradeCode and a hash of everything the package is made of, the dates
  SOURCE_DATE_EPOCH's.

Every other element is wixl's. A non-ASCII text where this script cannot
put it back is an error, not a silently empty field. Every cell written
here is read back with msiinfo afterwards, and one that did not take fails
the build: msibuild reports success for an UPDATE that matches no row.

usage: build_msi.py WIXL MSIBUILD MSIINFO SOURCE.wxs ARCH OUTPUT.msi"""

import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import uuid
import xml.etree.ElementTree as ET

NS = "http://schemas.microsoft.com/wix/2006/wi"
W = "{%s}" % NS

# Upgrade table attribute bits.
MIGRATE_FEATURES, ONLY_DETECT, IGNORE_REMOVE_FAILURE = 1, 2, 4
VERSION_MIN_INCLUSIVE, VERSION_MAX_INCLUSIVE, LANGUAGES_EXCLUSIVE = 256, 512, 1024

# Where the standard sequence puts the two actions.
REMOVE_ENVIRONMENT_SEQUENCE, WRITE_ENVIRONMENT_SEQUENCE = 3300, 5200

# The wixl whose shortcomings the list above describes. Another version
# gets a warning, not a refusal: what it writes of its own is checked by the
# install test, and every cell this script writes is read back below, so a
# wixl that changed where the script writes fails the build there, while one
# that fixed some of these faults still builds a package that is verified.
KNOWN_WIXL_VERSIONS = ("0.101",)


class BuildError(Exception):
    pass


def yes(element, attribute):
    return element.get(attribute, "no") == "yes"


def sql_text(value):
    """A literal for the installer's SQL, which has no escape for a quote:
    refuse it rather than build a broken query."""
    if isinstance(value, int):
        return str(value)
    if "'" in value:
        raise BuildError("a quote in %r: the installer's SQL cannot hold it" % value)
    return "'%s'" % value


def insert(table, **columns):
    """An INSERT of the columns that have a value: the installer's SQL has
    no NULL literal, and a column left out is null."""
    given = [(name, value) for name, value in columns.items() if value is not None]
    return "INSERT INTO `%s` (%s) VALUES (%s)" % (
        table, ", ".join("`%s`" % name for name, _ in given),
        ", ".join(sql_text(value) for _, value in given))


def non_ascii(value):
    return value is not None and any(ord(c) > 127 for c in value)


def environment_rows(root):
    """(Environment, Name, Value, Component_) of each Environment element,
    with the name's prefix and the value's [~] as the table spells them."""
    rows = []
    for component in root.iter(W + "Component"):
        for env in component.findall(W + "Environment"):
            action = env.get("Action", "set")
            prefix = {"set": "=", "create": "+", "remove": "!"}.get(action)
            if prefix is None:
                raise BuildError("Environment %s: Action %r" % (env.get("Id"), action))
            if not yes(env, "Permanent"):
                prefix += "-"
            if yes(env, "System"):
                prefix += "*"
            value = env.get("Value", "")
            separator = env.get("Separator", ";")
            part = env.get("Part", "all")
            if part == "last":
                value = "[~]" + separator + value
            elif part == "first":
                value = value + separator + "[~]"
            elif part != "all":
                raise BuildError("Environment %s: Part %r" % (env.get("Id"), part))
            rows.append((env.get("Id"), prefix + env.get("Name"), value, component.get("Id")))
            component.remove(env)
    return rows


def upgrade_rows(root):
    rows = []
    for upgrade in root.iter(W + "Upgrade"):
        code = "{%s}" % upgrade.get("Id").strip("{}").upper()
        for version in upgrade.findall(W + "UpgradeVersion"):
            attributes = 0
            for name, bit in (("MigrateFeatures", MIGRATE_FEATURES), ("OnlyDetect", ONLY_DETECT),
                              ("IgnoreRemoveFailure", IGNORE_REMOVE_FAILURE),
                              ("IncludeMaximum", VERSION_MAX_INCLUSIVE),
                              ("ExcludeLanguages", LANGUAGES_EXCLUSIVE)):
                if yes(version, name):
                    attributes |= bit
            # Inclusive unless said otherwise, as WiX has it.
            if version.get("IncludeMinimum", "yes") == "yes" and version.get("Minimum"):
                attributes |= VERSION_MIN_INCLUSIVE
            rows.append((code, version.get("Minimum"), version.get("Maximum"),
                         version.get("Language"), attributes, version.get("Property")))
    return rows


def localized_texts(root):
    """(table, column, key column, key, text) for each text outside ASCII,
    which wixl writes empty."""
    texts = []
    handled = set()
    for shortcut in root.iter(W + "Shortcut"):
        for column in ("Name", "Description"):
            if non_ascii(shortcut.get(column)):
                texts.append(("Shortcut", column, "Shortcut", shortcut.get("Id"),
                              shortcut.get(column)))
                handled.add((shortcut, column))
    for prop in root.iter(W + "Property"):
        if non_ascii(prop.get("Value")):
            texts.append(("Property", "Value", "Property", prop.get("Id"), prop.get("Value")))
            handled.add((prop, "Value"))
    for condition in root.iter(W + "Condition"):
        if non_ascii(condition.get("Message")):
            texts.append(("LaunchCondition", "Description", "Condition", condition.text.strip(),
                          condition.get("Message")))
            handled.add((condition, "Message"))
    for element in root.iter():
        for name, value in element.attrib.items():
            if non_ascii(value) and (element, name) not in handled:
                raise BuildError("%s/@%s is not ASCII, and wixl would write it empty"
                                 % (element.tag.replace(W, ""), name))
        if non_ascii(element.text) and element.tag != W + "Condition":
            raise BuildError("the text of %s is not ASCII" % element.tag.replace(W, ""))
    return texts


def wixl_version(wixl):
    """The version wixl gives; a program that gives none is no wixl."""
    try:
        run = subprocess.run([wixl, "--version"], capture_output=True, text=True, timeout=60)
    except OSError as e:
        raise BuildError("cannot run %s: %s" % (wixl, e))
    version = run.stdout.strip()
    if run.returncode != 0 or not re.fullmatch(r"\d+(\.\d+)+", version):
        raise BuildError("%s --version gave no version (exit %d): %r"
                         % (wixl, run.returncode, (run.stdout + run.stderr).strip()))
    if version not in KNOWN_WIXL_VERSIONS:
        print("build_msi.py: warning: wixl %s; this script was written for wixl %s. "
              "Every cell it writes is read back, but what wixl writes itself may differ: "
              "run the install test (scripts/windows-packages.sh)."
              % (version, " or ".join(KNOWN_WIXL_VERSIONS)), file=sys.stderr)
    return version


# --- reading the package back ---------------------------------------------

def unescape(quoted):
    """A string as msiinfo's SQL export writes it: a backslash before a
    quote, a backslash, and the r and n of a line break."""
    return re.sub(r"\\(.)", lambda e: {"r": "\r", "n": "\n", "t": "\t"}.get(
        e.group(1), e.group(1)), quoted)


def parse_export(text):
    """The rows of one table from `msiinfo export -s` as dicts, a null
    column left out (the export leaves it out of its INSERT)."""
    rows = []
    # One row a line: the export writes a line break in a value as \r\n;
    # splitlines() would also break at the separators a value may hold.
    for line in text.split("\n"):
        line = line.rstrip("\r")
        if not line.startswith("INSERT INTO "):
            continue
        m = re.fullmatch(r"INSERT INTO `[^`]*` \(([^)]*)\) VALUES \((.*)\)", line)
        if not m:
            raise BuildError("msiinfo wrote a row this script cannot read: %r" % line)
        names = re.findall(r"`([^`]*)`", m.group(1))
        values = [unescape(quoted) if number == "" else int(number) for quoted, number in
                  re.findall(r"'((?:[^'\\]|\\.)*)'|(-?\d+)", m.group(2))]
        if len(names) != len(values):
            raise BuildError("msiinfo wrote a row this script cannot read: %r" % line)
        rows.append(dict(zip(names, values)))
    return rows


def export_table(msiinfo, msi, table):
    """The rows of TABLE, or None when the package has no such table."""
    # In a folder of its own: msiinfo writes a table's binary data out as
    # files where it runs.
    with tempfile.TemporaryDirectory() as here:
        run = subprocess.run([msiinfo, "export", "-s", os.path.abspath(msi), table],
                             capture_output=True, timeout=60, cwd=here)
    if run.returncode != 0:
        tables = subprocess.run([msiinfo, "tables", os.path.abspath(msi)], capture_output=True,
                                text=True, timeout=60)
        if tables.returncode == 0 and table not in tables.stdout.split():
            return None
        raise BuildError("msiinfo could not read the table %s (exit %d): %s"
                         % (table, run.returncode, run.stderr.decode("utf-8", "replace").strip()))
    return parse_export(run.stdout.decode("utf-8"))


def export_codepage(msiinfo, msi):
    """The database's code page, from its _ForceCodepage export."""
    with tempfile.TemporaryDirectory() as here:
        run = subprocess.run([msiinfo, "export", os.path.abspath(msi), "_ForceCodepage"],
                             capture_output=True, text=True, timeout=60, cwd=here)
    m = re.search(r"^(\d+)\t_ForceCodepage\s*$", run.stdout, re.MULTILINE)
    if run.returncode != 0 or not m:
        raise BuildError("msiinfo could not read the code page (exit %d): %s"
                         % (run.returncode, run.stderr.strip()))
    return int(m.group(1))


def same_cell(read, wanted):
    # A null and an empty string are one value to Windows Installer.
    def value(cell):
        return None if cell in (None, "") else cell
    return value(read) == value(wanted)


def mismatches(tables, expectations):
    """What did not take: for each (table, key, cells) expected, the one
    row whose key columns are KEY must hold CELLS. TABLES maps a table's
    name to its rows (None: no such table)."""
    problems = []
    for table, key, cells in expectations:
        rows = tables.get(table)
        where = "%s row %s" % (table, ", ".join("%s=%r" % item for item in key.items()))
        if rows is None:
            problems.append("%s: the package has no table %s" % (where, table))
            continue
        found = [row for row in rows if all(same_cell(row.get(c), v) for c, v in key.items())]
        if len(found) != 1:
            problems.append("%s: %d such rows, not 1" % (where, len(found)))
            continue
        for column, wanted in cells.items():
            if not same_cell(found[0].get(column), wanted):
                problems.append("%s: %s is %r, not %r"
                                % (where, column, found[0].get(column), wanted))
    return problems


def read_back(msiinfo, msi, codepage, expectations, name=None):
    """Fails unless the package MSI (called NAME in the message) holds the
    code page and every expected cell."""
    problems = []
    read = export_codepage(msiinfo, msi)
    if read != codepage:
        problems.append("the code page is %d, not %d" % (read, codepage))
    tables = {table: export_table(msiinfo, msi, table)
              for table in sorted({table for table, _, _ in expectations})}
    problems += mismatches(tables, expectations)
    if problems:
        raise BuildError("what was written into %s did not take:\n  %s"
                         % (name or os.path.basename(msi), "\n  ".join(problems)))


def source_date_epoch():
    """SOURCE_DATE_EPOCH as a number, or None when it is not set."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        return None
    if not re.fullmatch(r"[0-9]+", epoch):
        raise BuildError("SOURCE_DATE_EPOCH is %r, not a number of seconds" % epoch)
    return int(epoch)


def gather_inputs(root, work, epoch):
    """Copies each file the source names into WORK/inputs/N/, dated to
    EPOCH when it is given, and points the source at the copy, relative to
    WORK, where wixl runs: the cabinet then holds no build time and the
    source no build path. Returns the SHA-256 of each copy, in order."""
    digests = []
    for element in root.iter():
        for name in ("Source", "SourceFile"):
            if not element.get(name):
                continue
            relative = os.path.join("inputs", str(len(digests)), os.path.basename(element.get(name)))
            copy = os.path.join(work, relative)
            os.makedirs(os.path.dirname(copy))
            shutil.copyfile(element.get(name), copy)
            if epoch is not None:
                os.utime(copy, (epoch, epoch))
            with open(copy, "rb") as f:
                digests.append(hashlib.sha256(f.read()).hexdigest())
            element.set(name, relative)
    return digests


def package_code(upgrade_code, *made_of):
    """The package code: a name-based UUID in the UpgradeCode's namespace
    from a hash of MADE_OF, so that two packages share one only when they
    are made of the same."""
    digest = hashlib.sha256(json.dumps(made_of, sort_keys=True).encode("utf-8")).hexdigest()
    name = "package " + digest
    return "{%s}" % str(uuid.uuid5(uuid.UUID(upgrade_code.strip("{}")), name)).upper()


def main():
    wixl, msibuild, msiinfo, source, arch, output = sys.argv[1:7]
    version = wixl_version(wixl)
    epoch = source_date_epoch()
    ET.register_namespace("", NS)
    tree = ET.parse(source)
    root = tree.getroot()
    product = root.find(W + "Product")
    codepage = int(product.get("Codepage", "0"))
    encoding = "cp%d" % codepage
    env = environment_rows(root)
    upgrades = upgrade_rows(root)
    texts = localized_texts(root)
    for text in texts:
        try:
            text[4].encode(encoding)
        except (UnicodeEncodeError, LookupError) as e:
            raise BuildError("%r cannot be written in code page %d: %s" % (text[4], codepage, e))

    with tempfile.TemporaryDirectory() as work:
        digests = gather_inputs(root, work, epoch)
        stripped = os.path.join(work, "package.wxs")
        tree.write(stripped, encoding="utf-8", xml_declaration=True)
        with open(stripped, encoding="utf-8") as f:
            code = package_code(product.get("UpgradeCode"), f.read(), digests, env, upgrades,
                                texts, codepage, arch, version)
        # Built in the temporary folder: msibuild leaves its own temporary
        # files beside the package when a query fails.
        partial = os.path.join(work, "package.msi")
        expectations = build(wixl, msibuild, stripped, arch, partial, work, codepage, texts,
                             upgrades, env)
        read_back(msiinfo, partial, codepage, expectations, os.path.basename(output))
        # Last, so that nothing written after it changes the summary.
        command = ["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                    "msi_summary.py"), partial, code]
        if epoch is not None:
            command.append(str(epoch))
        subprocess.run(command, check=True)
        shutil.copyfile(partial, output + ".partial")
        os.replace(output + ".partial", output)


def build(wixl, msibuild, stripped, arch, partial, work, codepage, texts, upgrades, env):
    """Builds the package and returns what it must hold afterwards: a
    (table, key columns, cells) for each row written."""
    run = subprocess.run([wixl, "-a", arch, "-o", partial, stripped],
                         capture_output=True, text=True, cwd=work)
    # wixl warns about each attribute it does not know; those of the Upgrade
    # rows do not matter, as the rows are written again below.
    messages = [line for line in (run.stdout + run.stderr).splitlines()
                if line.strip() and "WixlWixUpgradeVersion' has no property" not in line]
    if run.returncode != 0 or not os.path.exists(partial):
        raise BuildError("wixl failed (%d):\n%s" % (run.returncode, "\n".join(messages)))
    for line in messages:
        print("wixl: " + line, file=sys.stderr)

    codepage_idt = os.path.join(work, "_ForceCodepage.idt")
    with open(codepage_idt, "w", newline="") as f:
        f.write("\r\n\r\n%d\t_ForceCodepage\r\n" % codepage)
    subprocess.run([msibuild, partial, "-i", codepage_idt], check=True)

    queries = []
    expectations = []
    for table, column, key_column, key, text in texts:
        queries.append("UPDATE `%s` SET `%s` = %s WHERE `%s` = %s"
                       % (table, column, sql_text(text), key_column, sql_text(key)))
        expectations.append((table, {key_column: key}, {column: text}))
    for code, low, high, language, attributes, prop in upgrades:
        queries.append("DELETE FROM `Upgrade` WHERE `ActionProperty` = %s" % sql_text(prop))
        queries.append(insert("Upgrade", UpgradeCode=code, VersionMin=low, VersionMax=high,
                              Language=language, Attributes=attributes, ActionProperty=prop))
        expectations.append(("Upgrade", {"ActionProperty": prop},
                             {"UpgradeCode": code, "VersionMin": low, "VersionMax": high,
                              "Language": language, "Attributes": attributes}))
    if env:
        queries.append("CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, "
                       "`Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, "
                       "`Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)")
        for row in env:
            queries.append(insert("Environment", Environment=row[0], Name=row[1], Value=row[2],
                                  Component_=row[3]))
            expectations.append(("Environment", {"Environment": row[0]},
                                 {"Name": row[1], "Value": row[2], "Component_": row[3]}))
        for action, sequence in (("RemoveEnvironmentStrings", REMOVE_ENVIRONMENT_SEQUENCE),
                                 ("WriteEnvironmentStrings", WRITE_ENVIRONMENT_SEQUENCE)):
            queries.append(insert("InstallExecuteSequence", Action=action, Sequence=sequence))
            expectations.append(("InstallExecuteSequence", {"Action": action},
                                 {"Sequence": sequence, "Condition": None}))
    command = [msibuild, partial]
    for q in queries:
        command += ["-q", q]
    subprocess.run(command, check=True)
    return expectations


if __name__ == "__main__":
    try:
        main()
    except (BuildError, subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
        print("build_msi.py: %s" % e, file=sys.stderr)
        sys.exit(1)
