// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quadsolve::shell::qt {

// The runtime under every form of the program. A form is a class derived
// from TForm and from the Ui:: class that uic generates from its .ui (its
// control fields); its constructor calls setupUi(this), then
// finish_stored_form(), then connects its handlers with on_click(). TForm
// does the rest, as the window's stored description asks for it:
// - fonts: a "fontPixelSize" property gives the window or a control its
//   font height in pixels (uic stores font sizes in points only);
// - scaling: at a logical resolution other than the stored one
//   ("designedPixelsPerInch", "designedTextHeight") the window's font, and
//   the positions, sizes and own fonts of its controls, follow the shared
//   scaling rule (layout_scale). Where Qt scales by device pixels (a
//   high-resolution screen, QT_SCALE_FACTOR) the logical resolution stays
//   at 96 and Qt's scaling is the only one;
// - sizes: static texts, labels and edit boxes take the size their font
//   gives them;
// - place and focus: the window opens with its outer top-left corner at
//   "designedPosition", with the focus on its first tab stop. setupUi()
//   keeps the stored tab order as a cycle, which Qt starts at the first
//   control made that takes Tab: a form makes its first tab stop before
//   the other tab stops;
// - fitting: the client area is the bounding box of the visible controls,
//   and any other size (a border dragged, the window maximized) is given
//   back;
// - the guard: every handler runs under it, and what it throws goes to
//   the application's error report.
class TForm : public QWidget {
  Q_OBJECT
public:
  explicit TForm(QWidget *parent = nullptr);

  // The client size that holds every visible control.
  [[nodiscard]] QSize fitted_size() const;

protected:
  // The steps the stored description needs once setupUi() has made the
  // controls; the form is then laid out, fitted and focused.
  void finish_stored_form();

  // OnClick: a click of button runs handler, a member of the derived form,
  // under the guard.
  template <class Form> void on_click(QAbstractButton *button, void (Form::*handler)()) {
    auto *form = static_cast<Form *>(this);
    connect(button, &QAbstractButton::clicked, this,
            [form, handler] { run_handler([form, handler] { (form->*handler)(); }); });
  }

  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  static void run_handler(const std::function<void()> &handler) noexcept;
  void scale_to_screen();
  void focus_first_tab_stop();
  void fit();
  // Gives back, once the window system has applied it, a size asked for
  // from outside.
  QTimer fit_timer_;
};

} // namespace quadsolve::shell::qt
