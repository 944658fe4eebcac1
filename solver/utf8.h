// SPDX-License-Identifier: MIT
#pragma once

// The program's one UTF-8 codec: decoding and encoding one character at a
// time, in UTF-8 and in the UTF-16 that Windows hands texts over in. No
// allocation; callers that want strings build them from these steps.
//
// Well-formed means as Unicode defines it: no overlong form, no surrogate,
// nothing above U+10FFFF. An ill-formed sequence decodes as U+FFFD and
// takes its longest start that could have begun a character (at least one
// byte), so that a decoder resumes at the next possible character, as
// Unicode recommends:
//   decode_utf8("a")          -> U+0061, 1 byte
//   decode_utf8("\u0436")     -> U+0436, 2 bytes
//   decode_utf8("\xC0\xAF")   -> U+FFFD, 1 byte, ill-formed (an overlong "/")
//   decode_utf8("\xE2\x82")   -> U+FFFD, 2 bytes, ill-formed (cut short)
//   decode_utf16(u"\U0001F600") -> U+1F600, 2 units
//   decode_utf16(u"\xD83D")   -> U+FFFD, 1 unit, ill-formed (an unpaired surrogate)
//   encode_utf8(U+0436)       -> "\xD0\xB6"
//   encode_utf8(U+D800)       -> "\xEF\xBF\xBD" (U+FFFD: a surrogate is no character)
//   is_valid_utf8("Корень")   -> true
//   is_valid_utf8("\xFF")     -> false

#include <array>
#include <cstddef>
#include <string_view>

namespace quadsolve {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct DecodedChar {
  char32_t code_point = kReplacementCharacter;
  std::size_t length = 0; // bytes or units taken; 0 only for an empty text
  bool well_formed = false;
};

// The character at the start of text.
DecodedChar decode_utf8(std::string_view text) noexcept;
DecodedChar decode_utf16(std::u16string_view text) noexcept;

// A character's encoding, with U+FFFD in place of a surrogate or a value
// above U+10FFFF.
struct Utf8Bytes {
  std::array<char, 4> bytes{};
  std::size_t size = 0;
  [[nodiscard]] std::string_view view() const noexcept { return {bytes.data(), size}; }
};
struct Utf16Units {
  std::array<char16_t, 2> units{};
  std::size_t size = 0;
  [[nodiscard]] std::u16string_view view() const noexcept { return {units.data(), size}; }
};
Utf8Bytes encode_utf8(char32_t code_point) noexcept;
Utf16Units encode_utf16(char32_t code_point) noexcept;

bool is_valid_utf8(std::string_view text) noexcept;

} // namespace quadsolve
