// SPDX-License-Identifier: MIT
#include "throwing_solve.h"

namespace quadsolve::shell {

std::string solve(std::string_view a, std::string_view b, std::string_view c,
                  DecimalSeparator sep) {
  const SolveResult r = try_solve(a, b, c, sep);
  if (!r.ok()) {
    raise_fault(r.fault(), r.message());
  }
  // The caller gets a string of its own, since r, which supplies the text, ends with this call.
  return std::string(r.text());
}

} // namespace quadsolve::shell
