# SPDX-License-Identifier: MIT
"""A deterministic corpus of solver cases: everyday inputs, rounding
boundaries, extended-precision effects, extremes, hexadecimal and malformed
texts. Each case is (a, b, c) as the user would type them."""

import random


def everyday(rng, n):
    for _ in range(n):
        a = rng.choice(["%d" % rng.randint(-20, 20), "%.1f" % rng.uniform(-10, 10),
                        "%.2f" % rng.uniform(-100, 100), "%.3f" % rng.uniform(-1, 1)])
        yield a, str(rng.randint(-1000, 1000)), str(rng.randint(-1000, 1000))


def with_integer_roots(rng, n):
    # a(x - p)(x - q): D is a perfect square, and roots land on exact values.
    for _ in range(n):
        a, p, q = rng.choice([1, 2, -1, -3, 5]), rng.randint(-300, 300), rng.randint(-300, 300)
        yield str(a), str(-a * (p + q)), str(a * p * q)


def one_root(rng, n):
    # a(x - p)^2, and decimal a with b^2 = 4ac exactly in extended arithmetic.
    for _ in range(n):
        a, p = rng.choice([1, 4, -1, -9, 25]), rng.randint(-3000, 3000)
        yield str(a), str(-2 * a * p), str(a * p * p)
        yield rng.choice(["0.25", "0.5", "-0.5", "0.125"]), "1", rng.choice(["1", "-1"])


def rounding_boundaries(rng, n):
    # Roots and discriminants near the half of the last shown digit.
    for _ in range(n):
        a = "%d.%03d5" % (rng.randint(0, 9), rng.randint(0, 999))
        yield rng.choice([a, "-" + a, "0.5", "0.25", "0.125", "2.675", "8.345"]), \
            str(rng.randint(-99999, 99999)), str(rng.randint(-99999, 99999))


def near_zero_discriminant(rng, n):
    # b^2 close to 4ac with a decimal a: where the extended evaluation shows.
    for _ in range(n):
        a = rng.choice(["0.1", "0.3", "0.7", "1.1", "0.01", "2.2", "0.9", "3.3", "0.6"])
        c = rng.randint(1, 10 ** rng.randint(1, 9))
        b = int(round((4 * float(a) * c) ** 0.5))
        yield a, str(rng.choice([b, -b, b + 1])), str(c)


def extremes(rng, n):
    big = ["1E308", "1.7976931348623157E308", "1.7976931348623158e308", "1E400", "-1E308",
           "9.99E307", "4.9406564584124654E-324", "2.2250738585072014E-308", "1E-320",
           "1E-400", "-1E-400", "1E4932", "1E4933", "1E-4950", "123456789012345678901234567890",
           "0.000000000000000000000000000001", "1E0499", "1E00000000000000000000001",
           "0." + "0" * 400 + "1E401", "9" * 30 + "E-30"]
    ints = ["2147483647", "-2147483648", "0", "1", "-1", "65536", "-46341", "46341", "$7FFFFFFF"]
    for _ in range(n):
        yield rng.choice(big), rng.choice(ints), rng.choice(ints)


def hexadecimal(rng, n):
    for _ in range(n):
        digits = "".join(rng.choice("0123456789abcdefABCDEF") for _ in range(rng.randint(1, 9)))
        prefix = rng.choice(["$", "x", "X", "0x", "0X", "-$", "+0x", " $", "$00"])
        yield str(rng.randint(1, 9)), prefix + digits, rng.choice(["$FF", "-$1", "x10", "0"])


def malformed(rng, n):
    bad_a = ["", " ", "-", "E5", "1 5", "- 5", "1E 5", "1,5", "1E5000", "\x0b1", "abc",
             "1..5", "1e5e5", "++1", "0x10", "1.5 x", "Ж", "1\u00a0", "nan", "inf", " .", "+.e"]
    bad_int = ["12 ", "", " ", "-", "1 2", "1.5", "1e3", "$", "0x", "$100000000", "2147483648",
               "-2147483649", "it's", '"q"', "\\", "Ж", "0x-1", "x", "--1"]
    good = ["1", "-3", "2", " 7", "$10"]
    for _ in range(n):
        which = rng.randint(0, 2)
        a = rng.choice(bad_a) if which == 0 else rng.choice(["1", "2.5", "-0.5", "1E400"])
        b = rng.choice(bad_int) if which == 1 else rng.choice(good)
        c = rng.choice(bad_int) if which == 2 else rng.choice(good + bad_int[:3])
        yield a, b, c


def zero_a(rng, n):
    for _ in range(n):
        yield rng.choice(["0", "-0", ".", "0.000", "1E-400", "-.0E7"]), \
            str(rng.choice([0, 1, -1, rng.randint(-10 ** 9, 10 ** 9)])), str(rng.randint(-5, 5))


def random_bits(rng, n):
    # Doubles of every magnitude, written with 17 significant digits.
    for _ in range(n):
        a = "%.16e" % (rng.uniform(1, 10) * 10.0 ** rng.randint(-320, 307) * rng.choice([1, -1]))
        yield a, str(rng.randint(-2 ** 31, 2 ** 31 - 1)), str(rng.randint(-2 ** 31, 2 ** 31 - 1))


def cases(seed=20261216, scale=1):
    rng = random.Random(seed)
    out = []
    for gen, n in ((everyday, 1500), (with_integer_roots, 500), (one_root, 100), (rounding_boundaries, 800),
                   (near_zero_discriminant, 600), (extremes, 400), (hexadecimal, 300),
                   (malformed, 500), (zero_a, 200), (random_bits, 800)):
        out.extend(gen(rng, n * scale))
    return out
