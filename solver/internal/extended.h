// SPDX-License-Identifier: MIT
#pragma once

// Extended: the type every intermediate step of a solve runs in. The
// hardware type where there is one, otherwise (or when the build asks for
// it with QUADSOLVE_EMULATED_EXTENDED) the MPFR emulation. Both give the
// same bits; a test compares them. Only a build that uses the emulation
// includes MPFR's header here.

#include "native_extended.h"

#if QUADSOLVE_HAVE_NATIVE_EXTENDED && !defined(QUADSOLVE_EMULATED_EXTENDED)
#define QUADSOLVE_EXTENDED_IS_NATIVE 1
#else
#define QUADSOLVE_EXTENDED_IS_NATIVE 0
#include "mpfr_extended.h"
#endif

namespace quadsolve {

#if QUADSOLVE_EXTENDED_IS_NATIVE
using Extended = NativeExtended;
// Held by each entry of the solver for the length of its arithmetic.
using PrecisionScope = ExtendedPrecisionScope;
#else
using Extended = MpfrExtended;
struct PrecisionScope {}; // MPFR's arithmetic does not touch the x87 unit
#endif

} // namespace quadsolve
