// SPDX-License-Identifier: MIT
#include "native_extended.h"

#if QUADSOLVE_HAVE_NATIVE_EXTENDED

#include <array>
#include <cassert>
#include <clocale>
#include <cstdlib>
#ifdef __GLIBC__
#include <locale.h> // NOLINT(modernize-deprecated-headers): newlocale is POSIX, not in <clocale>
#endif

namespace quadsolve {

namespace {

#ifdef __GLIBC__
// strtold follows LC_NUMERIC, which a GUI toolkit sets to the user's locale;
// the "C" locale object keeps the decimal point a period whatever is set.
// Null when the C library cannot make one.
locale_t c_locale() {
  static const locale_t kLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  return kLocale;
}

long double read_decimal(const char *text) {
  if (const locale_t loc = c_locale()) {
    return strtold_l(text, nullptr, loc);
  }
  // The text is digits, "e" and a signed exponent, without a decimal point
  // or grouping, so the current locale reads it the same way.
  return std::strtold(text, nullptr);
}
#else
// mingw-w64's own reader, correctly rounded to the 64-bit significand; the
// text has no decimal point, so no locale enters into it.
long double read_decimal(const char *text) { return __mingw_strtold(text, nullptr); }
#endif

constexpr std::array<long double, 28> kPow10 = [] {
  std::array<long double, 28> t{};
  long double p = 1.0L;
  for (auto &e : t) {
    e = p;
    p *= 10.0L;
  }
  return t;
}();

} // namespace

NativeExtended NativeExtended::pow10(int n) {
  assert(n >= 0 && static_cast<std::size_t>(n) < kPow10.size());
  return NativeExtended(kPow10[static_cast<std::size_t>(n)]);
}

NativeExtended NativeExtended::from_decimal(const char *text, bool &overflow) noexcept {
  const long double v = read_decimal(text);
  overflow = std::isinf(v);
  return NativeExtended(v);
}

#ifdef _WIN32

namespace {
// x87 control word: precision control in bits 8-9 (3: a 64-bit
// significand), rounding control in bits 10-11 (0: to nearest).
constexpr unsigned short kPrecisionAndRounding = 0x0F00U;
constexpr unsigned short kExtendedToNearest = 0x0300U;
} // namespace

ExtendedPrecisionScope::ExtendedPrecisionScope() noexcept {
  __asm__ __volatile__("fnstcw %0" : "=m"(saved_) : : "memory");
  const auto wanted =
      static_cast<unsigned short>((saved_ & ~kPrecisionAndRounding) | kExtendedToNearest);
  if (wanted != saved_) {
    __asm__ __volatile__("fldcw %0" : : "m"(wanted) : "memory");
  }
}

ExtendedPrecisionScope::~ExtendedPrecisionScope() {
  __asm__ __volatile__("fldcw %0" : : "m"(saved_) : "memory");
}

#endif

} // namespace quadsolve

#endif
