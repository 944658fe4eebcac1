// SPDX-License-Identifier: MIT
#pragma once

#include "batch.h"

#include <optional>

namespace quadsolve::cli {

// run_batch with config.jobs > 1 workers, each on a thread of its own;
// nullopt when there is no memory to start with, before anything is read.
std::optional<BatchStatus> run_parallel_batch(ByteSource &in, ByteSink &sink, DecimalSeparator sep,
                                              const BatchConfig &config);

} // namespace quadsolve::cli
