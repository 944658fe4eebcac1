// SPDX-License-Identifier: MIT
#include "title.h"

#include "title_rule.h"

namespace quadsolve::shell::qt {

QString title_from_path(const QString &path) {
  const std::u16string title =
      shell::title_from_path(path.toStdU16String(), [](std::u16string_view rest) {
        // The view may stop at a "." inside the path, with no terminator after it, so the length
        // is passed along with the pointer.
        return QString::fromUtf16(rest.data(), static_cast<qsizetype>(rest.size()))
            .toLower()
            .toStdU16String();
      });
  return QString::fromStdU16String(title);
}

} // namespace quadsolve::shell::qt
