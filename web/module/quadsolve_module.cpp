// SPDX-License-Identifier: MIT
// The solver as a WebAssembly module for the web page (a WASI reactor),
// called through web/solver.js. Its interface is C: a caller writes the
// UTF-8 texts into the module's own buffers, calls qs_solve and reads the
// answer back, so no memory is allocated on either side of the call and
// nothing can throw (the module is built without exceptions).
//
//   uint8_t *qs_input(uint32_t which)   a (0), b (1), c (2): the buffer of
//                                       that text; null for any other which
//   uint32_t qs_input_capacity(void)    98304, the size of each of them: an
//                                       edit box holds up to 32,767 UTF-16
//                                       units, at most 3 bytes of UTF-8 each
//   uint8_t *qs_separator_input(void)   16 bytes for a separator's text
//   int32_t qs_set_separator(uint32_t length)
//       1 when the text is one character that DecimalSeparator::from_utf8
//       accepts: it is then the separator of later solves; 0 when it is
//       refused, and the separator is then "."
//   int32_t qs_solve(uint32_t a_length, uint32_t b_length, uint32_t c_length)
//       the Fault as an integer: 0 None, 1 InvalidA, 2 InvalidB,
//       3 InvalidC, 4 Overflow, 5 InvalidOp, 6 ZeroDivide. On 0 the output
//       is the result text as try_solve gives it (lines separated by CR) and
//       the kind is empty; otherwise the output is the error report's text
//       (the message, the offending text quoted exactly, the period rule
//       applied) and the kind is its name ("EConvertError", "EOverflow",
//       "EInvalidOp", "EZeroDivide").
//   const uint8_t *qs_output(void), uint32_t qs_output_length(void)
//   const uint8_t *qs_kind(void), uint32_t qs_kind_length(void)
//
// A length beyond its buffer's capacity is taken as the capacity: the
// module never reads past its buffers, whatever a caller passes.
//
// Worked example (the bytes of "1", "-3", "2" in buffers 0, 1, 2):
//   qs_solve(1, 2, 1) -> 0, output
//       "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"
// and with "abc" in buffer 0:
//   qs_solve(3, 0, 0) -> 1, output "'abc' is not a valid floating point value.",
//                        kind "EConvertError"
#include "solve.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

using quadsolve::DecimalSeparator;

constexpr std::uint32_t kInputCapacity = 98304;
constexpr std::uint32_t kSeparatorCapacity = 16;
// The longest output is a conversion message quoting a whole input: the
// quoted text and the fixed words around it (under 64 bytes) and the
// period; a result is at most ResultText::kCapacity bytes.
constexpr std::size_t kOutputCapacity = kInputCapacity + 256;
static_assert(quadsolve::ResultText::kCapacity <= kOutputCapacity);

// Static so that the page's JS can write and read them in place, and
// because the module allocates nothing.
std::array<std::array<char, kInputCapacity>, 3> inputs{};
std::array<char, kSeparatorCapacity> separator_input{};
std::array<char, kOutputCapacity> output{};
std::size_t output_length = 0;
std::string_view kind{};
DecimalSeparator separator{};

void put(std::string_view s) noexcept {
  const std::size_t n = std::min(s.size(), output.size() - output_length);
  if (n != 0) {
    std::memcpy(output.data() + output_length, s.data(), n);
    output_length += n;
  }
}

std::string_view input_text(std::uint32_t which, std::uint32_t length) noexcept {
  return {inputs[which].data(), std::min(length, kInputCapacity)};
}

} // namespace

extern "C" {

__attribute__((export_name("qs_input"))) std::uint8_t *qs_input(std::uint32_t which) {
  if (which >= inputs.size()) {
    return nullptr;
  }
  // The buffers hold bytes; the interface speaks of them as uint8_t.
  return reinterpret_cast<std::uint8_t *>(inputs[which].data());
}

__attribute__((export_name("qs_input_capacity"))) std::uint32_t qs_input_capacity() {
  return kInputCapacity;
}

__attribute__((export_name("qs_separator_input"))) std::uint8_t *qs_separator_input() {
  return reinterpret_cast<std::uint8_t *>(separator_input.data());
}

__attribute__((export_name("qs_set_separator"))) std::int32_t
qs_set_separator(std::uint32_t length) {
  const auto parsed =
      DecimalSeparator::from_utf8({separator_input.data(), std::min(length, kSeparatorCapacity)});
  separator = parsed.value_or(DecimalSeparator());
  return parsed ? 1 : 0;
}

__attribute__((export_name("qs_solve"))) std::int32_t
qs_solve(std::uint32_t a_length, std::uint32_t b_length, std::uint32_t c_length) {
  const std::string_view a = input_text(0, a_length);
  const std::string_view b = input_text(1, b_length);
  const std::string_view c = input_text(2, c_length);
  output_length = 0;
  kind = {};
  const quadsolve::SolveResult r = quadsolve::try_solve(a, b, c, separator);
  if (r.ok()) {
    put(r.text());
  } else {
    const quadsolve::MessageParts m = r.message();
    put(m.before);
    put(m.quoted);
    put(m.after);
    if (quadsolve::report_takes_period({output.data(), output_length})) {
      put(".");
    }
    kind = r.kind_name();
  }
  return static_cast<std::int32_t>(r.fault());
}

__attribute__((export_name("qs_output"))) const std::uint8_t *qs_output() {
  return reinterpret_cast<const std::uint8_t *>(output.data());
}

__attribute__((export_name("qs_output_length"))) std::uint32_t qs_output_length() {
  return static_cast<std::uint32_t>(output_length);
}

__attribute__((export_name("qs_kind"))) const std::uint8_t *qs_kind() {
  return reinterpret_cast<const std::uint8_t *>(kind.data());
}

__attribute__((export_name("qs_kind_length"))) std::uint32_t qs_kind_length() {
  return static_cast<std::uint32_t>(kind.size());
}

} // extern "C"
