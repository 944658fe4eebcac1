// SPDX-License-Identifier: MIT
// The portable extended type against the x87 unit: two operands decoded
// from the input go through every operation, compared on all 80 bits; or
// the input is read as a decimal text, compared with the C library's
// correctly rounded reading (short ones too, which the portable type reads
// by one multiply or divide and the C library by its own exact way).
#include "extended_bits.h"
#include "native_extended.h"
#include "oracle_check.h"
#include "soft_extended.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#if !QUADSOLVE_HAVE_NATIVE_EXTENDED
#error the oracle is the x87 unit
#endif

using quadsolve::fuzz::check;

namespace {

using quadsolve::NativeExtended;
using quadsolve::SoftExtended;
bool same(NativeExtended n, SoftExtended s) {
  const SoftExtended m = quadsolve::from_native(n);
  return m.significand() == s.significand() && m.sign_exponent() == s.sign_exponent();
}

// Ten bytes as an operand the unit itself could have made: the integer bit
// set exactly when the exponent field is nonzero (no unnormals, no
// pseudo-denormals).
SoftExtended operand(const std::uint8_t *p) {
  std::uint64_t sig = 0;
  std::uint16_t se = 0;
  std::memcpy(&sig, p, sizeof sig);
  std::memcpy(&se, p + 8, sizeof se);
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  sig = (se & SoftExtended::kExponentMask) == 0 ? sig & ~kTop : sig | kTop;
  return SoftExtended::from_fields(se, sig);
}

void check_operations(SoftExtended x, SoftExtended y) {
  const NativeExtended nx = quadsolve::to_native(x);
  const NativeExtended ny = quadsolve::to_native(y);
  check(same(nx + ny, x + y));
  check(same(nx - ny, x - y));
  check(same(nx * ny, x * y));
  check(same(nx / ny, x / y));
  check(same(sqrt(nx), sqrt(x)));
  check(same(-nx, -x));
  check(nx.is_zero() == x.is_zero());
  const double nd = nx.to_double();
  const double sd = x.to_double();
  check(std::bit_cast<std::uint64_t>(nd) == std::bit_cast<std::uint64_t>(sd) ||
        (std::isnan(nd) && std::isnan(sd)));
}

// Digits from the bytes (their value modulo 10), then an exponent from the
// first two bytes: across the whole range and a little past it, or, when
// short is set, a mantissa of at most 20 digits with an exponent from -30
// to 30, the reading by one multiply or divide and its edges.
void check_reading(const std::uint8_t *data, std::size_t size, bool short_text) {
  if (size < 3) {
    return;
  }
  const int word = (data[0] << 8) | data[1];
  std::string text;
  for (std::size_t i = 2; i < size && (!short_text || i < 22); ++i) {
    text += static_cast<char>('0' + data[i] % 10);
  }
  text += 'e';
  text += std::to_string(short_text ? word % 61 - 30
                                    : word % 11000 - 5500 - static_cast<int>(text.size()));
  bool native_overflow = false;
  bool soft_overflow = false;
  const NativeExtended n = NativeExtended::from_decimal(text.c_str(), native_overflow);
  const SoftExtended s = SoftExtended::from_decimal(text.c_str(), soft_overflow);
  check(same(n, s));
  check(native_overflow == soft_overflow);
  // Through to a double too, as the solver stores it.
  check(std::bit_cast<std::uint64_t>(n.to_double()) == std::bit_cast<std::uint64_t>(s.to_double()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const quadsolve::ExtendedPrecisionScope scope;
  if (size == 0) {
    return 0;
  }
  // The first byte chooses: even for two operands, odd for a reading, a
  // short one when its second bit is set too.
  if ((data[0] & 1) == 0) {
    if (size >= 21) {
      check_operations(operand(data + 1), operand(data + 11));
    }
    return 0;
  }
  check_reading(data + 1, size - 1, (data[0] & 2) != 0);
  return 0;
}
