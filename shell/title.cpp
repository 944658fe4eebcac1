// SPDX-License-Identifier: MIT
#include "title.h"

namespace quadsolve::shell {

QString title_from_path(const QString &path) {
  constexpr qsizetype kMaxTitle = 255;
  // Both separators on every system: a Windows path handed over on Linux
  // (or the reverse) still gives the file name.
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  QString name = path.mid(slash + 1);
  if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) {
    name.truncate(dot);
  }
  if (name.isEmpty()) {
    return name;
  }
  // The first character, which may be a surrogate pair, keeps its case.
  const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
  QString title = name.left(first) + name.mid(first).toLower();
  if (title.size() > kMaxTitle) {
    title.truncate(title.at(kMaxTitle - 1).isHighSurrogate() ? kMaxTitle - 1 : kMaxTitle);
  }
  return title;
}

} // namespace quadsolve::shell
