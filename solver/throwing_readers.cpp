// SPDX-License-Identifier: MIT
// The readers that raise their faults as exceptions, apart from the
// noexcept code they call, so that a build without exceptions
// (WebAssembly) can leave them out.
#include "extended.h"
#include "failure.h"
#include "text_to_float_impl.h"
#include "text_to_int.h"

namespace quadsolve {

double text_to_float(std::string_view text, DecimalSeparator sep) {
  const FloatReading r = [&] {
    [[maybe_unused]] const PrecisionScope scope;
    return read_float<Extended>(text, sep);
  }();
  switch (r.status) {
  case FloatStatus::Ok:
    return r.value;
  case FloatStatus::Overflow:
    raise_fault(Fault::Overflow, text);
  case FloatStatus::Invalid:
    break;
  }
  raise_fault(Fault::InvalidA, text);
}

std::int32_t text_to_int(std::string_view text) {
  const std::optional<std::int32_t> v = read_int(text);
  if (!v) {
    raise_fault(Fault::InvalidB, text);
  }
  return *v;
}

} // namespace quadsolve
