// SPDX-License-Identifier: MIT
// The application shell and the main window on the offscreen platform.
#include "application.h"
#include "controls.h"
#include "error_box.h"
#include "recording_reporter.h"
#include "tform1.h"
#include "title.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

using quadsolve::shell::qt::RecordingReporter;
using quadsolve::shell::qt::TApplication;

namespace {

// An object that throws from its event handling, as code outside the
// guarded handlers might.
class Thrower final : public QObject {
public:
  // The callable decides what is thrown, so one class serves for std::exception types and for
  // plain values such as 42.
  explicit Thrower(std::function<void()> raise) : raise_(std::move(raise)) {}
  // The return is reached only if raise_ comes back normally. A sender that gets false from
  // sendEvent therefore knows that the result did not come from here.
  bool event(QEvent * /*event*/) override {
    raise_();
    return true;
  }

private:
  std::function<void()> raise_;
};

// Expected results are written with carriage returns between lines, while the label holds line
// feeds: "A\rB" becomes "A\nB". Every carriage return is replaced, so the comparison with the
// label's text can be exact.
QString label_for(const char *result) { return QString::fromUtf8(result).replace(u'\r', u'\n'); }

} // namespace

// The slots share one Form1, and Qt Test runs them in the order they are declared. initial_state
// has to stay ahead of the slots that solve, since it expects empty boxes, an empty label and the
// focus on Edit1. A slot added later should set whatever inputs it depends on.
class ShellTest : public QObject {
  Q_OBJECT

private:
  // The application is handed a pointer to this member, so it must be detached before the test
  // object goes away; cleanupTestCase does that.
  RecordingReporter reporter_;

  static void type(QLineEdit *edit, const QString &text) { edit->setText(text); }
  // click() runs the handler before it returns, so the label or the recorded report can be checked
  // right after this call. With the real error box installed, the call instead blocks until the
  // box is closed.
  static void solve(const QString &a, const QString &b, const QString &c) {
    type(Form1->Edit1, a);
    type(Form1->Edit2, b);
    type(Form1->Edit3, c);
    Form1->Button1->click();
  }

private slots:
  // Qt Test finds its set-up and clean-up slots by these names.
  // NOLINTNEXTLINE(readability-identifier-naming)
  void initTestCase() {
    // Installed before the form is made, so that a failure reported during creation is recorded
    // instead of waiting for someone to close a box.
    TApplication::instance()->set_error_reporter(&reporter_);
    TApplication::instance()->create_form();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
  }

  // Runs before each test and each data row, so report counts start at zero. Resetting the
  // separator source also drops the lambda that separator_is_read_again_on_locale_change installs,
  // which refers to a local of that test and must not be called once it has ended.
  void init() {
    reporter_.reports.clear();
    TApplication::instance()->set_separator_source([] { return quadsolve::DecimalSeparator(); });
  }

  // NOLINTNEXTLINE(readability-identifier-naming)
  void cleanupTestCase() {
    // The form goes first, while the recorder can still take a report; only then is the
    // application's pointer to reporter_ cleared.
    TApplication::instance()->destroy_form();
    TApplication::instance()->set_error_reporter(nullptr);
  }

