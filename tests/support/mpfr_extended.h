// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <mpfr.h>

namespace quadsolve {

// The extended format emulated with MPFR: a 64-bit significand, rounding to
// nearest-even, and the exponent range of the x87 extended format with its
// subnormals, so that every operation gives the bits the hardware would.
// The significand lives inside the object (MPFR's custom interface), so
// values are created and copied without touching the heap.
class MpfrExtended {
public:
  MpfrExtended();
  MpfrExtended(const MpfrExtended &other);
  MpfrExtended &operator=(const MpfrExtended &other);
  ~MpfrExtended() = default;

  static MpfrExtended from_double(double d);
  static MpfrExtended from_u64(std::uint64_t u);
  // 10^n, exact for 0 <= n <= 27.
  static MpfrExtended pow10(int n);
  // See NativeExtended::from_decimal.
  static MpfrExtended from_decimal(const char *text, bool &overflow) noexcept;

  // Rounds to a double; infinite when beyond the double range.
  [[nodiscard]] double to_double() const;

  friend MpfrExtended operator+(const MpfrExtended &x, const MpfrExtended &y);
  friend MpfrExtended operator-(const MpfrExtended &x, const MpfrExtended &y);
  friend MpfrExtended operator*(const MpfrExtended &x, const MpfrExtended &y);
  friend MpfrExtended operator/(const MpfrExtended &x, const MpfrExtended &y);
  friend MpfrExtended operator-(const MpfrExtended &x);
  friend MpfrExtended sqrt(const MpfrExtended &x);
  [[nodiscard]] bool is_zero() const { return mpfr_zero_p(v_) != 0; }

private:
  static constexpr mpfr_prec_t kPrecision = 64;
  static constexpr int kLimbs = (kPrecision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;
  mp_limb_t limbs_[kLimbs] = {};
  mpfr_t v_{};
};

} // namespace quadsolve
