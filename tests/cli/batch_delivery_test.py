# SPDX-License-Identifier: MIT
"""quadsolve-cli --batch talking with a program that waits for each answer:
every answer to what has been written arrives while the input stays open,
through a pipe (of the default size and of 1 MiB) and a socket pair, at the
lengths that fill the batch's buffers exactly, on one worker, on several
and on the default count on one processor; and a standard input or output
left non-blocking by the parent is waited on, not taken for an error.
usage: python3 -m pytest batch_delivery_test.py --cli=PROGRAM"""

import fcntl
import os
import select
import socket
import subprocess
import threading
import time

import pytest

# One worker reads into 256 KiB first and grows by doubling, several read
# into chunks of 8 KiB with room for 64 KiB and grow a long line's by
# doubling: a line that ends exactly where a read's room ends leaves no
# sign that more input is coming.
BUFFER_SIZED = [1 << 18, 1 << 19, 1 << 20, 1 << 21]
JOBS = {"one worker": ["--jobs=1"], "four": ["--jobs=4"], "default on one processor": []}
ANSWER_WAIT = 20


def one_processor():
    return min(os.sched_getaffinity(0))


def start(cli, jobs, stdin, stdout):
    # The default count is the processors it may run on: one, here, as
    # under `taskset -c N`.
    pin = None if jobs else (lambda: os.sched_setaffinity(0, {one_processor()}))
    return subprocess.Popen([cli, "--batch", *jobs], stdin=stdin, stdout=stdout,
                            stderr=subprocess.PIPE, preexec_fn=pin)


def channel(kind):
    """(read end, write end) of a pipe, a pipe of 1 MiB or a socket pair."""
    if kind == "socketpair":
        a, b = socket.socketpair()
        return a.detach(), b.detach()
    r, w = os.pipe()
    if kind == "1 MiB pipe":
        fcntl.fcntl(w, fcntl.F_SETPIPE_SZ, 1 << 20)
    return r, w


def write_all(fd, data):
    view = memoryview(data)
    while view:
        view = view[os.write(fd, view):]


def read_answers(fd, count, deadline):
    """The first `count` answer lines from fd, or as many as came before
    the deadline."""
    data = b""
    while data.count(b"\n") < count:
        left = deadline - time.monotonic()
        if left <= 0:
            break
        if not select.select([fd], [], [], left)[0]:
            break
        piece = os.read(fd, 1 << 20)
        if not piece:
            break
        data += piece
    return data.split(b"\n")[:-1]


def ask(cli, jobs, kind, text, answers):
    """Writes text without closing the input and returns the answers that
    came within ANSWER_WAIT seconds; then ends the batch and checks its
    exit."""
    in_r, in_w = channel(kind)
    out_r, out_w = os.pipe()
    proc = start(cli, jobs, in_r, out_w)
    os.close(in_r)
    os.close(out_w)
    # A writer of its own: the answers must be read while the input is
    # still being written, or both sides would wait on full buffers.
    writer = threading.Thread(target=write_all, args=(in_w, text))
    try:
        writer.start()
        got = read_answers(out_r, answers, time.monotonic() + ANSWER_WAIT)
        writer.join(ANSWER_WAIT)
        os.close(in_w)
        in_w = None
        rest = read_answers(out_r, 1 << 30, time.monotonic() + ANSWER_WAIT)
        assert proc.wait(ANSWER_WAIT) == 0, proc.stderr.read()
        assert rest == []
        return got
    finally:
        if in_w is not None:
            os.close(in_w)
        os.close(out_r)
        if proc.poll() is None:
            proc.kill()
            proc.wait(10)
        proc.stderr.close()


@pytest.fixture(scope="module")
def cli(cli_program):
    return cli_program


@pytest.mark.parametrize("jobs", JOBS.values(), ids=JOBS.keys())
@pytest.mark.parametrize("kind", ["pipe", "socketpair"])
def test_a_line_that_fills_a_buffer_is_answered_while_the_input_stays_open(cli, jobs, kind):
    for length in BUFFER_SIZED:
        # Only tabs: an answer of a few bytes however long the line is.
        got = ask(cli, jobs, kind, b"\t" * (length - 1) + b"\n", 1)
        assert len(got) == 1, "no answer to a line of %d bytes" % length
        assert got[0] == (b'{"error":"input","message":"line 1: expected 3 tab-separated fields, '
                          b'found %d"}' % length)


@pytest.mark.parametrize("jobs", JOBS.values(), ids=JOBS.keys())
@pytest.mark.parametrize("kind", ["1 MiB pipe", "socketpair"])
def test_lines_written_at_once_are_all_answered_while_the_input_stays_open(cli, jobs, kind):
    # 256 KiB exactly: the first read of one worker fills its buffer.
    lines = 32768
    got = ask(cli, jobs, kind, b"1\t-3\t20\n" * lines, lines)
    assert len(got) == lines
    assert got[-1].startswith(b'{"result":"')


@pytest.mark.parametrize("jobs", JOBS.values(), ids=JOBS.keys())
def test_non_blocking_standard_input_and_output_are_waited_on(cli, jobs):
    """Node's child processes and some shells leave a shared pipe
    non-blocking: a moment with nothing to read, or no room to write, is
    not the end of the batch."""
    in_r, in_w = os.pipe()
    out_r, out_w = os.pipe()
    for fd in (in_r, out_w):
        os.set_blocking(fd, False)
    proc = start(cli, jobs, in_r, out_w)
    os.close(in_r)
    os.close(out_w)
    try:
        for _ in range(3):
            time.sleep(0.2)
            os.write(in_w, b"1\t-3\t2\n")
        # Enough answers to fill the output pipe, read only once it is full.
        os.write(in_w, b"1\t-3\t2\n" * 4096)
        os.close(in_w)
        time.sleep(0.5)
        got = read_answers(out_r, 3 + 4096, time.monotonic() + ANSWER_WAIT)
        status = proc.wait(ANSWER_WAIT)
        assert (status, proc.stderr.read()) == (0, b"")
        assert len(got) == 3 + 4096
    finally:
        os.close(out_r)
        if proc.poll() is None:
            proc.kill()
            proc.wait(10)
        proc.stderr.close()
