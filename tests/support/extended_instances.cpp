// SPDX-License-Identifier: MIT
// The solver's templates on every extended type the build has, compiled
// once here for the tests, fuzzers and benchmarks that hold the types
// against each other: the hardware type where there is one, the portable
// type everywhere (one of the two is the build's own Extended), and MPFR
// where the build has it.
#include "extended.h"
#include "solve_impl.h"
#ifdef QUADSOLVE_HAVE_MPFR
#include "mpfr_extended.h"
#endif

// Each solver template the tests call, on one type.
#define QUADSOLVE_INSTANTIATE_SOLVER(Ext)                                                          \
  template FloatReading read_float<Ext>(std::string_view, DecimalSeparator) noexcept;              \
  template Fault compute_solution<Ext>(double, std::int32_t, std::int32_t, Solution &) noexcept;   \
  template Fault solve_into<Ext>(ResultText &, std::string_view, std::string_view,                 \
                                 std::string_view, DecimalSeparator) noexcept

namespace quadsolve {

#if QUADSOLVE_HAVE_NATIVE_EXTENDED
QUADSOLVE_INSTANTIATE_SOLVER(NativeExtended);
#endif
QUADSOLVE_INSTANTIATE_SOLVER(SoftExtended);
#ifdef QUADSOLVE_HAVE_MPFR
QUADSOLVE_INSTANTIATE_SOLVER(MpfrExtended);
#endif

} // namespace quadsolve
