// SPDX-License-Identifier: MIT
#pragma once

// Extended: the type every intermediate step of a solve runs in. The x87
// unit's long double where there is one, otherwise (ARM64, WebAssembly, or
// when the build asks for it with QUADSOLVE_EMULATED_EXTENDED) the portable
// SoftExtended. Both give the same bits; tests compare them.

#include "native_extended.h"
#include "soft_extended.h"

#if QUADSOLVE_HAVE_NATIVE_EXTENDED && !defined(QUADSOLVE_EMULATED_EXTENDED)
#define QUADSOLVE_EXTENDED_IS_NATIVE 1
#else
#define QUADSOLVE_EXTENDED_IS_NATIVE 0
#endif

namespace quadsolve {

#if QUADSOLVE_EXTENDED_IS_NATIVE
using Extended = NativeExtended;
// Held by each entry of the solver for the length of its arithmetic.
using PrecisionScope = ExtendedPrecisionScope;
#else
using Extended = SoftExtended;
struct PrecisionScope {}; // integer code: it does not touch the x87 unit
#endif

} // namespace quadsolve
