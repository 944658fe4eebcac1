// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"
#include "failure.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quadsolve {

// Solving a*x^2 + b*x + c = 0 from the three coefficient texts. Lines of
// the result are separated by a lone carriage return.
//   solve("1", "-3", "2") -> "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"
//   solve("1", "2", "1")  -> "Дискриминант равен 0.00\rКорень уравнения \rX=-1.00"
//   solve("1", "0", "1")  -> "Дискриминант равен -4.00\rКорней нет"
//   solve("0.1", "2", "10") -> "Дискриминант равен 0.00\rКорней нет"
//       (in extended precision D is -2^-52; a double evaluation would give 0)
//   solve("abc", "", "") -> throws EConvertError "'abc' is not a valid floating point value"
//   solve("0", "1", "1")  -> throws EInvalidOp (x1's division is 0 / 0)

// The result text as it is built, in a fixed buffer: the longest result is
// 73 characters (under 120 bytes of UTF-8), well within it.
class ResultText {
public:
  static constexpr std::size_t kCapacity = 256;
  void clear() noexcept { size_ = 0; }
  // No result outgrows the buffer (asserted); should one ever do so in a
  // build without assertions, what fits is kept.
  void append(std::string_view s) noexcept;
  void append_number(double v, DecimalSeparator sep) noexcept;
  [[nodiscard]] std::string_view view() const noexcept { return {buf_.data(), size_}; }

private:
  std::array<char, kCapacity> buf_{};
  std::size_t size_ = 0;
};

// The solve without exceptions, on the build's extended type: fills out
// and returns Fault::None, or returns the first fault (out then holds
// nothing useful). No allocation.
Fault solve_into(ResultText &out, std::string_view a, std::string_view b, std::string_view c,
                 DecimalSeparator sep) noexcept;

// The same for callers that want results as strings and failures as
// exceptions: returns the result text, or raises the Failure
// (EConvertError, EOverflow, EInvalidOp, EZeroDivide) of the first step
// that fails; later coefficients are then not read. A build without
// exceptions (QUADSOLVE_EXCEPTIONS off) does not define it.
std::string solve(std::string_view a, std::string_view b, std::string_view c,
                  DecimalSeparator sep = {});

// The text a fault is about: the coefficient text for a conversion fault.
std::string_view fault_subject(Fault fault, std::string_view a, std::string_view b,
                               std::string_view c) noexcept;

} // namespace quadsolve
