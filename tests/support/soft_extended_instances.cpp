// SPDX-License-Identifier: MIT
// The solver's templates on the portable extended type where the build's
// own type is the hardware one, so that tests, fuzzers and benchmarks can
// hold the two against each other.
#include "extended.h"
#include "solve_impl.h"

namespace quadsolve {

#if QUADSOLVE_EXTENDED_IS_NATIVE
template FloatReading read_float<SoftExtended>(std::string_view, DecimalSeparator) noexcept;
template Fault compute_solution<SoftExtended>(double, std::int32_t, std::int32_t,
                                              Solution &) noexcept;
template Fault solve_into<SoftExtended>(ResultText &, std::string_view, std::string_view,
                                        std::string_view, DecimalSeparator) noexcept;
#endif

} // namespace quadsolve
