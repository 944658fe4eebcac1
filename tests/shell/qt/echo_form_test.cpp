// SPDX-License-Identifier: MIT
// The form runtime on a form other than the program's: a label, an edit
// box and a button from echo_form.ui, built by uic and finished by the
// same TForm. It takes its stored fonts and place, focuses its first tab
// stop, fits itself to its visible controls, scales at another logical
// resolution, and runs its handler under the guard, whose failures reach
// the application's error report. ctest runs it at the stored 96 pixels
// per inch and at 144 with Qt's own scaling off.
#include "application.h"
#include "form.h"
#include "layout_rules.h"
#include "recording_reporter.h"
#include "ui_echo_form.h"

#include <QFontMetrics>
#include <QTest>

#include <cmath>
#include <stdexcept>

using quadsolve::shell::qt::RecordingReporter;
using quadsolve::shell::qt::TApplication;

namespace {

// Echoes the edit box's text in the label; an empty box is a failure.
class TEchoForm final : public quadsolve::shell::qt::TForm, public Ui::TEchoForm {
public:
  TEchoForm() {
    setupUi(this);
    finish_stored_form();
    on_click(Button1, &TEchoForm::Button1Click);
  }

  void Button1Click() {
    if (Edit1->text().isEmpty()) {
      throw std::invalid_argument("Nothing to repeat");
    }
    Label1->set_caption(Edit1->text());
  }
};

// What echo_form.ui stores.
constexpr int kStoredDpi = 96;
constexpr int kStoredTextHeight = 19;
constexpr int kWindowFont = 16;
struct StoredControl {
  const char *name = nullptr;
  QRect bounds;
  int own_font = 0; // 0: the window's
};
const StoredControl kStored[] = {
    {"Label1", {8, 48, 300, 100}, 20},
    {"Edit1", {8, 8, 160, 30}, 0},
    {"Button1", {176, 8, 96, 30}, 15},
};

int right_of(const QWidget *w) { return w->geometry().right() + 1; }
int bottom_of(const QWidget *w) { return w->geometry().bottom() + 1; }

} // namespace

class EchoFormTest : public QObject {
  Q_OBJECT

private:
  RecordingReporter reporter_;
  TEchoForm *form_ = nullptr;

  void echo(const QString &text) {
    form_->Edit1->setText(text);
    form_->Button1->click();
  }

private slots:
  void initTestCase() { // NOLINT(readability-identifier-naming): Qt Test's name
    TApplication::instance()->set_error_reporter(&reporter_);
    form_ = new TEchoForm;
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
  }
  void cleanupTestCase() { // NOLINT(readability-identifier-naming): Qt Test's name
    delete form_;
    TApplication::instance()->set_error_reporter(nullptr);
  }
  void init() { reporter_.reports.clear(); }

  void built_as_stored() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Эхо"));
    QCOMPARE(form_->windowIconText(), TApplication::instance()->title());
    QCOMPARE(form_->pos(), QPoint(100, 80));
    QCOMPARE(form_->Label1->parentWidget(), form_);
    QCOMPARE(form_->Button1->text(), QStringLiteral("Повторить"));
    QVERIFY(form_->Button1->font().bold());
    // The focus starts at the first tab stop, past the label made before
    // it, and Tab goes round the stored order.
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
    QTest::keyClick(form_->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
    QTest::keyClick(form_->Button1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
  }

  void scaled_by_the_logical_resolution() {
    const int dpi = form_->logicalDpiY();
    const int window_font = quadsolve::shell::mul_div(kWindowFont, dpi, kStoredDpi);
    QCOMPARE(form_->font().pixelSize(), window_font);
    // The height of "0" in the window's font against the stored one: 1/1
    // at the stored resolution, about the resolutions' ratio elsewhere.
    const int measured =
        dpi == kStoredDpi ? kStoredTextHeight : QFontMetrics(form_->font()).height();
    const double ratio = double(measured) / kStoredTextHeight;
    QVERIFY2(std::abs(ratio - double(dpi) / kStoredDpi) < 0.25, qPrintable(QString::number(ratio)));
    const auto scaled = [&](int v) {
      return quadsolve::shell::mul_div(v, measured, kStoredTextHeight);
    };
    for (const auto &c : kStored) {
      const auto *w = form_->findChild<QWidget *>(QString::fromLatin1(c.name));
      QVERIFY(w != nullptr);
      QCOMPARE(w->pos(), QPoint(scaled(c.bounds.x()), scaled(c.bounds.y())));
      QCOMPARE(w->font().pixelSize(), c.own_font != 0 ? scaled(c.own_font) : window_font);
    }
    // Sizes too, where the control keeps the one stored: the button.
    QCOMPARE(form_->Button1->size(), QSize(scaled(96), scaled(30)));
  }

  void fits_its_visible_controls() {
    const QPoint corner = form_->pos();
    echo(QStringLiteral("x"));
    // The empty label was one blank high; "x" is as high.
    QCOMPARE(form_->size(), QSize(right_of(form_->Button1), bottom_of(form_->Label1)));
    echo(QStringLiteral("Повторить сто раз подряд, и ещё раз"));
    QVERIFY(right_of(form_->Label1) > right_of(form_->Button1));
    QCOMPARE(form_->width(), right_of(form_->Label1));
    echo(QStringLiteral("x"));
    QCOMPARE(form_->width(), right_of(form_->Button1));
    form_->Button1->hide();
    QCOMPARE(form_->width(), right_of(form_->Edit1));
    form_->Button1->show();
    QCOMPARE(form_->width(), right_of(form_->Button1));
    QCOMPARE(form_->pos(), corner);
    const QSize fitted = form_->size();
    form_->resize(800, 600);
    // The fit comes back through the event loop. Qt's QTRY_ macros would
    // expand Qt 6.8's narrowing of their timeout into this file.
    QVERIFY(QTest::qWaitFor([&] { return form_->size() == fitted; }));
  }

  void handler_runs_under_the_guard() {
    echo(QStringLiteral("Привет"));
    QCOMPARE(form_->Label1->text(), QStringLiteral("Привет"));
    echo({});
    QCOMPARE(form_->Label1->text(), QStringLiteral("Привет"));
    QCOMPARE(reporter_.reports.size(), std::size_t{1});
    QCOMPARE(reporter_.reports[0].first, TApplication::instance()->title());
    QCOMPARE(reporter_.reports[0].second, QStringLiteral("Nothing to repeat."));
    // The form goes on working.
    echo(QStringLiteral("снова"));
    QCOMPARE(form_->Label1->text(), QStringLiteral("снова"));
    QCOMPARE(reporter_.reports.size(), std::size_t{1});
  }
};

int main(int argc, char **argv) {
  TApplication app(argc, argv);
  EchoFormTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "echo_form_test.moc"
