// SPDX-License-Identifier: MIT
// Built against quadsolve_solver alone, as cli/ and shell/ are: every
// header of the solver's interface must compile without solver/internal/
// on the include path, and none may bring in MPFR or the extended types.
#include "decimal_separator.h"
#include "failure.h"
#include "float_to_text.h"
#include "solve.h"
#include "text_to_float.h"
#include "text_to_int.h"
#include "utf8.h"

#if defined(__MPFR_H) || defined(QUADSOLVE_HAVE_NATIVE_EXTENDED)
#error "the solver's interface pulls in its internal headers"
#endif

namespace quadsolve::test {

// Something to compile: the whole interface in one call.
std::string solve_through_interface() {
  ResultText out;
  return solve_into(out, "1", "-3", "2", {}) == Fault::None ? std::string(out.view()) : "";
}

} // namespace quadsolve::test
