// SPDX-License-Identifier: MIT
#include "form_loader.h"

#include "controls.h"

#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace quadsolve::shell {

void apply_pixel_font(QWidget *w) {
  const QVariant px = w->property("fontPixelSize");
  if (px.isValid()) {
    QFont f = w->font();
    f.setPixelSize(px.toInt());
    w->setFont(f);
  }
}

void finish_stored_form(QWidget *form) {
  // The window's own font first: controls without a font of their own
  // (StaticText6) take it by inheritance.
  apply_pixel_font(form);
  const QList<QWidget *> controls = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
  for (QWidget *w : controls) {
    apply_pixel_font(w);
  }
  for (QWidget *w : controls) {
    if (auto *st = qobject_cast<TStaticText *>(w)) {
      st->auto_size();
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
      edit->resize(edit->width(), edit->sizeHint().height());
    } else if (auto *label = qobject_cast<TLabel *>(w)) {
      label->set_caption(label->text());
    }
  }
  const QVariant pos = form->property("designedPosition");
  if (pos.isValid()) {
    form->move(pos.toPoint());
  }
}

} // namespace quadsolve::shell
