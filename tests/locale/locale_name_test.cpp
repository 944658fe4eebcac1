// SPDX-License-Identifier: MIT
// The separator read from a locale name without Qt, held to what
// QLocale::system() gives under the same environment, for every locale Qt
// knows and for names and environments that are not what they should be.
// Each answer of Qt's comes from a child process of its own, since
// QLocale::system() reads the environment once per process.
#include "locale_name.h"
#include "solve.h"
#include "system_separator.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quadsolve::test {
namespace {

// Qt's answer: the locale's decimal point when that is one character
// that can serve as a separator, otherwise ".".
DecimalSeparator decimal_separator_of(const QLocale &locale) {
  const QString point = locale.decimalPoint();
  if (point.toUcs4().size() == 1) {
    if (const auto sep = DecimalSeparator::from_utf8(point.toStdString())) {
      return *sep;
    }
  }
  return {};
}

struct Environment {
  std::optional<std::string> lc_all, lc_numeric, lang;
};

void apply(const Environment &env) {
  const std::pair<const char *, const std::optional<std::string> *> variables[] = {
      {"LC_ALL", &env.lc_all}, {"LC_NUMERIC", &env.lc_numeric}, {"LANG", &env.lang}};
  for (const auto &[name, value] : variables) {
    if (value->has_value()) {
      setenv(name, (*value)->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
}

// What WORK returns, computed in a child process. This process itself
// never asks Qt for a locale: Qt 6.8 makes its system locale with the
// first locale asked for, and a child would inherit it.
template <typename Work> std::string in_child(Work work) {
  int fds[2];
  if (pipe(fds) != 0) {
    return "pipe failed";
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string out = work();
    const bool written = write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  std::string got;
  std::array<char, 4096> buffer{};
  for (ssize_t n; (n = read(fds[0], buffer.data(), buffer.size())) > 0;) {
    got.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? got : "the child failed: " + got;
}

// What QLocale::system() gives under ENV, and what the programs take.
std::pair<std::string, std::string> answers(const Environment &env) {
  const std::string got = in_child([&env] {
    apply(env);
    return std::string(decimal_separator_of(QLocale::system()).utf8()) + '\n' +
           std::string(system_decimal_separator().utf8());
  });
  const std::size_t line = got.find('\n');
  return line == std::string::npos ? std::pair{got, std::string()}
                                   : std::pair{got.substr(0, line), got.substr(line + 1)};
}

// Every locale Qt knows: as a system names it, with its script, and as
// BCP 47 writes it ("sr_RS sr_Latn_RS sr-Latn").
std::vector<std::string> every_locale() {
  const std::string listing = in_child([] {
    std::string out;
    for (const QLocale &locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
      out += (locale.name() + " " + QLocale::languageToCode(locale.language()) + "_" +
              QLocale::scriptToCode(locale.script()) + "_" +
              QLocale::territoryToCode(locale.territory()) + " " + locale.bcp47Name() + "\n")
                 .toStdString();
    }
    return out;
  });
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1) {
    names.push_back(listing.substr(start, end - start));
  }
  return names;
}

std::string describe(const Environment &env) {
  const auto one = [](const char *name, const std::optional<std::string> &v) {
    return std::string(name) + (v ? "=\"" + *v + "\"" : " unset");
  };
  return one("LC_ALL", env.lc_all) + ", " + one("LC_NUMERIC", env.lc_numeric) + ", " +
         one("LANG", env.lang);
}

TEST(LocaleName, AgreesWithQtForEveryLocaleItKnows) {
  const auto all = every_locale();
  ASSERT_GT(all.size(), 500U);
  int commas = 0;
  for (const std::string &line : all) {
    const std::size_t first = line.find(' ');
    const std::size_t second = line.find(' ', first + 1);
    const std::string name = line.substr(0, first);
    const std::string full = line.substr(first + 1, second - first - 1);
    const std::string bcp47 = line.substr(second + 1);
    // As a system names them (codeset, modifier), with the script, and
    // as BCP 47 writes them; through each of the three variables.
    const Environment envs[] = {
        {name + ".UTF-8", {}, {}},
        {{}, full, {}},
        {{}, {}, bcp47 + "@euro"},
        {"", {}, full + ".ISO-8859-1"},
    };
    for (const Environment &env : envs) {
      const auto [qt, ours] = answers(env);
      EXPECT_EQ(ours, qt) << describe(env);
      commas += qt == ",";
    }
  }
  // The table is not "." throughout.
  EXPECT_GT(commas, 400);
}

TEST(LocaleName, AgreesWithQtWhereTheNameIsNotAsItShouldBe) {
  const char *const names[] = {
      // The header's examples.
      "ru_RU.UTF-8",
      "de_CH",
      "de",
      "sr_Latn_BA",
      "ar_EG",
      "de_US",
      "C",
      "POSIX",
      "",
      "xx_YY",
      // Case, separators and what follows the name.
      "RU_ru",
      "dE",
      "de_ch",
      "DE_CH.utf8",
      "de-CH",
      "de_CH@euro",
      "de_CH.UTF-8@euro",
      "ru_RU.",
      "ru_RU@",
      "ru_RU.UTF-8 x",
      "de__CH",
      "de--CH",
      "de_",
      "ru_RU_",
      "de_CH_DE",
      "de_XX_CH",
      // Codes of other lengths, and codes Qt does not know.
      "rus_RU",
      "deu_CH",
      "ger_CH",
      "de_CHE",
      "de_756",
      "es_419",
      "es_019",
      "en_150",
      "ar_001",
      "de_C",
      "de_CHx",
      "de_1234",
      "zz",
      "zz_CH",
      "und",
      "und_CH",
      "e",
      "d1_CH",
      "de1",
      // Scripts: in their own case only, dropped where the language has
      // none, the territory after them kept.
      "sr_Latn_RS",
      "sr_latn_BA",
      "sr_LATN_BA",
      "sr_RS@latin",
      "sr_RS_Latn",
      "ff_Adlm",
      "ff_Adlm_GN",
      "ff_GN",
      "de_Cyrl_CH",
      "de_Zzzz_CH",
      "de_Latx_CH",
      "uz_AF",
      "uz_Arab",
      "zh_Hant",
      "zh_Hans_HK",
      // What is no name at all.
      " ru_RU",
      "ru RU",
      "\xd1\x82\xd0\xb5\xd1\x81\xd1\x82",
      "_",
      "-",
      ".ru",
      "@ru",
      "c",
      "posix",
      "C.UTF-8",
      "C_CH",
      "POSIX_DE",
  };
  for (const char *name : names) {
    const Environment env{name, {}, {}};
    const auto [qt, ours] = answers(env);
    EXPECT_EQ(ours, qt) << describe(env);
  }
}

TEST(LocaleName, TakesTheFirstVariableThatIsSetAndNotEmpty) {
  const Environment envs[] = {
      {"de_CH", "ru_RU", "ru_RU"},
      {"", "de_CH", "ru_RU"},
      {{}, "de_CH", "ru_RU"},
      {{}, "", "de_CH"},
      {"", "", ""},
      {{}, {}, {}},
      {{}, {}, "ru_RU"},
      {"C", "ru_RU", "ru_RU"},
      {"xx", "ru_RU", "ru_RU"},
      {{}, "ru_RU.UTF-8", "C"},
      {"de_CH.UTF-8", {}, "ru_RU"},
  };
  for (const Environment &env : envs) {
    const auto [qt, ours] = answers(env);
    EXPECT_EQ(ours, qt) << describe(env);
  }
}

TEST(LocaleName, TheHeadersExamples) {
  const std::pair<const char *, const char *> rows[] = {
      {"ru_RU.UTF-8", ","}, {"de_CH", "."},      {"de", ","},
      {"sr_Latn_BA", ","},  {"ar_EG", "\u066B"}, {"de_US", ","},
      {"C", "."},           {"POSIX", "."},      {"", "."},
      {"xx_YY", "."},
  };
  for (const auto &[name, separator] : rows) {
    EXPECT_EQ(decimal_separator_of_locale_name(name).utf8(), separator) << name;
  }
}

TEST(LocaleName, AnArabicLocaleReadsAndShowsItsOwnSeparator) {
  // A user of an Arabic locale types 2٫5, not 2.5, and reads the same back.
  const DecimalSeparator sep = decimal_separator_of_locale_name("ar_EG.UTF-8");
  EXPECT_EQ(try_solve("0\u066B5", "-3", "4", sep).text(),
            "Дискриминант равен 1\u066B00\rКорни уравнения\rX1=4\u066B00 X2=2\u066B00");
  EXPECT_EQ(try_solve("0.5", "-3", "4", sep).fault(), Fault::InvalidA);
}

} // namespace
} // namespace quadsolve::test
