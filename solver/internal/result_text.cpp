// SPDX-License-Identifier: MIT
#include "result_text.h"

#include "float_to_text.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace quadsolve {

void ResultText::append_truncated(std::string_view s) noexcept {
  assert(s.size() <= kCapacity - size_);
  const std::size_t n = std::min(s.size(), kCapacity - size_);
  if (n == 0) {
    return;
  }
  std::memcpy(buf_.data() + size_, s.data(), n);
  size_ += n;
}

void ResultText::append_number(double v, DecimalSeparator sep) noexcept {
  // Rendered in place where the longest rendering fits, as it always does
  // in a result; through a copy only so that the bound holds regardless.
  if (kMaxRenderedLength <= kCapacity - size_) [[likely]] {
    size_ += render_to(buf_.data() + size_, v, sep);
    return;
  }
  std::array<char, kMaxRenderedLength> tmp{};
  append({tmp.data(), render_to(tmp.data(), v, sep)});
}

} // namespace quadsolve
