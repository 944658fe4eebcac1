// SPDX-License-Identifier: MIT
#include "controls.h"

#include "layout_rules.h"

#include <QFontMetrics>
#include <QKeyEvent>

#include <string_view>

namespace quadsolve::shell::qt {

namespace {
// Qt has no system border width; one pixel, as the classic look draws it.
constexpr Size kBorder{1, 1};

// The view borrows the buffer of s, so s must outlive it; text_extent() keeps its text in a named
// variable for that.
std::u16string_view view_of(const QString &s) {
  return {reinterpret_cast<const char16_t *>(s.utf16()), static_cast<std::size_t>(s.size())};
}
} // namespace

void TLabel::set_caption(const QString &text) {
  QString lines = text;
  // Each return becomes one break, so "a\r\nb" gets an empty line between a and b.
  lines.replace(u'\r', u'\n');
  setText(lines);
  // Comes after setText(), since text_extent() measures the text already stored.
  resize(text_extent());
}

QSize TLabel::text_extent() const {
  const QString own = text();
  const std::u16string_view view = measured_label_text(view_of(own));
  const QString measured = QString::fromUtf16(view.data(), static_cast<qsizetype>(view.size()));
  const QFontMetrics fm(font());
  const QRect box =
      fm.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, measured);
  return {std::max(box.width(), fm.horizontalAdvance(u' ')), box.height()};
}

TStaticText::TStaticText(QWidget *parent) : QLabel(parent) {
  setFocusPolicy(Qt::NoFocus);
  setTextFormat(Qt::PlainText);
  // The text stands inside the borders, half of them on each side.
  setMargin(kStaticTextBorders * kBorder.width / 2);
}

void TStaticText::auto_size() {
  const QFontMetrics fm(font());
  // Uses the font and text of this moment; a later change of either needs another call.
  const Size s =
      static_text_size({fm.horizontalAdvance(text()), fm.height()}, text().isEmpty(), kBorder);
  resize(s.width, s.height);
}

void TButton::keyPressEvent(QKeyEvent *event) {
  // Enter on the number pad carries KeypadModifier, so that one is masked out; Ctrl+Enter goes to
  // the base class.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (!event->isAutoRepeat()) {
      click();
    }
    // Repeats of a held key are accepted without a click, so they don't travel on to the parent.
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

} // namespace quadsolve::shell::qt
