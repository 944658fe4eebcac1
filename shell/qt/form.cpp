// SPDX-License-Identifier: MIT
#include "form.h"

#include "application.h"
#include "controls.h"
#include "layout_rules.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVariant>

#include <optional>
#include <vector>

namespace quadsolve::shell::qt {

namespace {

constexpr const char *kFontPixelSize = "fontPixelSize";

void set_pixel_font(QWidget *w, int pixel_height) {
  QFont f = w->font();
  f.setPixelSize(pixel_height);
  w->setFont(f);
}

// Gives w the font height of its "fontPixelSize" property, if it has one.
void apply_pixel_font(QWidget *w) {
  if (const QVariant px = w->property(kFontPixelSize); px.isValid()) {
    set_pixel_font(w, px.toInt());
  }
}

// What the scaling rule needs of the stored description: the window's font
// height and the resolution the layout was made at. A form that records
// neither is not scaled.
std::optional<StoredForm> stored_resolution(const QWidget *form) {
  const QVariant px = form->property(kFontPixelSize);
  const QVariant dpi = form->property("designedPixelsPerInch");
  const QVariant text_height = form->property("designedTextHeight");
  if (!px.isValid() || !dpi.isValid() || !text_height.isValid() || px.toInt() <= 0 ||
      dpi.toInt() <= 0 || text_height.toInt() <= 0) {
    return std::nullopt;
  }
  StoredForm stored;
  stored.font.pixel_height = px.toInt();
  stored.pixels_per_inch = dpi.toInt();
  stored.text_height = text_height.toInt();
  return stored;
}

QList<QWidget *> controls_of(const QWidget *form) {
  return form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent) {
  fit_timer_.setSingleShot(true);
  fit_timer_.setInterval(0);
  connect(&fit_timer_, &QTimer::timeout, this, &TForm::fit);
}

void TForm::run_handler(const std::function<void()> &handler) noexcept {
  TApplication::instance()->report_guarded(handler);
}

void TForm::finish_stored_form() {
  // The window's own font first: controls without a font of their own
  // take it by inheritance.
  apply_pixel_font(this);
  const QList<QWidget *> controls = controls_of(this);
  for (QWidget *w : controls) {
    apply_pixel_font(w);
  }
  scale_to_screen();
  for (QWidget *w : controls) {
    if (auto *st = qobject_cast<TStaticText *>(w)) {
      st->auto_size();
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
      edit->resize(edit->width(), edit->sizeHint().height());
    } else if (auto *label = qobject_cast<TLabel *>(w)) {
      label->set_caption(label->text());
    }
  }
  if (const QVariant pos = property("designedPosition"); pos.isValid()) {
    move(pos.toPoint());
  }
  setWindowIconText(TApplication::instance()->title());
  for (QWidget *control : controls) {
    control->installEventFilter(this);
  }
  focus_first_tab_stop();
  fit();
}

void TForm::scale_to_screen() {
  const std::optional<StoredForm> stored = stored_resolution(this);
  if (!stored) {
    return;
  }
  const LayoutScale scale = layout_scale(*stored, logicalDpiY(), [this](int pixel_height) {
    QFont f = font();
    f.setPixelSize(pixel_height);
    return QFontMetrics(f).height();
  });
  if (scale.font_pixel_height != stored->font.pixel_height) {
    set_pixel_font(this, scale.font_pixel_height);
  }
  if (scale.measured == scale.stored) {
    return;
  }
  for (QWidget *w : controls_of(this)) {
    const QRect g = w->geometry();
    w->setGeometry(scale.scaled(g.x()), scale.scaled(g.y()), scale.scaled(g.width()),
                   scale.scaled(g.height()));
    if (const QVariant px = w->property(kFontPixelSize); px.isValid()) {
      set_pixel_font(w, scale.scaled(px.toInt()));
    }
  }
}

void TForm::focus_first_tab_stop() {
  // setupUi() has put the stored tab order into the focus chain.
  for (QWidget *w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && !w->isHidden() &&
        isAncestorOf(w)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

QSize TForm::fitted_size() const {
  std::vector<Bounds> visible;
  for (const QWidget *control : controls_of(this)) {
    if (!control->isHidden()) {
      const QRect g = control->geometry();
      visible.push_back({g.x(), g.y(), g.width(), g.height()});
    }
  }
  const Size s = fitted_client_size(visible);
  return {s.width, s.height};
}

void TForm::fit() {
  if (isMaximized() || isFullScreen()) {
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  }
  const QSize fitted = fitted_size();
  if (size() != fitted) {
    resize(fitted);
  }
}

bool TForm::event(QEvent *event) {
  // setupUi() gives the window's font height before it makes the controls:
  // applied at once, they are made with the font they show and lay out
  // their text once, not first in a font never shown.
  if (event->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == kFontPixelSize) {
    apply_pixel_font(this);
  }
  return QWidget::event(event);
}

bool TForm::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::Resize:
  case QEvent::Move:
  case QEvent::Show:
  case QEvent::Hide:
    fit();
    break;
  default:
    break;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // A size asked for from outside (the border dragged, the window
  // maximized) is given back once the window system has applied it.
  if (event->size() != fitted_size()) {
    fit_timer_.start();
  }
}

void TForm::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && (isMaximized() || isFullScreen())) {
    fit_timer_.start();
  }
}

} // namespace quadsolve::shell::qt
