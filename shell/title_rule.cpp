// SPDX-License-Identifier: MIT
#include "title_rule.h"

namespace quadsolve::shell {

namespace {
bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
} // namespace

std::u16string title_from_path(std::u16string_view path, const LowerCase &lower) {
  constexpr std::size_t kMaxTitle = 255;
  // Both separators on every system: a Windows path handed over on Linux
  // (or the reverse) still gives the file name.
  const std::size_t slash = path.find_last_of(u"/\\");
  std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  if (const std::size_t dot = name.find(u'.'); dot != std::u16string_view::npos) {
    name = name.substr(0, dot);
  }
  if (name.empty()) {
    return {};
  }
  const std::size_t first = is_high_surrogate(name.front()) && name.size() > 1 ? 2 : 1;
  std::u16string title(name.substr(0, first));
  title += lower(name.substr(first));
  if (title.size() > kMaxTitle) {
    title.resize(is_high_surrogate(title[kMaxTitle - 1]) ? kMaxTitle - 1 : kMaxTitle);
  }
  return title;
}

} // namespace quadsolve::shell
