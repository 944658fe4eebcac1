// SPDX-License-Identifier: MIT
#include "controls.h"

#include <QFontMetrics>
#include <QKeyEvent>

namespace quadsolve::shell {

namespace {
constexpr int kStaticTextBorder = 2;
} // namespace

void TLabel::set_caption(const QString &text) {
  QString lines = text;
  lines.replace(u'\r', u'\n');
  setText(lines);
  resize(text_extent());
}

QSize TLabel::text_extent() const {
  const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
  const QFontMetrics fm(font());
  const QRect box =
      fm.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, measured);
  return {std::max(box.width(), fm.horizontalAdvance(u' ')), box.height()};
}

TStaticText::TStaticText(QWidget *parent) : QLabel(parent) {
  setFocusPolicy(Qt::NoFocus);
  setTextFormat(Qt::PlainText);
  setMargin(kStaticTextBorder);
}

void TStaticText::auto_size() {
  const QFontMetrics fm(font());
  const int extra = 2 * kStaticTextBorder;
  if (text().isEmpty()) {
    resize(extra, extra);
    return;
  }
  resize(fm.horizontalAdvance(text()) + extra, fm.height() + extra);
}

void TButton::keyPressEvent(QKeyEvent *event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (!event->isAutoRepeat()) {
      click();
    }
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

} // namespace quadsolve::shell
