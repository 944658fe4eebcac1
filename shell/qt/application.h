// SPDX-License-Identifier: MIT
#pragma once

#include "error_report.h"
#include "solve.h"

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>

namespace quadsolve::shell::qt {

class TForm1;

// The application object: its title, the user's decimal separator, the
// error report, and the main window's life from creation to the end of the
// event loop.
class TApplication : public QApplication {
  Q_OBJECT
public:
  TApplication(int &argc, char **argv);
  TApplication(const TApplication &) = delete;
  TApplication &operator=(const TApplication &) = delete;
  ~TApplication() override;

  static TApplication *instance();

  // Made from the executable's file name; the caption of every error report
  // and the main window's icon text.
  [[nodiscard]] const QString &title() const { return title_; }

  [[nodiscard]] DecimalSeparator decimal_separator() const { return separator_; }
  // Where the separator is read from (the user's locale unless replaced);
  // it is read at once and again on every locale change.
  void set_separator_source(std::function<DecimalSeparator()> source);
  void reread_separator();

  // Shows a failure's message (with the period rule) as the error report.
  void report_failure(const QString &message);
  // Runs an event handler under the guard and hands what it threw to the
  // error report once the handler has returned: the report is modal, so
  // no other handler starts before the user has seen it.
  void report_guarded(const std::function<void()> &handler) noexcept;
  // nullptr gives back the real box.
  void set_error_reporter(ErrorReporter *reporter);

  // Makes the main window, Form1, from its stored description; not shown.
  void create_form();
  // Destroys Form1; run() does so when the loop has ended.
  void destroy_form();
  // Runs a step of the start-up, before the loop. A failure there shows
  // the "Application Error" box and gives false: the program then ends
  // with exit code 1.
  bool start_guarded(const std::function<void()> &step) noexcept;
  // Shows Form1, runs the event loop until it closes, destroys it; returns
  // the exit code.
  int run();

  bool notify(QObject *receiver, QEvent *event) override;

protected:
  bool event(QEvent *event) override;

private:
  QString title_;
  std::function<DecimalSeparator()> separator_source_;
  DecimalSeparator separator_;
  ErrorBoxReporter box_reporter_;
  ErrorReporter *reporter_ = &box_reporter_;
  std::unique_ptr<TForm1> form_;
};

} // namespace quadsolve::shell::qt
