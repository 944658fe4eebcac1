// SPDX-License-Identifier: MIT
#include "batch.h"
#include "batch_fields.h"
#include "cli.h"
#include "json_text.h"
#include "options.h"
#include "string_io.h"
#include "utf8.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quadsolve::cli::test {
namespace {

struct CliRun {
  int code;
  std::string out;
  std::string err;
};

CliRun run(std::vector<std::string_view> args, std::string input = {}, std::size_t chunk = 1 << 16,
           DecimalSeparator locale = {}) {
  StringSource in(std::move(input), chunk);
  StringSink out;
  StringSink err;
  const int code = run_cli(args, {in, out, err}, [&] { return locale; });
  return {code, out.text, err.text};
}

DecimalSeparator comma() { return *DecimalSeparator::from_utf8(","); }

TEST(Options, ParsesOptionsThenCoefficients) {
  const std::string_view a1[] = {"--separator=,", "0,5", "-3", "4"};
  const ParsedOptions p1 = parse_options(a1);
  ASSERT_TRUE(p1.options);
  EXPECT_EQ(p1.options->separator, comma());
  EXPECT_EQ(p1.options->coefficients, (std::vector<std::string_view>{"0,5", "-3", "4"}));

  const std::string_view a2[] = {"--", "--1", "2", "3"};
  EXPECT_EQ(parse_options(a2).options->coefficients,
            (std::vector<std::string_view>{"--1", "2", "3"}));

  // An option after the first coefficient is a coefficient.
  const std::string_view a3[] = {"1", "--batch", "3"};
  EXPECT_FALSE(parse_options(a3).options->batch);

  const std::string_view a4[] = {"--frobnicate"};
  EXPECT_EQ(parse_options(a4).error, "unknown option '--frobnicate'");
  const std::string_view a4b[] = {"--fr\xFF"};
  EXPECT_EQ(parse_options(a4b).error, "unknown option '--fr\\xff'");

  const std::string_view a5[] = {"--jobs=256", "--batch"};
  EXPECT_EQ(parse_options(a5).options->jobs, 256U);
  const std::string_view a6[] = {"--batch"};
  EXPECT_EQ(parse_options(a6).options->jobs, std::nullopt);
  const std::string_view a7[] = {"--jobs=-1", "--batch"};
  EXPECT_EQ(parse_options(a7).error,
            "invalid --jobs value '-1': give a whole number of workers from 1 to 256");
}

TEST(Options, QuotesAnArgumentWithEveryByteThatIsNoUtf8Escaped) {
  const struct {
    std::vector<std::string_view> args;
    std::string_view error_start;
  } rows[] = {
      {{"--separator=\xFF"}, "invalid separator '\\xff': give one character"},
      {{"--separator=\xC3"}, "invalid separator '\\xc3': "},          // cut short
      {{"--separator=\xE2\x82"}, "invalid separator '\\xe2\\x82': "}, // cut short, two bytes
      {{"--separator=\xC0\xAE"}, "invalid separator '\\xc0\\xae': "}, // overlong
      {{"--separator=\xED\xA0\x80"}, "invalid separator '\\xed\\xa0\\x80': "}, // surrogate
      {{"--separator=a\xFF\u0431"}, "invalid separator 'a\\xff\u0431': "},     // the rest as it is
      {{"--separator=\u200B"}, "invalid separator '\u200B': "},                // valid: as it is
      {{"--jobs=\xFF", "--batch"}, "invalid --jobs value '\\xff': give a whole number"},
      {{"--jobs=4\xA0", "--batch"}, "invalid --jobs value '4\\xa0': "},
      {{"--fr\xFFob\xFE"}, "unknown option '--fr\\xffob\\xfe'"},
      {{"--\u0444"}, "unknown option '--\u0444'"},
  };
  for (const auto &row : rows) {
    const std::string error = parse_options(row.args).error;
    EXPECT_EQ(error.substr(0, row.error_start.size()), row.error_start) << error;
  }
  const std::string_view bad_separator[] = {"--separator=\u0301"};
  EXPECT_EQ(parse_options(bad_separator).error,
            "invalid separator '\u0301': give one character that is not a digit of any script, "
            "'+', '-', 'e', 'E', '$', 'x', 'X', a blank or separator of any kind, a combining "
            "mark, a format character, or a control character");
}

TEST(Cli, PrintsTheResultWithLineFeeds) {
  const CliRun r = run({"1", "-3", "2"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Дискриминант равен 1.00\nКорни уравнения\nX1=2.00 X2=1.00\n");
  EXPECT_EQ(r.err, "");
  // Coefficients exactly as they stand: blanks, leading minus signs.
  EXPECT_EQ(run({" 1 ", "-3", " 2"}).out, r.out);
  EXPECT_EQ(run({"--", "1", "-3", "2"}).out, r.out);
}

TEST(Cli, ReportsAFailureWithThePeriodRule) {
  const CliRun r = run({"abc", "1", "1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "'abc' is not a valid floating point value.\n");
  EXPECT_EQ(run({"1", "", "1"}).err, "'' is not a valid integer value.\n");
  EXPECT_EQ(run({"0", "-1", "1"}).err, "Floating point division by zero.\n");
}

TEST(Cli, ABadCShowsTheSameMessageAndExitCodesAsABadB) {
  // The solver tells b's fault from c's; what a user sees is one text.
  const std::string message = "'x' is not a valid integer value";
  for (const CliRun &r : {run({"1", "1", "x"}), run({"1", "x", "1"})}) {
    EXPECT_EQ(std::tie(r.code, r.out, r.err), std::tuple(1, "", message + ".\n"));
  }
  const CliRun batch = run({"--batch"}, "1\t1\tx\n1\tx\t1\n");
  EXPECT_EQ(batch.code, 0);
  const std::string line = R"({"error":"EConvertError","message":")" + message + "\"}\n";
  EXPECT_EQ(batch.out, line + line);
}

TEST(Cli, UsesTheLocaleSeparatorUnlessOneIsGiven) {
  EXPECT_EQ(run({"0,5", "-3", "4"}, {}, 1 << 16, comma()).out,
            "Дискриминант равен 1,00\nКорни уравнения\nX1=4,00 X2=2,00\n");
  EXPECT_EQ(run({"--separator=.", "0.5", "-3", "4"}, {}, 1 << 16, comma()).out,
            "Дискриминант равен 1.00\nКорни уравнения\nX1=4.00 X2=2.00\n");
}

TEST(Cli, RejectsBadUsageWithExitCodeTwo) {
  const std::vector<std::vector<std::string_view>> bad = {
      {},
      {"1", "2"},
      {"1", "2", "3", "4"},
      {"--frobnicate", "1", "2", "3"},
      {"--separator=", "1", "2", "3"},
      {"--separator=ab", "1", "2", "3"},
      {"--separator=e", "1", "2", "3"},
      {"--separator=5", "1", "2", "3"},
      {"--separator=\u0663", "1", "2", "3"},
      {"--separator=\uFF11", "1", "2", "3"},
      {"--separator=\u0085", "1", "2", "3"},
      {"--separator=\u009F", "1", "2", "3"},
      {"--separator=\u3000", "1", "2", "3"},
      {"--separator=\u0301", "1", "2", "3"},
      {"--separator=\u200B", "1", "2", "3"},
      {"--separator=\uFEFF", "1", "2", "3"},
      {"--separator=\xFF", "1", "2", "3"},
      {"--\xFF", "1", "2", "3"},
      {"--batch", "1"},
      {"-3", "\xFF", "1"},
      {"--jobs=2", "1", "2", "3"},
      {"--jobs", "--batch"},
      {"--jobs=", "--batch"},
      {"--jobs=0", "--batch"},
      {"--jobs=-2", "--batch"},
      {"--jobs=+2", "--batch"},
      {"--jobs= 2", "--batch"},
      {"--jobs=2.0", "--batch"},
      {"--jobs=two", "--batch"},
      {"--jobs=257", "--batch"},
      {"--jobs=4294967298", "--batch"},
      {"--jobs=\xC3", "--batch"},
  };
  for (const auto &args : bad) {
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(r.err.find("usage: quadsolve-cli"), std::string::npos);
    // Whatever bytes the arguments held, what the terminal gets is text.
    EXPECT_TRUE(is_valid_utf8(r.err)) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(Cli, HelpAndVersionGoToStandardOutput) {
  const CliRun help = run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--batch"), std::string::npos);
  const CliRun version = run({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("quadsolve-cli ", 0), 0U);
}

std::vector<nlohmann::json> parse_lines(const std::string &out) {
  std::vector<nlohmann::json> lines;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t nl = out.find('\n', start);
    EXPECT_NE(nl, std::string::npos) << "output ends without a line feed";
    lines.push_back(nlohmann::json::parse(out.substr(start, nl - start)));
    start = nl + 1;
  }
  return lines;
}

TEST(Batch, SplitsALineIntoThreeFieldsAtItsTabs) {
  // The header's examples.
  const struct {
    std::string_view line;
    std::size_t count;
    std::array<std::string_view, 3> text;
  } rows[] = {
      {"1\t-3\t2", 3, {"1", "-3", "2"}},
      {"\t\t", 3, {"", "", ""}},
      {"1\t2", 2, {}},
      {"1\t2\t3\t4", 4, {}},
      {"", 1, {}},
  };
  for (const auto &row : rows) {
    const cli::BatchFields fields = cli::split_batch_line(row.line);
    EXPECT_EQ(fields.count, row.count) << row.line;
    EXPECT_EQ(fields.ok(), row.count == 3) << row.line;
    if (fields.ok()) {
      EXPECT_EQ(fields.text, row.text) << row.line;
    }
  }
}

TEST(Batch, AnswersEveryLineInOrder) {
  const std::string input = "1\t-3\t2\n"
                            "abc\t1\t1\r\n"
                            "\n"
                            "1\t2\n"
                            "1\t2\t3\t4\n"
                            "1\t2\t1\n"
                            "0\t-1\t1\n"
                            "\xFF\t1\t1\n"
                            "1\t0\t1"; // no line end
  const CliRun r = run({"--batch"}, input);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<nlohmann::json> lines = parse_lines(r.out);
  ASSERT_EQ(lines.size(), 9U);
  EXPECT_EQ(
      lines[0],
      (nlohmann::json{{"result", "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"}}));
  EXPECT_EQ(lines[1], (nlohmann::json{{"error", "EConvertError"},
                                      {"message", "'abc' is not a valid floating point value"}}));
  EXPECT_EQ(lines[2],
            (nlohmann::json{{"error", "input"},
                            {"message", "line 3: expected 3 tab-separated fields, found 1"}}));
  EXPECT_EQ(lines[3]["message"], "line 4: expected 3 tab-separated fields, found 2");
  EXPECT_EQ(lines[4]["message"], "line 5: expected 3 tab-separated fields, found 4");
  EXPECT_EQ(lines[5]["result"], "Дискриминант равен 0.00\rКорень уравнения \rX=-1.00");
  EXPECT_EQ(lines[6], (nlohmann::json{{"error", "EZeroDivide"},
                                      {"message", "Floating point division by zero"}}));
  EXPECT_EQ(lines[7], (nlohmann::json{{"error", "input"}, {"message", "line 8: not valid UTF-8"}}));
  EXPECT_EQ(lines[8]["result"], "Дискриминант равен -4.00\rКорней нет");
  // The exact bytes of one line: compact, carriage returns escaped.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            R"({"result":"Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"})");
}

TEST(Batch, SkipsAByteOrderMarkOnlyAtTheStart) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string two_roots =
      R"({"result":"Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"})"
      "\n";
  // Anywhere else the mark is part of the text, and the message quotes it.
  const std::string bom_a = R"({"error":"EConvertError","message":"')" + bom +
                            R"(1' is not a valid floating point value"})"
                            "\n";
  const struct {
    std::string input;
    std::string output;
  } rows[] = {
      {bom + "1\t-3\t2\n", two_roots},
      {bom + "1\t-3\t2\n" + bom + "1\t-3\t2\n", two_roots + bom_a},
      {"1\t-3\t2\n" + bom + "1\t-3\t2", two_roots + bom_a},
      {bom, ""},
      {bom + bom + "1\t-3\t2", bom_a},
      {"\xEF\xBB", R"({"error":"input","message":"line 1: not valid UTF-8"})"
                   "\n"},
  };
  for (const auto &row : rows) {
    // One byte a read too, so that the mark arrives in pieces.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 16}) {
      const CliRun r = run({"--batch"}, row.input, chunk);
      EXPECT_EQ(r.code, 0);
      EXPECT_EQ(r.out, row.output) << "chunk " << chunk;
    }
  }
}

TEST(Batch, EmptyInputGivesEmptyOutput) {
  const CliRun r = run({"--batch"}, "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
}

TEST(Batch, SplitsLinesAcrossReadsOfAnySize) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    input += std::to_string(i % 7 + 1) + "\t-3\t2\r\n";
  }
  // A line far longer than the read buffer, then more lines.
  input += std::string(1 << 20, ' ') + "1\t-3\t2\n1\t-3\t2";
  const CliRun whole = run({"--batch"}, input);
  for (const std::size_t chunk : {1UL, 3UL, 4096UL, 1UL << 16}) {
    EXPECT_EQ(run({"--batch"}, input, chunk).out, whole.out) << chunk;
  }
  const std::vector<nlohmann::json> lines = parse_lines(whole.out);
  ASSERT_EQ(lines.size(), 202U);
  EXPECT_EQ(lines[200], lines[201]);
}

TEST(JsonText, EscapesLikeAJsonLibraryAtEveryOffset) {
  // The escaper steps over plain bytes a word at a time: an escape at any
  // place in a word, or several in one, and bytes that are plain but look
  // close (0x20, 0x7F, 0x80 and up), must come out as a JSON library has
  // them.
  const std::vector<std::string> specials = {"\"", "\\",   "\x01", "\x1F", "\r", "\n", "\x00",
                                             " ",  "\x7F", "Ж",    "!",    "#",  "[",  "]"};
  for (const std::string &special : specials) {
    for (std::size_t at = 0; at < 24; ++at) {
      // A second one right after, in the same word, or in a later one.
      for (const std::size_t gap : {0U, 5U, 20U}) {
        const std::string text =
            std::string(at, 'x') + special + std::string(gap, 'x') + special + "xyz";
        StringSink sink;
        OutputBuffer out(sink);
        put_json_string_body(out, text);
        ASSERT_TRUE(out.flush());
        const std::string want =
            nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
        EXPECT_EQ('"' + sink.text + '"', want) << "special " << special << " at " << at;
      }
    }
  }
}

TEST(Batch, EscapesEveryCharacterClassAsValidJson) {
  // Messages quote the text as typed: quotes, backslashes, every control
  // character but tab and line feed (they split fields and lines), DEL,
  // Cyrillic and a 4-byte character must all survive a JSON round trip.
  std::string input;
  std::vector<std::string> texts = {"\"quoted\"",       "back\\slash", "Ж",
                                    "\xF0\x9F\x98\x80", "\x7F",        "/"};
  for (char c = 1; c < 0x20; ++c) {
    if (c != '\t' && c != '\n') {
      texts.emplace_back(std::string("a") + c + "b");
    }
  }
  for (const std::string &t : texts) {
    input += "1\t" + t + "\t1\n";
  }
  const CliRun r = run({"--batch"}, input);
  const std::vector<nlohmann::json> lines = parse_lines(r.out);
  ASSERT_EQ(lines.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(lines[i]["message"], "'" + texts[i] + "' is not a valid integer value") << i;
  }
  // Non-ASCII goes out as it is, not as \u escapes.
  EXPECT_NE(r.out.find("'Ж'"), std::string::npos);
}

// Several workers: lines of every kind (answers, solver failures, input
// errors that quote their line number, CRLF, a byte-order mark at the
// start and one later as data, a line far longer than a chunk, no line end
// at the very end), so that chunk boundaries fall everywhere among them.
std::string mixed_lines() {
  const std::string kinds[] = {"1\t-3\t2\n",
                               "abc\t1\t1\r\n",
                               "\n",
                               "1\t2\n",
                               "1\t2\t1\n",
                               "0\t-1\t1\n",
                               "\xFF\t1\t1\n",
                               "2,5\t1\t1\n",
                               "\xEF\xBB\xBF"
                               "1\t-3\t2\n"};
  std::string input = "\xEF\xBB\xBF";
  for (int i = 0; i < 600; ++i) {
    input += kinds[static_cast<std::size_t>(i * 7 % 9)];
    if (i == 300) {
      input += "1" + std::string(100000, '0') + "\t1\t1\n";
    }
  }
  return input + "1\t0\t1";
}

struct BatchRun {
  BatchStatus status;
  std::string out;
};

BatchRun batch(ByteSource &in, unsigned jobs, std::size_t chunk_bytes,
               std::size_t max_line_bytes = std::numeric_limits<std::size_t>::max()) {
  StringSink out;
  const BatchConfig config{jobs, chunk_bytes, max_line_bytes};
  const BatchStatus status = run_batch(in, out, {}, config);
  return {status, out.text};
}

BatchRun batch(const std::string &input, unsigned jobs, std::size_t chunk_bytes,
               std::size_t read_size = 1 << 16,
               std::size_t max_line_bytes = std::numeric_limits<std::size_t>::max()) {
  StringSource in(input, read_size);
  return batch(in, jobs, chunk_bytes, max_line_bytes);
}

TEST(ParallelBatch, WritesWhatOneWorkerWritesForAnyChunkAndReadSize) {
  const std::string input = mixed_lines();
  const BatchRun one = batch(input, 1, 1 << 17);
  ASSERT_EQ(one.status, BatchStatus::Ok);
  ASSERT_EQ(parse_lines(one.out).size(), 602U);
  // A message far into the input numbers its line as one worker does.
  ASSERT_NE(one.out.find("line 599: expected 3 tab-separated fields"), std::string::npos);
  // A chunk of 1 byte is a chunk a line; 16 times that is all a waiting
  // chunk may hold, so workers wait their turn at nearly every line.
  for (const unsigned jobs : {2U, 3U, 8U}) {
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{7}, std::size_t{300}, std::size_t{1} << 17}) {
      for (const std::size_t read : {std::size_t{1}, std::size_t{13}, std::size_t{1} << 16}) {
        if (read == 1 && chunk > 300) {
          continue; // the same boundaries as with chunk 300, only slower
        }
        const BatchRun r = batch(input, jobs, chunk, read);
        EXPECT_EQ(r.status, BatchStatus::Ok);
        EXPECT_TRUE(r.out == one.out) << "jobs " << jobs << " chunk " << chunk << " read " << read;
      }
    }
  }
  // The mark alone, or split over reads, at the start of the input.
  for (const std::string small : {"", "\xEF\xBB\xBF", "\xEF\xBB", "\xEF\xBB\xBF\n"}) {
    EXPECT_EQ(batch(small, 4, 1, 1).out, batch(small, 1, 1, 1).out);
  }
}

