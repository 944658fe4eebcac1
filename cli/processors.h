// SPDX-License-Identifier: MIT
#pragma once

namespace quadsolve::cli {

// The processors this process may run on (its affinity mask, as taskset
// or a container's CPU set leaves it), at least 1; 1 where the system has
// no threads.
unsigned usable_processors();

} // namespace quadsolve::cli
