// SPDX-License-Identifier: MIT
// The solver's templates on the hardware type where the build's own type
// is the portable one (the emulated build on an x87 machine), so that
// tests, fuzzers and benchmarks can hold the two against each other.
#include "extended.h"
#include "solve_impl.h"

namespace quadsolve {

#if QUADSOLVE_HAVE_NATIVE_EXTENDED && !QUADSOLVE_EXTENDED_IS_NATIVE
template FloatReading read_float<NativeExtended>(std::string_view, DecimalSeparator) noexcept;
template Fault compute_solution<NativeExtended>(double, std::int32_t, std::int32_t,
                                                Solution &) noexcept;
template Fault solve_into<NativeExtended>(ResultText &, std::string_view, std::string_view,
                                          std::string_view, DecimalSeparator) noexcept;
#endif

} // namespace quadsolve