// Hands out its text, then fails.
class FailingSource final : public ByteSource {
public:
  explicit FailingSource(std::string data) : data_(std::move(data)) {}
  std::ptrdiff_t read(char *buf, std::size_t n) override {
    if (pos_ == data_.size()) {
      return -1;
    }
    const std::size_t k = std::min({n, std::size_t{100}, data_.size() - pos_});
    std::memcpy(buf, data_.data() + pos_, k);
    pos_ += k;
    return static_cast<std::ptrdiff_t>(k);
  }
  [[nodiscard]] std::size_t read_so_far() const { return pos_; }

private:
  std::string data_;
  std::size_t pos_ = 0;
};

// Takes the first `room` bytes, then fails every write.
class FullSink final : public ByteSink {
public:
  explicit FullSink(std::size_t room) : room_(room) {}
  bool write(std::string_view data) override {
    if (data.size() > room_) {
      return false;
    }
    room_ -= data.size();
    text += data;
    return true;
  }
  std::string text;

private:
  std::size_t room_;
};

TEST(ParallelBatch, AReadErrorWritesTheLinesBeforeIt) {
  // The error comes after an unfinished line: it is dropped, as with one
  // worker; every whole line before it is answered.
  const std::string input = mixed_lines();
  const std::string whole = input.substr(0, input.rfind('\n') + 1);
  const std::string want = batch(whole, 1, 1 << 17).out;
  for (const unsigned jobs : {1U, 2U, 8U}) {
    FailingSource in(input);
    const BatchRun r = batch(in, jobs, 64);
    EXPECT_EQ(r.status, BatchStatus::ReadError) << jobs;
    EXPECT_TRUE(r.out == want) << jobs;
  }
}

