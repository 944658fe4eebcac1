// SPDX-License-Identifier: MIT
#pragma once

// Extended: the type every intermediate step of a solve runs in. The
// hardware type where there is one, otherwise (or when the build asks for
// it with QUADSOLVE_EMULATED_EXTENDED) the MPFR emulation. Both give the
// same bits; a test compares them.

#include "mpfr_extended.h"
#include "native_extended.h"

namespace quadsolve {

#if QUADSOLVE_HAVE_NATIVE_EXTENDED && !defined(QUADSOLVE_EMULATED_EXTENDED)
using Extended = NativeExtended;
#else
using Extended = MpfrExtended;
#endif

} // namespace quadsolve
