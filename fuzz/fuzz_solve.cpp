// SPDX-License-Identifier: MIT
// Whole solves on arbitrary texts: the portable extended type, the
// hardware's and MPFR's give the same result or the same fault, and a
// result is well formed.
#include "batch_fields.h"
#include "extended.h"
#include "oracle_check.h"
#include "solve_impl.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#ifdef QUADSOLVE_HAVE_MPFR
#include "mpfr_extended.h"
#endif

using quadsolve::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace quadsolve;
  const std::string_view all(reinterpret_cast<const char *>(data), size);
  // Three texts separated by tabs, as the batch splits its lines.
  const cli::BatchFields fields = cli::split_batch_line(all);
  if (!fields.ok()) {
    return 0;
  }
  const auto &[a, b, c] = fields.text;
  ResultText soft;
  const Fault fs = solve_into<SoftExtended>(soft, a, b, c, {});
  if (fs == Fault::None) {
    check(soft.view().starts_with("Дискриминант равен "));
    check(soft.view().size() < 120);
  }
#if QUADSOLVE_HAVE_NATIVE_EXTENDED
  ResultText native;
  const Fault fn = solve_into<NativeExtended>(native, a, b, c, {});
  check(fn == fs);
  check(fn != Fault::None || native.view() == soft.view());
#endif
#ifdef QUADSOLVE_HAVE_MPFR
  ResultText mpfr;
  const Fault fm = solve_into<MpfrExtended>(mpfr, a, b, c, {});
  check(fm == fs);
  check(fm != Fault::None || mpfr.view() == soft.view());
#endif
  return 0;
}
