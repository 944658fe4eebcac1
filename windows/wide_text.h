// SPDX-License-Identifier: MIT
#pragma once

// Texts as Windows hands them over (UTF-16 in wchar_t) and as the solver
// and the CLI hold them (UTF-8), a whole text at a time, through the
// solver's codec. An unpaired surrogate or an ill-formed UTF-8 sequence
// becomes U+FFFD, as the codec decodes it:
//   utf8_from_wide(L"Корень")          -> "Корень"
//   utf8_from_wide(L"\U0001F600")      -> "\xF0\x9F\x98\x80" (a pair, one character)
//   utf8_from_wide(L"a\xD83D" L"b")    -> "a\xEF\xBF\xBD" "b"
//   wide_from_utf8("\xF0\x9F\x98\x80") -> L"\xD83D\xDE00"
//   wide_from_utf8("a\xE2\x82")        -> L"a\xFFFD" (cut short: one U+FFFD)

#include <string>
#include <string_view>

namespace quadsolve {

std::string utf8_from_wide(std::wstring_view text);
std::wstring wide_from_utf8(std::string_view text);

} // namespace quadsolve
