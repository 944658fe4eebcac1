// SPDX-License-Identifier: MIT
#pragma once

#include "float_to_text.h"

namespace quadsolve {

// render_to the long way, from the 18-digit decimal image for every value.
// render_to takes a shorter way, exact in integers, for most magnitudes;
// a test holds the two to the same output.
std::size_t render_by_image(char *out, double v, DecimalSeparator sep) noexcept;

} // namespace quadsolve
