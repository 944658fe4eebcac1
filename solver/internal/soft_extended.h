// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstdint>

namespace quadsolve {

// The x87 extended format in portable integer code: a sign, a 15-bit
// exponent biased by 16383 and a 64-bit significand with an explicit
// integer bit, laid out as the hardware stores it. Every operation rounds
// its exact result once to 64 bits, to nearest-even, as the x87 unit does
// at 64-bit precision with every exception masked: a result below the
// normal range is denormalized and rounded once, one beyond the largest
// finite value is infinity, an invalid operation gives the unit's default
// NaN. Same interface as NativeExtended (and the tests' MpfrExtended); it
// needs no hardware type, no library, and touches no floating-point state.
//
// Nothing here throws or allocates; from_decimal works on fixed buffers
// whatever the length of its text.
//
// Worked examples (held by a test):
//   from_decimal("1e-1") is 0.1 rounded to 64 bits: significand
//   0xCCCCCCCCCCCCCCCD, exponent field 0x3FFB (0.1 = 1.6 * 2^-4), and
//   that value times 10, minus 1, is +0: the product rounds to exactly 1.
//   from_double(0.1) keeps the double's 53 bits (significand
//   0xCCCCCCCCCCCCD000); times 10 it is 1 + 2^-54 exactly, which the 64
//   bits hold, so minus 1 it is 2^-54 (exponent field 0x3FC9, significand
//   0x8000000000000000). A double would have lost that 2^-54.
class SoftExtended {
public:
  constexpr SoftExtended() = default;

  // Both exact. Inline, with the rare doubles (zeros, subnormals,
  // infinities, NaNs) out of line: the solver converts five values a
  // solve, two of them constants.
  static SoftExtended from_double(double d) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const auto field = static_cast<unsigned>((bits >> 52) & 0x7FF);
    if (field - 1 < 0x7FE) [[likely]] {
      return {static_cast<std::uint16_t>(((bits >> 63) << 15) | (field - 1023 + kBias)),
              kIntegerBit | (bits << 11)};
    }
    return from_unusual_double(d);
  }
  static constexpr SoftExtended from_u64(std::uint64_t u) noexcept {
    if (u == 0) {
      return {};
    }
    const int lz = std::countl_zero(u);
    return {static_cast<std::uint16_t>(63 - lz + kBias), u << lz};
  }
  // 10^n, exact for 0 <= n <= 27 (5^27 < 2^64).
  static SoftExtended pow10(int n) noexcept;
  // See NativeExtended::from_decimal: the correctly rounded value of
  // "DIGITS" "e" EXPONENT, of any number of digits and any exponent;
  // overflow is set when the value lies beyond the extended range.
  static SoftExtended from_decimal(const char *text, bool &overflow) noexcept;

  // Rounded once to a double, nearest-even, subnormals included; infinite
  // when beyond the double range. Inline for a value in the normal range
  // of doubles, as the solver stores four a solve.
  [[nodiscard]] double to_double() const noexcept {
    const int field = (sign_exponent_ & kExponentMask) - kBias + 1023;
    if (field >= 1 && field <= 0x7FE) [[likely]] {
      // 11 bits go, rounded without a branch (whether a value rounds up is
      // as good as random). Adding the significand, integer bit included,
      // onto the field less one carries a round-up to 2^53 into the
      // exponent, and one past the largest double into infinity, as the
      // bits of a double do.
      const std::uint64_t m = significand_ >> 11;
      const std::uint64_t rest = significand_ << 53;
      const std::uint64_t up = static_cast<std::uint64_t>(rest > kIntegerBit) |
                               (static_cast<std::uint64_t>(rest == kIntegerBit) & m & 1);
      const std::uint64_t sign = static_cast<std::uint64_t>(sign_exponent_ & kSignBit) << 48;
      return std::bit_cast<double>(sign | ((static_cast<std::uint64_t>(field - 1) << 52) + m + up));
    }
    return unusual_to_double();
  }

  friend SoftExtended operator+(SoftExtended x, SoftExtended y) noexcept;
  friend SoftExtended operator-(SoftExtended x, SoftExtended y) noexcept;
  friend SoftExtended operator*(SoftExtended x, SoftExtended y) noexcept;
  friend SoftExtended operator/(SoftExtended x, SoftExtended y) noexcept;
  friend SoftExtended operator-(SoftExtended x) noexcept {
    return {static_cast<std::uint16_t>(x.sign_exponent_ ^ kSignBit), x.significand_};
  }
  friend SoftExtended sqrt(SoftExtended x) noexcept;
  [[nodiscard]] bool is_zero() const noexcept {
    return (sign_exponent_ & kExponentMask) == 0 && significand_ == 0;
  }

  // The stored fields, as the hardware's ten bytes hold them: the sign in
  // bit 15 and the biased exponent below it, then the significand. For the
  // tests and fuzzers that compare with the hardware; from_fields takes
  // only what the unit itself produces (no unnormals).
  static constexpr SoftExtended from_fields(std::uint16_t sign_exponent,
                                            std::uint64_t significand) noexcept {
    return {sign_exponent, significand};
  }
  [[nodiscard]] constexpr std::uint16_t sign_exponent() const noexcept { return sign_exponent_; }
  [[nodiscard]] constexpr std::uint64_t significand() const noexcept { return significand_; }

  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr int kBias = 16383;

private:
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

  static SoftExtended from_unusual_double(double d) noexcept;
  [[nodiscard]] double unusual_to_double() const noexcept;

  constexpr SoftExtended(std::uint16_t sign_exponent, std::uint64_t significand) noexcept
      : significand_(significand), sign_exponent_(sign_exponent) {}

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

namespace detail {

// The one rounding of every operation, the decimal reading's included: the
// exact value (sig + rest / 2^64) * 2^(e - 63), bit 63 of sig set, rounded
// to nearest-even into the format, subnormals and infinity included. rest
// need only be exact in its top bit and in whether the others are zero.
//   round_and_pack(false, 0, 1 << 63, 0)       -> 1 (fields 0x3FFF, 1 << 63)
//   round_and_pack(false, 0, 1 << 63, 1 << 63) -> 1, the tie to the even one
SoftExtended round_and_pack(bool negative, int e, std::uint64_t sig, std::uint64_t rest) noexcept;

} // namespace detail

} // namespace quadsolve
