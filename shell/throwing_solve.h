// SPDX-License-Identifier: MIT
#pragma once

// The solve as the windows' handlers call it: the result as a string, and
// a failure as the exception that the handler guard reports.

#include "failure.h"
#include "solve.h"

#include <string>
#include <string_view>

namespace quadsolve::shell {

// Returns the result text, or raises the Failure (EConvertError,
// EOverflow, EInvalidOp, EZeroDivide) of the first step that fails.
//   solve("1", "-3", "2") -> "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"
//   solve("abc", "", "")  -> throws EConvertError "'abc' is not a valid floating point value"
//   solve("0", "1", "1")  -> throws EInvalidOp "Invalid floating point operation"
std::string solve(std::string_view a, std::string_view b, std::string_view c,
                  DecimalSeparator sep = {});

} // namespace quadsolve::shell
