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
  const std::optional<std::int32_t> b_int = read_int(b_text);
  if (!b_int) {
    return Fault::InvalidB;
  }
  const std::optional<std::int32_t> c_int = read_int(c_text);
  if (!c_int) {
    return Fault::InvalidC;
  }

  const Ext A = Ext::from_double(a.value);
  const Ext B = Ext::from_double(static_cast<double>(*b_int));
  const Ext C = Ext::from_double(static_cast<double>(*c_int));
  const Ext four = Ext::from_u64(4);
  const Ext two = Ext::from_u64(2);

  const std::optional<double> d_stored = store(B * B - (four * A) * C);
  if (!d_stored) {
    return Fault::Overflow;
  }
  const double D = *d_stored;
  out.append(kDiscriminant);
  out.append_number(D, sep);
  out.append({&kLineBreak, 1});

  if (D < 0) {
    out.append(kNoRoots);
    return Fault::None;
  }
  const Ext two_a = two * A;
  const Ext minus_b = -B;
  if (D > 0) {
    double x1 = 0;
    double x2 = 0;
    if (const Fault f = divide_and_store(sqrt(Ext::from_double(D)) + minus_b, two_a, x1);
        f != Fault::None) {
      return f;
    }
    if (const Fault f = divide_and_store(minus_b - sqrt(Ext::from_double(D)), two_a, x2);
        f != Fault::None) {
      return f;
    }
    out.append(kTwoRoots);
    out.append({&kLineBreak, 1});
    out.append("X1=");
    out.append_number(x1, sep);
    out.append(" X2=");
    out.append_number(x2, sep);
    return Fault::None;
  }
  double x = 0;
  if (const Fault f = divide_and_store(sqrt(Ext::from_double(D)) + minus_b, two_a, x);
      f != Fault::None) {
    return f;
  }
  out.append(kOneRoot);
  out.append({&kLineBreak, 1});
  out.append("X=");
  out.append_number(x, sep);
  return Fault::None;
}

template Fault solve_into<MpfrExtended>(ResultText &, std::string_view, std::string_view,
                                        std::string_view, DecimalSeparator) noexcept;
#if QUADSOLVE_HAVE_NATIVE_EXTENDED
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
