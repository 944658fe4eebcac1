// SPDX-License-Identifier: MIT
#include "solve.h"

#include "extended.h"
#include "float_to_text.h"
#include "text_to_float.h"
#include "text_to_int.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace quadsolve {

void ResultText::append(std::string_view s) noexcept {
  const std::size_t n = std::min(s.size(), kCapacity - size_);
  if (n == 0) {
    return;
  }
  std::memcpy(buf_.data() + size_, s.data(), n);
  size_ += n;
}

void ResultText::append_number(double v, DecimalSeparator sep) noexcept {
  std::array<char, kMaxRenderedLength> tmp{};
  append({tmp.data(), render_to(tmp.data(), v, sep)});
}

namespace {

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

} // namespace

template <class Ext>
Fault compute_solution(double a, std::int32_t b, std::int32_t c, Solution &s) noexcept {
  const Ext A = Ext::from_double(a);
  const Ext B = Ext::from_double(static_cast<double>(b));
  const Ext C = Ext::from_double(static_cast<double>(c));
  const Ext four = Ext::from_u64(4);
  const Ext two = Ext::from_u64(2);

  const std::optional<double> d = store(B * B - (four * A) * C);
  if (!d) {
    return Fault::Overflow;
  }
  s = Solution{*d, 0, 0, 0};
  if (s.d < 0) {
    return Fault::None;
  }
  // The square root is taken afresh for each root, of the stored D.
  const Ext two_a = two * A;
  const Ext minus_b = -B;
  if (const Fault f = divide_and_store(sqrt(Ext::from_double(s.d)) + minus_b, two_a, s.x1);
      f != Fault::None) {
    return f;
  }
  if (s.d == 0) {
    s.roots = 1;
    return Fault::None;
  }
  if (const Fault f = divide_and_store(minus_b - sqrt(Ext::from_double(s.d)), two_a, s.x2);
      f != Fault::None) {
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
  const std::optional<std::int32_t> b = read_int(b_text);
  if (!b) {
    return Fault::InvalidB;
  }
  const std::optional<std::int32_t> c = read_int(c_text);
  if (!c) {
    return Fault::InvalidC;
  }
  Solution s;
  if (const Fault f = compute_solution<Ext>(a.value, *b, *c, s); f != Fault::None) {
    return f;
  }
  out.append(kDiscriminant);
  out.append_number(s.d, sep);
  out.append({&kLineBreak, 1});
  switch (s.roots) {
  case 2:
    out.append(kTwoRoots);
    out.append({&kLineBreak, 1});
    out.append("X1=");
    out.append_number(s.x1, sep);
    out.append(" X2=");
    out.append_number(s.x2, sep);
    break;
  case 1:
    out.append(kOneRoot);
    out.append({&kLineBreak, 1});
    out.append("X=");
    out.append_number(s.x1, sep);
    break;
  default:
    out.append(kNoRoots);
    break;
  }
  return Fault::None;
}

template Fault compute_solution<MpfrExtended>(double, std::int32_t, std::int32_t,
                                              Solution &) noexcept;
template Fault solve_into<MpfrExtended>(ResultText &, std::string_view, std::string_view,
                                        std::string_view, DecimalSeparator) noexcept;
#if QUADSOLVE_HAVE_NATIVE_EXTENDED
template Fault compute_solution<NativeExtended>(double, std::int32_t, std::int32_t,
                                                Solution &) noexcept;
template Fault solve_into<NativeExtended>(ResultText &, std::string_view, std::string_view,
                                          std::string_view, DecimalSeparator) noexcept;
#endif

std::string_view fault_subject(Fault fault, std::string_view a, std::string_view b,
                               std::string_view c) noexcept {
  switch (fault) {
  case Fault::InvalidA:
    return a;
  case Fault::InvalidB:
    return b;
  case Fault::InvalidC:
    return c;
  default:
    return {};
  }
}

std::string solve(std::string_view a, std::string_view b, std::string_view c,
                  DecimalSeparator sep) {
  ResultText out;
  const Fault f = solve_into<Extended>(out, a, b, c, sep);
  if (f != Fault::None) {
    raise_fault(f, fault_subject(f, a, b, c));
  }
  return std::string(out.view());
}

} // namespace quadsolve
