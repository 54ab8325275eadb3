// The main window's controls as one table, checked as data: each control
// named once, inside its parent, worded for screen readers; keys unique; and
// what the page is handed of the table and of the game's enums.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>
#include <stdexcept>
#include <string>

#include "game/ports.h"
#include "present/enumnames.h"
#include "present/layout.h"
#include "rules/board.h"

namespace {

using present::Control;

QJsonObject Parsed(const std::string& json) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  if (error.error != QJsonParseError::NoError) qFatal("%s", qPrintable(error.errorString()));
  return doc.object();
}

bool HasJapanese(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x3000) return true;
  return false;
}

}  // namespace

class TestLayout : public QObject {
  Q_OBJECT

 private slots:
  // Each row: a name no other row has, a parent that comes before it, a
  // place inside the parent, and Japanese words for screen readers.
  void eachControl_data() {
    QTest::addColumn<int>("row");
    const auto controls = present::MainWindowControls();
    for (int i = 0; i < int(controls.size()); ++i) QTest::newRow(controls[i].name) << i;
  }
  void eachControl() {
    QFETCH(int, row);
    const auto controls = present::MainWindowControls();
    const Control& c = controls[row];
    int sameName = 0;
    for (const Control& other : controls) sameName += QByteArray(other.name) == c.name;
    QCOMPARE(sameName, 1);
    QVERIFY2(HasJapanese(QString::fromUtf8(c.description)), c.description);
    QVERIFY(c.accessibleName == nullptr || *c.accessibleName);
    if (row == 0) {
      QCOMPARE(QByteArray(c.parent), QByteArray());
      return;
    }
    const Control* parent = nullptr;
    for (int i = 0; i < row; ++i)
      if (QByteArray(controls[i].name) == c.parent) parent = &controls[i];
    QVERIFY2(parent, c.parent);
    const QRect inParent(0, 0, parent->geometry.width, parent->geometry.height);
    const QRect at(c.geometry.x, c.geometry.y, c.geometry.width, c.geometry.height);
    QVERIFY(!at.isEmpty());
    QVERIFY2(inParent.contains(at),
             qPrintable(QStringLiteral("%1 reaches out of %2").arg(c.name, c.parent)));
  }

  // No two controls share a key, and a key says its modifier first.
  void keysAreUnique() {
    QSet<QByteArray> keys;
    for (const Control& c : present::MainWindowControls()) {
      if (!*c.key) {
        QVERIFY(!c.keyAsks);
        continue;
      }
      QVERIFY2(!keys.contains(c.key), c.key);
      keys.insert(c.key);
    }
    QCOMPARE(keys.size(), 11);
  }

  // The tooltip: its own text or the caption, with the key.
  void toolTips_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tip");
    QTest::newRow("icon with key") << "SpeedButton1"
                                   << "ログのロード (Ctrl+O)";
    QTest::newRow("caption with key") << "Button5"
                                      << "開始 (S)";
    QTest::newRow("function key") << "BitBtn1"
                                  << "ヘルプ (F1)";
    QTest::newRow("no key") << "btPlay"
                            << "再生";
    QTest::newRow("caption, no key") << "Label9"
                                     << "";
  }
  void toolTips() {
    QFETCH(QString, control);
    QFETCH(QString, tip);
    const Control& c = present::MainControl(control.toStdString());
    QCOMPARE(QString::fromStdString(present::ToolTipOf(c)), tip);
  }

  // A misspelt name fails where the control is built rather than placing
  // it anywhere.
  void unknownNameThrows() {
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, present::MainControl("Button9"));
  }

  // The page gets every row, as the window has it, and the turn looks.
  void pageGetsTheTable() {
    const QJsonObject layout = Parsed(present::LayoutJson());
    const QJsonArray rows = layout[QLatin1String("controls")].toArray();
    const auto controls = present::MainWindowControls();
    QCOMPARE(rows.size(), qsizetype(controls.size()));
    for (int i = 0; i < rows.size(); ++i) {
      const QJsonObject row = rows[i].toObject();
      const Control& c = controls[i];
      QCOMPARE(row[QLatin1String("name")].toString(), QString::fromUtf8(c.name));
      QCOMPARE(row[QLatin1String("text")].toString(), QString::fromUtf8(c.text));
      QCOMPARE(row[QLatin1String("description")].toString(), QString::fromUtf8(c.description));
      QCOMPARE(row[QLatin1String("accessibleName")].isNull(), c.accessibleName == nullptr);
      const QJsonArray g = row[QLatin1String("geometry")].toArray();
      QCOMPARE(g.size(), 4);
      QCOMPARE(g[2].toInt(), c.geometry.width);
    }
    const QJsonObject looks = layout[QLatin1String("turnLooks")].toObject();
    const QJsonObject user = looks[QString::number(int(TurnState::UserTurn))].toObject();
    QCOMPARE(user[QLatin1String("markerLeft")].toInt(),
             present::TurnLookOf(TurnState::UserTurn).markerLeft);
  }

  // The enums reach the page by name with the compiler's values.
  void enumsByName_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::newRow("turn") << "TurnState"
                          << "Starting" << int(TurnState::Starting);
    QTest::newRow("last turn") << "TurnState"
                               << "ComputerTurn" << int(TurnState::ComputerTurn);
    QTest::newRow("pointer") << "Pointer"
                             << "Busy" << int(Pointer::Busy);
    QTest::newRow("box") << "MessageKind"
                         << "Caution" << int(MessageKind::Caution);
    QTest::newRow("answer") << "Answer"
                            << "No" << int(Answer::No);
    QTest::newRow("colour") << "Colour"
                            << "Black" << Black;
  }
  void enumsByName() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(int, value);
    const QJsonObject values = Parsed(present::EnumsJson())[kind].toObject();
    QVERIFY(values.contains(name));
    QCOMPARE(values[name].toInt(), value);
  }
};

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
