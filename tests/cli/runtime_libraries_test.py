# SPDX-License-Identifier: MIT
"""quadsolve-cli needs the C and C++ runtimes and nothing else: no window
toolkit, no ICU, no GLib, so that a server or a container can take it
alone and its start costs no library loading. Read from the program's
own dynamic section (readelf reads any architecture's), so that a cross
build is checked without running it; a sanitizer's runtime is allowed in
the builds that have one.
usage: python3 -m pytest runtime_libraries_test.py --cli=PROGRAM"""

import re
import subprocess

RUNTIME = re.compile(r"(libc|libm|libstdc\+\+|libgcc_s)\.so\.\d+|ld-linux[-\w.]*\.so\.\d+")
SANITIZER = re.compile(r"lib(asan|ubsan|tsan|lsan)\.so\.\d+")


def needed(program):
    dynamic = subprocess.run(["readelf", "--dynamic", "--wide", program], capture_output=True,
                             text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)


def test_only_the_runtime_libraries(cli_program):
    libraries = needed(cli_program)
    assert "libc.so.6" in libraries
    assert [name for name in libraries if not RUNTIME.fullmatch(name) and not SANITIZER.fullmatch(name)] == []
