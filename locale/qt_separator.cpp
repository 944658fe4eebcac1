// SPDX-License-Identifier: MIT
#include "system_separator.h"

#include <QLocale>
#include <QString>

namespace quadsolve {

// Keeps the locale's point only if it is one code point, counted in UCS-4 so that a surrogate pair
// is one, and from_utf8 accepts it.
DecimalSeparator decimal_separator_of(const QLocale &locale) {
  const QString point = locale.decimalPoint();
  if (point.toUcs4().size() == 1) {
    if (const auto sep = DecimalSeparator::from_utf8(point.toStdString())) {
      return *sep;
    }
  }
  return {};
}

DecimalSeparator system_decimal_separator() { return decimal_separator_of(QLocale::system()); }

} // namespace quadsolve
