// SPDX-License-Identifier: MIT
// The solver as a WebAssembly module for the web page (a WASI reactor),
// called through web/solver.js. Its interface is C: a caller writes the
// UTF-8 texts into the module's own buffers, calls qs_solve and reads the
// answer back, so no memory is allocated on either side of the call and
// nothing can throw (the module is built without exceptions). The answer
// is UTF-16LE, the form of a JavaScript string, which a page turns into
// one with TextDecoder("utf-16le") on a view of the module's memory.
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
//   const char16_t *qs_separator(void), uint32_t qs_separator_length(void)
//       the separator in use (1 or 2 UTF-16 units)
//   int32_t qs_solve(uint32_t a_length, uint32_t b_length, uint32_t c_length)
//       the Fault as an integer: 0 None, 1 InvalidA, 2 InvalidB,
//       3 InvalidC, 4 Overflow, 5 InvalidOp, 6 ZeroDivide. On 0 the result
//       text (lines separated by CR, as try_solve gives it) is in the
//       result buffer, coded as below, and the kind is empty; otherwise the
//       output is the error report's text (the message, the offending text
//       quoted exactly, the period rule applied) and the kind is its name
//       ("EConvertError", "EOverflow", "EInvalidOp", "EZeroDivide").
//   const uint8_t *qs_result(void), uint32_t qs_result_length(void)
//       the result, one byte for each piece: a byte below 0x80 is that
//       ASCII character (the digits, "-", "E", "INF", "NAN", an ASCII
//       separator, CR, space, "X=" and the like); a byte from 0x80 up is
//       one of the few fixed texts a result holds, qs_result_piece(byte)
//       (0x80 up to 0x80 + qs_result_pieces() - 1), or 0x80 +
//       qs_result_pieces() for the separator in use when it is not ASCII.
//       A page decodes the pieces once and joins strings, with no decoder
//       call per solve. Length 0 (no result is empty): the result is in the
//       output instead, in UTF-16, should it ever hold a text the pieces
//       do not cover.
//   uint32_t qs_result_pieces(void)     5, the number of fixed texts
//   const char16_t *qs_result_piece(uint32_t code),
//   uint32_t qs_result_piece_length(uint32_t code)
//       the fixed text of a code, in UTF-16; empty for any other code
//   const char16_t *qs_output(void), uint32_t qs_output_length(void)
//   const char16_t *qs_kind(void), uint32_t qs_kind_length(void)
//       lengths in UTF-16 units; the pointers are even
//
// A length beyond its buffer's capacity is taken as the capacity: the
// module never reads past its buffers, whatever a caller passes. Bytes
// that are no UTF-8 come out as U+FFFD, one for each ill-formed sequence.
//
// Worked example (the bytes of "1", "-3", "2" in buffers 0, 1, 2):
//   qs_solve(1, 2, 1) -> 0, result (15 bytes)
//       80 "1.00" 81 "2.00" 82 "1.00"
//     with the pieces 80 u"Дискриминант равен ", 81 u"\rКорни уравнения\rX1=",
//     82 u" X2=", 83 u"\rКорень уравнения \rX=", 84 u"\rКорней нет": the
//     55 units u"Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00".
//   With the separator U+066B set, ("0\u066B5", "-3", "4") gives
//       80 "1" 85 "00" 81 "4" 85 "00" 82 "2" 85 "00"
//     (85 the separator): u"Дискриминант равен 1\u066B00\r...X1=4\u066B00 X2=2\u066B00".
// and with "abc" in buffer 0:
//   qs_solve(3, 0, 0) -> 1, output u"'abc' is not a valid floating point value.",
//                        kind u"EConvertError"
#include "solve.h"
#include "utf8.h"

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
// quoted text and the fixed words around it (under 64 units) and the
// period; a result is at most kMaxResultTextBytes units. UTF-16 never
// needs more units than UTF-8 has bytes.
constexpr std::size_t kOutputCapacity = kInputCapacity + 256;
static_assert(quadsolve::kMaxResultTextBytes <= kOutputCapacity);

