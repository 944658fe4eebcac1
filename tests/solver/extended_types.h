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
// type this build has, so that all are held to the same results. The
// portable type is everywhere; x86 machines have the hardware type beside
// it, and native Linux builds MPFR as a third.
using ExtendedTypes = ::testing::Types<
#if QUADSOLVE_HAVE_NATIVE_EXTENDED
    NativeExtended,
#endif
#ifdef QUADSOLVE_HAVE_MPFR
    MpfrExtended,
#endif
    SoftExtended>;

struct ExtendedTypeNames {
  template <class T> static std::string GetName(int) {
    if constexpr (std::is_same_v<T, SoftExtended>) {
      return "Soft";
    }
#if QUADSOLVE_HAVE_NATIVE_EXTENDED
    if constexpr (std::is_same_v<T, NativeExtended>) {
      return "Native";
    }
#endif
    return "Mpfr";
  }
};

inline DecimalSeparator sep(std::string_view s) { return DecimalSeparator::from_utf8(s).value(); }

} // namespace quadsolve::test
