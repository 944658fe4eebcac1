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
- the files' paths, which wixl takes only relative to where it runs.

Every other element is wixl's. A non-ASCII text where this script cannot
put it back is an error, not a silently empty field.

usage: build_msi.py WIXL MSIBUILD SOURCE.wxs ARCH OUTPUT.msi"""

import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NS = "http://schemas.microsoft.com/wix/2006/wi"
W = "{%s}" % NS

# Upgrade table attribute bits.
MIGRATE_FEATURES, ONLY_DETECT, IGNORE_REMOVE_FAILURE = 1, 2, 4
VERSION_MIN_INCLUSIVE, VERSION_MAX_INCLUSIVE, LANGUAGES_EXCLUSIVE = 256, 512, 1024

# Where the standard sequence puts the two actions.
REMOVE_ENVIRONMENT_SEQUENCE, WRITE_ENVIRONMENT_SEQUENCE = 3300, 5200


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
                texts.append(("Shortcut", column, "Shortcut", shortcut.get("Id"), shortcut.get(column)))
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


def main():
    wixl, msibuild, source, arch, output = sys.argv[1:6]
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
        for element in root.iter():
            for name in ("Source", "SourceFile"):
                if element.get(name):
                    element.set(name, os.path.relpath(os.path.abspath(element.get(name)), work))
        stripped = os.path.join(work, "package.wxs")
        tree.write(stripped, encoding="utf-8", xml_declaration=True)
        # Built in the temporary folder: msibuild leaves its own temporary
        # files beside the package when a query fails.
        partial = os.path.join(work, "package.msi")
        build(wixl, msibuild, stripped, arch, partial, work, codepage, texts, upgrades, env)
        shutil.copyfile(partial, output + ".partial")
        os.replace(output + ".partial", output)


def build(wixl, msibuild, stripped, arch, partial, work, codepage, texts, upgrades, env):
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
    for table, column, key_column, key, text in texts:
        queries.append("UPDATE `%s` SET `%s` = %s WHERE `%s` = %s"
                       % (table, column, sql_text(text), key_column, sql_text(key)))
    for code, low, high, language, attributes, prop in upgrades:
        queries.append("DELETE FROM `Upgrade` WHERE `ActionProperty` = %s" % sql_text(prop))
        queries.append(insert("Upgrade", UpgradeCode=code, VersionMin=low, VersionMax=high,
                              Language=language, Attributes=attributes, ActionProperty=prop))
    if env:
        queries.append("CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, "
                       "`Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, "
                       "`Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)")
        for row in env:
            queries.append(insert("Environment", Environment=row[0], Name=row[1], Value=row[2],
                                  Component_=row[3]))
        for action, sequence in (("RemoveEnvironmentStrings", REMOVE_ENVIRONMENT_SEQUENCE),
                                 ("WriteEnvironmentStrings", WRITE_ENVIRONMENT_SEQUENCE)):
            queries.append(insert("InstallExecuteSequence", Action=action, Sequence=sequence))
    command = [msibuild, partial]
    for q in queries:
        command += ["-q", q]
    subprocess.run(command, check=True)


if __name__ == "__main__":
    try:
        main()
    except (BuildError, subprocess.CalledProcessError) as e:
        print("build_msi.py: %s" % e, file=sys.stderr)
        sys.exit(1)
