// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QTextEdit;

namespace quadsolve::shell::qt {

// A message box that always fits on its screen: its text is plain, wraps
// at any character when a line is too wide (an unbroken 32,767-character
// text included) and scrolls when it is too tall, with the stop icon and a
// single OK button. Screen readers see it as an alert, named by its
// caption and described by its text, as they see a stock message box
// with the stop icon, and speak it as soon as it appears.
class ErrorBox : public QDialog {
  Q_OBJECT
public:
  ErrorBox(const QString &caption, const QString &text, QWidget *parent = nullptr);

  [[nodiscard]] QString text() const;
  [[nodiscard]] QTextEdit *text_view() const { return text_; }

protected:
  void showEvent(QShowEvent *event) override;

private:
  void fit_to_screen();
  QTextEdit *text_;
};

// Makes screen readers see every error box as an alert. The application
// installs it at start, so that it is in place before anything can ask
// for a box's interface; a box installs it too. Calling it again does
// nothing.
void install_error_box_accessibility();

} // namespace quadsolve::shell::qt