  void title_rule_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // A backslash separates folders as a slash does, whatever the platform. The extension is
    // dropped, the first letter stays and the rest is lowered: SOLVER.EXE gives "Solver".
    QTest::newRow("upper") << "C:\\Apps\\SOLVER.EXE"
                           << "Solver";
    QTest::newRow("mixed") << "/opt/QuadEq.exe"
                           << "Quadeq";
    // The name is cut at the first dot, not the last, so "solver" is lost along with "exe".
    QTest::newRow("two dots") << "my.solver.exe"
                              << "my";
    QTest::newRow("plain") << "/usr/bin/quadsolve"
                           << "quadsolve";
    QTest::newRow("cyrillic") << "/home/u/РЕШАТЕЛЬ"
                              << "Решатель";
    // The first letter is kept as it is, not capitalised: "aBC" gives "abc".
    QTest::newRow("first kept") << "/x/aBC"
                                << "abc";
    // Cutting at a leading dot leaves nothing, and the empty title is the expected answer.
    QTest::newRow("dot first") << "/x/.hidden"
                               << "";
    // 300 letters go in and 255 come out: one "A" kept and 254 lowered.
    QTest::newRow("long") << "/x/" + QString(300, u'A') << "A" + QString(254, u'a');
  }
  void title_rule() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(quadsolve::shell::qt::title_from_path(path), title);
  }

  void initial_state() {
    QCOMPARE(Form1->windowTitle(), QStringLiteral("РЕШЕНИЕ КВАДРАТНОГО УРАВНЕНИЯ"));
    QCOMPARE(Form1->windowIconText(), TApplication::instance()->title());
    QCOMPARE(TApplication::applicationDisplayName(), TApplication::applicationName());
    QVERIFY(Form1->Edit1->text().isEmpty());
    QVERIFY(Form1->Edit2->text().isEmpty());
    QVERIFY(Form1->Edit3->text().isEmpty());
    QVERIFY(Form1->Label1->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(Form1->Button1->text(), QStringLiteral("Решить уравнение"));
    QCOMPARE(Form1->Button2->text(), QStringLiteral("Завершить работу"));
    QCOMPARE(Form1->Button1->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(Form1->Button2->cursor().shape(), Qt::PointingHandCursor);
    // From here on positions and font sizes are the stored pixel values, so the slot needs a scale
    // of 1/1. At 144 dots per inch the label's 27-pixel font alone would become 41.
    QCOMPARE(Form1->Edit1->geometry().topLeft(), QPoint(0, 8));
    QCOMPARE(Form1->Edit3->geometry().topLeft(), QPoint(232, 8));
    QCOMPARE(Form1->Button2->geometry(), QRect(72, 216, 209, 33));
    QCOMPARE(Form1->Label1->pos(), QPoint(0, 112));
    QCOMPARE(Form1->Label1->font().pixelSize(), 27);
    QCOMPARE(Form1->Button1->font().pixelSize(), 19);
    QCOMPARE(Form1->StaticText2->font().pixelSize(), 19);
    QVERIFY(Form1->StaticText1->font().bold());
    QCOMPARE(Form1->Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(Form1->StaticText5->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(Form1->Button1->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
    QCOMPARE(Form1->Edit2->accessibleName(), QStringLiteral("Коэффициент b"));
    // An empty static text keeps only its border allowance: with one-pixel borders, four per axis
    // give 4 by 4.
    QCOMPARE(Form1->StaticText6->size(), QSize(4, 4));
    // The empty label measures as one blank.
    const QSize empty = Form1->Label1->size();
    // Setting a blank must not change the size. The caption is then emptied again so that the fit
    // checked below is that of the untouched form.
    Form1->Label1->set_caption(QStringLiteral(" "));
    QCOMPARE(Form1->Label1->size(), empty);
    Form1->Label1->set_caption({});
    QVERIFY(!Form1->windowIcon().isNull());
    // Fitted: right edge of StaticText5, bottom edge of Button2.
    QCOMPARE(Form1->size(), QSize(Form1->StaticText5->geometry().right() + 1, 249));
  }

  void solve_paths_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("label");
    // The discriminant is 9 - 8 = 1, so the roots are (3 + 1) / 2 = 2 and (3 - 1) / 2 = 1, the
    // larger one first.
    QTest::newRow("two roots") << "1"
                               << "-3"
                               << "2"
                               << label_for(
                                      "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00");
    // 4 - 4 = 0 gives the single root -2 / 2 = -1. The blank before the line break is part of the
    // expected text, as the comparison is exact.
    QTest::newRow("one root") << "1"
                              << "2"
                              << "1"
                              << label_for("Дискриминант равен 0.00\rКорень уравнения \rX=-1.00");
    QTest::newRow("no roots") << "1"
                              << "0"
                              << "1" << label_for("Дискриминант равен -4.00\rКорней нет");
    // On paper 4 - 4 * 0.1 * 10 is zero, but 0.1 has no exact binary form. The row expects the
    // choice of branch to follow the computed value, not the rounded 0.00 that is printed, so
    // rounding before the sign test would break it.
    QTest::newRow("extended") << "0.1"
                              << "2"
                              << "10" << label_for("Дискриминант равен 0.00\rКорней нет");
  }
  void solve_paths() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, label);
    solve(a, b, c);
    QCOMPARE(Form1->Label1->text(), label);
    // Rules out a report raised alongside a correct label, for instance one left on screen by the
    // previous row.
    QVERIFY(reporter_.reports.empty());
  }

  void failure_leaves_label_and_reports() {
    // A known result has to be in the label first; otherwise an unchanged label would prove
    // nothing.
    solve("1", "-3", "2");
    const QString before = Form1->Label1->text();
    solve("abc", "1", "1");
    // The second coefficient is read as an integer, and its trailing blank is enough to refuse it.
    // The message quotes the input with the blank kept.
    solve("1", "12 ", "1");
    QCOMPARE(Form1->Label1->text(), before);
    QCOMPARE(reporter_.reports.size(), std::size_t{2});
    const QString title = TApplication::instance()->title();
    QCOMPARE(reporter_.reports[0].first, title);
    QCOMPARE(reporter_.reports[0].second,
             QStringLiteral("'abc' is not a valid floating point value."));
    QCOMPARE(reporter_.reports[1].second, QStringLiteral("'12 ' is not a valid integer value."));
    // All three inputs convert, and the discriminant is 1, but the divisor 2a is zero. The label
    // still has to keep the earlier result, so it must not be written before the roots are known.
    solve("0", "-1", "1");
    QCOMPARE(reporter_.reports.back().second, QStringLiteral("Floating point division by zero."));
    QCOMPARE(Form1->Label1->text(), before);
  }

  void label_is_plain_text() {
    // If the label detected the format by itself, the <i> tags would be taken as markup and vanish
    // from view.
    Form1->Label1->set_caption(QStringLiteral("a&b <i>c</i>"));
    QCOMPARE(Form1->Label1->textFormat(), Qt::PlainText);
    QCOMPARE(Form1->Label1->text(), QStringLiteral("a&b <i>c</i>"));
  }

  void window_fits_its_controls() {
    // Kept to show that the window grows and shrinks from a fixed top-left corner.
    const QPoint corner = Form1->pos();
    solve("1", "-3", "2");
    const QSize narrow = Form1->size();
    QCOMPARE(narrow, Form1->fitted_size());
    // "Дискриминант равен -1.798E308" is wider than the equation row.
    solve("4.4942E307", "1", "1");
    // 1 - 4 * 4.4942E307 is about -1.798E308, just inside the range of a double, which makes for a
    // long first line.
    QVERIFY(Form1->Label1->text().startsWith(QStringLiteral("Дискриминант равен -1.798E308")));
    // QRect::right() is left + width - 1, so one is added to get the width that reaches the
    // label's edge.
    QCOMPARE(Form1->width(), Form1->Label1->geometry().right() + 1);
    QVERIFY(Form1->width() > narrow.width());
    QCOMPARE(Form1->height(), 249);
    // Solving the first equation again checks that the window shrinks back too.
    solve("1", "-3", "2");
    QCOMPARE(Form1->size(), narrow);
    QCOMPARE(Form1->pos(), corner);
  }

  void size_requests_are_given_back() {
    const QSize fitted = Form1->fitted_size();
    // Each answer comes back through the event loop. Qt's QTRY_ macros
    // would expand Qt 6.8's narrowing of their timeout into this file.
    const auto given_back = [&] { return Form1->size() == fitted && !Form1->isMaximized(); };
    Form1->resize(800, 600);
    QVERIFY(QTest::qWaitFor(given_back));
    Form1->showMaximized();
    QVERIFY(QTest::qWaitFor(given_back));
    // Leaves the window in its normal state for the slots that follow.
    Form1->showNormal();
  }

  void tab_order() {
    Form1->activateWindow();
    Form1->Edit1->setFocus();
    // Starting from Edit1, five Tabs visit the other four stops and wrap round to where they
    // began.
    const QWidget *expected[] = {Form1->Edit2, Form1->Edit3, Form1->Button1, Form1->Button2,
                                 Form1->Edit1};
    for (const QWidget *w : expected) {
      // The key goes to whatever holds the focus now, so each step also depends on the one before
      // it.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), w);
    }
  }

  void keyboard_focus_selects_but_mouse_does_not() {
    type(Form1->Edit2, "123");
    Form1->Edit1->setFocus();
    QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
    QCOMPARE(Form1->Edit2->selectedText(), QStringLiteral("123"));
    Form1->Edit1->setFocus();
    // Clears what the Tab selected, so that an empty selection after the click says something
    // about the click.
    Form1->Edit2->deselect();
    QTest::mouseClick(Form1->Edit2, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Form1->Edit2);
    QVERIFY(Form1->Edit2->selectedText().isEmpty());
  }

  void enter_clicks_only_the_focused_button() {
    const QString two_roots =
        label_for("Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00");
    // Each press starts from an empty label and solvable inputs, so an empty return means that the
    // solving handler did not run, and not that it failed.
    const auto press = [](QWidget *target, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
      Form1->Label1->set_caption({});
      type(Form1->Edit1, "1");
      type(Form1->Edit2, "-3");
      type(Form1->Edit3, "2");
      target->setFocus();
      QTest::keyClick(target, key, mods);
      return Form1->Label1->text();
    };
    QCOMPARE(press(Form1->Edit3, Qt::Key_Return), QString());
    QCOMPARE(press(Form1->Edit1, Qt::Key_Enter, Qt::KeypadModifier), QString());
    QCOMPARE(press(Form1->Edit2, Qt::Key_Escape), QString());
    // Escape must not close the window either, as it would a dialog.
    QVERIFY(Form1->isVisible());
    QCOMPARE(press(Form1->Button1, Qt::Key_Return), two_roots);
    QCOMPARE(press(Form1->Button1, Qt::Key_Enter, Qt::KeypadModifier), two_roots);
    QCOMPARE(press(Form1->Button1, Qt::Key_Space), two_roots);
    // A focused button answers Return, Enter and Space, but not Escape.
    QCOMPARE(press(Form1->Button1, Qt::Key_Escape), QString());
  }

  void static_texts_never_take_focus() {
    const QWidget *texts[] = {Form1->StaticText1, Form1->StaticText2, Form1->StaticText3,
                              Form1->StaticText4, Form1->StaticText5, Form1->StaticText6,
                              Form1->Label1};
    for (const QWidget *w : texts) {
      QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }
  }

  void separator_is_read_again_on_locale_change() {
    auto comma = quadsolve::DecimalSeparator::from_utf8(",").value();
    quadsolve::DecimalSeparator current;
    // The lambda reads current by reference, so assigning to it later changes what the source
    // would answer without installing a new one.
    TApplication::instance()->set_separator_source([&] { return current; });
    // The default separator refuses "0,5", which accounts for the one report.
    solve("0,5", "-3", "4");
    QCOMPARE(reporter_.reports.size(), std::size_t{1});
    current = comma;
    QEvent change(QEvent::LocaleChange);
    // Assigning current is not what the test relies on; this event is what makes the application
    // ask its source again.
    QCoreApplication::sendEvent(TApplication::instance(), &change);
    // 9 - 4 * 0.5 * 4 = 1 and 2a = 1, so the roots are 4 and 2. The comma now serves for output as
    // well as input, and the report count stays at one.
    solve("0,5", "-3", "4");
    QCOMPARE(Form1->Label1->text(),
             label_for("Дискриминант равен 1,00\rКорни уравнения\rX1=4,00 X2=2,00"));
    QCOMPARE(reporter_.reports.size(), std::size_t{1});
  }

  void real_error_box_shows_caption_text_and_one_button() {
    // Without a reporter of the test's own, the application falls back to the real modal box.
    TApplication::instance()->set_error_reporter(nullptr);
    QString caption;
    QString text;
    int buttons = 0;
    bool modal = false;
    QAccessible::Role role = QAccessible::NoRole;
    QString spoken_name;
    QString spoken_text;
    // solve() blocks inside the box's event loop, so the timer has to be set beforehand; it fires
    // once that loop runs. The findings are copied out because the box is not there to be asked
    // after solve() returns.
    QTimer::singleShot(0, [&] {
      auto *box = qobject_cast<quadsolve::shell::qt::ErrorBox *>(QApplication::activeModalWidget());
      // QVERIFY returns only from the lambda here, which is why the values are compared outside
      // it.
      QVERIFY(box != nullptr);
      caption = box->windowTitle();
      text = box->text();
      modal = box->windowModality() == Qt::ApplicationModal;
      buttons = static_cast<int>(box->findChildren<QPushButton *>().size());
      // What a screen reader is told about the box.
      if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box)) {
        role = iface->role();
        spoken_name = iface->text(QAccessible::Name);
        spoken_text = iface->text(QAccessible::Description);
      }
      // Closes the box; without it solve() would never return.
      QTest::keyClick(box, Qt::Key_Return);
    });
    solve("abc", "1", "1");
    // Put back before the comparisons, because a failed one leaves the slot at once and later
    // failures would then open real boxes.
    TApplication::instance()->set_error_reporter(&reporter_);
    const QString message = QStringLiteral("'abc' is not a valid floating point value.");
    QCOMPARE(caption, TApplication::instance()->title());
    QCOMPARE(text, message);
    QCOMPARE(buttons, 1);
    QVERIFY(modal);
    QCOMPARE(role, QAccessible::AlertMessage);
    QCOMPARE(spoken_name, caption);
    QCOMPARE(spoken_text, message);
    // Only the box is an alert: the main window keeps Qt's own role.
    QCOMPARE(QAccessible::queryAccessibleInterface(Form1)->role(), QAccessible::Client);
    QVERIFY(Form1->isVisible());
  }

  void failure_before_the_loop_shows_application_error() {
    // The step that fails stands in for a main window that cannot be
    // made; the program's main then ends with exit code 1.
    TApplication *app = TApplication::instance();
    // A step that returns normally gives true and no report, the counterpart of the throwing step
    // below.
    QVERIFY(app->start_guarded([] {}));
    QVERIFY(reporter_.reports.empty());
    QVERIFY(!app->start_guarded([] { throw std::runtime_error("Cannot create window"); }));
    QCOMPARE(reporter_.reports.size(), std::size_t{1});
    QCOMPARE(reporter_.reports[0].first, QStringLiteral("Application Error"));
    const QString text = reporter_.reports[0].second;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QVERIFY2(text.startsWith("Exception std::runtime_error in module " + program + " at "),
             qPrintable(text));
    QVERIFY2(text.endsWith(".\r\nCannot create window.\r\n"), qPrintable(text));
    // The address, as many hex digits as a pointer has.
    const qsizetype digits = 2 * static_cast<qsizetype>(sizeof(void *));
    // Adding 4 skips " at " itself, so the index points at the first digit.
    const qsizetype at = text.indexOf(QStringLiteral(" at ")) + 4;
    const QString address = text.mid(at, digits);
    // The full stop right behind the digits shows that the address has exactly the expected width;
    // a shorter one would move it.
    QCOMPARE(text.mid(at + digits, 1), QStringLiteral("."));
    bool hex = false;
    address.toULongLong(&hex, 16);
    QVERIFY(hex);
  }

  void failure_escaping_an_event_is_reported() {
#if defined(__arm__)
    // 32-bit ARM unwinds by its own tables, and Qt's libraries, built
    // without exceptions, mark their frames as not unwindable: a throw that
    // leaves an event through them ends the program before notify() sees
    // it. That is why every handler of ours runs under the guard.
    QSKIP("an exception cannot unwind through Qt's frames on 32-bit ARM");
#endif
    // The second case throws a plain int, which has no message, so the generic text is shown.
    // Either way the report ends the message with a full stop.
    const struct {
      std::function<void()> raise;
      QString shown;
    } cases[] = {
        {[] { throw std::runtime_error("No window"); }, QStringLiteral("No window.")},
        {[] { throw 42; }, QStringLiteral("Unknown failure.")},
    };
    for (const auto &c : cases) {
      reporter_.reports.clear();
      Thrower thrower(c.raise);
      QEvent event(QEvent::User);
      // The object's own event() would have returned true, so false shows that the exception was
      // caught on the way and the event counted as not handled.
      QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
      QCOMPARE(reporter_.reports.size(), std::size_t{1});
      QCOMPARE(reporter_.reports[0].first, TApplication::instance()->title());
      QCOMPARE(reporter_.reports[0].second, c.shown);
    }
    // The program goes on.
    solve("1", "-3", "2");
    QCOMPARE(Form1->Label1->text(),
             label_for("Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"));
  }

  void long_error_box_fits_the_screen() {
    // One run of digits with no blank offers no place to break a line between words, which is the
    // hardest case for keeping the box narrow.
    const QString unbroken(32767, u'7');
    quadsolve::shell::qt::ErrorBox box(QStringLiteral("t"), unbroken, Form1);
    // show() does not block as the reporter's box does, so the test can measure the box directly.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect avail = Form1->screen()->availableGeometry();
    // frameGeometry() includes the window frame, so the whole box has to fit, not just its
    // contents.
    QVERIFY(box.frameGeometry().width() <= avail.width());
    QVERIFY(box.frameGeometry().height() <= avail.height());
    QCOMPARE(box.text(), unbroken);
    // A maximum above zero means the text is taller than the view and can be scrolled, so the box
    // stays small without cutting the message.
    QVERIFY(box.text_view()->verticalScrollBar()->maximum() > 0);
    box.close();
  }
};

int main(int argc, char **argv) {
  // The application must exist before any widget is made. Being declared first, it also outlives
  // the test object and the recorder inside it.
  TApplication app(argc, argv);
  ShellTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "shell_test.moc"
