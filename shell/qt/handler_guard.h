// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace quadsolve::shell {

// Runs an event handler and hands any failure it raises to the error
// report once the handler has returned: the report is modal, so no other
// handler starts before the user has seen it. This is the one place that
// catches failures; exceptions never unwind through Qt's own frames.
void run_guarded(const std::function<void()> &handler) noexcept;

// A slot for connect() that runs (object->*handler)() under the guard.
template <class T> auto guarded(T *object, void (T::*handler)()) {
  return [object, handler] { run_guarded([object, handler] { (object->*handler)(); }); };
}

} // namespace quadsolve::shell
