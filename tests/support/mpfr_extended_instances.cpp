// SPDX-License-Identifier: MIT
// The solver's templates on the MPFR emulation, a reference for tests,
// fuzzers and benchmarks only: no program links MPFR.
#include "mpfr_extended.h"
#include "solve_impl.h"

namespace quadsolve {

template FloatReading read_float<MpfrExtended>(std::string_view, DecimalSeparator) noexcept;
template Fault compute_solution<MpfrExtended>(double, std::int32_t, std::int32_t,
                                              Solution &) noexcept;
template Fault solve_into<MpfrExtended>(ResultText &, std::string_view, std::string_view,
                                        std::string_view, DecimalSeparator) noexcept;

} // namespace quadsolve
