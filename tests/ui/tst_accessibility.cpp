// What a screen reader is told, read back through Qt's accessibility tree:
// every control of the three windows has a Japanese name and description,
// the board words its squares and follows the focus square, and every move
// played tells the log's new line.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "mainwindowtest.h"
#include "ui/Accessibility.h"
#include "ui/KeyboardPlay.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

namespace {

struct Seen {
  QAccessible::Event type;
  QObject* object;
  int child;
  QString text;  // the value of a value change, else the name of what it is about
};

QList<Seen> seen;

void Record(QAccessibleEvent* event) {
  QString text;
  if (event->type() == QAccessible::ValueChanged)
    text = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
  else if (QAccessibleInterface* about = event->accessibleInterface())
    text = about->text(QAccessible::Name);
  seen.append({event->type(), event->object(), event->child(), text});
}

QAccessibleInterface* Interface(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (!iface) qFatal("no accessible interface for %s", qPrintable(widget->objectName()));
  return iface;
}

bool HasJapanese(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x3000) return true;
  return false;
}

}  // namespace

class TestAccessibility : public QObject, MainWindowTest {
  Q_OBJECT

 private:
  BoardFocus* board() { return child<BoardFocus>("BoardFocus"); }
  QString squareName(int square) {
    return Interface(board())->child(square)->text(QAccessible::Name);
  }
  static void answerBox(QWidget* modal) {
    if (qobject_cast<QMessageBox*>(modal)) QTest::keyClick(modal, Qt::Key_Return);  // Yes, or OK
  }
  // 開始, answered Yes: the user plays Black.
  void startAsBlack() {
    child<QPushButton>("Button5")->click();
    QCOMPARE(game().State().ActiveColor, Black);
    // The offscreen platform gives the window no activation back when the
    // box closes, as a window manager does.
    QApplication::setActiveWindow(form.get());
    QTRY_COMPARE(QApplication::activeWindow(), form.get());
  }

  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm3> form3;
  AccessibleEventSink previous = nullptr;

 private slots:
  void init() {
    seen.clear();
    OpenWindow();
    form2 = std::make_unique<TForm2>();
    form3 = std::make_unique<TForm3>(form->game());
    form->SetForms(form2.get(), form3.get());
    QVERIFY(ShowActive());
    answerer.Start(answerBox);
    previous = SetAccessibleEventSink(Record);
  }
  void cleanup() {
    SetAccessibleEventSink(previous);
    answerer.Stop();
    form3.reset();
    form2.reset();
    CloseWindow();
  }

