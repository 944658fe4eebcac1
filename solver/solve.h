// SPDX-License-Identifier: MIT
#pragma once

// The solver's interface: one call that reads the three coefficient texts,
// solves a*x^2 + b*x + c = 0 in extended precision and gives back the
// result text or the fault that stopped it, with all that its report
// needs. try_solve neither throws nor allocates: the text is kept in a
// fixed buffer inside the result, the failure's message as views.
//
// Lines of a result are separated by a lone carriage return.
//   try_solve("1", "-3", "2").text()
//       -> "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"
//   try_solve("1", "2", "1").text()  -> "Дискриминант равен 0.00\rКорень уравнения \rX=-1.00"
//   try_solve("1", "0", "1").text()  -> "Дискриминант равен -4.00\rКорней нет"
//   try_solve("0.1", "2", "10").text() -> "Дискриминант равен 0.00\rКорней нет"
//       (in extended precision D is -2^-52; a double evaluation would give 0)
// A failure names its kind and quotes the offending text as typed; later
// coefficients are then not read:
//   try_solve("abc", "", "") -> fault() InvalidA, kind_name() "EConvertError",
//       message() "'" + "abc" + "' is not a valid floating point value"
//   try_solve("1", "2", "x") -> fault() InvalidC, message() quoting "x"
//   try_solve("0", "1", "1") -> fault() InvalidOp, kind_name() "EInvalidOp",
//       message() "Invalid floating point operation" (x1's division is 0 / 0)

#include "decimal_separator.h"
#include "fault.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace quadsolve {

// No result text is longer than this many bytes: the longest is 73
// characters, under 120 bytes of UTF-8.
inline constexpr std::size_t kMaxResultTextBytes = 256;

class SolveResult;

// Solves with the decimal separator sep for reading a and for the numbers
// of the result. The result's message quotes the caller's own text: it is
// good for as long as a, b and c are.
[[nodiscard]] SolveResult try_solve(std::string_view a, std::string_view b, std::string_view c,
                                    DecimalSeparator sep = {}) noexcept;

// Its text buffer is left unset on purpose (see text_).
class SolveResult { // NOLINT(cppcoreguidelines-pro-type-member-init)
public:
  [[nodiscard]] bool ok() const noexcept { return fault_ == Fault::None; }
  [[nodiscard]] Fault fault() const noexcept { return fault_; }
  // The result text; empty when the solve failed.
  [[nodiscard]] std::string_view text() const noexcept {
    return ok() ? std::string_view(text_.data(), text_size_) : std::string_view{};
  }
  // The failure's kind and message; both empty when the solve succeeded.
  [[nodiscard]] std::string_view kind_name() const noexcept { return fault_kind_name(fault_); }
  [[nodiscard]] MessageParts message() const noexcept { return fault_message(fault_, subject_); }

private:
  friend SolveResult try_solve(std::string_view a, std::string_view b, std::string_view c,
                               DecimalSeparator sep) noexcept;
  // Not zeroed: only the first text_size_ bytes are ever read.
  std::array<char, kMaxResultTextBytes> text_;
  std::size_t text_size_ = 0;
  Fault fault_ = Fault::None;
  std::string_view subject_; // the coefficient text a conversion fault is about
};

} // namespace quadsolve
