// SPDX-License-Identifier: MIT
#include "locale_name.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

namespace quadsolve {
namespace {

// Turns a locale name into a decimal separator by binary searches in constant tables. The name
// loses its codeset and modifier and is then consumed part by part: the language is mapped to a
// code that starts the key, a script joins it only if the points table has that pair, and a valid
// territory is tried on top. A key with no entry for its territory falls back to the one without
// it, then to the default separator. The environment variant only chooses which name to look up.
struct CodePair {
  std::string_view key;
  std::string_view value;
};

#include "point_table.inc"

// The table must be in ascending order of key, since lower_bound halves it. The result points into
// the table and is null when the key is absent.
template <std::size_t N>
const CodePair *find(const CodePair (&table)[N], std::string_view key) noexcept {
  const auto *it =
      std::lower_bound(std::begin(table), std::end(table), key,
                       [](const CodePair &p, std::string_view k) { return p.key < k; });
  return it != std::end(table) && it->key == key ? it : nullptr;
}

bool is_script(std::string_view code) noexcept {
  return std::binary_search(std::begin(kScriptCodes), std::end(kScriptCodes), code);
}

// A name of up to "lll_Ssss_TTT", in a buffer of its own.
class Key {
public:
  // Checks no bound, so the parts must stay short: the longest key, 3 + 1 + 4 + 1 + 3 = 12
  // characters, fits the 16 bytes.
  void append(std::string_view part) noexcept {
    if (size_ != 0) {
      bytes_[size_++] = '_';
    }
    for (const char c : part) {
      bytes_[size_++] = c;
    }
  }
  [[nodiscard]] std::string_view view() const noexcept { return {bytes_.data(), size_}; }

private:
  std::array<char, 16> bytes_{};
  std::size_t size_ = 0;
};

bool all_of(std::string_view s, bool (*pred)(char)) noexcept {
  return std::all_of(s.begin(), s.end(), pred);
}
bool is_alpha(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// PART with CHANGE applied to each character, in BUFFER (PART is no
// longer than BUFFER).
template <std::size_t N>
std::string_view recased(std::string_view part, std::array<char, N> &buffer,
                         char (*change)(char)) noexcept {
  const std::size_t size = std::min(part.size(), N);
  for (std::size_t i = 0; i < size; ++i) {
    buffer[i] = change(part[i]);
  }
  return {buffer.data(), size};
}

// The part of NAME up to the next "_" or "-", and NAME after it.
std::string_view next_part(std::string_view &name) noexcept {
  const std::size_t end = name.find_first_of("_-");
  const std::string_view part = name.substr(0, end);
  // With no separator left NAME becomes empty, so a later call yields an empty part, which passes
  // neither territory test.
  name = end == std::string_view::npos ? std::string_view() : name.substr(end + 1);
  return part;
}

DecimalSeparator separator_of_point(std::string_view point) noexcept {
  const auto sep = DecimalSeparator::from_utf8(point);
  return sep ? *sep : DecimalSeparator();
}

} // namespace

DecimalSeparator decimal_separator_of_locale_name(std::string_view name) noexcept {
  name = name.substr(0, name.find_first_of(".@"));
  const std::string_view language = next_part(name);
  // The limit of three also keeps recased from cutting a longer language down to its buffer and
  // matching the wrong code.
  if (language.size() < 2 || language.size() > 3 || !all_of(language, is_alpha)) {
    return {};
  }
  std::array<char, 3> lowered{};
  const CodePair *code = find(kLanguageCodes, recased(language, lowered, lower));
  if (code == nullptr) {
    return {};
  }
  Key key;
  key.append(code->value);
  std::string_view territory = next_part(name);
  // A copy, so that key stays free of the script in case the table has no such pair.
  Key scripted = key;
  bool with_script = false;
  if (is_script(territory)) {
    scripted.append(territory);
    // A script the language has no data in is dropped, and the territory
    // after it still counts.
    with_script = find(kPoints, scripted.view()) != nullptr;
    territory = next_part(name);
  }
  const Key &base = with_script ? scripted : key;
  std::array<char, 3> normalized{};
  const bool letters = territory.size() == 2 && all_of(territory, is_alpha);
  const bool digits = territory.size() == 3 && all_of(territory, is_digit);
  if (letters || digits) {
    Key full = base;
    full.append(recased(territory, normalized, upper));
    if (const CodePair *point = find(kPoints, full.view())) {
      return separator_of_point(point->value);
    }
  }
  // Reached also when the territory was malformed or has no entry: if "de_US" is not in the table,
  // "de" decides.
  const CodePair *point = find(kPoints, base.view());
  return point != nullptr ? separator_of_point(point->value) : DecimalSeparator();
}

DecimalSeparator decimal_separator_of_environment() noexcept {
  for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char *value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return decimal_separator_of_locale_name(value);
    }
  }
  return {};
}

} // namespace quadsolve
