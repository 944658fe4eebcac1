// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace quadsolve::shell {

// Runs an event handler under the guard and hands what it threw to the
// error report once the handler has returned: the report is modal, so no
// other handler starts before the user has seen it.
void report_guarded(const std::function<void()> &handler) noexcept;

// A slot for connect() that runs (object->*handler)() so.
template <class T> auto guarded(T *object, void (T::*handler)()) {
  return [object, handler] { report_guarded([object, handler] { (object->*handler)(); }); };
}

} // namespace quadsolve::shell
