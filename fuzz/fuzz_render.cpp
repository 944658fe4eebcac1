// SPDX-License-Identifier: MIT
// Rendering: never fails for a finite double, always gives one of the two
// layouts, and is a fixed point: the rendered text, read back, renders the
// same; the text is within half a unit of its last kept digit; the short
// way in integers gives exactly what the 18-digit image gives; and that
// image is what std::to_chars makes of the magnitude, rounded from its
// exact binary value, ties to even.
#include "decimal_image.h"
#include "extended.h"
#include "float_to_text.h"
#include "float_to_text_impl.h"
#include "oracle_check.h"
#include "text_to_float_impl.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool digits(const std::string &s, std::size_t from, std::size_t to) {
  if (from >= to) {
    return false;
  }
  for (std::size_t i = from; i < to; ++i) {
    if (s[i] < '0' || s[i] > '9') {
      return false;
    }
  }
  return true;
}

// -?D+.DD with at most four significant digits, or -?D(.D{1,3})?EDD+.
bool well_formed(const std::string &s) {
  std::size_t i = s.starts_with('-') ? 1 : 0;
  const std::size_t e = s.find('E');
  if (e == std::string::npos) {
    const std::size_t dot = s.find('.');
    return dot != std::string::npos && digits(s, i, dot) && s.size() == dot + 3 &&
           digits(s, dot + 1, s.size()) && dot - i <= 4;
  }
  if (!(s[i] >= '1' && s[i] <= '9')) {
    return false;
  }
  ++i;
  if (s[i] == '.') {
    if (e - i < 2 || e - i > 4 || !digits(s, i + 1, e) || s[e - 1] == '0') {
      return false;
    }
  } else if (i != e) {
    return false;
  }
  return s.size() - e - 1 >= 2 && digits(s, e + 1, s.size()) && std::atoi(s.c_str() + e + 1) >= 4;
}

// The same digits and exponent as to_chars with 17 decimals gives:
// "d.ddddddddddddddddde+XXX".
bool image_matches_library(double magnitude) {
  const quadsolve::DecimalImage img = quadsolve::decimal_image(magnitude);
  constexpr int kDecimals = quadsolve::kImageDigits - 1;
  std::array<char, 32> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                 std::chars_format::scientific, kDecimals);
  const char *exp = &buf[2 + kDecimals + 1];
  int x = 0;
  std::from_chars(*exp == '+' ? exp + 1 : exp, res.ptr, x);
  return res.ec == std::errc() && img.digits[0] == buf[0] &&
         std::memcmp(&img.digits[1], &buf[2], kDecimals) == 0 && img.exponent == x + 1;
}

} // namespace

using quadsolve::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size != sizeof(double)) {
    return 0;
  }
  double v = 0;
  std::memcpy(&v, data, sizeof v);
  if (!std::isfinite(v)) {
    return 0;
  }
  if (v != 0.0) {
    check(image_matches_library(std::fabs(v)));
  }
  const std::string text = quadsolve::render(v);
  std::array<char, quadsolve::kMaxRenderedLength> by_image{};
  check(text ==
        std::string_view(by_image.data(), quadsolve::render_by_image(by_image.data(), v, {})));
  check(well_formed(text));
  check(text != "-0.00");
  const quadsolve::FloatReading back = quadsolve::read_float<quadsolve::Extended>(text, {});
  // Rounding up near the top of the range leaves the double range.
  if (text == "1.798E308" || text == "-1.798E308") {
    check(back.status == quadsolve::FloatStatus::Overflow);
    return 0;
  }
  check(back.status == quadsolve::FloatStatus::Ok);
  check(quadsolve::render(back.value) == text);
  // The unit of the last kept digit: four significant digits, and never
  // more than two decimals.
  double unit = 0;
  if (const std::size_t e = text.find('E'); e != std::string::npos) {
    unit = std::pow(10.0, std::atoi(text.c_str() + e + 1) - 3);
  } else {
    const std::size_t int_digits = text.find('.') - (text.starts_with('-') ? 1 : 0);
    const bool below_one = text.starts_with("0.") || text.starts_with("-0.");
    unit = below_one ? 0.01 : std::pow(10.0, std::max(static_cast<double>(int_digits) - 4, -2.0));
  }
  check(std::fabs(back.value - v) <= unit * 0.5000001);
  return 0;
}
