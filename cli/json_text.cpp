// SPDX-License-Identifier: MIT
#include "json_text.h"

#include <array>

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

} // namespace

void put_json_string_body(OutputBuffer &out, std::string_view s) {
  std::size_t run = 0; // start of the bytes not yet written
  for (std::size_t i = 0; i < s.size(); ++i) {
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
