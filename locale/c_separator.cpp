// SPDX-License-Identifier: MIT
#include "c_separator.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace quadsolve {
namespace {

// The environment's numeric locale by the POSIX order. Resolved here, not
// by newlocale, so that the character set (LC_CTYPE) comes from the same
// locale as the point it encodes.
const char *numeric_locale_of_environment() noexcept {
  for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char *value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return "C";
}

} // namespace

DecimalSeparator decimal_separator_of_c_locale(const char *name) noexcept {
  if (*name == '\0') {
    name = numeric_locale_of_environment();
  }
  const locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name, nullptr);
  if (locale == nullptr) {
    return {};
  }
  DecimalSeparator sep;
  const std::string_view point = nl_langinfo_l(RADIXCHAR, locale);
  const std::string_view codeset = nl_langinfo_l(CODESET, locale);
  const bool ascii = point.size() == 1 && static_cast<unsigned char>(point[0]) < 0x80;
  if (ascii || codeset == "UTF-8") {
    // from_utf8 takes one code point and refuses what cannot separate.
    if (const auto parsed = DecimalSeparator::from_utf8(point)) {
      sep = *parsed;
    }
  }
  freelocale(locale);
  return sep;
}

} // namespace quadsolve
