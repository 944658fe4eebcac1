// SPDX-License-Identifier: MIT
#pragma once

// The x87 unit's stored bytes and the portable type's fields, one from the
// other, for the tests and fuzzers that hold the two types to each other.
// The unit stores ten bytes, the significand and then the sign with the
// exponent; the rest of a long double is padding.
//   to_native(SoftExtended::from_fields(0x3FFF, 1ULL << 63)) is 1.0L
//   from_native(NativeExtended::from_double(-2.0)) has fields 0xC000, 1ULL << 63

#include "native_extended.h"
#include "soft_extended.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if QUADSOLVE_HAVE_NATIVE_EXTENDED

namespace quadsolve {

using NativeExtendedBytes = std::array<unsigned char, sizeof(NativeExtended)>;

inline NativeExtended to_native(SoftExtended s) noexcept {
  NativeExtendedBytes raw{};
  const std::uint64_t sig = s.significand();
  const std::uint16_t se = s.sign_exponent();
  std::memcpy(raw.data(), &sig, sizeof sig);
  std::memcpy(raw.data() + 8, &se, sizeof se);
  return std::bit_cast<NativeExtended>(raw);
}

inline SoftExtended from_native(NativeExtended n) noexcept {
  const auto raw = std::bit_cast<NativeExtendedBytes>(n);
  std::uint64_t sig = 0;
  std::uint16_t se = 0;
  std::memcpy(&sig, raw.data(), sizeof sig);
  std::memcpy(&se, raw.data() + 8, sizeof se);
  return SoftExtended::from_fields(se, sig);
}

} // namespace quadsolve

#endif
