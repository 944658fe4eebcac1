# SPDX-License-Identifier: MIT
"""An exact model of the solver, written apart from the C++ code: every
value is an exact rational, and each rounding (to the 64-bit extended
format, then to a double) is done explicitly on it. The tests feed the same
cases to quadsolve-cli --batch and to this model and compare every line."""

from fractions import Fraction
from math import isqrt

EXT = (64, -16445, 16384)  # significand bits, exponent of the smallest subnormal, 2^max bound
DBL = (53, -1074, 1024)

INF = "inf"


def ilog2(x):
    """floor(log2(x)) for a positive Fraction."""
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    elif Fraction(2) ** (e + 1) <= x:
        e += 1
    return e


def round_to(x, fmt):
    """x rounded to nearest-even in fmt; INF (signed by a tuple) on overflow."""
    if x == 0:
        return x
    prec, qmin, emax = fmt
    neg = x < 0
    ax = -x if neg else x
    q = max(ilog2(ax) - (prec - 1), qmin)
    scaled = ax / Fraction(2) ** q
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    r = Fraction(m) * Fraction(2) ** q
    if r >= Fraction(2) ** emax:
        return (INF, neg)
    return -r if neg else r


def is_inf(v):
    return isinstance(v, tuple)


def sqrt_ext(x):
    """The square root of a non-negative Fraction, rounded to the extended format."""
    if x == 0:
        return x
    prec = EXT[0]
    e = ilog2(x) // 2
    q = e - (prec - 1) - 2
    n = x / Fraction(2) ** (2 * q)
    r = isqrt(n.numerator // n.denominator)
    # r has prec + 2 or so bits; round it to prec bits by round_to, after
    # deciding the residual exactly: sqrt(n) in [r, r+1).
    exact = Fraction(r * r) == n
    base = Fraction(r) * Fraction(2) ** q
    if exact:
        return round_to(base, EXT)
    # A sticky bit below r's last bit keeps ties from looking exact.
    return round_to(base + Fraction(2) ** q / 4, EXT)


# ---- reading --------------------------------------------------------------

def blanks_and_sign(text):
    """The index after leading blanks and one sign, and whether it was "-"."""
    i = 0
    while i < len(text) and text[i] == " ":
        i += 1
    if i < len(text) and text[i] in "+-":
        return i + 1, text[i] == "-"
    return i, False


def read_a(text, sep):
    """('ok', Fraction or -0.0 marker) / ('invalid',) / ('overflow',)."""
    i, neg = blanks_and_sign(text)
    n = len(text)
    j = i
    while j < n and text[j].isascii() and text[j].isdigit():
        j += 1
    int_digits = text[i:j]
    i = j
    frac_digits = ""
    has_sep = False
    if text.startswith(sep, i):
        has_sep = True
        i += len(sep)
        j = i
        while j < n and text[j].isascii() and text[j].isdigit():
            j += 1
        frac_digits = text[i:j]
        i = j
    if not has_sep and not int_digits:
        return ("invalid",)
    exp = 0
    if i < n and text[i] in "Ee":
        i += 1
        eneg = False
        if i < n and text[i] in "+-":
            eneg = text[i] == "-"
            i += 1
        while i < n and text[i].isascii() and text[i].isdigit() and exp < 500:
            exp = exp * 10 + int(text[i])
            i += 1
        if eneg:
            exp = -exp
    while i < n and text[i] == " ":
        i += 1
    if i != n:
        return ("invalid",)
    digits = (int_digits + frac_digits).lstrip("0")
    if not digits.strip("0"):
        return ("ok", "-0" if neg else Fraction(0))
    if is_inf(round_to(Fraction(int(digits)), EXT)):
        return ("invalid",)
    scale = exp - len(frac_digits)
    value = Fraction(int(digits)) * Fraction(10) ** scale
    ext = round_to(value, EXT)
    if is_inf(ext):
        return ("invalid",)
    if ext == 0:
        return ("ok", "-0" if neg else Fraction(0))
    d = round_to(ext, DBL)
    if is_inf(d):
        return ("overflow",)
    return ("ok", -d if neg else d)


def read_int(text):
    i, neg = blanks_and_sign(text)
    rest = text[i:]
    for prefix in ("0x", "0X", "$", "x", "X"):
        if rest.startswith(prefix):
            body = rest[len(prefix):]
            if not body or any(ch not in "0123456789abcdefABCDEF" for ch in body):
                return None
            if len(body.lstrip("0")) > 8:
                return None
            v = int(body, 16)
            if neg:
                v = (-v) % (1 << 32)
            return v - (1 << 32) if v >= (1 << 31) else v
    if not rest or any(ch not in "0123456789" for ch in rest):
        return None
    v = -int(rest) if neg else int(rest)
    if not -(1 << 31) <= v <= (1 << 31) - 1:
        return None
    return v


# ---- rendering ------------------------------------------------------------

def render(v, sep):
    if v == "-0" or v == 0:
        return "0" + sep + "00"
    neg = v < 0
    av = -v if neg else v
    # The first 18 significant digits, rounded half-even, and E.
    e = len(str(av.numerator)) - len(str(av.denominator))
    while Fraction(10) ** e <= av:
        e += 1
    while Fraction(10) ** (e - 1) > av:
        e -= 1
    scaled = av * Fraction(10) ** (18 - e)
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    if m == 10 ** 18:
        m //= 10
        e += 1
    digits = str(m)
    k = min(e + 2, 4)
    if k < 0:
        return "0" + sep + "00"
    kept = int(digits[:k]) if k > 0 else 0
    if int(digits[k]) >= 5:
        kept += 1
    if k == 0:
        if kept == 0:
            return "0" + sep + "00"
        kept_digits = "1"
        e += 1
    else:
        kept_digits = str(kept)
        if len(kept_digits) > k:
            e += 1
    kept_digits = kept_digits.rstrip("0")
    if not kept_digits:
        return "0" + sep + "00"
    sign = "-" if neg else ""
    if e <= 4:
        int_part = "0" if e <= 0 else (kept_digits + "0" * 4)[:e]
        frac = ("0" * max(0, -e) + kept_digits[max(e, 0):] + "00")[:2] if e <= 0 else \
            (kept_digits[e:] + "00")[:2]
        return sign + int_part + sep + frac
    text = sign + kept_digits[0]
    if len(kept_digits) > 1:
        text += sep + kept_digits[1:]
    return text + "E" + "%02d" % (e - 1)


# ---- solving --------------------------------------------------------------

OVERFLOW = ("EOverflow", "Floating point overflow")
INVALID_OP = ("EInvalidOp", "Invalid floating point operation")
ZERO_DIVIDE = ("EZeroDivide", "Floating point division by zero")


def as_fraction(v):
    return Fraction(0) if v == "-0" else v


def divide(num, den):
    """(error, None) or (None, stored double)."""
    if den == 0:
        return (INVALID_OP if num == 0 else ZERO_DIVIDE), None
    q = round_to(round_to(num / den, EXT), DBL)
    if is_inf(q):
        return OVERFLOW, None
    return None, q


def solve(a_text, b_text, c_text, sep):
    """{'result': text} or {'error': kind, 'message': message}. The sign of a
    zero is not followed past the reading of a: a zero renders as 0.00 with
    either sign, and -0 divides like 0."""
    ra = read_a(a_text, sep)
    if ra[0] == "invalid":
        return {"error": "EConvertError",
                "message": "'%s' is not a valid floating point value" % a_text}
    if ra[0] == "overflow":
        return {"error": OVERFLOW[0], "message": OVERFLOW[1]}
    a = ra[1]
    b = read_int(b_text)
    if b is None:
        return {"error": "EConvertError", "message": "'%s' is not a valid integer value" % b_text}
    c = read_int(c_text)
    if c is None:
        return {"error": "EConvertError", "message": "'%s' is not a valid integer value" % c_text}
    af = as_fraction(a)
    bb = round_to(Fraction(b * b), EXT)
    prod = round_to(round_to(4 * af, EXT) * c, EXT)
    d = round_to(round_to(bb - prod, EXT), DBL)
    if is_inf(d):
        return {"error": OVERFLOW[0], "message": OVERFLOW[1]}
    text = "Дискриминант равен " + render(d, sep) + "\r"
    if d < 0:
        return {"result": text + "Корней нет"}
    two_a = 2 * af
    root = sqrt_ext(d)
    num1 = round_to(root - b, EXT)
    err, x1 = divide(num1, two_a)
    if err:
        return {"error": err[0], "message": err[1]}
    if d == 0:
        return {"result": text + "Корень уравнения \rX=" + render(x1, sep)}
    num2 = round_to(-b - root, EXT)
    err, x2 = divide(num2, two_a)
    if err:
        return {"error": err[0], "message": err[1]}
    return {"result": text + "Корни уравнения\rX1=" + render(x1, sep) + " X2=" + render(x2, sep)}
