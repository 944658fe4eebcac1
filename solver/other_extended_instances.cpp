// SPDX-License-Identifier: MIT
// The solver's templates for the extended type the build does not use, so
// that tests, fuzzers and benchmarks can hold the two against each other.
// Kept apart so that the programs themselves need no MPFR where the
// hardware type serves.
#include "extended.h"
#include "mpfr_extended.h"
#include "solve_impl.h"

#include <type_traits>

namespace quadsolve {

#if QUADSOLVE_HAVE_NATIVE_EXTENDED
using OtherExtended =
    std::conditional_t<std::is_same_v<Extended, NativeExtended>, MpfrExtended, NativeExtended>;

template FloatReading read_float<OtherExtended>(std::string_view, DecimalSeparator) noexcept;
template Fault compute_solution<OtherExtended>(double, std::int32_t, std::int32_t,
                                               Solution &) noexcept;
template Fault solve_into<OtherExtended>(ResultText &, std::string_view, std::string_view,
                                         std::string_view, DecimalSeparator) noexcept;
#endif

} // namespace quadsolve
