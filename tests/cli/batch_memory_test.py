# SPDX-License-Identifier: MIT
"""quadsolve-cli --batch under a limit on its address space (RLIMIT_AS, as
`ulimit -v` sets it): where one worker finishes, every count of workers
finishes too, with the same output and exit 0, however many of their
threads and chunks the limit leaves room for. Each case runs several times,
as what fails first under a limit differs from run to run.
usage: python3 -m pytest batch_memory_test.py --cli=PROGRAM"""

import resource
import subprocess

import pytest

INPUTS = {
    "everyday lines": b"1\t-3\t2\n" * 200000,
    # Lines far longer than a chunk, between short ones: the long line's
    # buffer must fit beside whatever the workers hold.
    "long lines among them": (b"1\t-3\t2\n" * 5000 + b"y" * (12 << 20) + b"\t1\t1\n") * 3,
}
REPEATS = 4


def run(cli, jobs, limit, path):
    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    with open(path, "rb") as f:
        r = subprocess.run([cli, "--batch", "--jobs=%d" % jobs], stdin=f, capture_output=True,
                           preexec_fn=limited if limit else None, timeout=120)
    return r.returncode, r.stdout, r.stderr


@pytest.fixture(scope="module")
def cli(cli_program):
    return cli_program


@pytest.fixture(scope="module", params=INPUTS.keys())
def lines(request, tmp_path_factory):
    path = tmp_path_factory.mktemp("memory") / "in.tsv"
    path.write_bytes(INPUTS[request.param])
    return path


@pytest.fixture(scope="module")
def least(cli, lines):
    """The smallest limit, to a MiB, under which one worker answers every
    line, found by halving; what the program maps at its start differs by
    machine and library."""
    low, high = 1 << 20, 1 << 32
    assert run(cli, 1, high, lines)[0] == 0
    while high - low > 1 << 20:
        mid = (low + high) // 2
        if run(cli, 1, mid, lines)[0] == 0:
            high = mid
        else:
            low = mid
    return high


@pytest.mark.parametrize("room", [4, 24, 96], ids=lambda mib: "%d MiB over one worker's" % mib)
def test_every_count_of_workers_finishes_where_one_does(cli, lines, least, room):
    limit = least + (room << 20)
    want = run(cli, 1, 0, lines)
    assert want[0] == 0
    for jobs in (8, 64, 256):
        for _ in range(REPEATS):
            status, out, err = run(cli, jobs, limit, lines)
            assert (status, err) == (0, b""), "--jobs=%d under %d bytes" % (jobs, limit)
            assert out == want[1], "--jobs=%d under %d bytes" % (jobs, limit)
