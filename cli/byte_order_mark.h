// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace quadsolve::cli {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class MarkAtStart { None, Mark, TooFewBytes };

// What the first bytes of the input say about a UTF-8 byte-order mark.
// Editors on Windows begin a UTF-8 file with one; only there is it a mark,
// anywhere else it is data.
//   "\xEF\xBB\xBF1\t2\t3" -> Mark
//   "\xEF\xBB"            -> TooFewBytes (read on to tell)
//   "1\t2\t3"             -> None
inline MarkAtStart byte_order_mark_at(std::string_view start) {
  if (start.size() < kByteOrderMark.size() && start == kByteOrderMark.substr(0, start.size())) {
    return MarkAtStart::TooFewBytes;
  }
  return start.starts_with(kByteOrderMark) ? MarkAtStart::Mark : MarkAtStart::None;
}

} // namespace quadsolve::cli
