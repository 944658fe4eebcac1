// SPDX-License-Identifier: MIT
#include "batch.h"
#include "byte_io.h"
#include "json_text.h"
#include "solve.h"
#include "string_io.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

namespace quadsolve::cli {
namespace {

// Everyday lines: a with up to two decimals, b and c small integers.
std::string everyday_lines(std::size_t n) {
  // The fixed seed gives the generator the same sequence on each run, so timings of one build can
  // be held against each other.
  std::mt19937 rng(1);
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    // The cast to int comes before the subtraction because rng() is unsigned: a draw of 3 must
    // give 3 - 9 = -6, not wrap round. The fraction is not padded, so a draw of 5 writes ".5", not
    // ".05".
    s += std::to_string(static_cast<int>(rng() % 19) - 9) + "." + std::to_string(rng() % 100) +
         "\t" + std::to_string(static_cast<int>(rng() % 2001) - 1000) + "\t" +
         std::to_string(static_cast<int>(rng() % 2001) - 1000) + "\n";
  }
  return s;
}

// Drops what it is given and reports success, so an OutputBuffer on top of it never enters its
// failed state and the benchmarks time no system call.
class NullSink final : public ByteSink {
public:
  bool write(std::string_view data) override {
    benchmark::DoNotOptimize(data.data());
    return true;
  }
};

void BM_BatchThroughput(benchmark::State &state) {
  const std::size_t lines = 100000;
  const std::string input = everyday_lines(lines);
  // The input is built once, outside the timed loop, but each pass needs a new source because
  // run_batch reads it to the end. The default config has jobs = 1, so this times the single
  // worker.
  for (auto _ : state) {
    StringSource in(input);
    NullSink out;
    benchmark::DoNotOptimize(run_batch(in, out, {}));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_BatchThroughput)->Unit(benchmark::kMillisecond);

// The JSON writing of one result line: the project's escaper against
// nlohmann-json building and dumping the same object.
const std::string kResult = "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00";

// The buffer lives across iterations and is never flushed here: it drains into the sink by itself
// whenever its 64 KiB block is full, so that cost is spread thinly over many lines.
void BM_JsonOwnEscaper(benchmark::State &state) {
  NullSink sink;
  OutputBuffer out(sink);
  for (auto _ : state) {
    out.put(R"({"result":")");
    put_json_string_body(out, kResult);
    out.put("\"}\n");
  }
}
BENCHMARK(BM_JsonOwnEscaper);

void BM_JsonNlohmann(benchmark::State &state) {
  NullSink sink;
  OutputBuffer out(sink);
  for (auto _ : state) {
    const nlohmann::json j = {{"result", kResult}};
    out.put(j.dump());
    out.put('\n');
  }
}
BENCHMARK(BM_JsonNlohmann);

} // namespace
} // namespace quadsolve::cli
