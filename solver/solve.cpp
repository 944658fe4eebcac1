// SPDX-License-Identifier: MIT
#include "solve.h"

#include "extended.h"
#include "result_text.h"
#include "solve_impl.h"

#include <cstring>

namespace quadsolve {

// Runs the solver into a local buffer, then copies its text, length and fault into the result,
// with a view of the coefficient at fault. Faults other than the three conversion ones get an
// empty subject.
std::string_view fault_subject(Fault fault, std::string_view a, std::string_view b,
                               std::string_view c) noexcept {
  switch (fault) {
  case Fault::InvalidA:
    return a;
  case Fault::InvalidB:
    return b;
  case Fault::InvalidC:
    return c;
  default:
    return {};
  }
}

SolveResult try_solve(std::string_view a, std::string_view b, std::string_view c,
                      DecimalSeparator sep) noexcept {
  SolveResult r;
  ResultText text;
  {
    [[maybe_unused]] const PrecisionScope scope;
    r.fault_ = solve_into<Extended>(text, a, b, c, sep);
  }
  // Copied whatever the fault; text() checks ok() before it shows these bytes.
  std::memcpy(r.text_.data(), text.view().data(), text.view().size());
  r.text_size_ = text.view().size();
  r.subject_ = fault_subject(r.fault_, a, b, c);
  return r;
}

} // namespace quadsolve
