// SPDX-License-Identifier: MIT
// The solver's templates on the portable extended type, so that tests,
// fuzzers and benchmarks can hold it against the others.
#include "soft_extended.h"
#include "solve_impl.h"

namespace quadsolve {

template FloatReading read_float<SoftExtended>(std::string_view, DecimalSeparator) noexcept;
template Fault compute_solution<SoftExtended>(double, std::int32_t, std::int32_t,
                                              Solution &) noexcept;
template Fault solve_into<SoftExtended>(ResultText &, std::string_view, std::string_view,
                                        std::string_view, DecimalSeparator) noexcept;

} // namespace quadsolve
