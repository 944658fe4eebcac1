// SPDX-License-Identifier: MIT
#pragma once

// UTF-16 as Windows hands texts over, and UTF-8 as the solver and the CLI
// hold them, through the solver's codec. Windows builds only; an unpaired
// surrogate or an ill-formed UTF-8 sequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace quadsolve {

std::string utf8_from_wide(std::wstring_view text);
std::wstring wide_from_utf8(std::string_view text);

} // namespace quadsolve
