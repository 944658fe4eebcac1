// SPDX-License-Identifier: MIT
#include "error_report.h"

#include "error_box.h"

#include <QApplication>
#include <QWidget>

namespace quadsolve::shell::qt {

void ErrorBoxReporter::show(const QString &caption, const QString &text) {
  // A button held down or a drag in progress would otherwise keep the
  // mouse from the box.
  if (QWidget *grabber = QWidget::mouseGrabber()) {
    grabber->releaseMouse();
  }
  QWidget *active = QApplication::activeWindow();
  ErrorBox box(caption, text, active);
  box.exec();
  if (active != nullptr) {
    active->activateWindow();
  }
}

} // namespace quadsolve::shell::qt
