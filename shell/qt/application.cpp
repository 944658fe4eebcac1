// SPDX-License-Identifier: MIT
#include "application.h"

#include "app_info.h"
#include "error_box.h"
#include "failure.h"
#include "system_separator.h"
#include "tform1.h"
#include "title.h"
#include "windows_settings_filter.h"

#include <QDirIterator>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace quadsolve::shell {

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
  settings_filter_ = make_windows_settings_filter(*this);
}

TApplication::~TApplication() = default;

TApplication *TApplication::instance() { return static_cast<TApplication *>(qApp); }

void TApplication::set_separator_source(std::function<DecimalSeparator()> source) {
  separator_source_ = std::move(source);
  reread_separator();
}

void TApplication::reread_separator() { separator_ = separator_source_(); }

void TApplication::report_failure(const QString &message) {
  reporter_->show(title_, QString::fromStdString(report_text(message.toStdString())));
}

void TApplication::set_error_reporter(ErrorReporter *reporter) {
  reporter_ = reporter != nullptr ? reporter : &box_reporter_;
}

// The main window lives in the program-wide Form1 from here to the end
// of run().
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TApplication::create_form() { Form1 = new TForm1(); }

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
int TApplication::run() {
  Form1->show();
  const int code = exec();
  delete Form1;
  Form1 = nullptr;
  return code;
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
  // A last-resort net only: every handler of ours runs under the guard, so
  // nothing should arrive here; if something does, it is still reported.
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &e) {
    report_failure(QString::fromUtf8(e.what()));
    return false;
  }
}

bool TApplication::event(QEvent *event) {
  if (event->type() == QEvent::LocaleChange) {
    reread_separator();
  }
  return QApplication::event(event);
}

} // namespace quadsolve::shell
