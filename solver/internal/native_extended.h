// SPDX-License-Identifier: MIT
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

// The hardware extended type: available where long double has a 64-bit
// significand and the 15-bit exponent of the x87 format, and the C library
// reads a decimal text into it correctly rounded: glibc's strtold_l, and
// mingw-w64's own strtold (never msvcrt's formatted I/O, which knows only
// doubles).
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && (defined(__GLIBC__) || defined(__MINGW32__))
#define QUADSOLVE_HAVE_NATIVE_EXTENDED 1
#else
#define QUADSOLVE_HAVE_NATIVE_EXTENDED 0
#endif

#if QUADSOLVE_HAVE_NATIVE_EXTENDED

namespace quadsolve {

// A thin value type over long double, with the same interface as
// SoftExtended so that the solver can be written once for both.
// Every operation rounds to 64 bits, to nearest-even: the x87 unit runs in
// extended precision by default on this platform, and nothing here changes it.
class NativeExtended {
public:
  constexpr NativeExtended() = default;
  static NativeExtended from_double(double d) { return NativeExtended(d); }
  static NativeExtended from_u64(std::uint64_t u) {
    return NativeExtended(static_cast<long double>(u));
  }
  // 10^n, exact for 0 <= n <= 27 (5^27 < 2^64).
  static NativeExtended pow10(int n);

  // The correctly rounded value of text, which is "DIGITS" "e" EXPONENT
  // with ASCII digits only and a NUL after it; overflow is set when the
  // value lies beyond the extended range.
  static NativeExtended from_decimal(const char *text, bool &overflow) noexcept;

  // Rounds to a double (nearest-even, subnormals included). An infinite
  // result means the value is beyond the double range.
  [[nodiscard]] double to_double() const { return static_cast<double>(v_); }

  friend NativeExtended operator+(NativeExtended x, NativeExtended y) {
    return NativeExtended(x.v_ + y.v_);
  }
  friend NativeExtended operator-(NativeExtended x, NativeExtended y) {
    return NativeExtended(x.v_ - y.v_);
  }
  friend NativeExtended operator*(NativeExtended x, NativeExtended y) {
    return NativeExtended(x.v_ * y.v_);
  }
  friend NativeExtended operator/(NativeExtended x, NativeExtended y) {
    return NativeExtended(x.v_ / y.v_);
  }
  friend NativeExtended operator-(NativeExtended x) { return NativeExtended(-x.v_); }
  friend NativeExtended sqrt(NativeExtended x) { return NativeExtended(sqrtl(x.v_)); }
  [[nodiscard]] bool is_zero() const { return v_ == 0.0L; }

private:
  explicit constexpr NativeExtended(long double v) : v_(v) {}
  long double v_ = 0.0L;
};

// The one owner of the x87 unit's settings in the program: for its
// lifetime the unit runs with a 64-bit significand, rounding to nearest
// and every exception masked (control word 0x037F), and the caller's
// setting comes back after. The solver tells its failures apart itself,
// at each store and division, so a trap would only stop it; and a thread
// may start at 53-bit precision (Windows' CreateThread threads do), where
// every step of a solve would round to a double's significand. Made out of
// line on purpose: the arithmetic cannot be moved to before the call.
class ExtendedPrecisionScope {
public:
  ExtendedPrecisionScope() noexcept;
  ~ExtendedPrecisionScope();
  ExtendedPrecisionScope(const ExtendedPrecisionScope &) = delete;
  ExtendedPrecisionScope &operator=(const ExtendedPrecisionScope &) = delete;

  // 64-bit significand, to nearest, all six exceptions masked.
  static constexpr unsigned short kControlWord = 0x037F;

private:
  unsigned short saved_ = kControlWord;
};

} // namespace quadsolve

#endif
