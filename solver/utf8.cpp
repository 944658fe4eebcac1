// SPDX-License-Identifier: MIT
#include "utf8.h"

namespace quadsolve {

namespace {
bool is_continuation(unsigned char c) { return (c & 0xC0U) == 0x80U; }
} // namespace

std::size_t utf8_sequence_length(std::string_view text) noexcept {
  if (text.empty()) {
    return 0;
  }
  const auto c0 = static_cast<unsigned char>(text[0]);
  if (c0 < 0x80U) {
    return 1;
  }
  std::size_t len = 0;
  unsigned char lo = 0x80U; // bounds of the second byte, which rule out
  unsigned char hi = 0xBFU; // overlong forms, surrogates and > U+10FFFF
  if (c0 >= 0xC2U && c0 <= 0xDFU) {
    len = 2;
  } else if (c0 >= 0xE0U && c0 <= 0xEFU) {
    len = 3;
    if (c0 == 0xE0U) {
      lo = 0xA0U;
    } else if (c0 == 0xEDU) {
      hi = 0x9FU;
    }
  } else if (c0 >= 0xF0U && c0 <= 0xF4U) {
    len = 4;
    if (c0 == 0xF0U) {
      lo = 0x90U;
    } else if (c0 == 0xF4U) {
      hi = 0x8FU;
    }
  } else {
    return 0;
  }
  if (text.size() < len) {
    return 0;
  }
  const auto c1 = static_cast<unsigned char>(text[1]);
  if (c1 < lo || c1 > hi) {
    return 0;
  }
  for (std::size_t i = 2; i < len; ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[i]))) {
      return 0;
    }
  }
  return len;
}

bool is_valid_utf8(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    // ASCII runs are the common case in batch input.
    if (static_cast<unsigned char>(text[i]) < 0x80U) {
      ++i;
      continue;
    }
    const std::size_t len = utf8_sequence_length(text.substr(i));
    if (len == 0) {
      return false;
    }
    i += len;
  }
  return true;
}

} // namespace quadsolve
