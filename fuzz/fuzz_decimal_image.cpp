// SPDX-License-Identifier: MIT
// The 18-digit image against std::to_chars, which rounds the exact binary
// value correctly, ties to even: the same digits and the same exponent for
// every positive finite double (a negative one stands for its magnitude).
#include "decimal_image.h"
#include "oracle_check.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

using quadsolve::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size != sizeof(double)) {
    return 0;
  }
  double v = 0;
  std::memcpy(&v, data, sizeof v);
  v = std::fabs(v);
  if (!std::isfinite(v) || v == 0.0) {
    return 0;
  }
  const quadsolve::DecimalImage img = quadsolve::decimal_image(v);
  // "d.ddddddddddddddddde+XXX"
  std::array<char, 32> buf{};
  constexpr int kDecimals = quadsolve::kImageDigits - 1;
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                 std::chars_format::scientific, kDecimals);
  check(res.ec == std::errc());
  check(img.digits[0] == buf[0]);
  check(std::memcmp(&img.digits[1], &buf[2], kDecimals) == 0);
  const char *exp = &buf[2 + kDecimals + 1];
  int x = 0;
  std::from_chars(*exp == '+' ? exp + 1 : exp, res.ptr, x);
  check(img.exponent == x + 1);
  return 0;
}
