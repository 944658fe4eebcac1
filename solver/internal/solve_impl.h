// SPDX-License-Identifier: MIT
#pragma once

// The solve over an extended type: for solver/ itself, and for the tests,
// fuzzers and benchmarks that hold the extended types against each other.
// Everything else calls try_solve of solve.h.

#include "result_text.h"
#include "solve.h"
#include "text_to_float_impl.h"
#include "text_to_int.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace quadsolve {

// The numbers of a solve, before they are rendered.
struct Solution {
  double d = 0;  // the discriminant, stored
  int roots = 0; // 2: x1 and x2; 1: x1 alone (the one root); 0: none
  double x1 = 0;
  double x2 = 0;
};

// Everything after the reading of a, b and c: D, its sign, the roots, each
// computed in Ext and stored as a double. Returns the first arithmetic
// fault, or Fault::None with s filled.
template <class Ext>
Fault compute_solution(double a, std::int32_t b, std::int32_t c, Solution &s) noexcept;

// The solve on the extended type Ext (NativeExtended, SoftExtended, or the
// tests' MpfrExtended): fills out and returns Fault::None, or returns the
// first fault (out then holds nothing useful). The caller holds the
// precision scope where Ext needs one.
template <class Ext>
Fault solve_into(ResultText &out, std::string_view a, std::string_view b, std::string_view c,
                 DecimalSeparator sep) noexcept;

// The text a fault is about: the coefficient text for a conversion fault,
// nothing for the others.
std::string_view fault_subject(Fault fault, std::string_view a, std::string_view b,
                               std::string_view c) noexcept;

} // namespace quadsolve

namespace quadsolve::detail {

constexpr std::string_view kDiscriminant = "Дискриминант равен ";
constexpr std::string_view kTwoRoots = "Корни уравнения";
constexpr std::string_view kNoRoots = "Корней нет";
constexpr std::string_view kOneRoot = "Корень уравнения ";
constexpr char kLineBreak = '\r';

// A stored value: the extended result rounded to a double, which must
// stay finite.
template <class Ext> std::optional<double> store(const Ext &x) {
  const double d = x.to_double();
  if (std::isinf(d)) {
    return std::nullopt;
  }
  return d;
}

// dividend / divisor, stored; the two faults of a division are told apart
// by the dividend.
template <class Ext>
Fault divide_and_store(const Ext &dividend, const Ext &divisor, double &result) {
  if (divisor.is_zero()) {
    return dividend.is_zero() ? Fault::InvalidOp : Fault::ZeroDivide;
  }
  const std::optional<double> q = store(dividend / divisor);
  if (!q) {
    return Fault::Overflow;
  }
  result = *q;
  return Fault::None;
}

} // namespace quadsolve::detail

namespace quadsolve {

template <class Ext>
Fault compute_solution(double a, std::int32_t b, std::int32_t c, Solution &s) noexcept {
  const Ext ext_a = Ext::from_double(a);
  const Ext ext_b = Ext::from_double(static_cast<double>(b));
  const Ext ext_c = Ext::from_double(static_cast<double>(c));
  const Ext four = Ext::from_u64(4);
  const Ext two = Ext::from_u64(2);

  const std::optional<double> d = detail::store(ext_b * ext_b - (four * ext_a) * ext_c);
  if (!d) {
    return Fault::Overflow;
  }
  s = Solution{*d, 0, 0, 0};
  if (s.d < 0) {
    return Fault::None;
  }
  // The square root is of the stored D, not of the extended value it was
  // rounded from. Both roots use the same one: every type's square root
  // is correctly rounded, so taking it again would give the same bits.
  const Ext two_a = two * ext_a;
  const Ext minus_b = -ext_b;
  const Ext root = sqrt(Ext::from_double(s.d));
  if (const Fault f = detail::divide_and_store(root + minus_b, two_a, s.x1); f != Fault::None) {
    return f;
  }
  if (s.d == 0) {
    s.roots = 1;
    return Fault::None;
  }
  if (const Fault f = detail::divide_and_store(minus_b - root, two_a, s.x2); f != Fault::None) {
    return f;
  }
  s.roots = 2;
  return Fault::None;
}

template <class Ext>
Fault solve_into(ResultText &out, std::string_view a_text, std::string_view b_text,
                 std::string_view c_text, DecimalSeparator sep) noexcept {
  out.clear();
  const FloatReading a = read_float<Ext>(a_text, sep);
  if (a.status == FloatStatus::Invalid) {
    return Fault::InvalidA;
  }
  if (a.status == FloatStatus::Overflow) {
    return Fault::Overflow;
  }
  const IntReading b = text_to_int(b_text, IntCoefficient::B);
  if (b.fault != Fault::None) {
    return b.fault;
  }
  const IntReading c = text_to_int(c_text, IntCoefficient::C);
  if (c.fault != Fault::None) {
    return c.fault;
  }
  Solution s;
  if (const Fault f = compute_solution<Ext>(a.value, b.value, c.value, s); f != Fault::None) {
    return f;
  }
  out.append(detail::kDiscriminant);
  out.append_number(s.d, sep);
  out.append({&detail::kLineBreak, 1});
  switch (s.roots) {
  case 2:
    out.append(detail::kTwoRoots);
    out.append({&detail::kLineBreak, 1});
    out.append("X1=");
    out.append_number(s.x1, sep);
    out.append(" X2=");
    out.append_number(s.x2, sep);
    break;
  case 1:
    out.append(detail::kOneRoot);
    out.append({&detail::kLineBreak, 1});
    out.append("X=");
    out.append_number(s.x1, sep);
    break;
  default:
    out.append(detail::kNoRoots);
    break;
  }
  return Fault::None;
}

} // namespace quadsolve