  // Every control of every window, as the tree shows it: a name and a
  // description, both in Japanese but for names that are the program's own
  // Latin or numeric texts.
  void everyControlIsNamed() {
    for (QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form2.get()),
                            static_cast<QWidget*>(form3.get())}) {
      QList<QWidget*> controls = window->findChildren<QWidget*>();
      controls.prepend(window);
      int checked = 0;
      for (QWidget* w : controls) {
        // Qt's own parts of a control (scroll bars, viewports, a combo
        // box's edit field) are named by the control they belong to.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        QAccessibleInterface* iface = Interface(w);
        const QString where = window->objectName() + QLatin1Char('/') + w->objectName();
        const QString name = iface->text(QAccessible::Name);
        const QString description = iface->text(QAccessible::Description);
        QVERIFY2(!name.isEmpty(), qPrintable(where));
        QVERIFY2(HasJapanese(description), qPrintable(where + QLatin1String(": ") + description));
        ++checked;
      }
      QVERIFY(checked > 2);
    }
  }

  void namesOfControls_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::newRow("start") << "Form1"
                           << "Button5"
                           << "開始" << int(QAccessible::Button);
    QTest::newRow("pass") << "Form1"
                          << "Button3"
                          << "パス" << int(QAccessible::Button);
    QTest::newRow("load log, a glyph only") << "Form1"
                                            << "SpeedButton1"
                                            << "ログのロード" << int(QAccessible::Button);
    QTest::newRow("hints") << "Form1"
                           << "CheckBox1"
                           << "ヒント" << int(QAccessible::CheckBox);
    QTest::newRow("board") << "Form1"
                           << "BoardFocus"
                           << "盤面" << int(QAccessible::List);
    QTest::newRow("log") << "Form1"
                         << "LogBox"
                         << "対戦ログ" << int(QAccessible::List);
    QTest::newRow("your count keeps its number") << "Form1"
                                                 << "Label1"
                                                 << "2" << int(QAccessible::StaticText);
    QTest::newRow("media bar play") << "Form1"
                                    << "btPlay"
                                    << "再生" << int(QAccessible::Button);
    QTest::newRow("help close") << "Form2"
                                << "Button1"
                                << "閉じる" << int(QAccessible::Button);
    QTest::newRow("weight table") << "Form3"
                                  << "StringGrid1"
                                  << "評価値表" << int(QAccessible::Table);
    QTest::newRow("weights store") << "Form3"
                                   << "Button1"
                                   << "セット" << int(QAccessible::Button);
  }
  void namesOfControls() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QWidget* top = window == QLatin1String("Form1")   ? static_cast<QWidget*>(form.get())
                   : window == QLatin1String("Form2") ? static_cast<QWidget*>(form2.get())
                                                      : static_cast<QWidget*>(form3.get());
    QAccessibleInterface* iface = Interface(FindControl(top, control.toLatin1().constData()));
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
  }

  // Shortcut keys reach screen readers as the buttons' key bindings.
  void shortcutsAreTold() {
    QAccessibleActionInterface* pass = Interface(child("Button3"))->actionInterface();
    QVERIFY(pass);
    QCOMPARE(pass->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{QStringLiteral("P")});
  }

  // The level box is named by the level it shows and labelled by "レベル".
  void levelBoxIsLabelled() {
    QAccessibleInterface* box = Interface(child("ComboBox1"));
    QCOMPARE(box->text(QAccessible::Value), QStringLiteral("初心者"));
    QAccessibleInterface* label = Interface(child("Label6"));
    bool labelled = false;
    for (const auto& relation : box->relations(QAccessible::Label))
      labelled = labelled || relation.first == label;
    QVERIFY(labelled);
  }

  // The board is 64 squares, each worded by what it shows: a disc, or an
  // empty square with whether the user may place there and the hint value
  // drawn on it.
  void squaresSayWhatTheyShow_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("hints");
    QTest::addColumn<int>("square");
    QTest::addColumn<QString>("words");
    QTest::newRow("white disc") << false << false << 27 << "4 の D: 白";
    QTest::newRow("black disc") << false << false << 28 << "4 の E: 黒";
    QTest::newRow("empty before any game") << false << false << 19 << "3 の D: 空き";
    QTest::newRow("legal on the user's turn") << true << false << 19 << "3 の D: 空き: 置けます";
    QTest::newRow("legal with its hint value")
        << true << true << 19 << "3 の D: 空き: 置けます, 評価値 1";
    QTest::newRow("illegal corner, hints on") << true << true << 0 << "1 の A: 空き";
    QTest::newRow("last square") << false << false << 63 << "8 の H: 空き";
  }
  void squaresSayWhatTheyShow() {
    QFETCH(bool, started);
    QFETCH(bool, hints);
    QFETCH(int, square);
    QFETCH(QString, words);
    child<QCheckBox>("CheckBox1")->setChecked(hints);
    if (started) startAsBlack();
    QAccessibleInterface* iface = Interface(board());
    QCOMPARE(iface->childCount(), 64);
    QAccessibleInterface* cell = iface->child(square);
    QCOMPARE(cell->text(QAccessible::Name), words);
    QCOMPARE(cell->role(), QAccessible::ListItem);
    QCOMPARE(cell->parent(), iface);
    QCOMPARE(iface->indexOfChild(cell), square);
    // The square lies where its cell is drawn.
    const QPoint corner = child("Image1")->mapToGlobal(QPoint(square % 8 * 25, square / 8 * 25));
    QCOMPARE(cell->rect(), QRect(corner, QSize(25, 25)));
    QCOMPARE(iface->childAt(corner.x() + 3, corner.y() + 20), cell);
  }

  // Moving the focus square tells the new square; a hint number covered by
  // the move's disc is no longer told.
  void focusSquareIsTold() {
    child<QCheckBox>("CheckBox1")->setChecked(true);
    startAsBlack();
    board()->setFocus();
    QTRY_VERIFY(board()->hasFocus());
    board()->setSquare(27);
    seen.clear();
    QTest::keyClick(board(), Qt::Key_Up);
    QCOMPARE(board()->square(), 19);
    const auto focus = std::find_if(seen.begin(), seen.end(),
                                    [](const Seen& s) { return s.type == QAccessible::Focus; });
    QVERIFY(focus != seen.end());
    QCOMPARE(focus->object, board());
    QCOMPARE(focus->child, 19);
    QCOMPARE(focus->text, QStringLiteral("3 の D: 空き: 置けます, 評価値 1"));
    QAccessibleInterface* iface = Interface(board());
    QCOMPARE(iface->focusChild(), iface->child(19));
    QVERIFY(iface->child(19)->state().focused);
    QVERIFY(!iface->child(27)->state().focused);
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("3 の D: 空き: 置けます, 評価値 1"));
  }

  // Each move played, the user's and the computer's, tells its log line.
  void playedMovesTellTheirLogLines() {
    startAsBlack();
    board()->setFocus();
    QTRY_VERIFY(board()->hasFocus());
    board()->setSquare(19);
    seen.clear();
    QTest::keyClick(board(), Qt::Key_Return);
    auto* log = child<QListWidget>("LogBox");
    QCOMPARE(log->count(), 2);
    QStringList told;
    for (const Seen& s : seen)
      if (s.type == QAccessible::ValueChanged && s.object == log) told << s.text;
    QCOMPARE(told, QStringList({log->item(0)->text(), log->item(1)->text()}));
    QCOMPARE(told.first(), QStringLiteral("1 : ● 3 の D"));
    // The square just played is told as the user's disc.
    QCOMPARE(squareName(19), QStringLiteral("3 の D: 黒"));
  }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