// A text in UTF-16 in a fixed buffer, transcoded from the solver's UTF-8.
template <std::size_t Capacity> class Utf16Text {
public:
  void clear() noexcept { size_ = 0; }

  // What does not fit is dropped, a character never cut in half.
  void append(std::string_view utf8) noexcept {
    // In locals: the stores into the buffer would otherwise make the
    // compiler reload its size on every unit.
    std::size_t n = size_;
    std::size_t i = 0;
    while (i < utf8.size()) {
      const auto byte = static_cast<unsigned char>(utf8[i]);
      if (byte < 0x80U) {
        // Most of every output is ASCII: one unit for one byte, with no call.
        if (n == Capacity) {
          break;
        }
        units_[n++] = byte;
        ++i;
        continue;
      }
      const quadsolve::DecodedChar c = quadsolve::decode_utf8(utf8.substr(i));
      const quadsolve::Utf16Units u = quadsolve::encode_utf16(c.code_point);
      if (u.size > Capacity - n) {
        break;
      }
      for (std::size_t k = 0; k < u.size; ++k) {
        units_[n++] = u.units[k];
      }
      i += c.length;
    }
    size_ = n;
  }

  [[nodiscard]] const char16_t *data() const noexcept { return units_.data(); }
  [[nodiscard]] std::uint32_t size() const noexcept { return static_cast<std::uint32_t>(size_); }

private:
  std::array<char16_t, Capacity> units_{};
  std::size_t size_ = 0;
};

// Static so that the page's JS can write and read them in place, and
// because the module allocates nothing.
std::array<std::array<char, kInputCapacity>, 3> inputs{};
std::array<char, kSeparatorCapacity> separator_input{};
Utf16Text<kOutputCapacity> output;
Utf16Text<16> kind;          // the longest name, "EConvertError", is 13
Utf16Text<2> separator_text; // one character
Utf16Text<32> piece_text;    // the longest piece is 21 units
DecimalSeparator separator{};

// The fixed texts of a result, each with the space or line break around it
// that always goes with it, so that a page joins few strings: the
// discriminant's words, then the roots' line, the second root's name, the
// one root's line, or the line that says there are none. Any text of the
// result they do not cover still reaches the page through the output.
constexpr std::array<std::string_view, 5> kPieces = {
    "Дискриминант равен ",     "\rКорни уравнения\rX1=", " X2=",
    "\rКорень уравнения \rX=", "\rКорней нет",
};
constexpr std::uint8_t kFirstPiece = 0x80;
constexpr std::uint8_t kSeparatorCode = kFirstPiece + kPieces.size();

// A byte for each piece, never more bytes than the text has.
std::array<std::uint8_t, quadsolve::kMaxResultTextBytes> result_bytes{};
std::size_t result_length = 0;

// Whether text starts with piece, compared eight bytes at a time: libc's
// memcmp goes a byte at a time, which made the pieces' matching cost a
// tenth of the solve.
bool starts_with(std::string_view text, std::string_view piece) noexcept {
  if (text.size() < piece.size()) {
    return false;
  }
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= piece.size(); i += sizeof(std::uint64_t)) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, text.data() + i, sizeof a);
    std::memcpy(&b, piece.data() + i, sizeof b);
    if (a != b) {
      return false;
    }
  }
  for (; i < piece.size(); ++i) {
    if (text[i] != piece[i]) {
      return false;
    }
  }
  return true;
}

