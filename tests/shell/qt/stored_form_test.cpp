// SPDX-License-Identifier: MIT
// The table that form_description.py makes of tform1.ui against the window
// that Qt's own reading of the same file builds: a front-end that reads the
// table builds the same controls with the same stored values.
#include "application.h"
#include "controls.h"
#include "tform1.h"
#include "tform1_description.h"

#include <QLineEdit>
#include <QPalette>
#include <QTest>

using quadsolve::shell::CharSet;
using quadsolve::shell::ControlKind;
using quadsolve::shell::kTForm1;
using quadsolve::shell::StoredControl;
using quadsolve::shell::StoredFont;
using quadsolve::shell::qt::TApplication;

namespace {

// Builds Form1 once through the application and holds the live widgets to the kTForm1 table.
// initTestCase creates the window before the other slots run and cleanupTestCase destroys it after
// them; the slots in between only read it, so they do not depend on each other's order. Text from
// the table passes through qt_text before it is compared, and the window and its controls share
// compare_font for their fonts.
QString qt_text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Default leaves the switch and takes the final return, so the function has a result on every
// path.
const char *charset_name(CharSet c) {
  switch (c) {
  case CharSet::Ansi:
    return "ANSI_CHARSET";
  case CharSet::Russian:
    return "RUSSIAN_CHARSET";
  case CharSet::Default:
    break;
  }
  return "DEFAULT_CHARSET";
}

// qobject_cast gives null for a widget of another class, so a control made as the wrong type fails
// here even if its text and place match.
bool is_kind(QWidget *w, ControlKind kind) {
  switch (kind) {
  case ControlKind::Label:
    return qobject_cast<quadsolve::shell::qt::TLabel *>(w) != nullptr;
  case ControlKind::Edit:
    return qobject_cast<QLineEdit *>(w) != nullptr;
  case ControlKind::Button:
    return qobject_cast<quadsolve::shell::qt::TButton *>(w) != nullptr;
  case ControlKind::StaticText:
    return qobject_cast<quadsolve::shell::qt::TStaticText *>(w) != nullptr;
  }
  return false;
}

} // namespace

class StoredFormTest : public QObject {
  Q_OBJECT

private:
  // A failing QCOMPARE records the failure and returns from this helper alone; the calling slot
  // then goes on with its next check.
  static void compare_font(const QWidget *w, const StoredFont &f, bool own) {
    QCOMPARE(w->font().family(), qt_text(f.face));
    QCOMPARE(w->font().pixelSize(), f.pixel_height);
    QCOMPARE(w->font().bold(), f.bold);
    // The character set and the height live where the window's own font
    // is set: on the control, or on the window it takes its font from.
    const QWidget *holder = own ? w : w->window();
    QCOMPARE(holder->property("fontCharSet").toByteArray(), QByteArray(charset_name(f.charset)));
    const QPalette::ColorRole role = qobject_cast<const QPushButton *>(w) != nullptr
                                         ? QPalette::ButtonText
                                         : QPalette::WindowText;
    // isBrushSet tells whether the palette itself was given this role, so a system colour must
    // leave it unset. The value is compared only for a colour of the control's own.
    QCOMPARE(!holder->palette().isBrushSet(QPalette::Active, role), f.color.system);
    if (!f.color.system) {
      QCOMPARE(w->palette().color(QPalette::Active, role),
               QColor(f.color.red, f.color.green, f.color.blue));
    }
  }

private slots:
  void initTestCase() { // NOLINT(readability-identifier-naming): Qt Test's name
    TApplication::instance()->create_form();
  }
  void cleanupTestCase() { // NOLINT(readability-identifier-naming): Qt Test's name
    TApplication::instance()->destroy_form();
  }

  void window_as_stored() {
    QCOMPARE(Form1->objectName(), qt_text(kTForm1.name));
    QCOMPARE(Form1->windowTitle(), qt_text(kTForm1.caption));
    QCOMPARE(Form1->property("designedPosition").toPoint(), QPoint(kTForm1.left, kTForm1.top));
    compare_font(Form1, kTForm1.font, true);
  }

  void every_control_as_stored() {
    // Direct children only: a widget nested inside a control would shift the indices that pair
    // this list with the table.
    const QList<QWidget *> made = Form1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(made.size(), static_cast<qsizetype>(kTForm1.controls.size()));
    for (std::size_t i = 0; i < kTForm1.controls.size(); ++i) {
      const StoredControl &c = kTForm1.controls[i];
      QWidget *w = made[static_cast<qsizetype>(i)]; // the stored order is the creation order
      QCOMPARE(w->objectName(), qt_text(c.name));
      QVERIFY2(is_kind(w, c.kind), c.name.data());
      QCOMPARE(w->pos(), QPoint(c.bounds.left, c.bounds.top));
      QCOMPARE(w->property("text").toString(), qt_text(c.text));
      // Qt sets this attribute when a widget is given a font itself, and not when it merely
      // inherits one.
      QCOMPARE(w->testAttribute(Qt::WA_SetFont), c.own_font);
      compare_font(w, c.font, c.own_font);
      QCOMPARE(w->cursor().shape() == Qt::PointingHandCursor, c.hand_cursor);
      QCOMPARE(w->focusPolicy() != Qt::NoFocus, c.tab_stop);
      QCOMPARE(w->accessibleName(), qt_text(c.accessible_name));
    }
  }

  void tab_order_as_stored() {
    // One place for each tab stop. The stored orders of the stops must therefore run from 0 to 4,
    // as each is used as an index below.
    QList<QString> stored(5);
    for (const StoredControl &c : kTForm1.controls) {
      if (c.tab_stop) {
        stored[c.tab_order] = qt_text(c.name);
      }
    }
    QList<QString> chain;
    QWidget *w = Form1->Edit1;
    // The focus chain is a ring that also holds widgets Tab skips, so those are filtered out. The
    // walk starts at Edit1, which must therefore have order 0.
    do {
      if (w->focusPolicy() & Qt::TabFocus) {
        chain.append(w->objectName());
      }
      w = w->nextInFocusChain();
    } while (w != Form1->Edit1 && chain.size() < 20);
    QCOMPARE(chain, stored);
  }
};

int main(int argc, char **argv) {
  // Widgets need an application object, and the slots reach this one through instance().
  TApplication app(argc, argv);
  StoredFormTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "stored_form_test.moc"
