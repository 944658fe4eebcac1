// SPDX-License-Identifier: MIT
// Reading a against the C library: every text the grammar accepts, written
// in strtold's own syntax, must read to the same double through strtold_l
// ("C" locale, the correctly rounded extended value) and a cast, and every
// extended type must agree bit for bit.
#include "extended.h"
#include "oracle_check.h"
#include "text_to_float_impl.h"

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>
#ifdef QUADSOLVE_HAVE_MPFR
#include "mpfr_extended.h"
#endif

using quadsolve::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace quadsolve;
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const auto parsed = parse_decimal_text(text, {});
  const FloatReading soft = read_float<SoftExtended>(text, {});
  check(parsed.has_value() || soft.status == FloatStatus::Invalid);
#ifdef QUADSOLVE_HAVE_MPFR
  const FloatReading mpfr = read_float<MpfrExtended>(text, {});
  check(mpfr.status == soft.status);
  check(std::bit_cast<std::uint64_t>(mpfr.value) == std::bit_cast<std::uint64_t>(soft.value));
#endif
#if QUADSOLVE_HAVE_NATIVE_EXTENDED
  const FloatReading native = read_float<NativeExtended>(text, {});
  check(native.status == soft.status);
  check(std::bit_cast<std::uint64_t>(native.value) == std::bit_cast<std::uint64_t>(soft.value));
  if (!parsed) {
    return 0;
  }
  std::string digits(parsed->int_digits);
  digits += parsed->frac_digits;
  const std::size_t lead = digits.find_first_not_of('0');
  // The limit on the accumulated digits is the reader's own rule.
  if (lead != std::string::npos && digits.size() - lead > 4932) {
    return 0;
  }
  std::string canonical = parsed->negative ? "-" : "";
  canonical += parsed->int_digits.empty() ? "0" : std::string(parsed->int_digits);
  canonical += ".";
  canonical += parsed->frac_digits;
  canonical += "e" + std::to_string(parsed->exponent);
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  const long double ref = strtold_l(canonical.c_str(), nullptr, c_locale);
  if (std::isinf(ref)) {
    check(native.status == FloatStatus::Invalid);
    return 0;
  }
  const double ref_double = static_cast<double>(ref);
  if (std::isinf(ref_double)) {
    check(native.status == FloatStatus::Overflow);
    return 0;
  }
  check(native.status == FloatStatus::Ok);
  check(std::bit_cast<std::uint64_t>(native.value) == std::bit_cast<std::uint64_t>(ref_double));
#endif
  return 0;
}
