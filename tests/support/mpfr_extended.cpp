// SPDX-License-Identifier: MIT
#include "mpfr_extended.h"

#include <cassert>

namespace quadsolve {

namespace {

// MPFR exponents count from 0.5 <= m < 1: the extended format's largest
// finite value is just below 2^16384 and its smallest subnormal is 2^-16445.
constexpr mpfr_exp_t kExtendedEmax = 16384;
constexpr mpfr_exp_t kExtendedEmin = -16444;
// The same for double: largest below 2^1024, smallest subnormal 2^-1074.
constexpr mpfr_exp_t kDoubleEmax = 1024;
constexpr mpfr_exp_t kDoubleEmin = -1073;

// The exponent range is a per-thread setting of MPFR; each operation sets
// the range it needs and puts back what was there, so that other MPFR users
// in the process are not disturbed.
class ExponentRange {
public:
  ExponentRange(mpfr_exp_t emin, mpfr_exp_t emax)
      : old_emin_(mpfr_get_emin()), old_emax_(mpfr_get_emax()) {
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
  }
  ExponentRange(const ExponentRange &) = delete;
  ExponentRange &operator=(const ExponentRange &) = delete;
  ~ExponentRange() {
    mpfr_set_emin(old_emin_);
    mpfr_set_emax(old_emax_);
  }

private:
  mpfr_exp_t old_emin_;
  mpfr_exp_t old_emax_;
};

// Brings an exactly rounded 64-bit result into the extended range, rounding
// once more into the subnormals where needed (t is the first rounding's
// ternary value, so that no double rounding occurs).
void finish(mpfr_ptr r, int t) {
  t = mpfr_check_range(r, t, MPFR_RNDN);
  mpfr_subnormalize(r, t, MPFR_RNDN);
}

template <class Op> MpfrExtended apply(Op op) {
  MpfrExtended r;
  const ExponentRange range(kExtendedEmin, kExtendedEmax);
  op(r);
  return r;
}

} // namespace

MpfrExtended::MpfrExtended() {
  mpfr_custom_init(limbs_, kPrecision);
  mpfr_custom_init_set(v_, MPFR_ZERO_KIND, 0, kPrecision, limbs_);
}

MpfrExtended::MpfrExtended(const MpfrExtended &other) : MpfrExtended() {
  mpfr_set(v_, other.v_, MPFR_RNDN);
}

MpfrExtended &MpfrExtended::operator=(const MpfrExtended &other) {
  if (this != &other) {
    mpfr_set(v_, other.v_, MPFR_RNDN);
  }
  return *this;
}

MpfrExtended MpfrExtended::from_double(double d) {
  MpfrExtended r;
  mpfr_set_d(r.v_, d, MPFR_RNDN);
  return r;
}

MpfrExtended MpfrExtended::from_u64(std::uint64_t u) {
  MpfrExtended r;
  mpfr_set_uj(r.v_, u, MPFR_RNDN);
  return r;
}

MpfrExtended MpfrExtended::pow10(int n) {
  assert(n >= 0 && n <= 27);
  MpfrExtended r;
  mpfr_ui_pow_ui(r.v_, 10, static_cast<unsigned long>(n), MPFR_RNDN);
  return r;
}

MpfrExtended MpfrExtended::from_decimal(const char *text, bool &overflow) noexcept {
  MpfrExtended r = apply(
      [&](MpfrExtended &x) { finish(x.v_, mpfr_strtofr(x.v_, text, nullptr, 10, MPFR_RNDN)); });
  overflow = mpfr_inf_p(r.v_) != 0;
  return r;
}

double MpfrExtended::to_double() const {
  mp_limb_t limbs[kLimbs] = {};
  mpfr_t d;
  mpfr_custom_init(limbs, 53);
  mpfr_custom_init_set(d, MPFR_ZERO_KIND, 0, 53, limbs);
  const ExponentRange range(kDoubleEmin, kDoubleEmax);
  const int t = mpfr_set(d, v_, MPFR_RNDN);
  finish(d, t);
  return mpfr_get_d(d, MPFR_RNDN);
}

MpfrExtended operator+(const MpfrExtended &x, const MpfrExtended &y) {
  return apply([&](MpfrExtended &r) { finish(r.v_, mpfr_add(r.v_, x.v_, y.v_, MPFR_RNDN)); });
}

MpfrExtended operator-(const MpfrExtended &x, const MpfrExtended &y) {
  return apply([&](MpfrExtended &r) { finish(r.v_, mpfr_sub(r.v_, x.v_, y.v_, MPFR_RNDN)); });
}

MpfrExtended operator*(const MpfrExtended &x, const MpfrExtended &y) {
  return apply([&](MpfrExtended &r) { finish(r.v_, mpfr_mul(r.v_, x.v_, y.v_, MPFR_RNDN)); });
}

MpfrExtended operator/(const MpfrExtended &x, const MpfrExtended &y) {
  return apply([&](MpfrExtended &r) { finish(r.v_, mpfr_div(r.v_, x.v_, y.v_, MPFR_RNDN)); });
}

MpfrExtended operator-(const MpfrExtended &x) {
  MpfrExtended r;
  mpfr_neg(r.v_, x.v_, MPFR_RNDN);
  return r;
}

MpfrExtended sqrt(const MpfrExtended &x) {
  return apply([&](MpfrExtended &r) { finish(r.v_, mpfr_sqrt(r.v_, x.v_, MPFR_RNDN)); });
}

} // namespace quadsolve
