// SPDX-License-Identifier: MIT
#include "error_box.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quadsolve::shell::qt {

namespace {

// Qt gives every dialog the dialog role; a box that reports a failure is
// an alert.
class AccessibleErrorBox final : public QAccessibleWidget {
public:
  explicit AccessibleErrorBox(QWidget *box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}
};

// Qt asks with the object's class name, then with those of its base classes, so a class derived
// from ErrorBox matches too. The null result lets Qt go on to its other factories; an interface
// returned here belongs to Qt.
QAccessibleInterface *error_box_accessible(const QString &class_name, QObject *object) {
  if (class_name == QLatin1String(ErrorBox::staticMetaObject.className()) &&
      object->isWidgetType()) {
    return new AccessibleErrorBox(static_cast<QWidget *>(object));
  }
  return nullptr;
}

} // namespace

void install_error_box_accessibility() {
  // The initializer of a local static runs on the first call only; the value itself is never read.
  [[maybe_unused]] static const bool kInstalled = [] {
    QAccessible::installFactory(error_box_accessible);
    return true;
  }();
}

ErrorBox::ErrorBox(const QString &caption, const QString &text, QWidget *parent)
    : QDialog(parent), text_(new QTextEdit(this)) {
  install_error_box_accessibility();
  setWindowTitle(caption);
  setWindowModality(Qt::ApplicationModal);
  setAccessibleName(caption);
  setAccessibleDescription(text);

  auto *icon = new QLabel(this);
  const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  // One icon for every box: under Qt 6.8 each standard icon made anew
  // costs about 10 KiB that is never given back (Qt 6.4's does not). Made
  // once and never destroyed, which would come after the application's end.
  static const QIcon *const kCritical =
      new QIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this));
  icon->setPixmap(kCritical->pixmap(icon_size, icon_size));
  icon->setAlignment(Qt::AlignTop);
  icon->setAccessibleName(tr("Error"));

  // Markup in a message is shown as typed: "<b>" stays three characters.
  text_->setPlainText(text);
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // fit_to_screen() gives the widget the document's own size, and a frame would take its width out
  // of that.
  text_->setFrameShape(QFrame::NoFrame);
  text_->setLineWrapMode(QTextEdit::WidgetWidth);
  text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->viewport()->setAutoFillBackground(false);
  text_->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
  text_->document()->setDocumentMargin(0);
  // Keeps Tab and clicks from taking the focus off the OK button; the mouse can still select text.
  text_->setFocusPolicy(Qt::NoFocus);
  text_->setAccessibleName(text);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setCenterButtons(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto *row = new QHBoxLayout;
  row->addWidget(icon);
  row->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
  row->addWidget(text_, 1);
  auto *column = new QVBoxLayout(this);
  column->addLayout(row);
  column->addWidget(buttons);
  // The dialog follows the fixed size that fit_to_screen() gives the text, and the user can't
  // resize it.
  column->setSizeConstraint(QLayout::SetFixedSize);
  buttons->button(QDialogButtonBox::Ok)->setFocus();
  // Comes last, because it measures the document with the text, wrap mode and margin set above.
  fit_to_screen();
}

QString ErrorBox::text() const { return text_->toPlainText(); }

void ErrorBox::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void ErrorBox::fit_to_screen() {
  // The parent decides the screen, then the active window, then the primary screen; with no screen
  // at all a 1024 by 768 area stands in, which limits the text to 512 by 528.
  const QWidget *anchor = parentWidget() != nullptr ? parentWidget() : QApplication::activeWindow();
  const QScreen *screen = anchor != nullptr ? anchor->screen() : QApplication::primaryScreen();
  const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // Room for the icon, the button row and the frame around the text.
  const int max_width = std::max(240, avail.width() / 2);
  // An available height of 1080 leaves 840 for the text; one of 300 would leave 60, so the floor
  // of 120 applies.
  const int max_height = std::max(120, avail.height() - 240);

  QTextDocument *doc = text_->document();
  // A width of -1 lifts the wrapping, so that idealWidth() gives the longest line's full width.
  doc->setTextWidth(-1);
  const int natural = static_cast<int>(std::ceil(doc->idealWidth())) + 2;
  const int width = std::max(std::min(natural, max_width), 1);
  // The text is laid out again at the chosen width, so the height read next counts the wrapped
  // lines.
  doc->setTextWidth(width);
  const int height = static_cast<int>(std::ceil(doc->size().height()));
  if (height > max_height) {
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The bar's width is added to the text's: taken out of it, the lines would wrap anew and the
    // measured width would no longer hold.
    text_->setFixedSize(width + text_->verticalScrollBar()->sizeHint().width(), max_height);
  } else {
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An empty or very low text still gets one line's height in the dialog's font.
    text_->setFixedSize(width, std::max(height, fontMetrics().height()));
  }
}

} // namespace quadsolve::shell::qt
