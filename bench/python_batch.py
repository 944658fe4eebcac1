# SPDX-License-Identifier: MIT
"""The straightforward script that quadsolve-cli --batch is measured
against: the same lines in, the same kind of JSON out, with Python's own
float, int and json (double arithmetic, so not exact, and a simpler
rendering: this is only a yardstick for speed)."""

import json
import math
import sys


def render(v):
    if abs(v) >= 9999.5:
        return ("%.3E" % v).replace("E+", "E")
    return "%.2f" % v


def solve(a_text, b_text, c_text):
    a = float(a_text)
    b = int(b_text)
    c = int(c_text)
    d = b * b - 4 * a * c
    text = "Дискриминант равен " + render(d) + "\r"
    if d < 0:
        return text + "Корней нет"
    if d == 0:
        return text + "Корень уравнения \rX=" + render(-b / (2 * a))
    r = math.sqrt(d)
    return text + "Корни уравнения\rX1=" + render((r - b) / (2 * a)) + " X2=" + \
        render((-b - r) / (2 * a))


def main():
    out = sys.stdout
    for line in sys.stdin:
        fields = line.rstrip("\r\n").split("\t")
        if len(fields) != 3:
            out.write(json.dumps({"error": "input"}, ensure_ascii=False) + "\n")
            continue
        try:
            out.write(json.dumps({"result": solve(*fields)}, ensure_ascii=False) + "\n")
        except (ValueError, ZeroDivisionError) as e:
            out.write(json.dumps({"error": type(e).__name__, "message": str(e)},
                                 ensure_ascii=False) + "\n")


main()
