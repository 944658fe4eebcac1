# SPDX-License-Identifier: MIT
"""quadsolve-cli as a script calls it: output, exit codes, the locale's
separator, batch mode through a pipe. A cross build's program runs under
--runner (qemu, Node).
--locale-data: where the program finds a locale's decimal point. "own"
(the default): in data of its own, so ru_RU.UTF-8 gives "," whether or
not the C library has that locale generated. "c-library": in the C
library's generated locales. "none" (WASI): nowhere, so every locale's
point is ".".
usage: python3 -m pytest smoke_test.py --cli=PROGRAM [--runner=ARG...] [--locale-data=WHERE]"""

import os
import select
import subprocess
import tempfile

import pytest

TWO_ROOTS = "Дискриминант равен 1.00\nКорни уравнения\nX1=2.00 X2=1.00"


@pytest.fixture(scope="module")
def cli(request, runner):
    program = request.config.getoption("--cli")
    if not program or not os.path.isfile(program):
        pytest.fail("--cli PROGRAM names no program: %r" % program)

    def run(*args, env=None, stdin=subprocess.DEVNULL):
        """(exit status, standard output, standard error), each text without
        its last line ends, as a shell's $(...) gives it."""
        environment = dict(os.environ, **(env or {}))
        # None in ENV: that variable unset.
        environment = {k: v for k, v in environment.items() if v is not None}
        r = subprocess.run([*runner, program, *args], env=environment,
                           stdin=stdin, capture_output=True, timeout=60)
        return r.returncode, r.stdout.decode().rstrip("\n"), r.stderr.decode().rstrip("\n")
    return run


@pytest.fixture(scope="module")
def locale_data(request):
    return request.config.getoption("--locale-data")


@pytest.fixture(scope="module")
def no_c_locales():
    """LOCPATH at an empty folder: the C library then looks for its
    locales there alone (not in its archive) and finds none, as on a
    machine where no locale has been generated."""
    with tempfile.TemporaryDirectory() as empty:
        yield {"LOCPATH": empty}


def test_solve(cli):
    assert cli("1", "-3", "2")[:2] == (0, TWO_ROOTS)


@pytest.mark.parametrize("args, status, stderr", [
    (["abc", "1", "1"], 1, "'abc' is not a valid floating point value."),
    (["--bogus", "1", "2", "3"], 2, None),
    (["1", "2"], 2, None),
], ids=["failure", "usage", "count"])
def test_exit_status(cli, args, status, stderr):
    got = cli(*args)
    assert got[0] == status
    if stderr is not None:
        assert got[2] == stderr


COMMA = (["0,5", "-3", "4"], "Дискриминант равен 1,00")
POINT = (["0.5", "-3", "4"], "Дискриминант равен 1.00")


@pytest.mark.parametrize("env, comma", [
    ({"LC_ALL": "ru_RU.UTF-8"}, True),
    ({"LC_ALL": "", "LC_NUMERIC": "ru_RU.UTF-8", "LANG": "C"}, True),
    ({"LC_ALL": "C"}, False),
], ids=["locale comma", "LC_NUMERIC", "C locale"])
@pytest.mark.parametrize("c_locales", ["generated", "none generated"])
def test_locale_separator(cli, locale_data, no_c_locales, env, comma, c_locales):
    """The environment's separator, with the C library's locales as set up
    here and with none of them: a program with data of its own answers the
    same either way; one that asks the C library finds only the C locale
    where none is generated; one with no data at all always has "."."""
    generated = c_locales == "generated"
    if generated:
        env = dict(env, LOCPATH=None)
    else:
        env = dict(env, **no_c_locales)
    expect_comma = comma and (locale_data == "own" or (locale_data == "c-library" and generated))
    args, first_line = COMMA if expect_comma else POINT
    status, out, _ = cli(*args, env=env)
    assert (status, out.split("\n")[0]) == (0, first_line)


def test_batch(cli):
    with tempfile.TemporaryFile() as f:
        f.write("1\t-3\t2\r\nx\t1\t1".encode())
        f.seek(0)
        got = cli("--separator=.", "--batch", stdin=f)
    assert got[:2] == (0, '{"result":"Дискриминант равен 1.00\\rКорни уравнения\\rX1=2.00 X2=1.00"}\n'
                          '{"error":"EConvertError","message":"\'x\' is not a valid floating point value"}')


def test_batch_empty(cli):
    assert cli("--batch")[:2] == (0, "")


@pytest.mark.parametrize("jobs", [["--jobs=1"], ["--jobs=4"], []], ids=["one worker", "four", "default"])
def test_batch_answers_each_line_before_reading_on(request, runner, jobs):
    """A program that writes a line and waits for its answer before the
    next one must get it: the answers to what has been read are not held
    back while the batch waits for more input."""
    proc = subprocess.Popen([*runner, request.config.getoption("--cli"), "--batch", *jobs],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        for line in (b"1\t-3\t2\n", b"x\t1\t1\n"):
            proc.stdin.write(line)
            proc.stdin.flush()
            ready, _, _ = select.select([proc.stdout], [], [], 30)
            assert ready, "no answer to %r while the input stays open" % line
            assert proc.stdout.readline().startswith(b'{"')
        proc.stdin.close()
        assert proc.wait(30) == 0
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait(10)


def test_closed_pipe(request, runner):
    """A reader that goes away is a write error, not a hang or a crash."""
    with tempfile.TemporaryFile() as lines:
        lines.write(b"1\t-3\t2\n" * 200000)
        lines.seek(0)
        proc = subprocess.Popen([*runner, request.config.getoption("--cli"), "--batch"], stdin=lines,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            first = proc.stdout.readline()
            proc.stdout.close()
            status = proc.wait(60)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait(10)
    assert first.startswith(b'{"result":')
    assert status == 1
