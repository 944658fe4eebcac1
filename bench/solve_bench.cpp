// SPDX-License-Identifier: MIT
#include "extended.h"
#include "float_to_text.h"
#include "soft_extended.h"
#include "solve_impl.h"
#include "text_to_float_impl.h"

#include <benchmark/benchmark.h>
#ifdef QUADSOLVE_HAVE_MPFR
#include "mpfr_extended.h"
#endif

namespace quadsolve {
namespace {

// Coefficients stay as text, so that a timed solve includes reading them.
struct Input {
  const char *a;
  const char *b;
  const char *c;
};

// Everyday coefficients: short decimals and small integers.
constexpr Input kTypical[] = {
    {"1", "-3", "2"}, {"2.5", "10", "-7"}, {"-0.3", "4", "1"}, {"1", "2", "1"}, {"0.1", "2", "10"},
};

// The slow paths: many digits, far exponents, hexadecimal, failures.
constexpr Input kWorst[] = {
    {"123456789012345678901234567890.123456789", "-2147483648", "2147483647"},
    {"4.9406564584124654E-324", "$7FFFFFFF", "-$FFFFFFFF"},
    {"1.7976931348623157E308", "0", "0"},
    {"0.00000000000000000000000000000000000000001234E-250", "1", "1"},
};

// Ext chooses the arithmetic while everything else stays the same, which makes the variants below
// comparable. The inputs are taken in turn, so the reported time is a mean over the set: with n =
// 5 the sixth iteration is back at the first input. n must not be 0, since it is the divisor.
template <class Ext>
void solve_inputs(benchmark::State &state, const Input *inputs, std::size_t n) {
  ResultText out;
  std::size_t i = 0;
  for (auto _ : state) {
    const Input &in = inputs[i++ % n];
    benchmark::DoNotOptimize(solve_into<Ext>(out, in.a, in.b, in.c, {}));
    // Makes the address of the finished text count as used, beside the returned status above.
    benchmark::DoNotOptimize(out.view().data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SolveTypical(benchmark::State &s) {
  solve_inputs<Extended>(s, kTypical, std::size(kTypical));
}
void BM_SolveWorstCase(benchmark::State &s) {
  solve_inputs<Extended>(s, kWorst, std::size(kWorst));
}
// The portable type on the same inputs, to hold against the hardware's.
void BM_SolveTypicalSoft(benchmark::State &s) {
  solve_inputs<SoftExtended>(s, kTypical, std::size(kTypical));
}
void BM_SolveWorstCaseSoft(benchmark::State &s) {
  solve_inputs<SoftExtended>(s, kWorst, std::size(kWorst));
}
BENCHMARK(BM_SolveTypical);
BENCHMARK(BM_SolveWorstCase);
BENCHMARK(BM_SolveTypicalSoft);
BENCHMARK(BM_SolveWorstCaseSoft);
#ifdef QUADSOLVE_HAVE_MPFR
// The tests' MPFR reference, for scale: what the programs ran on before.
void BM_SolveTypicalMpfr(benchmark::State &s) {
  solve_inputs<MpfrExtended>(s, kTypical, std::size(kTypical));
}
BENCHMARK(BM_SolveTypicalMpfr);
#endif

// Times the reading of one short decimal by itself, without a solve or any output around it.
void BM_ReadFloat(benchmark::State &state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(read_float<Extended>("-12.375", {}));
  }
}
BENCHMARK(BM_ReadFloat);

void BM_Render(benchmark::State &state) {
  char buf[kMaxRenderedLength];
  double v = 123.456;
  for (auto _ : state) {
    benchmark::DoNotOptimize(render_to(buf, v, {}));
    // v is passed as a modifiable variable, so the compiler must assume it may have changed and
    // cannot render the constant 123.456 just once ahead of the loop.
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_Render);

} // namespace
} // namespace quadsolve
