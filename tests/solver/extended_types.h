// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"
#include "extended.h"
#include "soft_extended.h"
#ifdef QUADSOLVE_HAVE_MPFR
#include "mpfr_extended.h"
#endif

#include <gtest/gtest.h>

namespace quadsolve::test {

// Every solver test that depends on the arithmetic runs on each extended
// type this machine has, so that all are held to the same results. The
// portable type is everywhere; the Windows builds have the hardware type
// beside it and no MPFR.
#if QUADSOLVE_HAVE_NATIVE_EXTENDED && defined(QUADSOLVE_HAVE_MPFR)
using ExtendedTypes = ::testing::Types<NativeExtended, MpfrExtended, SoftExtended>;
#elif QUADSOLVE_HAVE_NATIVE_EXTENDED
using ExtendedTypes = ::testing::Types<NativeExtended, SoftExtended>;
#else
using ExtendedTypes = ::testing::Types<MpfrExtended, SoftExtended>;
#endif

struct ExtendedTypeNames {
  template <class T> static std::string GetName(int) {
    if constexpr (std::is_same_v<T, SoftExtended>) {
      return "Soft";
    }
#if QUADSOLVE_HAVE_NATIVE_EXTENDED
    return std::is_same_v<T, NativeExtended> ? "Native" : "Mpfr";
#else
    return "Mpfr";
#endif
  }
};

inline DecimalSeparator sep(std::string_view s) { return DecimalSeparator::from_utf8(s).value(); }

} // namespace quadsolve::test
