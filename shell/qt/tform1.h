// SPDX-License-Identifier: MIT
#pragma once

#include "ui_tform1.h"

#include <QTimer>
#include <QWidget>

namespace quadsolve::shell {

// The main window. Its layout, fonts, colours and captions come from
// tform1.ui; its own code is the two click handlers and the fitting of
// its client area to the bounding box of its visible controls.
class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT
public:
  explicit TForm1(QWidget *parent = nullptr);

  // Solves the coefficients in Edit1..Edit3 and shows the result in
  // Label1; a failure leaves Label1 as it was.
  void Button1Click();
  // Closes the window, which ends the program.
  void Button2Click();

  // The client size that holds every visible control.
  [[nodiscard]] QSize fitted_size() const;

protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void fit();
  // Gives back, once the window system has applied it, a size asked for
  // from outside.
  QTimer fit_timer_;
};

} // namespace quadsolve::shell

// The one main window of the program, through which its handlers reach
// the controls.
extern quadsolve::shell::TForm1 *Form1;
