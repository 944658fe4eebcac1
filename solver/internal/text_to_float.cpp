// SPDX-License-Identifier: MIT
#include "text_to_float.h"

#include "extended.h"
#include "text_to_float_impl.h"

namespace quadsolve {

// Runs the shared template on the build's extended type, with the scope object alive until the
// result is formed.
FloatReading text_to_float(std::string_view text, DecimalSeparator sep) noexcept {
  [[maybe_unused]] const PrecisionScope scope;
  return read_float<Extended>(text, sep);
}

} // namespace quadsolve
