// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace quadsolve::shell::qt {

// Where the error report sends a failure: the real program shows a modal
// box; tests put a recorder in its place so that nothing blocks.
class ErrorReporter {
public:
  ErrorReporter() = default;
  ErrorReporter(const ErrorReporter &) = delete;
  ErrorReporter &operator=(const ErrorReporter &) = delete;
  virtual ~ErrorReporter() = default;
  // Returns once the user has dismissed the report.
  virtual void show(const QString &caption, const QString &text) = 0;
};

// The box: application-modal, the caption and text given, the stop icon and
// one OK button, on the screen of the window that was active.
class ErrorBoxReporter final : public ErrorReporter {
public:
  void show(const QString &caption, const QString &text) override;
};

} // namespace quadsolve::shell::qt
