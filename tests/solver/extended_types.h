// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"
#include "extended.h"
#include "mpfr_extended.h"

#include <gtest/gtest.h>

namespace quadsolve::test {

// Every solver test that depends on the arithmetic runs on each extended
// type this machine has, so that both are held to the same results.
#if QUADSOLVE_HAVE_NATIVE_EXTENDED
using ExtendedTypes = ::testing::Types<NativeExtended, MpfrExtended>;
#else
using ExtendedTypes = ::testing::Types<MpfrExtended>;
#endif

struct ExtendedTypeNames {
  template <class T> static std::string GetName(int) {
    return std::is_same_v<T, MpfrExtended> ? "Mpfr" : "Native";
  }
};

inline DecimalSeparator sep(std::string_view s) { return DecimalSeparator::from_utf8(s).value(); }

} // namespace quadsolve::test
