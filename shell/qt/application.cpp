// SPDX-License-Identifier: MIT
#include "application.h"

#include "app_info.h"
#include "error_box.h"
#include "failure.h"
#include "handler_guard.h"
#include "startup_failure.h"
#include "system_separator.h"
#include "tform1.h"
#include "title.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace quadsolve::shell::qt {

namespace {

// The stored description names the fonts of the platform it was designed
// on; these have the same metrics (Liberation) or shapes, and Cyrillic.
void substitute_fonts() {
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

// The PNG sizes rendered from the program's SVG at build time; Qt picks
// the nearest for each use. Without format detection Qt decodes them with
// its own PNG reader instead of loading and asking every image format
// plugin first, and no SVG icon engine is loaded.
QIcon window_icon() {
  QIcon icon;
  // The folder holds the PNGs alone: a name filter would bring in the
  // regular expression engine, about 0.4 MiB of memory.
  QDirIterator it(QStringLiteral(":/icons"), QDir::Files);
  while (it.hasNext()) {
    QImageReader reader(it.next(), "png");
    reader.setAutoDetectImageFormat(false);
    if (const QImage image = reader.read(); !image.isNull()) {
      icon.addPixmap(QPixmap::fromImage(image));
    }
  }
  return icon;
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv), title_(title_from_path(applicationFilePath())),
      separator_source_(system_decimal_separator), separator_(separator_source_()) {
  // No application display name: Qt would append it to every caption.
  setDesktopFileName(QString::fromUtf8(kAppId));
  setWindowIcon(window_icon());
  substitute_fonts();
  install_error_box_accessibility();
}

TApplication::~TApplication() {
  if (Form1 == form_.get()) {
    Form1 = nullptr;
  }
}

TApplication *TApplication::instance() { return static_cast<TApplication *>(qApp); }

void TApplication::set_separator_source(std::function<DecimalSeparator()> source) {
  separator_source_ = std::move(source);
  reread_separator();
}

void TApplication::reread_separator() { separator_ = separator_source_(); }

void TApplication::report_failure(const QString &message) {
  reporter_->show(title_, QString::fromStdString(report_text(message.toStdString())));
}

void TApplication::report_guarded(const std::function<void()> &handler) noexcept {
  if (const std::optional<CaughtFailure> failure = run_guarded(handler)) {
    report_failure(QString::fromStdString(failure->message));
  }
}

void TApplication::set_error_reporter(ErrorReporter *reporter) {
  reporter_ = reporter != nullptr ? reporter : &box_reporter_;
}

// The application owns the main window from here to the end of run();
// the handlers reach it through the program-wide Form1.
void TApplication::create_form() {
  form_ = std::make_unique<TForm1>();
  Form1 = form_.get();
}

bool TApplication::start_guarded(const std::function<void()> &step) noexcept {
  // The address is that of the start-up step's call: C++ keeps no record
  // of where a failure was raised.
  const std::optional<std::string> text =
      startup_failure(step, QFileInfo(applicationFilePath()).fileName().toStdString(),
                      reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
  if (!text) {
    return true;
  }
  reporter_->show(QString::fromUtf8(kApplicationErrorCaption), QString::fromStdString(*text));
  return false;
}

int TApplication::run() {
  Form1->show();
  const int code = exec();
  destroy_form();
  // Qt's Wayland platform can hang in its own teardown: the display's
  // destructor waits for its event thread, which waits in
  // wl_display_read_events for good. On a busy machine one close in two
  // left the process running with its window gone (Qt 6.4; seen with 6.8
  // too). The form is gone and nothing is left to do, so on Wayland the
  // program ends here, without that teardown.
  if (platformName() == QLatin1String("wayland")) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}

void TApplication::destroy_form() {
  Form1 = nullptr;
  form_.reset();
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
  // A last-resort net only: every handler of ours runs under the guard, so
  // nothing should arrive here; if something does, it is still reported,
  // as a handler's failure is, and the event counts as not handled.
  bool handled = false;
  report_guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

bool TApplication::event(QEvent *event) {
  if (event->type() == QEvent::LocaleChange) {
    reread_separator();
  }
  return QApplication::event(event);
}

} // namespace quadsolve::shell::qt
