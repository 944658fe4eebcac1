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

ExtendedPrecisionScope::ExtendedPrecisionScope() noexcept {
  __asm__ __volatile__("fnstcw %0" : "=m"(saved_) : : "memory");
  if (saved_ != kControlWord) {
    // Pending exception flags would trap at the next instruction once
    // unmasked; with everything masked they only need clearing.
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(kControlWord) : "memory");
  }
}

ExtendedPrecisionScope::~ExtendedPrecisionScope() {
  if (saved_ != kControlWord) {
    // The caller's flags are not ours to raise: cleared before its own
    // masks come back.
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(saved_) : "memory");
  }
}

} // namespace quadsolve

#endif
