// SPDX-License-Identifier: MIT
#pragma once

#include "byte_io.h"

#include <string_view>

namespace quadsolve::cli {

// Writes s as the inside of a JSON string: quotes and backslashes escaped,
// control characters as \r, \n, \t, \b, \f or \u00XX, everything else
// (Cyrillic included) as it is. s must be valid UTF-8.
//   "a\"b"  -> a\"b
//   "X1\rX2" -> X1\rX2  (with a backslash and an r)
//   "\x01"  -> \u0001
void put_json_string_body(OutputBuffer &out, std::string_view s);

} // namespace quadsolve::cli
