// SPDX-License-Identifier: MIT
#include "json_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quadsolve::cli {

namespace {

// 0: as it is; 'u': \u00XX; otherwise the letter after the backslash.
constexpr std::array<char, 128> kEscape = [] {
  std::array<char, 128> t{};
  for (int c = 0; c < 0x20; ++c) {
    t[static_cast<std::size_t>(c)] = 'u';
  }
  t['\b'] = 'b';
  t['\f'] = 'f';
  t['\n'] = 'n';
  t['\r'] = 'r';
  t['\t'] = 't';
  t['"'] = '"';
  t['\\'] = '\\';
  return t;
}();

char escape_of(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80U ? kEscape[u] : '\0';
}

// Whether any of the eight bytes of w may need escaping: a byte below
// 0x20, a quote or a backslash. It may say yes for a word that has none
// (the bytes are then looked at one by one), never no for one that has.
bool may_need_escape(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101U;
  constexpr std::uint64_t kHighs = 0x8080808080808080U;
  const auto has_zero = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  const bool below_space = ((w - kOnes * 0x20U) & ~w & kHighs) != 0;
  return below_space || has_zero(w ^ (kOnes * '"')) || has_zero(w ^ (kOnes * '\\'));
}

} // namespace

void put_json_string_body(OutputBuffer &out, std::string_view s) {
  std::size_t run = 0; // start of the bytes not yet written
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Result texts are long runs of plain bytes: step over them a word at
    // a time.
    while (s.size() - i >= sizeof(std::uint64_t)) {
      std::uint64_t w = 0;
      std::memcpy(&w, s.data() + i, sizeof w);
      if (may_need_escape(w)) {
        break;
      }
      i += sizeof w;
    }
    if (i == s.size()) {
      break;
    }
    const char e = escape_of(s[i]);
    if (e == '\0') {
      continue;
    }
    out.put(s.substr(run, i - run));
    out.put('\\');
    if (e == 'u') {
      constexpr std::string_view kHex = "0123456789abcdef";
      const auto u = static_cast<unsigned char>(s[i]);
      out.put("u00");
      out.put(kHex[u >> 4U]);
      out.put(kHex[u & 0xFU]);
    } else {
      out.put(e);
    }
    run = i + 1;
  }
  out.put(s.substr(run));
}

} // namespace quadsolve::cli
