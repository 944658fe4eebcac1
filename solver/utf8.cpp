// SPDX-License-Identifier: MIT
#include "utf8.h"

namespace quadsolve {

namespace {

// Converts between code points and their UTF-8 or UTF-16 forms, keeping no state between calls.
// The decoders look only at the front of the text and report how much they took, so a caller walks
// a text by advancing by that length, as is_valid_utf8 does. The encoders first replace what has
// no encoding, so their bit arithmetic sees only values up to U+10FFFF.
constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool is_continuation(unsigned char c) { return (c & 0xC0U) == 0x80U; }

char32_t valid_or_replacement(char32_t c) {
  return is_surrogate(c) || c > kMaxCodePoint ? kReplacementCharacter : c;
}

} // namespace

DecodedChar decode_utf8(std::string_view text) noexcept {
  if (text.empty()) {
    return {kReplacementCharacter, 0, false};
  }
  const auto c0 = static_cast<unsigned char>(text[0]);
  if (c0 < 0x80U) {
    return {c0, 1, true};
  }
  std::size_t len = 0;
  unsigned char lo = 0x80U; // bounds of the second byte, which rule out
  unsigned char hi = 0xBFU; // overlong forms, surrogates and > U+10FFFF
  if (c0 >= 0xC2U && c0 <= 0xDFU) {
    len = 2;
  } else if (c0 >= 0xE0U && c0 <= 0xEFU) {
    len = 3;
    // E0 80 to E0 9F would spell values below U+0800, which fit two bytes; ED A0 and up would
    // spell surrogates.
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
    // Stray continuation bytes, C0 and C1 (overlong only) and F5 and up (too large) cannot start a
    // character.
    return {kReplacementCharacter, 1, false};
  }
  // The lead byte keeps 7 - len bits; each continuation byte gives 6.
  char32_t cp = c0 & (0x7FU >> len);
  for (std::size_t i = 1; i < len; ++i) {
    if (i >= text.size()) {
      return {kReplacementCharacter, i, false};
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (i == 1 ? c < lo || c > hi : !is_continuation(c)) {
      // The offending byte is not taken, so the next call sees it: E2 82 41 takes 2 bytes, then
      // gives "A".
      return {kReplacementCharacter, i, false};
    }
    cp = (cp << 6U) | (c & 0x3FU);
  }
  // For D0 B6, 0x10 shifted by 6 is 0x400, and adding 0x36 gives U+0436.
  return {cp, len, true};
}

DecodedChar decode_utf16(std::u16string_view text) noexcept {
  if (text.empty()) {
    return {kReplacementCharacter, 0, false};
  }
  const char32_t u0 = text[0];
  if (!is_surrogate(u0)) {
    return {u0, 1, true};
  }
  if (u0 <= 0xDBFF && text.size() >= 2 && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    const char32_t cp = 0x10000 + ((u0 - 0xD800) << 10U) + (char32_t{text[1]} - 0xDC00);
    return {cp, 2, true};
  }
  return {kReplacementCharacter, 1, false};
}

Utf8Bytes encode_utf8(char32_t code_point) noexcept {
  const char32_t c = valid_or_replacement(code_point);
  Utf8Bytes out;
  auto &b = out.bytes;
  if (c < 0x80) {
    b[0] = static_cast<char>(c);
    out.size = 1;
  } else if (c < 0x800) {
    b[0] = static_cast<char>(0xC0U | (c >> 6U));
    b[1] = static_cast<char>(0x80U | (c & 0x3FU));
    out.size = 2;
  } else if (c < 0x10000) {
    b[0] = static_cast<char>(0xE0U | (c >> 12U));
    b[1] = static_cast<char>(0x80U | ((c >> 6U) & 0x3FU));
    b[2] = static_cast<char>(0x80U | (c & 0x3FU));
    out.size = 3;
  } else {
    b[0] = static_cast<char>(0xF0U | (c >> 18U));
    b[1] = static_cast<char>(0x80U | ((c >> 12U) & 0x3FU));
    b[2] = static_cast<char>(0x80U | ((c >> 6U) & 0x3FU));
    b[3] = static_cast<char>(0x80U | (c & 0x3FU));
    out.size = 4;
  }
  return out;
}

Utf16Units encode_utf16(char32_t code_point) noexcept {
  const char32_t c = valid_or_replacement(code_point);
  Utf16Units out;
  if (c < 0x10000) {
    out.units[0] = static_cast<char16_t>(c);
    out.size = 1;
  } else {
    // Subtracting 0x10000 leaves at most 20 bits, ten for each unit.
    out.units[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10U));
    out.units[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FFU));
    out.size = 2;
  }
  return out;
}

bool is_valid_utf8(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    // ASCII runs are the common case in batch input.
    if (static_cast<unsigned char>(text[i]) < 0x80U) {
      ++i;
      continue;
    }
    const DecodedChar d = decode_utf8(text.substr(i));
    if (!d.well_formed) {
      return false;
    }
    // The text is not empty here, so length is at least 1 and the loop ends.
    i += d.length;
  }
  return true;
}

} // namespace quadsolve
