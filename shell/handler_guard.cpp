// SPDX-License-Identifier: MIT
#include "handler_guard.h"

#include "failure.h"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace quadsolve::shell {

namespace {

// Runs a handler and turns what it throws into a name and a message, with nullopt for a normal
// return; the name comes from the Failure itself or from the demangled dynamic type.
std::string class_name_of(const std::exception &e) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(e).name());
}

} // namespace

std::optional<CaughtFailure> run_guarded(const std::function<void()> &handler) noexcept {
  try {
    handler();
    return std::nullopt;
  } catch (const Failure &e) {
    // Failure must be caught before its base std::exception, or the name would come out as
    // "quadsolve::EOverflow" instead of "EOverflow".
    return CaughtFailure{std::string(e.kind_name()), e.message()};
  } catch (const std::exception &e) {
    return CaughtFailure{class_name_of(e), e.what()};
  } catch (...) {
    return CaughtFailure{"Exception", "Unknown failure"};
  }
}

} // namespace quadsolve::shell