TEST(ParallelBatch, AWriteErrorStopsEveryWorkerPromptly) {
  std::string input;
  for (int i = 0; i < 20000; ++i) {
    input += "1\t-3\t2\n";
  }
  const std::string all = batch(input, 1, 1 << 17).out;
  for (const unsigned jobs : {1U, 2U, 8U}) {
    // Room for some lines and part of one.
    FullSink out(1000);
    FailingSource in(input);
    const BatchConfig config{jobs, 64};
    EXPECT_EQ(run_batch(in, out, {}, config), BatchStatus::WriteError) << jobs;
    EXPECT_EQ(out.text, all.substr(0, out.text.size())) << jobs;
    // A bounded read-ahead, not the whole input.
    EXPECT_LT(in.read_so_far(), input.size() / 2) << jobs;
  }
}

TEST(ParallelBatch, ALineTooLongWritesTheLinesBeforeIt) {
  std::string before;
  for (int i = 0; i < 50; ++i) {
    before += i % 5 == 0 ? "x\t1\t1\n" : "1\t-3\t2\n";
  }
  const std::string input = before + std::string(5000, '1') + "\t1\t1\n1\t-3\t2\n";
  const std::string want = batch(before, 1, 1 << 17).out;
  // In reads smaller than the line, as from a pipe: the bound stands for
  // the memory that runs out while the line is still arriving.
  for (const unsigned jobs : {1U, 2U, 8U}) {
    for (const std::size_t read : {std::size_t{7}, std::size_t{100}}) {
      const BatchRun r = batch(input, jobs, 64, read, 1000);
      EXPECT_EQ(r.status, BatchStatus::LineTooLong) << jobs << " " << read;
      EXPECT_TRUE(r.out == want) << jobs << " " << read;
    }
  }
  // Just within the bound it is a line like any other.
  EXPECT_EQ(batch(input, 8, 64, 7, 6000).status, BatchStatus::Ok);
}

} // namespace
} // namespace quadsolve::cli::test
