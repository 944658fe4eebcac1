// SPDX-License-Identifier: MIT
#pragma once

#include "error_report.h"

#include <QString>

#include <utility>
#include <vector>

namespace quadsolve::shell::qt {

// Stands in for the modal box: records what the report would show, so
// that nothing blocks.
class RecordingReporter final : public ErrorReporter {
public:
  void show(const QString &caption, const QString &text) override {
    reports.emplace_back(caption, text);
  }
  std::vector<std::pair<QString, QString>> reports;
};

} // namespace quadsolve::shell::qt
