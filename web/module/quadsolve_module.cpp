// SPDX-License-Identifier: MIT
// The solver as a WebAssembly module for the web page (a WASI reactor),
// called through web/solver.js. Its interface is C: a caller writes the
// UTF-8 texts into the module's own buffers, calls qs_solve and reads the
// answer back, so no memory is allocated on either side of the call and
// nothing can throw (the module is built without exceptions). Every text
// it gives back is UTF-8, as the solver wrote it, which a page turns into
// a string with TextDecoder on a view of the module's memory.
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
//   const uint8_t *qs_separator(void), uint32_t qs_separator_length(void)
//       the separator in use
//   int32_t qs_solve(uint32_t a_length, uint32_t b_length, uint32_t c_length)
//       the solve's Fault as an integer, 0 (None) when it succeeded
//   const uint8_t *qs_result(void), uint32_t qs_result_length(void)
//       the result text (lines separated by CR); empty after a fault
//   const uint8_t *qs_kind(void), uint32_t qs_kind_length(void)
//   const uint8_t *qs_message(void), uint32_t qs_message_length(void)
//       after a fault, its kind's name ("EConvertError", "EOverflow",
//       "EInvalidOp", "EZeroDivide") and its message, the offending text
//       quoted exactly as its bytes came in; both empty after a success.
//       The message is the solver's: the error report adds the period.
//
// A length beyond its buffer's capacity is taken as the capacity: the
// module never reads past its buffers, whatever a caller passes.
//
// Worked example (the bytes of "1", "-3", "2" in buffers 0, 1, 2):
//   qs_solve(1, 2, 1) -> 0, result "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"
// and with "abc" in buffer 0:
//   qs_solve(3, 0, 0) -> 1, kind "EConvertError",
//                        message "'abc' is not a valid floating point value"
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
// The longest message quotes a whole input, with the fixed words around it
// (under 64 bytes).
constexpr std::size_t kMessageCapacity = kInputCapacity + 64;

// Static so that the page's JS can write and read them in place, and
// because the module allocates nothing.
std::array<std::array<char, kInputCapacity>, 3> inputs{};
std::array<char, kSeparatorCapacity> separator_input{};
DecimalSeparator separator{};
quadsolve::SolveResult last;
std::array<char, kMessageCapacity> message{};
std::size_t message_length = 0;

std::string_view input_text(std::uint32_t which, std::uint32_t length) noexcept {
  return {inputs[which].data(), std::min(length, kInputCapacity)};
}

void append_message(std::string_view part) noexcept {
  const std::size_t n = std::min(part.size(), message.size() - message_length);
  std::memcpy(message.data() + message_length, part.data(), n);
  message_length += n;
}

// The interface speaks of its texts as bytes.
const std::uint8_t *bytes(std::string_view text) noexcept {
  return reinterpret_cast<const std::uint8_t *>(text.data());
}

std::uint32_t length(std::string_view text) noexcept {
  return static_cast<std::uint32_t>(text.size());
}

} // namespace

extern "C" {

__attribute__((export_name("qs_input"))) std::uint8_t *qs_input(std::uint32_t which) {
  if (which >= inputs.size()) {
    return nullptr;
  }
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

__attribute__((export_name("qs_separator"))) const std::uint8_t *qs_separator() {
  return bytes(separator.utf8());
}

__attribute__((export_name("qs_separator_length"))) std::uint32_t qs_separator_length() {
  return length(separator.utf8());
}

__attribute__((export_name("qs_solve"))) std::int32_t
qs_solve(std::uint32_t a_length, std::uint32_t b_length, std::uint32_t c_length) {
  last = quadsolve::try_solve(input_text(0, a_length), input_text(1, b_length),
                              input_text(2, c_length), separator);
  message_length = 0;
  const quadsolve::MessageParts m = last.message();
  append_message(m.before);
  append_message(m.quoted);
  append_message(m.after);
  return static_cast<std::int32_t>(last.fault());
}

__attribute__((export_name("qs_result"))) const std::uint8_t *qs_result() {
  return bytes(last.text());
}

__attribute__((export_name("qs_result_length"))) std::uint32_t qs_result_length() {
  return length(last.text());
}

__attribute__((export_name("qs_kind"))) const std::uint8_t *qs_kind() {
  return bytes(last.kind_name());
}

__attribute__((export_name("qs_kind_length"))) std::uint32_t qs_kind_length() {
  return length(last.kind_name());
}

__attribute__((export_name("qs_message"))) const std::uint8_t *qs_message() {
  return bytes({message.data(), message_length});
}

__attribute__((export_name("qs_message_length"))) std::uint32_t qs_message_length() {
  return static_cast<std::uint32_t>(message_length);
}

} // extern "C"
