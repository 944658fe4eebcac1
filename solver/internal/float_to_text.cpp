// SPDX-License-Identifier: MIT
#include "float_to_text.h"
#include "decimal_image.h"
#include "float_to_text_impl.h"

#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace quadsolve {

namespace {

constexpr int kMaxSignificant = 4;
constexpr int kFractionDigits = 2;
constexpr int kLargestFixedExponent = 4;

// Writes into the caller's buffer of kMaxRenderedLength bytes, which the
// longest rendering fits; the bound is asserted, not checked at run time.
class Writer {
public:
  explicit Writer(char *out) : out_(out) {}
  void put(char c) {
    assert(n_ < kMaxRenderedLength);
    out_[n_++] = c;
  }
  void put(std::string_view s) {
    assert(s.size() <= kMaxRenderedLength - n_);
    // The usual separator, "." or ",", without a call of the general copy
    // (the page's module pays more for the call than for the byte).
    if (s.size() == 1) {
      out_[n_++] = s.front();
      return;
    }
    std::memcpy(out_ + n_, s.data(), s.size());
    n_ += s.size();
  }
  [[nodiscard]] std::size_t size() const { return n_; }

private:
  char *out_;
  std::size_t n_ = 0;
};

// "0.00": every value that keeps no nonzero digit, with no minus sign.
std::size_t render_zero(char *out, DecimalSeparator sep) {
  Writer w(out);
  w.put('0');
  w.put(sep.utf8());
  w.put("00");
  return w.size();
}

std::size_t render_non_finite(char *out, double v) {
  Writer w(out);
  if (std::isnan(v)) {
    w.put("NAN");
  } else {
    w.put(v < 0 ? "-INF" : "INF");
  }
  return w.size();
}

// The short way for magnitudes from 10^-3 to 10^19, which is where nearly
// every result lies. The rounded value is N * 10^-s, N the magnitude
// scaled by 10^s (s = k - E, the number of decimals kept, negative in the
// scientific layout) and rounded half up, both done exactly in integers on
// the double's binary value. That agrees with rounding the 18-digit image
// unless the scaled value lies within the image's own rounding error
// (5e-15 of a unit) of a half, or the magnitude within its error of a power
// of ten, where E itself could change; those, and exact halves, take the
// long way. Returns 0 when it does not apply.
constexpr std::array<double, 23> kPowersOfTen = {1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,
                                                 1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
                                                 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
constexpr int kLowestPower = -3;
// Far above the error of the image (5e-18 relative) and of the doubles
// that stand for the negative powers (2^-53).
constexpr double kPowerBand = 0x1p-50;

constexpr std::array<std::uint64_t, 16> kPow10U64 = [] {
  std::array<std::uint64_t, 16> t{};
  std::uint64_t p = 1;
  for (auto &e : t) {
    e = p;
    p *= 10;
  }
  return t;
}();

// mantissa * 2^shift * 10^s rounded half up, for a magnitude from 10^-3
// to 10^19 and the s that goes with it; nullopt where it lies so close to a
// half that the 18-digit image could round it the other way: within 2^-46
// of a unit (the image is off by at most 5e-15 of one), exact halves
// included. All in 64-bit integers, in three cases by the layout and the
// size of the magnitude.
std::optional<std::uint64_t> scale_and_round(std::uint64_t mantissa, int shift, int s) {
  const auto decide = [](std::uint64_t whole, std::uint64_t rest,
                         std::uint64_t half) -> std::optional<std::uint64_t> {
    const std::uint64_t distance = rest > half ? rest - half : half - rest;
    if (distance <= (half >> 45U) + 1) {
      return std::nullopt;
    }
    return whole + (rest > half ? 1 : 0);
  };
  if (s >= 0) {
    // Fixed layout: below 10^4, so shift is in [-62, -39] and the scaled
    // value mantissa * 10^s / 2^q with mantissa * 10^s < 2^60.
    assert(shift >= -62 && shift <= -39 && s <= 2);
    const auto q = static_cast<unsigned>(-shift);
    const std::uint64_t num = mantissa * kPow10U64[static_cast<std::size_t>(s)];
    return decide(num >> q, num & ((std::uint64_t{1} << q) - 1), std::uint64_t{1} << (q - 1));
  }
  const auto t = static_cast<std::size_t>(-s);
  assert(t >= 1 && t <= 15);
  const std::uint64_t ten_t = kPow10U64[t];
  if (shift >= 0) {
    // An integer from 2^52 to 10^19, divided by 10^t.
    assert(shift <= 11);
    const std::uint64_t num = mantissa << static_cast<unsigned>(shift);
    return decide(num / ten_t, num % ten_t, ten_t / 2);
  }
  // From 10^4 to 2^53: the integer part i and the fraction f / 2^q of the
  // magnitude, then i divided by 10^t (at most 10^12 here). The magnitude
  // scaled is whole + (r + f / 2^q) / 10^t; it rounds up when r reaches
  // half = 10^t / 2. Only r = half and r = half - 1 come within a unit of
  // the half, and there the fraction decides.
  assert(shift >= -39 && t <= 12);
  const auto q = static_cast<unsigned>(-shift);
  const std::uint64_t i = mantissa >> q;
  const std::uint64_t f = mantissa & ((std::uint64_t{1} << q) - 1);
  const std::uint64_t whole = i / ten_t;
  const std::uint64_t r = i % ten_t;
  const std::uint64_t half = ten_t / 2;
  // 2^-46 of a unit of the scaled value, in units of 2^-q of the magnitude
  // (exact in a double: both factors are).
  const double band = std::ldexp(static_cast<double>(ten_t), static_cast<int>(q) - 46);
  if (r == half) {
    return static_cast<double>(f) <= band ? std::nullopt : std::optional(whole + 1);
  }
  if (r + 1 == half) {
    const std::uint64_t below = (std::uint64_t{1} << q) - f;
    return static_cast<double>(below) <= band ? std::nullopt : std::optional(whole);
  }
  return whole + (r > half ? 1 : 0);
}

std::size_t render_fast(char *out, double v, DecimalSeparator sep) {
  const double m = std::fabs(v);
  const auto near = [](double x, double p) { return std::fabs(x - p) <= x * kPowerBand; };
  if (m < kPowersOfTen.front() || m >= kPowersOfTen.back() || near(m, kPowersOfTen.front())) {
    if (m < kPowersOfTen.front() && !near(m, kPowersOfTen.front())) {
      return render_zero(out, sep); // below 10^-3 no digit is kept
    }
    return 0;
  }
  std::size_t j = 1;
  while (m >= kPowersOfTen[j]) {
    ++j;
  }
  // A whole power of ten itself is exact, and so is its image ("1" and
  // zeros, E one more than its power): no doubt about E there, and the
  // roots and discriminants of everyday equations are often 1 or -1.
  const bool exact_power =
      j - 1 >= static_cast<std::size_t>(-kLowestPower) && m == kPowersOfTen[j - 1];
  if ((!exact_power && near(m, kPowersOfTen[j - 1])) || near(m, kPowersOfTen[j])) {
    return 0;
  }
  const int e = static_cast<int>(j) + kLowestPower; // 10^(e-1) <= m < 10^e
  const int s = std::min(e + kFractionDigits, kMaxSignificant) - e;

  // m = mantissa * 2^(field - 1075), read off its bits: m is normal here,
  // and libc's frexp and ldexp are calls where there is no instruction
  // for them (WebAssembly).
  const auto bits = std::bit_cast<std::uint64_t>(m);
  const auto field = static_cast<int>(bits >> 52);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const std::optional<std::uint64_t> rounded = scale_and_round(mantissa, field - 1075, s);
  if (!rounded) {
    return 0;
  }
  const std::uint64_t n = *rounded;

  if (n == 0) {
    return render_zero(out, sep);
  }
  Writer w(out);
  if (v < 0) {
    w.put('-');
  }
  std::array<char, 24> digits{};
  const auto res = std::to_chars(digits.data(), digits.data() + digits.size(), n);
  const auto count = static_cast<int>(res.ptr - digits.data());
  const int rounded_e = count - s; // E after rounding, carry included
  if (rounded_e <= kLargestFixedExponent) {
    // s is 0, 1 or 2 here: the last s digits are decimals.
    // The digits one by one, as the decimals are: at most four, which
    // cost less as stores than as a call of the general copy.
    const int whole = count - s;
    if (whole <= 0) {
      w.put('0');
    }
    for (int pos = 0; pos < whole; ++pos) {
      w.put(digits[static_cast<std::size_t>(pos)]);
    }
    w.put(sep.utf8());
    for (int pos = whole; pos < whole + kFractionDigits; ++pos) {
      w.put(pos >= 0 && pos < count ? digits[static_cast<std::size_t>(pos)] : '0');
    }
    return w.size();
  }
  int kept = count;
  while (kept > 1 && digits[static_cast<std::size_t>(kept - 1)] == '0') {
    --kept;
  }
  w.put(digits[0]);
  if (kept > 1) {
    w.put(sep.utf8());
    w.put(std::string_view(&digits[1], static_cast<std::size_t>(kept - 1)));
  }
  w.put('E');
  const int exponent = rounded_e - 1;
  if (exponent < 10) {
    w.put('0');
  }
  std::array<char, 4> exp{};
  const auto er = std::to_chars(exp.data(), exp.data() + exp.size(), exponent);
  w.put(std::string_view(exp.data(), static_cast<std::size_t>(er.ptr - exp.data())));
  return w.size();
}

} // namespace

std::size_t render_by_image(char *out, double v, DecimalSeparator sep) noexcept {
  if (!std::isfinite(v)) {
    return render_non_finite(out, v);
  }
  if (v == 0.0) {
    return render_zero(out, sep);
  }
  const DecimalImage img = decimal_image(std::fabs(v));
  int e = img.exponent;
  const int k = std::min(e + kFractionDigits, kMaxSignificant);
  if (k < 0) {
    return render_zero(out, sep);
  }
  // kept[0..n) are the significant digits after rounding at k.
  std::array<char, kMaxSignificant + 1> kept{};
  int n = k;
  std::memcpy(kept.data(), img.digits.data(), static_cast<std::size_t>(k));
  if (img.digits[static_cast<std::size_t>(k)] >= '5') {
    int i = k - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
      kept[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++kept[static_cast<std::size_t>(i)];
    } else {
      // A carry out of the first digit (or k = 0 with a first digit of 5 or
      // more): one unit in the next decade up.
      kept[0] = '1';
      n = 1;
      ++e;
    }
  }
  while (n > 0 && kept[static_cast<std::size_t>(n - 1)] == '0') {
    --n;
  }
  if (n == 0) {
    return render_zero(out, sep);
  }
  Writer w(out);
  if (v < 0) {
    w.put('-');
  }
  const auto digit = [&](int pos) {
    return pos >= 0 && pos < n ? kept[static_cast<std::size_t>(pos)] : '0';
  };
  if (e <= kLargestFixedExponent) {
    if (e <= 0) {
      w.put('0');
    }
    for (int pos = 0; pos < e; ++pos) {
      w.put(digit(pos));
    }
    w.put(sep.utf8());
    for (int pos = e; pos < e + kFractionDigits; ++pos) {
      w.put(digit(pos));
    }
    return w.size();
  }
  w.put(kept[0]);
  if (n > 1) {
    w.put(sep.utf8());
    w.put(std::string_view(&kept[1], static_cast<std::size_t>(n - 1)));
  }
  w.put('E');
  std::array<char, 8> exp{};
  const auto res = std::to_chars(exp.data(), exp.data() + exp.size(), e - 1);
  if (res.ptr - exp.data() < 2) {
    w.put('0');
  }
  w.put(std::string_view(exp.data(), static_cast<std::size_t>(res.ptr - exp.data())));
  return w.size();
}

std::size_t render_to(char *out, double v, DecimalSeparator sep) noexcept {
  if (std::isfinite(v) && v != 0.0) {
    if (const std::size_t n = render_fast(out, v, sep)) {
      return n;
    }
  }
  return render_by_image(out, v, sep);
}

std::string render(double v, DecimalSeparator sep) {
  std::array<char, kMaxRenderedLength> buf{};
  return {buf.data(), render_to(buf.data(), v, sep)};
}

} // namespace quadsolve
