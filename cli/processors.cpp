// SPDX-License-Identifier: MIT
#include "processors.h"

#ifdef _WIN32
#include <windows.h>

#include <bit>
#elif defined(__linux__)
#include <sched.h>
#endif
#ifdef QUADSOLVE_CLI_THREADS
#include <thread>
#endif

namespace quadsolve::cli {

unsigned usable_processors() {
#ifdef _WIN32
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0) {
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
  }
#elif defined(__linux__)
  // A machine of more than 1024 processors makes this fail; the count of
  // all of them then stands in.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
#endif
#ifdef QUADSOLVE_CLI_THREADS
  const unsigned all = std::thread::hardware_concurrency();
  return all != 0 ? all : 1;
#else
  return 1;
#endif
}

} // namespace quadsolve::cli