// The coded form of a result text; false when the text holds something
// that is no ASCII, no piece and not the separator.
bool code_result(std::string_view text, std::string_view sep) noexcept {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Every piece starts with a line break, a space or a byte that is not
    // ASCII: only there is one looked for.
    if (byte != '\r' && byte != ' ' && byte < 0x80U) {
      result_bytes[n++] = byte;
      ++i;
      continue;
    }
    const std::string_view rest = text.substr(i);
    std::size_t k = 0;
    while (k < kPieces.size() &&
           (kPieces[k].front() != rest.front() || !starts_with(rest, kPieces[k]))) {
      ++k;
    }
    if (k < kPieces.size()) {
      result_bytes[n++] = static_cast<std::uint8_t>(kFirstPiece + k);
      i += kPieces[k].size();
    } else if (byte < 0x80U) {
      result_bytes[n++] = byte; // a line break or a space of no piece
      ++i;
    } else if (starts_with(rest, sep)) { // not ASCII, so more than one byte
      result_bytes[n++] = kSeparatorCode;
      i += sep.size();
    } else {
      return false;
    }
  }
  result_length = n;
  return true;
}

std::string_view input_text(std::uint32_t which, std::uint32_t length) noexcept {
  return {inputs[which].data(), std::min(length, kInputCapacity)};
}

// The separator in use, in UTF-16.
const Utf16Text<2> &separator_units() noexcept {
  separator_text.clear();
  separator_text.append(separator.utf8());
  return separator_text;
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

__attribute__((export_name("qs_separator"))) const char16_t *qs_separator() {
  return separator_units().data();
}

__attribute__((export_name("qs_separator_length"))) std::uint32_t qs_separator_length() {
  return separator_units().size();
}

__attribute__((export_name("qs_solve"))) std::int32_t
qs_solve(std::uint32_t a_length, std::uint32_t b_length, std::uint32_t c_length) {
  const std::string_view a = input_text(0, a_length);
  const std::string_view b = input_text(1, b_length);
  const std::string_view c = input_text(2, c_length);
  output.clear();
  kind.clear();
  result_length = 0;
  const quadsolve::SolveResult r = quadsolve::try_solve(a, b, c, separator);
  if (r.ok()) {
    if (!code_result(r.text(), separator.utf8())) {
      result_length = 0;
      output.append(r.text());
    }
  } else {
    const quadsolve::MessageParts m = r.message();
    output.append(m.before);
    output.append(m.quoted);
    output.append(m.after);
    // The rule looks at the message's last byte: that of its last part.
    const std::string_view last = !m.after.empty()    ? m.after
                                  : !m.quoted.empty() ? m.quoted
                                                      : m.before;
    if (quadsolve::report_takes_period(last)) {
      output.append(".");
    }
    kind.append(r.kind_name());
  }
  return static_cast<std::int32_t>(r.fault());
}

__attribute__((export_name("qs_result"))) const std::uint8_t *qs_result() {
  return result_bytes.data();
}

__attribute__((export_name("qs_result_length"))) std::uint32_t qs_result_length() {
  return static_cast<std::uint32_t>(result_length);
}

__attribute__((export_name("qs_result_pieces"))) std::uint32_t qs_result_pieces() {
  return kPieces.size();
}

// Made on demand in one buffer: a page asks for each piece once.
__attribute__((export_name("qs_result_piece"))) const char16_t *
qs_result_piece(std::uint32_t code) {
  piece_text.clear();
  if (code >= kFirstPiece && code - kFirstPiece < kPieces.size()) {
    piece_text.append(kPieces[code - kFirstPiece]);
  }
  return piece_text.data();
}

__attribute__((export_name("qs_result_piece_length"))) std::uint32_t
qs_result_piece_length(std::uint32_t code) {
  qs_result_piece(code);
  return piece_text.size();
}

__attribute__((export_name("qs_output"))) const char16_t *qs_output() { return output.data(); }

__attribute__((export_name("qs_output_length"))) std::uint32_t qs_output_length() {
  return output.size();
}

__attribute__((export_name("qs_kind"))) const char16_t *qs_kind() { return kind.data(); }

__attribute__((export_name("qs_kind_length"))) std::uint32_t qs_kind_length() {
  return kind.size();
}

} // extern "C"
