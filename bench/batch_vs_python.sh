#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times quadsolve-cli --batch against bench/python_batch.py on the same
# file of everyday lines, side by side, on one core.
# usage: bench/batch_vs_python.sh QUADSOLVE_CLI [LINES]
set -euo pipefail
cli=$1
lines=${2:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$lines" >"$work/in.tsv" <<'PY'
import random, sys
rng = random.Random(1)
w = sys.stdout.write
for _ in range(int(sys.argv[1])):
    w("%d.%d\t%d\t%d\n" % (rng.randint(-9, 9), rng.randint(0, 99), rng.randint(-1000, 1000),
                         rng.randint(-1000, 1000)))
PY

seconds() { # command... ; prints the best of three wall-clock runs
  local best=""
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s.%N)
    "$@" <"$work/in.tsv" >"$work/out.json"
    t1=$(date +%s.%N)
    best=$(python3 -c "import sys; t=$t1-$t0; b='$best'; print(min(t, float(b)) if b else t)")
  done
  echo "$best"
}

c=$(seconds taskset -c 0 "$cli" --separator=. --batch)
p=$(seconds taskset -c 0 python3 "$here/python_batch.py")
python3 - "$lines" "$c" "$p" <<'PY'
import sys
n, c, p = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
print("lines: %d" % n)
print("quadsolve-cli --batch: %.3f s, %.2f million lines/s" % (c, n / c / 1e6))
print("python_batch.py:       %.3f s, %.2f million lines/s" % (p, n / p / 1e6))
print("ratio: %.1fx" % (p / c))
PY
