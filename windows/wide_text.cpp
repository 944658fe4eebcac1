// SPDX-License-Identifier: MIT
#include "wide_text.h"

#include "utf8.h"

namespace quadsolve {

// Windows' wchar_t is a UTF-16 unit; the solver's codec speaks char16_t.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

// Both conversions loop alike: decode one character off the front, append its re-encoding, then
// drop the units it took. The loop ends only because each decode consumes at least one.
std::string utf8_from_wide(std::wstring_view text) {
  std::u16string_view rest(reinterpret_cast<const char16_t *>(text.data()), text.size());
  std::string out;
  // Only a starting size: the six units of "Корень" become twelve bytes, so the string may still
  // grow.
  out.reserve(rest.size());
  while (!rest.empty()) {
    const DecodedChar c = decode_utf16(rest);
    out.append(encode_utf8(c.code_point).view());
    rest.remove_prefix(c.length);
  }
  return out;
}

std::wstring wide_from_utf8(std::string_view text) {
  std::wstring out;
  // Enough for the whole result, since UTF-16 never needs more units than UTF-8 has bytes: four
  // bytes become two units.
  out.reserve(text.size());
  while (!text.empty()) {
    const DecodedChar c = decode_utf8(text);
    const Utf16Units units = encode_utf16(c.code_point);
    for (const char16_t unit : units.view()) {
      out.push_back(static_cast<wchar_t>(unit));
    }
    text.remove_prefix(c.length);
  }
  return out;
}

} // namespace quadsolve
