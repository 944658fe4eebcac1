// SPDX-License-Identifier: MIT
// The solver's templates for the build's Extended type.
#include "extended.h"
#include "solve_impl.h"

namespace quadsolve {

template FloatReading read_float<Extended>(std::string_view, DecimalSeparator) noexcept;
template Fault compute_solution<Extended>(double, std::int32_t, std::int32_t, Solution &) noexcept;
template Fault solve_into<Extended>(ResultText &, std::string_view, std::string_view,
                                    std::string_view, DecimalSeparator) noexcept;

} // namespace quadsolve
