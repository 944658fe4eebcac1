// SPDX-License-Identifier: MIT
#include "float_to_text.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

namespace quadsolve {

namespace {

constexpr int kImageDigits = 18;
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
    std::memcpy(out_ + n_, s.data(), s.size());
    n_ += s.size();
  }
  [[nodiscard]] std::size_t size() const { return n_; }

private:
  char *out_;
  std::size_t n_ = 0;
};

// The magnitude's first 18 significant digits, correctly rounded from its
// exact binary value, and E with 10^(E-1) <= that image < 10^E.
struct Image {
  std::array<char, kImageDigits> digits{};
  int exponent = 0;
};

Image decimal_image(double magnitude) {
  // "d.ddddddddddddddddde+XXX": at most 1 + 1 + 17 + 5 characters.
  std::array<char, 32> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                 std::chars_format::scientific, kImageDigits - 1);
  Image img;
  img.digits[0] = buf[0];
  std::memcpy(&img.digits[1], &buf[2], kImageDigits - 1);
  const char *exp = buf.data() + 2 + (kImageDigits - 1) + 1; // past the 'e'
  int x = 0;
  std::from_chars(exp[0] == '+' ? exp + 1 : exp, res.ptr, x);
  img.exponent = x + 1;
  return img;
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

} // namespace

std::size_t render_to(char *out, double v, DecimalSeparator sep) noexcept {
  if (!std::isfinite(v)) {
    return render_non_finite(out, v);
  }
  Writer w(out);
  const auto zero = [&] {
    w.put('0');
    w.put(sep.utf8());
    w.put("00");
    return w.size();
  };
  if (v == 0.0) {
    return zero();
  }
  const Image img = decimal_image(std::fabs(v));
  int e = img.exponent;
  const int k = std::min(e + kFractionDigits, kMaxSignificant);
  if (k < 0) {
    return zero();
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
    return zero();
  }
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

std::string render(double v, DecimalSeparator sep) {
  std::array<char, kMaxRenderedLength> buf{};
  return {buf.data(), render_to(buf.data(), v, sep)};
}

} // namespace quadsolve
