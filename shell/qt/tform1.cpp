// SPDX-License-Identifier: MIT
#include "tform1.h"

#include "application.h"
#include "form_loader.h"
#include "guarded_slot.h"
#include "layout_rules.h"
#include "throwing_solve.h"

#include <QEvent>
#include <QResizeEvent>

#include <vector>

quadsolve::shell::TForm1 *Form1 = nullptr;

namespace quadsolve::shell {

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
  fit_timer_.setSingleShot(true);
  fit_timer_.setInterval(0);
  connect(&fit_timer_, &QTimer::timeout, this, &TForm1::fit);
  setupUi(this);
  finish_stored_form(this);
  setWindowIconText(TApplication::instance()->title());
  for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    control->installEventFilter(this);
  }
  connect(Button1, &QPushButton::clicked, this, guarded(this, &TForm1::Button1Click));
  connect(Button2, &QPushButton::clicked, this, guarded(this, &TForm1::Button2Click));
  Edit1->setFocus(Qt::OtherFocusReason);
  fit();
}

// The handlers reach the controls through Form1, as every handler of the
// program does, not through this.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TForm1::Button1Click() {
  const std::string result =
      solve(Form1->Edit1->text().toStdString(), Form1->Edit2->text().toStdString(),
            Form1->Edit3->text().toStdString(), TApplication::instance()->decimal_separator());
  Form1->Label1->set_caption(QString::fromStdString(result));
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TForm1::Button2Click() { Form1->close(); }

QSize TForm1::fitted_size() const {
  std::vector<Bounds> visible;
  for (const QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    if (!control->isHidden()) {
      const QRect g = control->geometry();
      visible.push_back({g.x(), g.y(), g.width(), g.height()});
    }
  }
  const Size s = fitted_client_size(visible);
  return {s.width, s.height};
}

void TForm1::fit() {
  if (isMaximized() || isFullScreen()) {
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  }
  const QSize fitted = fitted_size();
  if (size() != fitted) {
    resize(fitted);
  }
}

bool TForm1::event(QEvent *event) {
  // The stored description gives the window's font height before it makes
  // the controls: applied at once, they are made with the font they show
  // and lay out their text once, not first in a font never shown.
  if (event->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "fontPixelSize") {
    apply_pixel_font(this);
  }
  return QWidget::event(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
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

void TForm1::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // A size asked for from outside (the border dragged, the window
  // maximized) is given back once the window system has applied it.
  if (event->size() != fitted_size()) {
    fit_timer_.start();
  }
}

void TForm1::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && (isMaximized() || isFullScreen())) {
    fit_timer_.start();
  }
}

} // namespace quadsolve::shell
