// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QPushButton>

namespace quadsolve::shell::qt {

// The result label: plain text that sizes itself to its lines, keeping its
// top-left corner. A carriage return breaks the line (Qt would draw a lone
// one as a blank), an empty text measures as one blank, nothing wraps.
//   set_caption("a\rbb") -> two lines, as wide as "bb"
class TLabel : public QLabel {
  Q_OBJECT
public:
  using QLabel::QLabel;
  void set_caption(const QString &text);
  // The size the label takes for its current text.
  [[nodiscard]] QSize text_extent() const;
};

// A static text: its caption's extent plus two pixels of border on each
// side, never focused.
class TStaticText : public QLabel {
  Q_OBJECT
public:
  explicit TStaticText(QWidget *parent = nullptr);
  void auto_size();
};

// A push button that Enter clicks while it has the focus, as Space does;
// outside dialogs Qt's buttons ignore Enter.
class TButton : public QPushButton {
  Q_OBJECT
public:
  using QPushButton::QPushButton;

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quadsolve::shell::qt
