// SPDX-License-Identifier: MIT
// Built against quadsolve_solver alone, as cli/, locale/ and shell/ are:
// every header of the solver's interface must compile without
// solver/internal/ on the include path, and none may bring in MPFR, the
// extended types, the readers, the renderer or the result's builder.
#include "decimal_separator.h"
#include "fault.h"
#include "solve.h"
#include "utf8.h"

#if defined(__MPFR_H) || defined(QUADSOLVE_HAVE_NATIVE_EXTENDED)
#error "the solver's interface pulls in its internal headers"
#endif
#if __has_include("text_to_float.h") || __has_include("text_to_int.h")
#error "the readers are on the interface's include path"
#endif
#if __has_include("float_to_text.h") || __has_include("solve_impl.h") ||                           \
                                                      __has_include("result_text.h")
#error                                                                                             \
    "the renderer, the result's builder or the solve's templates are on the interface's include path"
#endif

#include <string>

namespace quadsolve::test {

// Something to compile: the whole interface in one call.
std::string solve_through_interface() {
  const SolveResult r = try_solve("1", "-3", "2");
  return r.ok() && is_valid_utf8(r.text()) ? std::string(r.text()) : r.message().str();
}

} // namespace quadsolve::test
