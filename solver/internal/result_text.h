// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"
#include "solve.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace quadsolve {

// A result text as the solve builds it, in a fixed buffer: the longest
// result is 73 characters (under 120 bytes of UTF-8), well within it.
// Its buffer is left unset on purpose (see buf_).
class ResultText { // NOLINT(cppcoreguidelines-pro-type-member-init)
public:
  static constexpr std::size_t kCapacity = kMaxResultTextBytes;
  void clear() noexcept { size_ = 0; }
  // No result outgrows the buffer (asserted); should one ever do so in a
  // build without assertions, what fits is kept. Inline, so that the copy
  // of a fixed text has a length known where it is compiled: a few word
  // stores instead of a call of the general copy.
  void append(std::string_view s) noexcept {
    if (s.size() <= kCapacity - size_) [[likely]] {
      std::memcpy(buf_.data() + size_, s.data(), s.size());
      size_ += s.size();
      return;
    }
    append_truncated(s);
  }
  void append_number(double v, DecimalSeparator sep) noexcept;
  [[nodiscard]] std::string_view view() const noexcept { return {buf_.data(), size_}; }

private:
  void append_truncated(std::string_view s) noexcept;
  // Not zeroed: only the first size_ bytes are ever read, and every solve
  // makes one, where clearing 256 bytes cost more than writing the text.
  std::array<char, kCapacity> buf_;
  std::size_t size_ = 0;
};

} // namespace quadsolve
